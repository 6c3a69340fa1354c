#pragma once

// TfrmDistanceCalculator, "Distance Calculator": the great-circle distance, in the user's
// distance units, and the initial bearing, in the user's bearing format, from the first place
// (Place1, " First Place ") to the second (Place2, " Second Place "), shown under " Results ".

#include <QDialog>

#include "atlas/qt/placetools/place_sources.h"

class QLabel;
class QPushButton;

namespace orvane::atlas {

class TfrmPlaceEntry;

class TfrmDistanceCalculator : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDistanceCalculator(const TPlaceSources& sources, QWidget* parent = nullptr);

    TfrmPlaceEntry& Place1() const { return *place1_; }
    TfrmPlaceEntry& Place2() const { return *place2_; }
    QPushButton& CalculateButton() const { return *btnCalculate_; }
    QString DistanceShown() const;
    QString BearingShown() const;

public slots:
    void btnCalculateClick();

private:
    TfrmPlaceEntry* place1_;
    TfrmPlaceEntry* place2_;
    QLabel* lblDistance_;
    QLabel* lblBearing_;
    QPushButton* btnCalculate_;
};

}  // namespace orvane::atlas
