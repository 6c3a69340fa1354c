#pragma once

// TfrmPlaceList, "Genealogy Place List": the places of the open atlas's genealogy with the name
// each was matched to (its Standardized text), its coordinates and its number of events.
//
// - "&Edit" (or a double click) changes the focused place in "Edit Genealogy Place": the matched
//   name and coordinates in a place entry frame labelled "Matched To :".
// - "&Geocode..." runs the geocoding rule over every place with a name and no coordinates, under
//   the progress window "Geocoding Genealogy Places"; the grid shows the result even when an
//   error stops the run.
// Every confirmed edit, and a run that placed anything, emits Modified (the atlas must be saved:
// the places belong to it).

#include <QAbstractTableModel>
#include <QDialog>

#include "atlas/qt/placetools/modal_list_window.h"
#include "atlas/qt/placetools/place_sources.h"

class QLabel;

namespace orvane::genealogy {
class TGenDatabase;
class TGenPlace;
}  // namespace orvane::genealogy

namespace orvane::atlas {

class TfrmPlaceEntry;

// The grid's rows: one per place of the genealogy, columns: a hidden selection column, "Place
// Name", "Matched To", "Latitude", "Longitude" (both empty at 0, 0), "Events".
class TGenealogyPlaceSource : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { colSelected, colPlaceName, colMatchedTo, colLatitude, colLongitude, colEvents, colCount };

    explicit TGenealogyPlaceSource(genealogy::TGenDatabase& database, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    genealogy::TGenPlace* Place(int row) const;
    void Reload();

private:
    genealogy::TGenDatabase& database_;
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
    TGenealogyPlaceSource& PlaceSource() const { return *model_; }

signals:
    void Modified();

public slots:
    void actEditExecute();
    void actGeocodeExecute();

private:
    genealogy::TGenDatabase& database_;
    TPlaceSources sources_;
    TGenealogyPlaceSource* model_;
    QAction* actEdit_;
    QAction* actGeocode_;
};

}  // namespace orvane::atlas
