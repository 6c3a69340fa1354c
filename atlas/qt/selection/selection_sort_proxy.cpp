/*
 * Keeps a sorted view of a flat data source as two index arrays, proxy-to-source and its inverse,
 * which SortRows rebuilds. The view's sort call records the column and order and re-sorts; every
 * column sorts by the same two key columns, so the recorded column matters only when it is below
 * 0, which gives the source order. A source reset, and any insertion or removal of rows or
 * columns, becomes a reset of the proxy with a fresh sort. dataChanged is remapped without sorting
 * again, because ticks are not keys. data, headerData and flags shape what the grid shows:
 * captions, empty zeros, right alignment and no editing in place.
 */
#include "atlas/qt/selection/selection_sort_proxy.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "atlas/qt/document/data_sources.h"

namespace orvane::atlas {

namespace {

// Must match the frames' tick column.
constexpr int kTickColumn = 0;

}  // namespace

TSelectionSortProxy::TSelectionSortProxy(TAtlasDataSource& source, QStringList captions, int firstKey, int secondKey,
                                         QList<int> blankZeroColumns, QObject* parent)
    : QAbstractProxyModel(parent), source_(source), captions_(std::move(captions)), firstKey_(firstKey),
      secondKey_(secondKey), blankZeroColumns_(std::move(blankZeroColumns))
{
    // sortColumn_ is still -1 here, so this first sort gives the source order; the view's first
    // sort call then orders the rows.
    SortRows();
    QAbstractProxyModel::setSourceModel(&source_);
    // A reset is passed on as a reset, and the row maps are rebuilt between its two halves so the
    // view never reads stale maps after it ends.
    connect(&source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source_, &QAbstractItemModel::modelReset, this, [this] {
        SortRows();
        endResetModel();
    });
    connect(&source_, &QAbstractItemModel::dataChanged, this, &TSelectionSortProxy::ForwardDataChanged);
    // The data sources only reset; any other change of their shape is taken as one.
    for (const auto about : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved,
                             &QAbstractItemModel::columnsAboutToBeInserted, &QAbstractItemModel::columnsAboutToBeRemoved})
        connect(&source_, about, this, [this] { beginResetModel(); });
    // Each begin connected above is paired with one of these ends, which sorts again before ending
    // the reset.
    for (const auto done : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                            &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(&source_, done, this, [this] {
            SortRows();
            endResetModel();
        });
}

QModelIndex TSelectionSortProxy::index(int row, int column, const QModelIndex& parent) const
{
    // The proxy is a flat table: a valid parent or an out-of-range cell gives an invalid index.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TSelectionSortProxy::parent(const QModelIndex&) const { return {}; }

int TSelectionSortProxy::rowCount(const QModelIndex& parent) const
{
    // The count follows the row maps, not the source, so it changes only when SortRows runs.
    return parent.isValid() ? 0 : static_cast<int>(sourceRows_.size());
}

int TSelectionSortProxy::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : source_.columnCount();
}

QModelIndex TSelectionSortProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    // An index of another model, or one past the row map, gives an invalid index.
    if (!proxyIndex.isValid() || proxyIndex.model() != this || proxyIndex.row() >= rowCount())
        return {};
    return source_.index(sourceRows_[static_cast<std::size_t>(proxyIndex.row())], proxyIndex.column());
}

QModelIndex TSelectionSortProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != &source_ ||
        sourceIndex.row() >= static_cast<int>(proxyRows_.size()))
        return {};
    return index(proxyRows_[static_cast<std::size_t>(sourceIndex.row())], sourceIndex.column());
}

QVariant TSelectionSortProxy::data(const QModelIndex& index, int role) const
{
    const QVariant value = QAbstractProxyModel::data(index, role);
    // With Born listed in blankZeroColumns, a source value of 0 shows as an empty cell.
    if (role == Qt::DisplayRole && blankZeroColumns_.contains(index.column()) && value.toInt() == 0)
        return QString();
    // Every column except the tick and the first key is right-aligned, whatever the source says;
    // in the people grid that means Born and Died are right-aligned and Name is not.
    if (role == Qt::TextAlignmentRole && index.column() != kTickColumn && index.column() != firstKey_)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return value;
}

QVariant TSelectionSortProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Captions come from the list passed in; a section past its end gets an empty string.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions_.value(section);
    if (orientation == Qt::Horizontal)
        return source_.headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags TSelectionSortProxy::flags(const QModelIndex& index) const
{
    // The frame toggles ticks itself, so that each click moves the count by exactly one.
    return QAbstractProxyModel::flags(index) & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
}

void TSelectionSortProxy::sort(int column, Qt::SortOrder order)
{
    // Persistent indexes, such as the view's current row, are saved as source indexes before
    // sorting and mapped back afterwards, so they stay on the same data rows.
    const QModelIndexList persistent = persistentIndexList();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QModelIndexList sources;
    sources.reserve(persistent.size());
    for (const QModelIndex& index : persistent)
        sources.append(mapToSource(index));
    sortColumn_ = column;
    sortOrder_ = order;
    SortRows();
    QModelIndexList moved;
    moved.reserve(sources.size());
    for (const QModelIndex& source : sources)
        moved.append(mapFromSource(source));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

TSelectionSortProxy::Keys TSelectionSortProxy::KeysOf(int sourceRow) const
{
    // The first key is read as text and the second as a number, such as a year.
    Keys keys{source_.CellValue(sourceRow, firstKey_).toString(), {}, true,
              source_.CellValue(sourceRow, secondKey_).toLongLong()};
    keys.FoldedAscii.reserve(static_cast<std::size_t>(keys.First.size()));
    for (const QChar c : std::as_const(keys.First)) {
        const char16_t unit = c.unicode();
        // Any unit from 0x80 up drops the folded form, and comparison then falls back to
        // QString's.
        if (unit >= 0x80) {
            keys.Ascii = false;
            keys.FoldedAscii.clear();
            break;
        }
        // Only A to Z are folded, so "Smith" gives "smith".
        keys.FoldedAscii.push_back(static_cast<char>(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit));
    }
    return keys;
}

bool TSelectionSortProxy::Before(const Keys& a, const Keys& b)
{
    // ASCII keys folded to lower case compare as the case-insensitive comparison of the texts.
    const int first = a.Ascii && b.Ascii ? a.FoldedAscii.compare(b.FoldedAscii)
                                         : a.First.compare(b.First, Qt::CaseInsensitive);
    if (first != 0)
        return first < 0;
    // Equal first keys are ordered by the second key, smaller first; keys that are fully equal
    // return false in both directions.
    return a.Second < b.Second;
}

void TSelectionSortProxy::SortRows()
{
    const int rows = source_.rowCount();
    sourceRows_.resize(static_cast<std::size_t>(rows));
    // Starts as the source order, which is also the result when the proxy is unsorted or has fewer
    // than two rows.
    std::iota(sourceRows_.begin(), sourceRows_.end(), 0);
    if (sortColumn_ >= 0 && rows > 1) {
        std::vector<Keys> keys;
        keys.reserve(static_cast<std::size_t>(rows));
        // Keys are made once per row rather than once per comparison.
        for (int row = 0; row < rows; ++row)
            keys.push_back(KeysOf(row));
        const auto at = [&keys](int row) -> const Keys& { return keys[static_cast<std::size_t>(row)]; };
        // Stable, so that rows with equal keys keep the source's order either way.
        if (sortOrder_ == Qt::AscendingOrder)
            std::stable_sort(sourceRows_.begin(), sourceRows_.end(), [&](int a, int b) { return Before(at(a), at(b)); });
        else
            std::stable_sort(sourceRows_.begin(), sourceRows_.end(), [&](int a, int b) { return Before(at(b), at(a)); });
    }
    proxyRows_.resize(sourceRows_.size());
    // Inverts the map: sourceRows_ {2,0,1} gives proxyRows_ {1,2,0}.
    for (std::size_t row = 0; row < sourceRows_.size(); ++row)
        proxyRows_[static_cast<std::size_t>(sourceRows_[row])] = static_cast<int>(row);
}

void TSelectionSortProxy::ForwardDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                             const QList<int>& roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    // Only the ticks change in place, and they are no key: the order stays, and the proxy rows
    // of the changed source rows span from the first to the last of them.
    int first = rowCount();
    int last = -1;
    // Source rows past the map are skipped, because the map is rebuilt only on a reset or a sort.
    for (int row = topLeft.row(); row <= bottomRight.row() && row < static_cast<int>(proxyRows_.size()); ++row) {
        first = std::min(first, proxyRows_[static_cast<std::size_t>(row)]);
        last = std::max(last, proxyRows_[static_cast<std::size_t>(row)]);
    }
    if (last >= 0)
        emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
}

}  // namespace orvane::atlas
