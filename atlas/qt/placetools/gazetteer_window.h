#pragma once

// TfrmGazetteer, "Gazetteer": a window beside the map (a tool window over the main window) that
// searches the gazetteer and the personal place dictionary with the place search frame.
//
// - "&View on Map" (the frame's OK button) puts the map's cross on the selected match and centres the map on it.
// - "&Nearby Places" (enabled while a row is focused) reports what lies near the selected match,
//   modally.
// - "&Close" or Esc closes it; closing takes the cross off the map and saves the window's place
//   ("frmGazetteer", 500 x 400 at first), which the window takes when it is made. The window is
//   made once and hidden between uses, so its search, selection and place stay.

#include <QWidget>

#include "atlas/core/placetools/nearby_report.h"
#include "atlas/qt/placetools/place_sources.h"

class QPushButton;

namespace orvane::atlas {

class TfrmMap;
class TfrmPlaceSearch;

class TfrmGazetteer : public QWidget {
    Q_OBJECT

public:
    // `map` may be null (nothing is located); `report` gives the nearby report the genealogy and
    // the map items of the open atlas (either null).
    TfrmGazetteer(const TPlaceSources& sources, TfrmMap* map, const TNearbyReportSources& report,
                  QWidget* parent = nullptr);

    TfrmPlaceSearch& PlaceSearch() const { return *search_; }
    QPushButton& ViewOnMapButton() const;
    QPushButton& NearbyPlacesButton() const { return *btnNearbyPlaces_; }
    // The atlas the nearby report reads (the main window sets it when an atlas opens or closes).
    void SetReportSources(const TNearbyReportSources& report) { report_ = report; }

    // Shows the window where it was last, with the keyboard in its search text, or hides it (the
    // main window's "&Gazetteer..." command).
    void Toggle();

public slots:
    void btnOKClick();
    void btnNearbyPlacesClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TPlaceSources sources_;
    TfrmMap* map_;
    TNearbyReportSources report_;
    TfrmPlaceSearch* search_;
    QPushButton* btnNearbyPlaces_;
};

}  // namespace orvane::atlas
