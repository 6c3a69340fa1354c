#pragma once

// TfrmCoordinateEntry: the frame for a coordinate written in one of four systems, chosen in its
// "Type :" list: decimal latitude and longitude, degrees-minutes-seconds, the British National
// Grid or the Irish National Grid.
//
// - For the two latitude/longitude types the frame shows "Latitude" and "Longitude" in the
//   type's string format (nothing while both are 0); for a grid "Grid Ref." with the reference
//   of six digits, and the second value is hidden.
// - A typed value is taken when its edit is left or Enter is pressed. A latitude, longitude or
//   grid reference that cannot be read is refused with its message and the edit shows the last
//   valid value again. (A reference that is no reference is refused like a bad latitude, where
//   reading it as easting and northing 0 would put the place in the sea off the grid's origin.)
// - "&Lookup" takes the coordinates of a place chosen in "Lookup a Place".
// A new frame has the type of the user's preferred coordinate format (decimal or DMS).

#include <QWidget>
#include <cstdint>

#include "atlas/qt/placetools/place_sources.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane::atlas {

enum TCoordinateType : std::uint8_t { ctLatLongDecimal = 0, ctLatLongDMS = 1, ctBritishGrid = 2, ctIrishGrid = 3 };

inline constexpr const char* kInvalidGridReferenceMessage = "Please enter a valid grid reference.";

class TfrmCoordinateEntry : public QWidget {
    Q_OBJECT

public:
    explicit TfrmCoordinateEntry(const TPlaceSources& sources, QWidget* parent = nullptr);

    double Latitude() const { return latitude_; }
    double Longitude() const { return longitude_; }
    TCoordinateType CoordinateType() const { return type_; }
    void SetLatitude(double latitude);
    void SetLongitude(double longitude);
    void SetCoordinateType(TCoordinateType type);

    QComboBox& TypeBox() const { return *cbxType_; }
    QLabel& Label1() const { return *lblValue1_; }
    QLabel& Label2() const { return *lblValue2_; }
    QLineEdit& Value1() const { return *txtValue1_; }
    QLineEdit& Value2() const { return *txtValue2_; }
    QPushButton& LookupButton() const { return *btnLookup_; }

    // Takes what the edits hold; false when a value was refused.
    bool CommitEdits();

public slots:
    bool txtValue1Validate();
    bool txtValue2Validate();
    void btnLookupClick();

private:
    void Redisplay();
    bool IsGrid() const { return type_ == ctBritishGrid || type_ == ctIrishGrid; }
    QString Value1Text() const;
    QString Value2Text() const;
    bool Refuse(const char* message);

    TPlaceSources sources_;
    double latitude_ = 0;
    double longitude_ = 0;
    TCoordinateType type_ = ctLatLongDecimal;
    bool validating_ = false;
    QComboBox* cbxType_;
    QLabel* lblValue1_;
    QLabel* lblValue2_;
    QLineEdit* txtValue1_;
    QLineEdit* txtValue2_;
    QPushButton* btnLookup_;
};

}  // namespace orvane::atlas
