#pragma once

// TfrmEditPlaceMarkers, "Edit Place Markers": the editor of a place marker set. Above the
// marker editor's title, symbol, labels and legend flag (written into the set on OK only) it
// shows the set's markers in a grid with the commands that add, edit, delete, clear, move,
// sort, import, export and geocode them. Those commands act on the set at once; Cancel does not
// undo them.
//
// Markers are freed only after the set was rebuilt without them, since the set's symbols and
// lines on the map point to its markers. Cancel after any marker change leaves ChangedDirectly()
// true, so the caller rebuilds the set and marks the atlas modified.
//
// The grid: several whole rows may be selected and dragged within the grid; nothing is edited in
// it; typing searches the labels; a click in a check-box column toggles that value and leaves
// the selection alone; a double click anywhere edits the focused row. "&Edit" and "&Delete" are
// enabled exactly while a row has the focus.

#include <QTableView>

#include <QElapsedTimer>
#include <functional>
#include <vector>

#include "atlas/core/export/grid_export.h"
#include "atlas/qt/editors/map_item_editors.h"
#include "atlas/qt/import/import_places.h"
#include "atlas/qt/placetools/place_sources.h"

class QAction;
class QMenu;
class QToolButton;

namespace orvane::atlas {

class TOVPlaceMarkers;
class TPlaceMarker;
class TPlaceMarkersDataSource;

// What the editor needs of the atlas.
struct TPlaceMarkersEditorHost {
    // The gazetteer, the personal places (null: the global data module's) and the atlas's
    // modified flag, for the import and the geocoding.
    TPlaceImportHost Places;
    // The one-marker dialog: edits the marker in place and gives true on OK. Unset, "Edit Place
    // Marker" over the places above.
    std::function<bool(TPlaceMarker& marker, QWidget* parent)> EditPlaceMarker;
};

// The grid of the editor: whole rows, several at once, dragged only within itself.
class TPlaceMarkersView : public QTableView {
    Q_OBJECT

public:
    explicit TPlaceMarkersView(QWidget* parent = nullptr);

    // What the editor decides about a drag; the view only reports where it is.
    // A drag starts; `overRow`: the mouse is over a row.
    std::function<void(bool overRow)> StartDrag;
    // Whether the rows may be dropped on `row` (-1: below the rows).
    std::function<bool(int row, bool fromThisGrid, bool leftOfContentEdge)> DragOver;
    std::function<void(int row)> DragDrop;

    // Typing looks for the first label from the focused row on that starts with what was typed
    // (letters typed in quick succession add up), without regard to case.
    void keyboardSearch(const QString& search) override;

signals:
    // A click in a check-box column, which selects nothing.
    void CheckCellClicked(const QModelIndex& index);
    // A double click anywhere in the grid, check-box columns and the empty area too.
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool AcceptsAt(const QDropEvent& event) const;
    QString search_;
    QElapsedTimer lastKey_;
    bool swallowRelease_ = false;
};

class TfrmEditPlaceMarkers : public TfrmEditMarker {
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1240;

    explicit TfrmEditPlaceMarkers(TPlaceMarkersEditorHost host = {}, QWidget* parent = nullptr);
    ~TfrmEditPlaceMarkers() override;

    void LoadMapItem(TOVMapItem& item) override;
    bool ChangedDirectly() const override { return markersChanged_; }

    TPlaceMarkersView& View() const { return *view_; }
    TPlaceMarkersDataSource& DataSource() const { return *dataSource_; }
    TOVPlaceMarkers* PlaceMarkers() const;
    QPushButton& AddButton() const { return *btnAdd_; }
    QPushButton& EditButton() const { return *btnEdit_; }
    QPushButton& DeleteButton() const { return *btnDelete_; }
    QToolButton& ToolsButton() const { return *btnTools_; }
    QToolButton& MoveUpButton() const { return *btnMoveUp_; }
    QToolButton& MoveDownButton() const { return *btnMoveDown_; }
    QMenu& ToolsMenu() const { return *mnuTools_; }
    // The sort command of a tag (1 label, 2 date, 3 place, 4 latitude, 5 longitude).
    QAction* SortAction(int tag) const;
    QAction& ImportAction() const { return *actImport_; }
    QAction& ExportAction() const { return *actExport_; }
    QAction& GeocodeAction() const { return *actGeocode_; }
    QAction& ClearAction() const { return *actClear_; }
    // The rows the last delete, move or drag took.
    const std::vector<int>& DragRows() const { return dragRows_; }

    void actAddExecute();
    void actEditExecute();
    void actDeleteExecute();
    void actClearExecute();
    void actMoveUpExecute();
    void actMoveDownExecute();
    void actSort(int tag);
    void actImportExecute();
    void actExportAccept();
    // Writes the grid to `file` as `format`; the name written, or empty after an error box.
    QString ExportTo(const QString& file, GridExportFormat format);
    void actGeocodeExecute();

    void ViewCellClick(const QModelIndex& index);
    void ViewStartDrag(bool overRow);
    bool ViewDragOver(int row, bool fromThisGrid, bool leftOfContentEdge) const;
    void ViewDragDrop(int row);

private:
    void BuildControls();
    QAction* AddSortAction(QMenu& menu, const char* caption, int tag);
    void GetSelectedRows();
    void MoveSelectedTo(int target);
    // After a change of the set's markers: the grid reads them anew, with `focusRow` focused
    // (none when out of range) and nothing selected.
    void MarkersChanged(int focusRow = -1);
    void ViewFocusedRecordChanged();
    bool EditMarker(TPlaceMarker& marker);
    // The host's gazetteer and personal places, the global data module's where it gives none.
    TPlaceSources PlaceSources() const;

    TPlaceMarkersEditorHost host_;
    TPlaceMarkersDataSource* dataSource_;
    TPlaceMarkersView* view_;
    QPushButton* btnAdd_;
    QPushButton* btnEdit_;
    QPushButton* btnDelete_;
    QToolButton* btnTools_;
    QToolButton* btnMoveUp_;
    QToolButton* btnMoveDown_;
    QMenu* mnuTools_;
    QAction* actImport_;
    QAction* actExport_;
    QAction* actGeocode_;
    QAction* actClear_;
    std::vector<QAction*> sortActions_;
    std::vector<int> dragRows_;
    bool markersChanged_ = false;
};

}  // namespace orvane::atlas
