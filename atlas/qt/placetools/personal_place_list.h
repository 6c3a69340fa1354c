#pragma once

// TfrmUserPlaceDictionary, "Personal Place List": the user's personal place dictionary, every
// place text with the place it was matched to and its coordinates, corrected by hand.
//
// - "&Add" asks for a new entry in "Add User Place Dictionary Item" (an entry of the same text is
//   updated instead).
// - "&Edit" (or a double click) changes the focused entry in "Edit User Place Dictionary Item": the
//   old entry goes and the edited one is added, so a new text moves it and a text another entry
//   has updates that one.
// - "&Delete" asks "Delete this dictionary item?" or "Delete these N dictionary items?" and removes
//   the selected entries on Yes.
// - "Clea&r" asks "Are you sure you wish to clear the User Place Dictionary?" and empties the
//   dictionary on Yes, marked changed so that the empty dictionary reaches its file.
// Neither dialog looks names up in the dictionary being edited.

#include <QAbstractTableModel>

#include "atlas/qt/placetools/modal_list_window.h"
#include "atlas/qt/placetools/place_sources.h"

namespace orvane::places {
class TPersonalPlaceList;
}

namespace orvane::atlas {

// The grid's rows: one per entry, columns "Place Name", "Matched To", "Latitude", "Longitude"
// (both coordinates empty for an entry at 0, 0). EditRole gives the degrees.
class TDictionaryDataSource : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TDictionaryDataSource(places::TPersonalPlaceList& dictionary, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Shows the dictionary's entries as they are now.
    void Reload();

private:
    places::TPersonalPlaceList& dictionary_;
};

class TfrmUserPlaceDictionary : public TModalListWindow {
    Q_OBJECT

public:
    TfrmUserPlaceDictionary(places::TPersonalPlaceList& dictionary, const TPlaceSources& sources,
                            QWidget* parent = nullptr);

    QAction* AddAction() const { return actAdd_; }
    QAction* EditAction() const { return actEdit_; }
    QAction* DeleteAction() const { return actDelete_; }
    QAction* ClearAction() const { return actClear_; }

public slots:
    void actAddExecute();
    void actEditExecute();
    void actDeleteExecute();
    void actClearExecute();

private:
    places::TPersonalPlaceList& dictionary_;
    TPlaceSources sources_;
    TDictionaryDataSource* model_;
    QAction* actAdd_;
    QAction* actEdit_;
    QAction* actDelete_;
    QAction* actClear_;
};

}  // namespace orvane::atlas
