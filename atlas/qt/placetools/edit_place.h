#pragma once

// TfrmEditPlace, "Edit Place": a place name (the text as typed or imported), the name of the
// place it was matched to, and its coordinates, for the personal place list.
//
// - The coordinate edits are the shared latitude and longitude editors: a text that is no
//   coordinate is refused with "Please enter a valid Latitude." ("... Longitude.") when the
//   edit is left or OK is pressed, and OK then keeps the dialog open.
// - Leaving the name, with a name and nothing matched and no coordinates, looks it up: with
//   UsePersonalPlaces the dictionary by its exact text first (its matched text and
//   coordinates), else the gazetteer's clear best match (its full name and coordinates).
// - "&Lookup" searches in "Lookup a Place" (the dictionary only with UsePersonalPlaces); OK with a
//   match takes the lookup's search text as the name, its full name and its coordinates.
// - "&Clear" empties the matched name and the coordinates.
// Only OK writes the edits back: trimmed names, and the coordinates read from their texts.

#include <QDialog>

#include "atlas/qt/placetools/place_sources.h"

class QLineEdit;
class QPushButton;

namespace orvane::atlas {

class TValidatedLineEdit;

class TfrmEditPlace : public QDialog {
    Q_OBJECT

public:
    explicit TfrmEditPlace(const TPlaceSources& sources, QWidget* parent = nullptr);

    QString PlaceName() const { return placeName_; }
    QString MatchedTo() const { return matchedTo_; }
    double Latitude() const { return latitude_; }
    double Longitude() const { return longitude_; }
    bool UsePersonalPlaces = true;

    void SetPlaceName(const QString& name);
    void SetMatchedTo(const QString& name);
    void SetLatitude(double latitude);
    void SetLongitude(double longitude);

    QLineEdit& NameEdit() const { return *txtPlaceName_; }
    QLineEdit& MatchedToEdit() const { return *txtMatchedTo_; }
    QLineEdit& LatitudeEdit() const;
    QLineEdit& LongitudeEdit() const;
    QPushButton& LookupButton() const { return *btnLookup_; }
    QPushButton& ClearButton() const { return *btnClear_; }
    QPushButton& OKButton() const { return *btnOK_; }

    void accept() override;

public slots:
    void txtPlaceNameExit();
    void btnClearClick();
    void btnLookupClick();

private:

    TPlaceSources sources_;
    QString placeName_;
    QString matchedTo_;
    double latitude_ = 0;
    double longitude_ = 0;
    QLineEdit* txtPlaceName_;
    QPushButton* btnLookup_;
    QPushButton* btnClear_;
    QLineEdit* txtMatchedTo_;
    TValidatedLineEdit* txtLatitude_;
    TValidatedLineEdit* txtLongitude_;
    QPushButton* btnOK_;
};

}  // namespace orvane::atlas
