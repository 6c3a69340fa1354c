#pragma once

// TSelectionSortProxy: the order of the selection grids. It sorts the rows of an atlas data source
// by two of its columns (the first without regard to case, then the second), whichever column
// the grid is sorted by, ascending or descending, rows with equal keys in the source's order; it
// shows a year 0 as an empty cell, and the tick column is not editable through the grid's own
// delegate (the frames toggle it). It keeps one row order and its inverse, so that the people grid
// of a hundred thousand individuals sorts in one pass over keys made once.

#include <QAbstractProxyModel>
#include <QStringList>

#include <string>
#include <vector>

namespace orvane::atlas {

class TAtlasDataSource;

class TSelectionSortProxy final : public QAbstractProxyModel {
    Q_OBJECT

public:
    // Over `source`, which must outlive the proxy.
    TSelectionSortProxy(TAtlasDataSource& source, QStringList captions, int firstKey, int secondKey,
                        QList<int> blankZeroColumns, QObject* parent);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Any column sorts by the two keys; a column below 0 shows the source's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // The keys of one source row. A first key of ASCII characters only is also kept folded to
    // lower case, as the case-insensitive comparison folds it, so that two such keys compare as
    // bytes.
    struct Keys {
        QString First;
        std::string FoldedAscii;
        bool Ascii = true;
        qlonglong Second = 0;
    };
    Keys KeysOf(int sourceRow) const;
    // Whether source row a goes before b in ascending order.
    static bool Before(const Keys& a, const Keys& b);
    // Makes the row order of the source's rows as they are now.
    void SortRows();
    void ForwardDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    TAtlasDataSource& source_;
    QStringList captions_;
    int firstKey_;
    int secondKey_;
    QList<int> blankZeroColumns_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::vector<int> sourceRows_;    // proxy row -> source row
    std::vector<int> proxyRows_;     // source row -> proxy row
};

}  // namespace orvane::atlas
