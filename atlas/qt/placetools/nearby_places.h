#pragma once

// TfrmNearbyPlaces, "Nearby Places Report": what lies within a distance of a place of origin
// (atlas/core/placetools/nearby_report.h) in a list window with export. Its options dialog,
// "Nearby Places Report Options" (TfrmNearbyPlacesOptions), chooses the origin, the distance and
// what to include; "&Options" shows it again over the open report.
//
// The main window's "&Nearby Places..." makes a report, calls Execute and frees it; the gazetteer
// window sets the origin, calls BuildReport and shows it.

#include <QDialog>
#include <QStandardItemModel>

#include "atlas/core/placetools/nearby_report.h"
#include "atlas/qt/placetools/modal_list_window.h"
#include "atlas/qt/placetools/place_sources.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace orvane::atlas {

class TfrmPlaceEntry;

class TfrmNearbyPlacesOptions : public QDialog {
    Q_OBJECT

public:
    explicit TfrmNearbyPlacesOptions(const TPlaceSources& sources, QWidget* parent = nullptr);

    // Fills the dialog from the settings, and the settings from the dialog.
    void SetSettings(const TNearbyReportSettings& settings);
    TNearbyReportSettings Settings() const;

    TfrmPlaceEntry& Place() const { return *place_; }
    QCheckBox& PlacesBox() const { return *chkPlaces_; }
    QCheckBox& GenealogyBox() const { return *chkGenealogy_; }
    QCheckBox& MarkersBox() const { return *chkMarkers_; }
    QSpinBox& DistanceBox() const { return *spnDistance_; }
    QLabel& UnitsLabel() const { return *lblUnits_; }

    void accept() override;

private:
    TfrmPlaceEntry* place_;
    QCheckBox* chkPlaces_;
    QCheckBox* chkGenealogy_;
    QCheckBox* chkMarkers_;
    QSpinBox* spnDistance_;
    QLabel* lblUnits_;
};

class TfrmNearbyPlaces : public TModalListWindow {
    Q_OBJECT

public:
    // The genealogy and the map items of `sources` may be null; its units are ignored (the
    // report measures in the user's distance units when it builds).
    TfrmNearbyPlaces(const TPlaceSources& places, const TNearbyReportSources& sources, QWidget* parent = nullptr);

    // The report's settings (the fields of a new report as in TNearbyReportSettings).
    TNearbyReportSettings Settings;
    int OptionsResult = 0;

    // Shows the options; when they are confirmed, shows the report modally.
    void Execute();
    // Shows the options dialog modally and, on OK, takes its values and builds the report; gives
    // the dialog's result.
    int ShowOptions();
    void BuildReport();

    QAction* OptionsAction() const { return actOptions_; }
    const std::vector<TNearbyRow>& Rows() const { return rows_; }
    QStandardItemModel& ReportModel() { return model_; }

private:
    TPlaceSources places_;
    TNearbyReportSources sources_;
    QStandardItemModel model_;
    std::vector<TNearbyRow> rows_;
    QAction* actOptions_;
};

}  // namespace orvane::atlas
