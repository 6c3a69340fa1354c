/*
 * A modal dialog edits one place marker. SetPlaceMarker fills the controls, edits change only the
 * widgets, and accept copies them into the marker before closing. Place lookups go through
 * sources_, a member copy of the sources given to the constructor. Leaving the name field can fill
 * empty coordinates, and the Lookup button can replace the name and both coordinates.
 * EditPlaceMarker runs the dialog on the stack and reports whether OK was chosen.
 */
#include "atlas/qt/editors/place_marker_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "atlas/core/markers/place_marker.h"
#include "atlas/core/placetools/place_lookup.h"
#include "atlas/core/util/locale_formats.h"
#include "atlas/qt/globals/cell_editors.h"
#include "atlas/qt/placetools/dialog_layout.h"
#include "atlas/qt/placetools/place_lookup_dialog.h"
#include "atlas/qt/util/qt_text.h"
#include "genealogy/flex_date.h"
#include "places/place_db_results.h"

namespace orvane::atlas {

TfrmEditPlaceMarker::TfrmEditPlaceMarker(const TPlaceSources& sources, QWidget* parent)
    : QDialog(parent),
      sources_(sources),
      txtLabel_(new QLineEdit(this)),
      txtDate_(MakeDateEdit(this)),
      chkVisible_(new QCheckBox(QStringLiteral("Visible on Map"), this)),
      chkDrawLine_(new QCheckBox(QStringLiteral("Draw a connecting line between this place and the next"), this)),
      txtPlaceName_(new QLineEdit(this)),
      txtLatitude_(MakeLatitudeEdit(this)),
      txtLongitude_(MakeLongitudeEdit(this)),
      btnLookup_(new QPushButton(QStringLiteral("&Lookup"), this)),
      btnOK_(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Edit Place Marker"));
    setObjectName(QStringLiteral("frmEditPlaceMarker"));
    // The help context number is attached as a dynamic property.
    setProperty("helpContext", kHelpContext);
    txtLabel_->setObjectName(QStringLiteral("txtLabel"));
    txtDate_->setObjectName(QStringLiteral("txtDate"));
    chkVisible_->setObjectName(QStringLiteral("chkVisible"));
    chkDrawLine_->setObjectName(QStringLiteral("chkDrawLine"));
    txtPlaceName_->setObjectName(QStringLiteral("txtPlaceName"));
    txtLatitude_->setObjectName(QStringLiteral("txtLatitude"));
    txtLongitude_->setObjectName(QStringLiteral("txtLongitude"));
    btnLookup_->setObjectName(QStringLiteral("btnLookup"));
    // Lookup is not auto-default, so focusing it never makes it the button that Enter presses.
    btnLookup_->setAutoDefault(false);

    auto* marker = new QGroupBox(QStringLiteral(" Marker "), this);
    auto* markerRows = new QGridLayout(marker);
    markerRows->addWidget(new QLabel(QStringLiteral("Label :"), marker), 0, 0);
    markerRows->addWidget(txtLabel_, 0, 1);
    markerRows->addWidget(new QLabel(QStringLiteral("Date :"), marker), 1, 0);
    markerRows->addWidget(txtDate_, 1, 1);
    markerRows->setColumnStretch(1, 1);

    auto* options = new QGroupBox(QStringLiteral(" Options "), this);
    auto* optionRows = new QVBoxLayout(options);
    optionRows->addWidget(chkVisible_);
    optionRows->addWidget(chkDrawLine_);

    auto* place = new QGroupBox(QStringLiteral(" Place "), this);
    auto* placeRows = new QGridLayout(place);
    placeRows->addWidget(new QLabel(QStringLiteral("Place  :"), place), 0, 0);
    // The place name spans columns 1 to 3 with Lookup at column 4; latitude and longitude share
    // the row below in columns 1 and 3, both stretching equally.
    placeRows->addWidget(txtPlaceName_, 0, 1, 1, 3);
    placeRows->addWidget(btnLookup_, 0, 4);
    placeRows->addWidget(new QLabel(QStringLiteral("Latitude :"), place), 1, 0);
    placeRows->addWidget(txtLatitude_, 1, 1);
    placeRows->addWidget(new QLabel(QStringLiteral("Longitude :"), place), 1, 2);
    placeRows->addWidget(txtLongitude_, 1, 3);
    placeRows->setColumnStretch(1, 1);
    placeRows->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(marker);
    layout->addWidget(options);
    layout->addWidget(place);
    layout->addLayout(DialogButtonRow(*this, *btnOK_, QStringLiteral("Cancel")));
    // A fixed size: the rows do not grow.
    setFixedSize(480, layout->sizeHint().height());

    // editingFinished fires on Return or when focus leaves, so the automatic lookup runs at either
    // point.
    connect(txtPlaceName_, &QLineEdit::editingFinished, this, &TfrmEditPlaceMarker::txtPlaceNameExit);
    // Each validated edit is connected to itself, so it checks its own text when left.
    for (TValidatedLineEdit* edit : {txtDate_, txtLatitude_, txtLongitude_})
        connect(edit, &QLineEdit::editingFinished, edit, &TValidatedLineEdit::ValidateWhenLeft);
    connect(btnLookup_, &QPushButton::clicked, this, &TfrmEditPlaceMarker::btnLookupClick);
    // OK is wired to accept directly, so every OK press goes through the write-back.
    connect(btnOK_, &QPushButton::clicked, this, &TfrmEditPlaceMarker::accept);
    txtLabel_->setFocus();
}

QLineEdit& TfrmEditPlaceMarker::DateEdit() const { return *txtDate_; }

QLineEdit& TfrmEditPlaceMarker::LatitudeEdit() const { return *txtLatitude_; }

QLineEdit& TfrmEditPlaceMarker::LongitudeEdit() const { return *txtLongitude_; }

void TfrmEditPlaceMarker::SetPlaceMarker(TPlaceMarker* marker)
{
    // A null marker is stored as is: the controls keep their empty state and accept writes
    // nothing.
    marker_ = marker;
    if (!marker_)
        return;
    txtLabel_->setText(ToQString(marker_->Label));
    txtDate_->setText(ToQString(genealogy::FlexDateToStr(marker_->Date, true, true)));
    txtPlaceName_->setText(ToQString(marker_->Name));
    ShowCoordinateTexts(*txtLatitude_, *txtLongitude_, marker_->GetLatitude(), marker_->GetLongitude());
    chkVisible_->setChecked(marker_->Visible);
    chkDrawLine_->setChecked(marker_->DrawLine);
}

void TfrmEditPlaceMarker::txtPlaceNameExit()
{
    const QString name = txtPlaceName_->text();
    // The lookup runs only for a non-empty name with both coordinates empty; for example, a
    // latitude typed by hand blocks it, and the typed values stay.
    if (name.isEmpty() || !txtLatitude_->text().isEmpty() || !txtLongitude_->text().isEmpty())
        return;
    const TTypedPlaceMatch match = LookupTypedPlace(ToUtf8(name), sources_.PersonalPlaces, sources_.PlaceDB);
    // With no match the coordinate edits stay empty.
    if (match.Found())
        ShowCoordinateTexts(*txtLatitude_, *txtLongitude_, match.Latitude, match.Longitude);
}

void TfrmEditPlaceMarker::btnLookupClick()
{
    // With no place returned the controls are left as they were.
    const std::optional<TLookedUpPlace> place = LookupAPlace(sources_, txtPlaceName_->text(), this);
    if (!place)
        return;
    // Unlike the lookup on leaving the field, this replaces the typed name with the result's full
    // name.
    txtPlaceName_->setText(ToQString(place->Result.GetFullName()));
    txtLatitude_->setText(LatitudeText(place->Result.Latitude));
    txtLongitude_->setText(LongitudeText(place->Result.Longitude));
}

void TfrmEditPlaceMarker::accept()
{
    if (marker_) {
        // The label is trimmed, but the place name below is stored exactly as typed.
        marker_->Label = ToUtf8(txtLabel_->text().trimmed());
        // The text is read in the program's date order, and only the date part of the parse result
        // is kept.
        marker_->Date = genealogy::StrToFlexDate(ToUtf8(txtDate_->text()), ProgramDateOrder()).date;
        marker_->Name = ToUtf8(txtPlaceName_->text());
        // An empty, unreadable or out-of-range coordinate is 0.
        marker_->SetLatitude(ReadLatitude(txtLatitude_->text()).value_or(0));
        // For example, a longitude text of "abc" stores 0.
        marker_->SetLongitude(ReadLongitude(txtLongitude_->text()).value_or(0));
        marker_->Visible = chkVisible_->isChecked();
        marker_->DrawLine = chkDrawLine_->isChecked();
    }
    // The dialog closes as Accepted even when no marker was set.
    QDialog::accept();
}

bool EditPlaceMarker(TPlaceMarker& marker, const TPlaceSources& sources, QWidget* parent)
{
    // The dialog lives on the stack and is destroyed when the function returns.
    TfrmEditPlaceMarker dialog(sources, parent);
    dialog.SetPlaceMarker(&marker);
    return dialog.exec() == QDialog::Accepted;
}

bool EditPlaceMarker(TPlaceMarker& marker, QWidget* parent)
{
    // The global sources stand in when the caller gives none.
    return EditPlaceMarker(marker, GlobalPlaceSources(), parent);
}

}  // namespace orvane::atlas
