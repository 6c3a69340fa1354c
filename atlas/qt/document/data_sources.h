#pragma once

// The grid data sources of the atlas: Qt table models over the live lists of an atlas document,
// for the main window's lists of people, event types, genealogy places and marker sets. Rows are
// the list's items in list order; every cell is read from the item when asked and edits are
// written straight back, nothing is copied. Captions, display formats and which columns a grid
// lets the user edit belong to the windows; the models answer Qt::DisplayRole and Qt::EditRole
// with the values below, and column 0 also with Qt::CheckStateRole.
//
//   people       SelectionTag | surname ", " given names (untrimmed) | birth year | death year
//   event types  SelectionTag | name | number of events
//   places       SelectionTag | full name | standardized name | latitude | longitude | events
//   marker sets  visible | title
//
// Years are those of the first part of the date, 0 when unknown. A Boolean column becomes true
// only for the value true (or Qt::Checked); anything else clears it. The models reset whenever the
// document tells of a change (TData::RefreshDataSources).

#include <QAbstractTableModel>
#include <QObject>

namespace orvane::genealogy {
class TGenDatabase;
}

namespace orvane::atlas {

class TData;
class TOVMapItemList;

// What the four sources share: the Boolean column 0 and the reset.
class TAtlasDataSource : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The grids reload everything.
    void DataChanged();
    // The ticks of every row are read again; rows, names and the grids' order stay.
    void TicksChanged();
    // A cell's value, as data() gives it for the edit role, without making an index.
    QVariant CellValue(int row, int column) const { return Value(row, column); }

protected:
    virtual QVariant Value(int row, int column) const = 0;
    // Writes a cell; false when the column is not written or the value does not fit.
    virtual bool SetValue(int row, int column, const QVariant& value) = 0;
    virtual bool Writable(int column) const { return column == 0; }
};

// The columns of one list of the genealogy database, for TGenListDataSource: how many there are,
// which the user may write, and the reading and writing of a cell of row `row` of the list.
struct TIndivColumns {
    static constexpr int kCount = 4;
    static int RowCount(genealogy::TGenDatabase& database);
    static QVariant Value(genealogy::TGenDatabase& database, int row, int column);
    static bool SetValue(genealogy::TGenDatabase& database, int row, int column, const QVariant& value);
    static bool Writable(int column) { return column == 0; }
};

struct TEventTypeColumns {
    static constexpr int kCount = 3;
    static int RowCount(genealogy::TGenDatabase& database);
    static QVariant Value(genealogy::TGenDatabase& database, int row, int column);
    static bool SetValue(genealogy::TGenDatabase& database, int row, int column, const QVariant& value);
    static bool Writable(int column) { return column == 0; }
};

struct TPlaceColumns {
    static constexpr int kCount = 6;
    static int RowCount(genealogy::TGenDatabase& database);
    static QVariant Value(genealogy::TGenDatabase& database, int row, int column);
    static bool SetValue(genealogy::TGenDatabase& database, int row, int column, const QVariant& value);
    static bool Writable(int column) { return column >= 0 && column <= 4 && column != 1; }
};

// The grid model of one list of the genealogy database, its columns given by `Columns`.
template <class Columns>
class TGenListDataSource final : public TAtlasDataSource {
public:
    explicit TGenListDataSource(genealogy::TGenDatabase& database, QObject* parent = nullptr)
        : TAtlasDataSource(parent), database_(database)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : Columns::RowCount(database_);
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Columns::kCount; }

protected:
    QVariant Value(int row, int column) const override { return Columns::Value(database_, row, column); }
    bool SetValue(int row, int column, const QVariant& value) override
    {
        return Columns::SetValue(database_, row, column, value);
    }
    bool Writable(int column) const override { return Columns::Writable(column); }

private:
    genealogy::TGenDatabase& database_;
};

using TIndivDataSource = TGenListDataSource<TIndivColumns>;
using TEventTypeDataSource = TGenListDataSource<TEventTypeColumns>;
using TPlaceDataSource = TGenListDataSource<TPlaceColumns>;

class TMapItemDataSource final : public TAtlasDataSource {
    Q_OBJECT

public:
    explicit TMapItemDataSource(TOVMapItemList& list, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;

protected:
    QVariant Value(int row, int column) const override;
    bool SetValue(int row, int column, const QVariant& value) override;
    bool Writable(int column) const override { return column == 0 || column == 1; }

private:
    TOVMapItemList& list_;
};

// The four sources of a document, reset by its change notices. The document must outlive them.
class TDataSources : public QObject {
    Q_OBJECT

public:
    explicit TDataSources(TData& data, QObject* parent = nullptr);
    ~TDataSources() override;

    TIndivDataSource& Individuals() { return *individuals_; }
    TEventTypeDataSource& EventTypes() { return *eventTypes_; }
    TPlaceDataSource& Places() { return *places_; }
    TMapItemDataSource& MapItems() { return *mapItems_; }

private:
    TData& data_;
    int handlerKey_;
    TIndivDataSource* individuals_;
    TEventTypeDataSource* eventTypes_;
    TPlaceDataSource* places_;
    TMapItemDataSource* mapItems_;
};

}  // namespace orvane::atlas
