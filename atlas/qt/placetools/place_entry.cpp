/*
 * Lets the user enter a place name and its coordinates. The frame keeps its own copy of the place
 * in placeName_, latitude_ and longitude_, apart from its three line edits. Setters, lookups and
 * Clear write that copy and call Redisplay to push it into the edits. The editingFinished handlers
 * and CommitEdits pull typed text back into it. Changed is emitted after the copy changes.
 * Coordinates at exactly 0, 0 mean none, so Redisplay leaves both edits empty. validating_ keeps
 * ValidateCoordinate from running again while its error box is open.
 */
#include "atlas/qt/placetools/place_entry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "atlas/core/placetools/place_lookup.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/placetools/place_lookup_dialog.h"
#include "atlas/qt/placetools/place_sources.h"
#include "atlas/qt/util/text_fit.h"
#include "places/place_db_results.h"

namespace orvane::atlas {

TfrmPlaceEntry::TfrmPlaceEntry(const TPlaceSources& sources, QWidget* parent)
    : QWidget(parent),
      sources_(sources),
      lblPlaceName_(new QLabel(QStringLiteral("Place Name :"), this)),
      txtPlaceName_(new QLineEdit(this)),
      btnLookup_(new QPushButton(QStringLiteral("&Lookup"), this)),
      btnClear_(new QPushButton(QStringLiteral("&Clear"), this)),
      txtLatitude_(new QLineEdit(this)),
      txtLongitude_(new QLineEdit(this))
{
    txtPlaceName_->setObjectName(QStringLiteral("txtPlaceName"));
    btnLookup_->setObjectName(QStringLiteral("btnLookup"));
    btnClear_->setObjectName(QStringLiteral("btnClear"));
    txtLatitude_->setObjectName(QStringLiteral("txtLatitude"));
    txtLongitude_->setObjectName(QStringLiteral("txtLongitude"));
    // Inside a host dialog these buttons never become its default button, so Enter goes to the
    // dialog's own default button instead of starting a lookup or a clear.
    btnLookup_->setAutoDefault(false);
    btnClear_->setAutoDefault(false);
    lblPlaceName_->setBuddy(txtPlaceName_);
    auto* latitudeLabel = new QLabel(QStringLiteral("Latitude :"), this);
    auto* longitudeLabel = new QLabel(QStringLiteral("Longitude :"), this);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblPlaceName_, 0, 0);
    layout->addWidget(txtPlaceName_, 0, 1, 1, 3);
    layout->addWidget(btnLookup_, 0, 4);
    layout->addWidget(btnClear_, 0, 5);
    layout->addWidget(latitudeLabel, 1, 0);
    layout->addWidget(txtLatitude_, 1, 1);
    layout->addWidget(longitudeLabel, 1, 2);
    layout->addWidget(txtLongitude_, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    // Wide enough for the longest coordinate of any format, degrees and direction included.
    FitLineEditToTexts(*txtLatitude_, LongestLatitudeTexts());
    FitLineEditToTexts(*txtLongitude_, LongestLongitudeTexts());

    connect(txtPlaceName_, &QLineEdit::editingFinished, this, &TfrmPlaceEntry::txtPlaceNameExit);
    connect(txtLatitude_, &QLineEdit::editingFinished, this, &TfrmPlaceEntry::txtLatitudeValidate);
    connect(txtLongitude_, &QLineEdit::editingFinished, this, &TfrmPlaceEntry::txtLongitudeValidate);
    connect(btnClear_, &QPushButton::clicked, this, &TfrmPlaceEntry::btnClearClick);
    connect(btnLookup_, &QPushButton::clicked, this, &TfrmPlaceEntry::btnLookupClick);
}

void TfrmPlaceEntry::SetPlaceName(const QString& name)
{
    // No change and no signal when both the stored name and the edit already hold `name`; a
    // differing edit text is overwritten.
    if (name == placeName_ && txtPlaceName_->text() == name)
        return;
    placeName_ = name;
    txtPlaceName_->setText(name);
    emit Changed();
}

void TfrmPlaceEntry::SetLatitude(double latitude)
{
    // Unlike SetPlaceName, this always emits Changed, even when the value is the same.
    latitude_ = latitude;
    Redisplay();
    emit Changed();
}

void TfrmPlaceEntry::SetLongitude(double longitude)
{
    longitude_ = longitude;
    Redisplay();
    emit Changed();
}

void TfrmPlaceEntry::Redisplay()
{
    // The name edit is rewritten too, so a name that was typed but not yet taken is lost; callers
    // such as btnClearClick take the edit's text first for that reason.
    txtPlaceName_->setText(placeName_);
    // One nonzero coordinate shows both, e.g. latitude 0 with longitude 12 shows a zero latitude.
    if (HasCoordinates()) {
        txtLatitude_->setText(LatitudeText(latitude_));
        txtLongitude_->setText(LongitudeText(longitude_));
    } else {
        txtLatitude_->clear();
        txtLongitude_->clear();
    }
}

bool TfrmPlaceEntry::CommitEdits()
{
    // The name is taken without the lookup that leaving the edit does. The && skips the longitude
    // once the latitude is refused.
    placeName_ = txtPlaceName_->text();
    return txtLatitudeValidate() && txtLongitudeValidate();
}

void TfrmPlaceEntry::txtPlaceNameExit()
{
    placeName_ = txtPlaceName_->text();
    // Only a typed name with both coordinate edits empty is looked up, so typed coordinates are
    // never overwritten.
    if (placeName_.isEmpty() || !txtLatitude_->text().isEmpty() || !txtLongitude_->text().isEmpty())
        return;
    const TTypedPlaceMatch match = LookupTypedPlace(placeName_.toStdString(), sources_.PersonalPlaces, sources_.PlaceDB);
    if (!match.Found())
        return;
    // A personal dictionary match keeps the name as typed; only a gazetteer match replaces it.
    if (match.Source == TTypedPlaceSource::Gazetteer)
        placeName_ = QString::fromStdString(match.MatchedName);
    latitude_ = match.Latitude;
    longitude_ = match.Longitude;
    Redisplay();
    emit Changed();
}

bool TfrmPlaceEntry::ValidateCoordinate(QLineEdit& edit, bool isLatitude)
{
    // The error box takes the focus, which finishes the edit a second time.
    if (validating_)
        return true;
    // The shown text of the stored value keeps the value itself, not its rounded text.
    const double& shown = isLatitude ? latitude_ : longitude_;
    // With no coordinates this shortcut is skipped, so empty edits go on to be read and checked.
    if (HasCoordinates() && edit.text() == (isLatitude ? LatitudeText(shown) : LongitudeText(shown)))
        return true;
    // Unreadable text gives no value.
    const std::optional<double> value = isLatitude ? ReadLatitude(edit.text()) : ReadLongitude(edit.text());
    if (!value) {
        validating_ = true;
        ShowErrorMessage(isLatitude ? "Please enter a valid latitude." : "Please enter a valid longitude.");
        validating_ = false;
        // Puts the last valid values back in the edits, and focus returns to the refused edit so
        // the user can correct it.
        Redisplay();
        edit.setFocus();
        return false;
    }
    double& stored = isLatitude ? latitude_ : longitude_;
    // Changed fires only when the value really differs.
    if (stored != *value) {
        stored = *value;
        emit Changed();
    }
    return true;
}

bool TfrmPlaceEntry::txtLatitudeValidate() { return ValidateCoordinate(*txtLatitude_, true); }

bool TfrmPlaceEntry::txtLongitudeValidate() { return ValidateCoordinate(*txtLongitude_, false); }

void TfrmPlaceEntry::btnClearClick()
{
    // The edit's name is taken first so that Redisplay does not discard it.
    placeName_ = txtPlaceName_->text();
    latitude_ = 0;
    longitude_ = 0;
    Redisplay();
    emit Changed();
}

void TfrmPlaceEntry::btnLookupClick()
{
    // Searches for the text in the edit, which may differ from the stored name.
    const std::optional<TLookedUpPlace> place = LookupAPlace(sources_, txtPlaceName_->text(), this);
    if (!place)
        return;
    // The match's full name replaces whatever was typed.
    placeName_ = QString::fromStdString(place->Result.GetFullName());
    latitude_ = place->Result.Latitude;
    longitude_ = place->Result.Longitude;
    Redisplay();
    emit Changed();
}

}  // namespace orvane::atlas
