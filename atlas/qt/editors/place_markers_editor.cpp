/*
 * A grid editor for a set of place markers, built on the marker editor. TPlaceMarkersView is a
 * table view that handles check-column clicks, type-ahead on the label column and row
 * drag-and-drop itself. It reports to the editor through the StartDrag, DragOver and DragDrop
 * callbacks and through signals. TfrmEditPlaceMarkers binds the set into the data source on load.
 * Each action changes the set directly and then calls MarkersChanged, which raises
 * markersChanged_, refreshes the model and restores the focused row. dragRows_ holds the sorted,
 * unique selected rows; GetSelectedRows fills it before a delete or move and at drag start, and
 * MoveSelectedTo and the drop checks read it.
 */
#include "atlas/qt/editors/place_markers_editor.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "atlas/core/geocode/geocoding.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker_set_sizes.h"
#include "atlas/core/markers/place_marker_grid_rules.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/editors/place_marker_dialog.h"
#include "atlas/qt/editors/place_markers_model.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/geocode/geocoding_run.h"
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/placetools/place_sources.h"
#include "atlas/qt/windows/list_window.h"

namespace orvane::atlas {

using Model = TPlaceMarkersDataSource;

// ---- the grid ---------------------------------------------------------------------------------

TPlaceMarkersView::TPlaceMarkersView(QWidget* parent) : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are never edited in place; changes go through the marker dialog or the check-cell
    // toggle.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    // Headers cannot be clicked, so the view never sorts itself and rows always show the set's own
    // order.
    horizontalHeader()->setSectionsClickable(false);
}

// Type-ahead finds a row whose label starts with the typed text, ignoring case, and wraps around
// past the last row.
void TPlaceMarkersView::keyboardSearch(const QString& search)
{
    if (model() == nullptr || search.isEmpty())
        return;
    // Keys typed within the keyboard input interval extend the search: "b" then quickly "e"
    // searches "be", while "e" after a pause starts over.
    const bool adding = lastKey_.isValid() && lastKey_.elapsed() < QApplication::keyboardInputInterval();
    search_ = adding ? search_ + search : search;
    lastKey_.start();
    const int rows = model()->rowCount();
    if (rows == 0)
        return;
    // Without a current row the search starts at row 0 and includes it.
    const int current = currentIndex().isValid() ? currentIndex().row() : 0;
    // A new search moves on from the focused row; more letters keep it when it still matches.
    const int start = adding || !currentIndex().isValid() ? current : current + 1;
    for (int step = 0; step < rows; ++step) {
        // The modulo wraps the scan: with 5 rows and a start of 4, rows 4, 0, 1, 2, 3 are tried.
        const int row = (start + step) % rows;
        const QModelIndex label = model()->index(row, Model::kLabelColumn);
        if (label.data().toString().startsWith(search_, Qt::CaseInsensitive)) {
            // The match becomes the current row and the only selected row.
            selectionModel()->setCurrentIndex(label, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(label);
            return;
        }
    }
}

void TPlaceMarkersView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A left press on a check column is not passed to the base class, so the editor toggles the
    // box through CheckCellClicked.
    if (event->button() == Qt::LeftButton && index.isValid() && Model::IsCheckColumn(index.column())) {
        // Handled here: the selection stays as it was.
        swallowRelease_ = true;
        event->accept();
        emit CheckCellClicked(index);
        return;
    }
    // Any other press clears the flag, so its release reaches the base class.
    swallowRelease_ = false;
    QTableView::mousePressEvent(event);
}

void TPlaceMarkersView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release that follows a handled press is swallowed too, so the base class does not change
    // the selection on it.
    if (swallowRelease_) {
        swallowRelease_ = false;
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void TPlaceMarkersView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The first click of it already toggled a check box; the second must not toggle it back.
    if (event->button() == Qt::LeftButton && index.isValid() && Model::IsCheckColumn(index.column())) {
        swallowRelease_ = true;
        event->accept();
    } else {
        QTableView::mouseDoubleClickEvent(event);
    }
    // DoubleClicked is sent for every left double-click, including one on a check cell, and the
    // editor opens the marker dialog on it.
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}

void TPlaceMarkersView::startDrag(Qt::DropActions)
{
    // startDrag receives no mouse event, so the cursor position is read and mapped into the
    // viewport.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    // The editor learns whether the drag began over a row or with rows selected, and either fills
    // dragRows_ or leaves it empty.
    if (StartDrag)
        StartDrag(indexAt(at).isValid() || !selectionModel()->selectedRows().isEmpty());
    // Without mime data from the model no drag starts.
    QMimeData* data = model()->mimeData(selectionModel()->selectedIndexes());
    if (data == nullptr)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The drag offers only a move; the drop side reorders the set itself.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

bool TPlaceMarkersView::AcceptsAt(const QDropEvent& event) const
{
    // Only the model's own row format is accepted, and only when the DragOver callback is set.
    if (!DragOver || !event.mimeData()->hasFormat(QString::fromLatin1(Model::kRowsMimeType)))
        return false;
    const QPoint at = event.position().toPoint();
    // A row of -1 means the point is below the last row or over empty grid.
    const int row = indexAt(at).isValid() ? indexAt(at).row() : -1;
    // The header length minus the horizontal scroll offset gives the right edge of the columns in
    // viewport coordinates.
    const int contentRight = horizontalHeader()->length() - horizontalOffset();
    return DragOver(row, event.source() == this, at.x() < contentRight);
}

void TPlaceMarkersView::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering checks only the format; the position is judged on each move and again at the drop.
    if (event->mimeData()->hasFormat(QString::fromLatin1(Model::kRowsMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPlaceMarkersView::dragMoveEvent(QDragMoveEvent* event)
{
    if (AcceptsAt(*event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPlaceMarkersView::dropEvent(QDropEvent* event)
{
    // The drop is checked again and refused when no DragDrop callback is set.
    if (!AcceptsAt(*event) || !DragDrop) {
        event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    // Taken here: the rows moved within the set, nothing is removed on the drag's side.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // An invalid index passes -1, which the editor treats as the end of the set.
    DragDrop(index.isValid() ? index.row() : -1);
}

// ---- the editor -------------------------------------------------------------------------------

TfrmEditPlaceMarkers::TfrmEditPlaceMarkers(TPlaceMarkersEditorHost host, QWidget* parent)
    : TfrmEditMarker(parent), host_(std::move(host)), dataSource_(new TPlaceMarkersDataSource(this)),
      view_(new TPlaceMarkersView), btnAdd_(new QPushButton(QStringLiteral("&Add"))),
      btnEdit_(new QPushButton(QStringLiteral("&Edit"))), btnDelete_(new QPushButton(QStringLiteral("&Delete"))),
      btnTools_(new QToolButton), btnMoveUp_(new QToolButton), btnMoveDown_(new QToolButton),
      mnuTools_(new QMenu(this)), actImport_(new QAction(QStringLiteral("&Import"), this)),
      actExport_(new QAction(QStringLiteral("&Export"), this)),
      actGeocode_(new QAction(QStringLiteral("&Geocode"), this)), actClear_(new QAction(QStringLiteral("&Clear"), this))
{
    setWindowTitle(QStringLiteral("Edit Place Markers"));
    setProperty("helpContext", kHelpContext);
    MapItemBox().setTitle(QStringLiteral(" Place Markers "));
    BuildControls();
    resize(640, 620);
    // The Edit and Delete buttons start in the state for no current row.
    ViewFocusedRecordChanged();
}

TfrmEditPlaceMarkers::~TfrmEditPlaceMarkers() = default;

void TfrmEditPlaceMarkers::BuildControls()
{
    btnAdd_->setObjectName(QStringLiteral("btnAdd"));
    btnAdd_->setToolTip(QStringLiteral("Add a new place"));
    btnEdit_->setObjectName(QStringLiteral("btnEdit"));
    btnEdit_->setToolTip(QStringLiteral("Edit the selected place"));
    btnDelete_->setObjectName(QStringLiteral("btnDelete"));
    btnTools_->setObjectName(QStringLiteral("btnTools"));
    btnTools_->setText(QStringLiteral("&Tools"));
    // InstantPopup opens the menu on any click of the Tools button.
    btnTools_->setPopupMode(QToolButton::InstantPopup);
    btnTools_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnTools_->setMenu(mnuTools_);
    btnMoveUp_->setObjectName(QStringLiteral("btnMoveUp"));
    btnMoveUp_->setArrowType(Qt::UpArrow);
    btnMoveUp_->setToolTip(QStringLiteral("Move Up"));
    btnMoveDown_->setObjectName(QStringLiteral("btnMoveDown"));
    btnMoveDown_->setArrowType(Qt::DownArrow);
    btnMoveDown_->setToolTip(QStringLiteral("Move Down"));

    mnuTools_->addAction(actImport_);
    mnuTools_->addAction(actExport_);
    mnuTools_->addAction(actGeocode_);
    mnuTools_->addSeparator();
    QMenu* sort = mnuTools_->addMenu(QStringLiteral("&Sort"));
    // Each sort key's integer is both the action's data and the tag passed to actSort; SortAction
    // finds an action by that data.
    AddSortAction(*sort, "By &Date", static_cast<int>(TPlaceMarkerSortKey::Date));
    AddSortAction(*sort, "By &Label", static_cast<int>(TPlaceMarkerSortKey::Label));
    AddSortAction(*sort, "By &Latitude", static_cast<int>(TPlaceMarkerSortKey::Latitude));
    AddSortAction(*sort, "By &Longitude", static_cast<int>(TPlaceMarkerSortKey::Longitude));
    AddSortAction(*sort, "By &Place", static_cast<int>(TPlaceMarkerSortKey::Place));
    mnuTools_->addSeparator();
    mnuTools_->addAction(actClear_);

    view_->setObjectName(QStringLiteral("View"));
    view_->setModel(dataSource_);
    QHeaderView& header = *view_->horizontalHeader();
    header.setSectionResizeMode(QHeaderView::Stretch);
    // Every column stretches except the two check columns, which stay fixed at 25 pixels.
    for (const int column : {Model::kVisibleColumn, Model::kLineColumn}) {
        header.setSectionResizeMode(column, QHeaderView::Fixed);
        header.resizeSection(column, 25);
    }
    // The view's drag callbacks route to the editor, which owns dragRows_ and the set.
    view_->StartDrag = [this](bool overRow) { ViewStartDrag(overRow); };
    view_->DragOver = [this](int row, bool fromThisGrid, bool leftOfContentEdge) {
        return ViewDragOver(row, fromThisGrid, leftOfContentEdge);
    };
    view_->DragDrop = [this](int row) { ViewDragDrop(row); };

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grpPlaceMarkers"));
    auto* buttons = new QHBoxLayout;
    for (QWidget* button : std::initializer_list<QWidget*>{btnAdd_, btnEdit_, btnDelete_, btnTools_, btnMoveUp_,
                                                          btnMoveDown_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(new QLabel(QStringLiteral("Enter the place markers that you would like to plot:")));
    layout->addLayout(buttons);
    layout->addWidget(view_, 1);
    Body().addWidget(group);

    connect(btnAdd_, &QPushButton::clicked, this, &TfrmEditPlaceMarkers::actAddExecute);
    connect(btnEdit_, &QPushButton::clicked, this, &TfrmEditPlaceMarkers::actEditExecute);
    connect(btnDelete_, &QPushButton::clicked, this, &TfrmEditPlaceMarkers::actDeleteExecute);
    connect(btnMoveUp_, &QToolButton::clicked, this, &TfrmEditPlaceMarkers::actMoveUpExecute);
    connect(btnMoveDown_, &QToolButton::clicked, this, &TfrmEditPlaceMarkers::actMoveDownExecute);
    connect(actImport_, &QAction::triggered, this, &TfrmEditPlaceMarkers::actImportExecute);
    connect(actExport_, &QAction::triggered, this, &TfrmEditPlaceMarkers::actExportAccept);
    connect(actGeocode_, &QAction::triggered, this, &TfrmEditPlaceMarkers::actGeocodeExecute);
    connect(actClear_, &QAction::triggered, this, &TfrmEditPlaceMarkers::actClearExecute);
    connect(view_, &TPlaceMarkersView::CheckCellClicked, this, &TfrmEditPlaceMarkers::ViewCellClick);
    connect(view_, &TPlaceMarkersView::DoubleClicked, this, &TfrmEditPlaceMarkers::actEditExecute);
    // Both a change of current row and a model reset re-evaluate the Edit and Delete buttons.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmEditPlaceMarkers::ViewFocusedRecordChanged);
    connect(dataSource_, &QAbstractItemModel::modelReset, this, &TfrmEditPlaceMarkers::ViewFocusedRecordChanged);
}

QAction* TfrmEditPlaceMarkers::AddSortAction(QMenu& menu, const char* caption, int tag)
{
    QAction* action = menu.addAction(QString::fromUtf8(caption));
    action->setData(tag);
    // The tag is captured by value, so each action sorts by its own key.
    connect(action, &QAction::triggered, this, [this, tag] { actSort(tag); });
    sortActions_.push_back(action);
    return action;
}

QAction* TfrmEditPlaceMarkers::SortAction(int tag) const
{
    const auto found = std::find_if(sortActions_.begin(), sortActions_.end(),
                                    [tag](const QAction* action) { return action->data().toInt() == tag; });
    // Null when no sort action carries that tag.
    return found == sortActions_.end() ? nullptr : *found;
}

TOVPlaceMarkers* TfrmEditPlaceMarkers::PlaceMarkers() const
{
    // Null until a place marker set is loaded, and every action returns early then.
    return dataSource_->PlaceMarkers();
}

void TfrmEditPlaceMarkers::LoadMapItem(TOVMapItem& item)
{
    TfrmEditMarker::LoadMapItem(item);
    // For other kinds of item the data source stays unbound.
    if (auto* set = dynamic_cast<TOVPlaceMarkers*>(&item))
        dataSource_->SetPlaceMarkers(set);
}

void TfrmEditPlaceMarkers::ViewFocusedRecordChanged()
{
    // Edit and Delete need a current row; the selection alone does not count.
    const bool focused = view_->currentIndex().isValid();
    btnEdit_->setEnabled(focused);
    btnDelete_->setEnabled(focused);
}

void TfrmEditPlaceMarkers::MarkersChanged(int focusRow)
{
    // The flag is raised on every change made through this function.
    markersChanged_ = true;
    dataSource_->DataChanged();
    // For -1 or a row past the end the index is invalid, so no row gets focus, as after a clear.
    const QModelIndex focus = dataSource_->index(focusRow, Model::kLabelColumn);
    if (focus.isValid())
        view_->selectionModel()->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
    ViewFocusedRecordChanged();
}

bool TfrmEditPlaceMarkers::EditMarker(TPlaceMarker& marker)
{
    // A host hook, when given, replaces the standard place marker dialog.
    if (host_.EditPlaceMarker)
        return host_.EditPlaceMarker(marker, this);
    return EditPlaceMarker(marker, PlaceSources(), this);
}

TPlaceSources TfrmEditPlaceMarkers::PlaceSources() const
{
    // Each source falls back to the global one on its own: if the host supplies only a place
    // database, the personal places come from the global sources.
    const TPlaceSources global = GlobalPlaceSources();
    return {host_.Places.PlaceDB ? host_.Places.PlaceDB : global.PlaceDB,
            host_.Places.PersonalPlaces ? host_.Places.PersonalPlaces : global.PersonalPlaces};
}

void TfrmEditPlaceMarkers::actAddExecute()
{
    TOVPlaceMarkers* set = PlaceMarkers();
    if (set == nullptr)
        return;
    // The room is asked of the set's owner; with none left, the dialog is not opened.
    if (set->Owner().PlaceMarkerRoom() == 0) {
        ShowErrorMessage(PlaceMarkersFullMessage("no marker can be added."));
        return;
    }
    // A fresh marker is dropped on Cancel, so nothing is added.
    TPlaceMarker marker;
    if (!EditMarker(marker))
        return;
    set->Add(std::move(marker));
    // The new marker is the last row, and it takes the focus.
    MarkersChanged(set->PlaceCount() - 1);
}

void TfrmEditPlaceMarkers::actEditExecute()
{
    // With no current row, -1 is passed, and the null check stops the edit.
    const int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
    TPlaceMarker* marker = dataSource_->Marker(row);
    if (marker == nullptr || !EditMarker(*marker))
        return;
    MarkersChanged(row);
}

void TfrmEditPlaceMarkers::GetSelectedRows()
{
    // Selection ranges are flattened into rows: for example, ranges 1–2, 5 and 2 give [1, 2, 5].
    dragRows_.clear();
    for (const QItemSelectionRange& range : view_->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            dragRows_.push_back(row);
    std::sort(dragRows_.begin(), dragRows_.end());
    dragRows_.erase(std::unique(dragRows_.begin(), dragRows_.end()), dragRows_.end());
}

void TfrmEditPlaceMarkers::actDeleteExecute()
{
    TOVPlaceMarkers* set = PlaceMarkers();
    GetSelectedRows();
    if (set == nullptr || dragRows_.empty())
        return;
    if (MessageDlg(DeletePlaceMarkersQuestion(static_cast<int>(dragRows_.size())), MessageKind::Confirmation,
                   MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        return;
    // The focus goes to the first deleted row's position, clamped to the new end. For example,
    // deleting rows 3 and 4 of 5 leaves 3 rows, so min(3, 2) focuses row 2. Deleting every row
    // gives -1 and no focus.
    const int focus = dragRows_.front();
    set->TakeAt(dragRows_);
    MarkersChanged(std::min(focus, set->PlaceCount() - 1));
    // The map's symbols and lines point to the markers' places until the set is rebuilt.
    set->Rebuild();
}

void TfrmEditPlaceMarkers::actClearExecute()
{
    TOVPlaceMarkers* set = PlaceMarkers();
    if (set == nullptr || set->PlaceCount() == 0)
        return;
    if (MessageDlg(kClearPlaceMarkersQuestion, MessageKind::Confirmation, MessageButton::Yes | MessageButton::No) !=
        MessageButton::Yes)
        return;
    set->Clear();
    MarkersChanged();
    set->Rebuild();
}

void TfrmEditPlaceMarkers::MoveSelectedTo(int target)
{
    TOVPlaceMarkers* set = PlaceMarkers();
    if (set == nullptr)
        return;
    // The old selection is dropped first, because the moved rows are selected again at their new
    // places below.
    view_->clearSelection();
    // dragRows_ must already hold the rows to move.
    const TMovedRows moved = atlas::MoveSelectedTo(*set, dragRows_, target);
    MarkersChanged(moved.First);
    if (moved.Count == 0)
        return;
    // The moved block is selected across every column: First 2 with Count 3 selects rows 2 to 4.
    const QItemSelection block(dataSource_->index(moved.First, 0),
                               dataSource_->index(moved.First + moved.Count - 1, Model::kColumnCount - 1));
    view_->selectionModel()->select(block, QItemSelectionModel::Select);
}

void TfrmEditPlaceMarkers::actMoveUpExecute()
{
    GetSelectedRows();
    // Without a target nothing moves.
    if (const std::optional<int> target = MoveUpTarget(dragRows_))
        MoveSelectedTo(*target);
}

void TfrmEditPlaceMarkers::actMoveDownExecute()
{
    GetSelectedRows();
    if (const std::optional<int> target = MoveDownTarget(dragRows_))
        MoveSelectedTo(*target);
}

void TfrmEditPlaceMarkers::actSort(int tag)
{
    TOVPlaceMarkers* set = PlaceMarkers();
    const std::optional<TPlaceMarkerSortKey> key = PlaceMarkerSortKeyOfTag(tag);
    if (set == nullptr || !key)
        return;
    SortPlaceMarkers(*set, *key);
    // After sorting, the focus goes to the top row.
    MarkersChanged(0);
}

void TfrmEditPlaceMarkers::actImportExecute()
{
    TOVPlaceMarkers* set = PlaceMarkers();
    if (set == nullptr)
        return;
    const int before = set->PlaceCount();
    // The import may stop early and still have added markers, hence both checks below.
    const bool finished = ExecuteImportPlaces(*set, host_.Places, this);
    // Whatever the end, the grid shows what the set now holds.
    if (finished || set->PlaceCount() != before)
        MarkersChanged();
    else
        dataSource_->DataChanged();
}

void TfrmEditPlaceMarkers::actExportAccept()
{
    // Cancelling the file choice exports nothing; the string returned by ExportTo is not used.
    if (const std::optional<TGridExportChoice> choice = AskGridExportFile(this, QStringLiteral("Export Places")))
        ExportTo(choice->File, choice->Format);
}

QString TfrmEditPlaceMarkers::ExportTo(const QString& file, GridExportFormat format)
{
    // The window title is passed along with the file and format.
    return ExportModel(*dataSource_, file, format, windowTitle());
}

void TfrmEditPlaceMarkers::actGeocodeExecute()
{
    TOVPlaceMarkers* set = PlaceMarkers();
    if (set == nullptr)
        return;
    const TPlaceSources sources = PlaceSources();
    // The match dialog searches the same sources as the marker dialog.
    TfrmGeocodeMatch match(this);
    match.PlaceSearch()->SetPlaceDB(sources.PlaceDB);
    match.PlaceSearch()->SetPersonalPlaces(sources.PersonalPlaces);
    TGeocodeCounts counts;
    try {
        const std::vector<TGeocodeTarget> targets = GeocodeTargets(*set);
        counts = RunProgressGeocoding(targets, match, "Geocoding Place Markers",
                                      [](const TGeocodeTarget& target) { return target.SearchText(); }, this);
        // The match dialog opens only when some targets were left unmatched.
        if (match.GetUnmatchedCount() > 0)
            match.exec();
    } catch (const std::exception& error) {
        // Markers geocoded before the failure keep their coordinates.
        ShowErrorMessage(error.what());
        // The flag is raised even though the counts may not show it.
        markersChanged_ = true;
    }
    // For example, with 10 places of which all 10 were skipped, nothing was geocoded, so the grid
    // only refreshes.
    if (counts.Places > counts.Skipped)
        MarkersChanged();
    else
        dataSource_->DataChanged();
}

void TfrmEditPlaceMarkers::ViewCellClick(const QModelIndex& index)
{
    if (!index.isValid() || !Model::IsCheckColumn(index.column()))
        return;
    // The current check state is flipped: a checked cell is set to unchecked, and any other state
    // to checked.
    const bool checked = dataSource_->data(index, Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    // The changed flag is raised only when the model accepts the new state.
    if (dataSource_->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole))
        markersChanged_ = true;
}

void TfrmEditPlaceMarkers::ViewStartDrag(bool overRow)
{
    // Clearing first means a drag started from empty space carries no rows.
    dragRows_.clear();
    if (overRow)
        GetSelectedRows();
}

bool TfrmEditPlaceMarkers::ViewDragOver(int row, bool fromThisGrid, bool leftOfContentEdge) const
{
    // Over a row, the rules judge a drop onto that row; otherwise they judge a drop below the
    // rows, using where the drag came from and whether the point lies within the columns.
    if (row >= 0)
        return AcceptsDropOnRow(dragRows_, row);
    return AcceptsDropBelowRows(dragRows_, fromThisGrid, leftOfContentEdge);
}

void TfrmEditPlaceMarkers::ViewDragDrop(int row)
{
    TOVPlaceMarkers* set = PlaceMarkers();
    if (set == nullptr)
        return;
    // A drop below the rows targets PlaceCount, which is one past the last row, so the markers
    // move to the end.
    MoveSelectedTo(row >= 0 ? row : set->PlaceCount());
}

}  // namespace orvane::atlas
