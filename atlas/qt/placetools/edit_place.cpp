/*
 * Runs a dialog for one personal place: its name, the name it was matched to, and a latitude and
 * longitude, with a lookup of the typed name, a search dialog and a clear button. The setters
 * write both the stored value and its edit. Later typing reaches the stored fields only in accept,
 * and only after both coordinate edits pass validation. Callers set the fields before exec and
 * read PlaceName, MatchedTo, Latitude and Longitude once it returns Accepted. Both lookups use the
 * personal places only while UsePersonalPlaces is true.
 */
#include "atlas/qt/placetools/edit_place.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "atlas/core/placetools/place_lookup.h"
#include "atlas/qt/globals/cell_editors.h"
#include "atlas/qt/placetools/dialog_layout.h"
#include "atlas/qt/placetools/place_lookup_dialog.h"
#include "places/place_db_results.h"

namespace orvane::atlas {

TfrmEditPlace::TfrmEditPlace(const TPlaceSources& sources, QWidget* parent)
    : QDialog(parent),
      sources_(sources),
      txtPlaceName_(new QLineEdit(this)),
      btnLookup_(new QPushButton(QStringLiteral("&Lookup"), this)),
      btnClear_(new QPushButton(QStringLiteral("&Clear"), this)),
      txtMatchedTo_(new QLineEdit(this)),
      txtLatitude_(MakeLatitudeEdit(this)),
      txtLongitude_(MakeLongitudeEdit(this)),
      btnOK_(new QPushButton(QStringLiteral("&OK"), this))
{
    setWindowTitle(QStringLiteral("Edit Place"));
    setObjectName(QStringLiteral("frmEditPlace"));
    txtPlaceName_->setObjectName(QStringLiteral("txtPlaceName"));
    txtMatchedTo_->setObjectName(QStringLiteral("txtMatchedTo"));
    txtLatitude_->setObjectName(QStringLiteral("txtLatitude"));
    txtLongitude_->setObjectName(QStringLiteral("txtLongitude"));
    // With auto-default off, focusing Lookup or Clear does not make it the default button, so
    // Enter still presses OK.
    btnLookup_->setAutoDefault(false);
    btnClear_->setAutoDefault(false);

    auto* group = new QGroupBox(QStringLiteral(" Place "), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Name :"), group), 0, 0);
    grid->addWidget(txtPlaceName_, 0, 1, 1, 3);
    grid->addWidget(btnLookup_, 0, 4);
    grid->addWidget(btnClear_, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Matched to :"), group), 1, 0);
    grid->addWidget(txtMatchedTo_, 1, 1, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Latitude :"), group), 2, 0);
    grid->addWidget(txtLatitude_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Longitude :"), group), 2, 2);
    grid->addWidget(txtLongitude_, 2, 3);
    // Columns 1 and 3 hold the latitude and longitude edits and take the spare width; the name and
    // matched-to edits span across them.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(DialogButtonRow(*this, *btnOK_, QStringLiteral("&Cancel")));
    resize(560, layout->sizeHint().height());

    connect(txtPlaceName_, &QLineEdit::editingFinished, this, &TfrmEditPlace::txtPlaceNameExit);
    // Each coordinate edit validates itself when it is left; accept checks it again before the
    // values are stored.
    connect(txtLatitude_, &QLineEdit::editingFinished, txtLatitude_, &TValidatedLineEdit::ValidateWhenLeft);
    connect(txtLongitude_, &QLineEdit::editingFinished, txtLongitude_, &TValidatedLineEdit::ValidateWhenLeft);
    connect(btnClear_, &QPushButton::clicked, this, &TfrmEditPlace::btnClearClick);
    connect(btnLookup_, &QPushButton::clicked, this, &TfrmEditPlace::btnLookupClick);
    connect(btnOK_, &QPushButton::clicked, this, &TfrmEditPlace::accept);
}

QLineEdit& TfrmEditPlace::LatitudeEdit() const { return *txtLatitude_; }

QLineEdit& TfrmEditPlace::LongitudeEdit() const { return *txtLongitude_; }

void TfrmEditPlace::SetPlaceName(const QString& name)
{
    placeName_ = name;
    txtPlaceName_->setText(name);
}

void TfrmEditPlace::SetMatchedTo(const QString& name)
{
    matchedTo_ = name;
    txtMatchedTo_->setText(name);
}

void TfrmEditPlace::SetLatitude(double latitude)
{
    latitude_ = latitude;
    // Both texts are rewritten from the stored pair, so setting the latitude alone also redisplays
    // the stored longitude, which is 0 until it is set.
    ShowCoordinateTexts(*txtLatitude_, *txtLongitude_, latitude_, longitude_);
}

void TfrmEditPlace::SetLongitude(double longitude)
{
    longitude_ = longitude;
    ShowCoordinateTexts(*txtLatitude_, *txtLongitude_, latitude_, longitude_);
}

void TfrmEditPlace::txtPlaceNameExit()
{
    const QString name = txtPlaceName_->text();
    // The automatic lookup runs only for a non-empty name while the matched name and both
    // coordinates are empty, so it never overwrites what was typed or found earlier; Clear brings
    // back that empty state.
    if (name.isEmpty() || !txtMatchedTo_->text().isEmpty() || !txtLatitude_->text().isEmpty() ||
        !txtLongitude_->text().isEmpty())
        return;
    const TTypedPlaceMatch match = LookupTypedPlace(
        name.toStdString(), UsePersonalPlaces ? sources_.PersonalPlaces : nullptr, sources_.PlaceDB);
    if (!match.Found())
        return;
    txtMatchedTo_->setText(QString::fromStdString(match.MatchedName));
    ShowCoordinateTexts(*txtLatitude_, *txtLongitude_, match.Latitude, match.Longitude);
}

void TfrmEditPlace::btnClearClick()
{
    txtMatchedTo_->clear();
    txtLatitude_->clear();
    txtLongitude_->clear();
    txtPlaceName_->setFocus();
}

void TfrmEditPlace::btnLookupClick()
{
    // Works on a copy, so dropping the personal places for this search leaves sources_ unchanged
    // for later lookups.
    TPlaceSources sources = sources_;
    if (!UsePersonalPlaces)
        sources.PersonalPlaces = nullptr;
    const std::optional<TLookedUpPlace> place = LookupAPlace(sources, txtPlaceName_->text(), this);
    if (!place)
        return;
    txtPlaceName_->setText(place->SearchText);
    txtMatchedTo_->setText(QString::fromStdString(place->Result.GetFullName()));
    txtLatitude_->setText(LatitudeText(place->Result.Latitude));
    txtLongitude_->setText(LongitudeText(place->Result.Longitude));
}

void TfrmEditPlace::accept()
{
    // A blank coordinate is allowed and stored as 0; a non-blank one that fails validation gets
    // focus and keeps the dialog open.
    for (TValidatedLineEdit* edit : {txtLatitude_, txtLongitude_})
        if (!edit->text().trimmed().isEmpty() && !edit->Validate()) {
            edit->setFocus();
            return;
        }
    placeName_ = txtPlaceName_->text().trimmed();
    matchedTo_ = txtMatchedTo_->text().trimmed();
    // A text that reads as no coordinate becomes 0; for example, blank latitude and longitude
    // edits store 0, 0.
    latitude_ = ReadLatitude(txtLatitude_->text()).value_or(0);
    longitude_ = ReadLongitude(txtLongitude_->text()).value_or(0);
    QDialog::accept();
}

}  // namespace orvane::atlas
