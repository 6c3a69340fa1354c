#pragma once

// TfrmPlaceEntry: the frame for a named place with its latitude and longitude.
//
// - The coordinate edits show the place's coordinates in the user's preferred formats, or
//   nothing while both are 0 (0, 0 is "no coordinates").
// - A typed coordinate is taken when the edit is left or Enter is pressed; an empty text is 0, a
//   text that is no latitude (longitude) is refused with "Please enter a valid latitude."
//   ("... longitude.") and the edit shows the last valid value again.
// - Leaving the name with a name typed and both coordinate edits empty looks the name up: a
//   personal dictionary entry of exactly that text gives the coordinates (the name stays as
//   typed); else the gazetteer's clear best match gives its full name and coordinates.
// - "&Lookup" searches in "Lookup a Place" for the name; OK with a match takes its full name and
//   coordinates. "&Clear" empties the coordinates and keeps the name.

#include <QWidget>

#include "atlas/qt/placetools/place_sources.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane::atlas {

class TfrmPlaceEntry : public QWidget {
    Q_OBJECT

public:
    explicit TfrmPlaceEntry(const TPlaceSources& sources, QWidget* parent = nullptr);

    QString PlaceName() const { return placeName_; }
    double Latitude() const { return latitude_; }
    double Longitude() const { return longitude_; }
    void SetPlaceName(const QString& name);
    void SetLatitude(double latitude);
    void SetLongitude(double longitude);
    bool HasCoordinates() const { return latitude_ != 0 || longitude_ != 0; }

    // The name's label ("Place Name :"), which hosts may rename.
    QLabel& NameLabel() const { return *lblPlaceName_; }
    QLineEdit& NameEdit() const { return *txtPlaceName_; }
    QLineEdit& LatitudeEdit() const { return *txtLatitude_; }
    QLineEdit& LongitudeEdit() const { return *txtLongitude_; }
    QPushButton& LookupButton() const { return *btnLookup_; }
    QPushButton& ClearButton() const { return *btnClear_; }

    // Takes what the edits hold, as leaving them does (hosts call it before they read the frame);
    // false when a coordinate was refused.
    bool CommitEdits();

signals:
    void Changed();

public slots:
    void txtPlaceNameExit();
    bool txtLatitudeValidate();
    bool txtLongitudeValidate();
    void btnClearClick();
    void btnLookupClick();

private:
    void Redisplay();
    bool ValidateCoordinate(QLineEdit& edit, bool isLatitude);

    TPlaceSources sources_;
    QString placeName_;
    double latitude_ = 0;
    double longitude_ = 0;
    bool validating_ = false;
    QLabel* lblPlaceName_;
    QLineEdit* txtPlaceName_;
    QPushButton* btnLookup_;
    QPushButton* btnClear_;
    QLineEdit* txtLatitude_;
    QLineEdit* txtLongitude_;
};

}  // namespace orvane::atlas
