/*
 * Shows the atlas's marker sets in a two-column grid: a check box for visibility and the title
 * drawn after the set's symbol. TMapItemListModel reads the list it is given without copying it.
 * It is reset whole on SetList and Refresh, and only the visibility is written back.
 * TMapItemTitleDelegate reads the same list through the model to draw each marker's symbol.
 * TfrmMapItemList wires model, delegate and view together. Its click handler is the only way
 * visibility changes, and it signals Changed afterwards.
 */
#include "atlas/qt/main/map_item_list_frame.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker.h"
#include "atlas/qt/map/ov_renderer.h"
#include "atlas/qt/util/header_pictures.h"
#include "atlas/qt/util/qt_text.h"

namespace orvane::atlas {

void TMapItemListModel::SetList(TOVMapItemList* list)
{
    // Resetting around the pointer change makes the views drop the old list's rows before asking
    // the new list for any.
    beginResetModel();
    list_ = list;
    endResetModel();
}

void TMapItemListModel::Refresh()
{
    // The model caches nothing, so an empty reset is enough to make the views ask rowCount and
    // data again from the list as it is now.
    beginResetModel();
    endResetModel();
}

int TMapItemListModel::rowCount(const QModelIndex& parent) const
{
    // As a flat table, a valid parent has no children; a null list also gives no rows.
    return parent.isValid() || list_ == nullptr ? 0 : list_->Count();
}

int TMapItemListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TMapItemListModel::data(const QModelIndex& index, int role) const
{
    // An index past the list's Count answers nothing, just as a null list does.
    if (list_ == nullptr || !index.isValid() || index.row() >= list_->Count())
        return {};
    const TOVMapItem& item = list_->Items(index.row());
    if (index.column() == kVisibleColumn && role == Qt::CheckStateRole)
        return item.Visible() ? Qt::Checked : Qt::Unchecked;
    // Display and tooltip both pass through ViewTitleGetDisplayText, so an empty title reads
    // "(Untitled)" in both.
    if (index.column() == kTitleColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return TfrmMapItemList::ViewTitleGetDisplayText(ToQString(item.Title()));
    return {};
}

bool TMapItemListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (list_ == nullptr || !index.isValid() || index.column() != kVisibleColumn || role != Qt::CheckStateRole ||
        index.row() >= list_->Count())
        return false;
    // Only Checked shows the set; any other state hides it.
    list_->Items(index.row()).SetVisible(value.value<Qt::CheckState>() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant TMapItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (section == kTitleColumn && role == Qt::DisplayRole)
        return QStringLiteral("Title");
    if (section == kVisibleColumn && role == Qt::DecorationRole)
        return VisibilityHeaderPicture();
    return {};
}

Qt::ItemFlags TMapItemListModel::flags(const QModelIndex& index) const
{
    // Nothing is edited through the grid: the frame's click handler toggles the check box.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

namespace {

// Saves the painter's state and gives it back when it goes.
class SavedPainterState {
public:
    explicit SavedPainterState(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~SavedPainterState() { painter_.restore(); }
    SavedPainterState(const SavedPainterState&) = delete;
    SavedPainterState& operator=(const SavedPainterState&) = delete;

private:
    QPainter& painter_;
};

}  // namespace

// Example layout for a 20-pixel-high cell: r is 18 high, so the symbol square is 24 wide from
// r.left(). The title starts 27 pixels in, leaving a 3-pixel gap.
void TMapItemTitleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // The outer save and restore keep this cell's fill, pen, font and background mode from
    // reaching the next cell painted.
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    const QRect r = option.rect.adjusted(1, 1, -1, -1);
    const int side = r.height();
    const QRect symbolArea(r.left(), r.top(), side + 6, r.height());
    TOVMapItemList* list = model_.List();
    if (list != nullptr && index.row() < list->Count()) {
        // Only map items that are markers get a symbol; for any other item the symbol area keeps
        // just the row's fill.
        if (const auto* marker = dynamic_cast<const TOVMarker*>(&list->Items(index.row()))) {
            // The renderer leaves its own pens and an opaque background on the painter.
            const SavedPainterState symbolState(*painter);
            TOVRenderer renderer;
            renderer.SetDoubleBuffer(false);
            // The renderer clips shapes to its size: the whole device the cell lies on.
            renderer.Resize(painter->device()->width(), painter->device()->height());
            renderer.SetTargetPainter(painter);
            // QRect's right() and bottom() are inclusive, so one is added to pass exclusive edges.
            // A 24-wide area at left 1 has right() 24 and is passed as 25.
            marker->SymbolArtist().Draw(renderer, {symbolArea.left(), symbolArea.top(), symbolArea.right() + 1,
                                                   symbolArea.bottom() + 1});
            renderer.SetTargetPainter(nullptr);
        }
    }
    // The width runs from the text's left edge to r.right() inclusive, which is the rest of the
    // cell.
    const QRect textArea(r.left() + side + 9, r.top(), r.right() - (r.left() + side + 9) + 1, r.height());
    // The title stands on the row's fill, in the style's text colour for that fill.
    painter->setBackgroundMode(Qt::TransparentMode);
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    painter->setFont(option.font);
    painter->drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(cell.text, Qt::ElideRight, textArea.width()));
    painter->restore();
}

TfrmMapItemList::TfrmMapItemList(QWidget* parent)
    : QWidget(parent), model_(new TMapItemListModel(this)), view_(new QTableView(this))
{
    setObjectName(QStringLiteral("MapItemList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setObjectName(QStringLiteral("View"));
    view_->setModel(model_);
    // The delegate holds the model by reference. Both belong to widgets of this frame, so the
    // model lives as long as the view that uses the delegate.
    view_->setItemDelegateForColumn(TMapItemListModel::kTitleColumn, new TMapItemTitleDelegate(*model_, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // No edit triggers: the visibility changes only through ViewCellClick and never through an
    // editor.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(false);
    view_->setFrameShape(QFrame::NoFrame);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->horizontalHeader()->setSectionResizeMode(TMapItemListModel::kVisibleColumn, QHeaderView::Fixed);
    // The check-box column keeps a fixed 25 pixels, and the title column stretches over the rest.
    view_->horizontalHeader()->resizeSection(TMapItemListModel::kVisibleColumn, 25);
    view_->horizontalHeader()->setSectionResizeMode(TMapItemListModel::kTitleColumn, QHeaderView::Stretch);
    connect(view_, &QTableView::clicked, this, &TfrmMapItemList::ViewCellClick);
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on the check box would already have toggled it twice through clicked, so
        // only the title column asks for the editor.
        if (index.column() != TMapItemListModel::kVisibleColumn)
            emit EditRequested();
    });
}

int TfrmMapItemList::FocusedIndex() const
{
    const QModelIndex current = view_->currentIndex();
    // Without a current index, for example with an empty list, the result is -1.
    return current.isValid() ? current.row() : -1;
}

void TfrmMapItemList::ViewCellClick(const QModelIndex& index)
{
    if (!index.isValid() || index.column() != TMapItemListModel::kVisibleColumn)
        return;
    // The current state is read through data and its opposite is written through setData, so the
    // view also gets dataChanged before Changed is emitted.
    const bool visible = model_->data(index, Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    model_->setData(index, visible ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    emit Changed();
}

QString TfrmMapItemList::ViewTitleGetDisplayText(const QString& title)
{
    return title.isEmpty() ? QStringLiteral("(Untitled)") : title;
}

}  // namespace orvane::atlas
