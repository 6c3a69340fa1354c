#pragma once

// TfrmCoordinateConverter, "Coordinate Converter": a coordinate typed in one system
// (CoordinateIn, " Convert &From ") is shown in another (CoordinateOut, " Convert &To ", without
// "&Lookup"). "C&onvert" copies the latitude and then the longitude across.

#include <QDialog>

#include "atlas/qt/placetools/place_sources.h"

class QPushButton;

namespace orvane::atlas {

class TfrmCoordinateEntry;

class TfrmCoordinateConverter : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCoordinateConverter(const TPlaceSources& sources, QWidget* parent = nullptr);

    TfrmCoordinateEntry& CoordinateIn() const { return *coordinateIn_; }
    TfrmCoordinateEntry& CoordinateOut() const { return *coordinateOut_; }
    QPushButton& ConvertButton() const { return *btnConvert_; }

public slots:
    void btnConvertClick();

private:
    TfrmCoordinateEntry* coordinateIn_;
    TfrmCoordinateEntry* coordinateOut_;
    QPushButton* btnConvert_;
};

}  // namespace orvane::atlas
