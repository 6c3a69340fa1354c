#pragma once

// TfrmPlaceList, "Genealogy Place List": the places of the open atlas's genealogy with the name
// each was matched to (its Standardized text), its coordinates and its number of events, over the
// atlas's grid data source of places.
//
// - "&Edit" (or a double click) changes the focused place in "Edit Genealogy Place": the matched
//   name and coordinates in a place entry frame labelled "Matched To :".
// - "&Geocode..." runs the geocoding rule over every place with a name and no coordinates, under
//   the progress window "Geocoding Genealogy Places", then shows "Match Places" for the places
//   the rule left; the grid shows the result even when an error stops the run.
// Every confirmed edit, and a run that changed any place, emits Modified (the atlas must be
// saved: the places belong to it).

#include <QDialog>
#include <QIdentityProxyModel>

#include "atlas/qt/document/data_sources.h"
#include "atlas/qt/placetools/modal_list_window.h"
#include "atlas/qt/placetools/place_sources.h"

namespace orvane::genealogy {
class TGenDatabase;
class TGenPlace;
}  // namespace orvane::genealogy

namespace orvane::atlas {

class TfrmPlaceEntry;

// The list's columns over the grid data source of places: a hidden selection column, "Place
// Name", "Matched To", "Latitude", "Longitude" (in the preferred formats, both empty at 0, 0),
// "Events".
class TPlaceListColumns : public QIdentityProxyModel {
    Q_OBJECT

public:
    enum Column { colSelected, colPlaceName, colMatchedTo, colLatitude, colLongitude, colEvents, colCount };

    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

// "Edit Genealogy Place": the place's full name, and its matched name and coordinates.
class TfrmEditGenealogyPlace : public QDialog {
    Q_OBJECT

public:
    TfrmEditGenealogyPlace(const TPlaceSources& sources, const genealogy::TGenPlace& place, QWidget* parent = nullptr);

    TfrmPlaceEntry& Place() const { return *place_; }
    void accept() override;

private:
    TfrmPlaceEntry* place_;
};

class TfrmPlaceList : public TModalListWindow {
    Q_OBJECT

public:
    TfrmPlaceList(genealogy::TGenDatabase& database, const TPlaceSources& sources, QWidget* parent = nullptr);

    QAction* EditAction() const { return actEdit_; }
    QAction* GeocodeAction() const { return actGeocode_; }

signals:
    void Modified();

public slots:
    void actEditExecute();
    void actGeocodeExecute();

private:
    // The grid reads the places anew.
    void Reload();

    genealogy::TGenDatabase& database_;
    TPlaceSources sources_;
    TPlaceDataSource* places_;
    QAction* actEdit_;
    QAction* actGeocode_;
};

}  // namespace orvane::atlas
