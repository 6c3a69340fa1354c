/*
 * Implements the grid models over the atlas document's lists. TAtlasDataSource does the Qt side
 * for all of them (bounds checks, column 0's check box, flags and change signals) and calls the
 * subclasses' Value, SetValue and Writable. The genealogy lists get those through the static
 * column structs, and the marker sets implement them directly. TDataSources creates the four
 * models as its children and registers one change handler with the document that resets them all,
 * removing it again when destroyed.
 */
#include "atlas/qt/document/data_sources.h"

#include "atlas/core/document/data_file.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/qt/util/qt_text.h"
#include "genealogy/gen_database.h"

namespace orvane::atlas {
namespace {

// Only the value true sets a tag: a grid's empty or text cell clears it.
bool ExactlyTrue(const QVariant& value) { return value.typeId() == QMetaType::Bool && value.toBool(); }

template <typename List>
int RowsOf(const List& list)
{
    // Counts are cast to int, the row type Qt models use.
    return static_cast<int>(list.GetCount());
}

// Only Date1's year is read; any second part of the date is ignored.
std::int16_t FirstYear(const genealogy::TFlexDate& date) { return date.Date1.Year; }

}  // namespace

// --- the shared part ---------------------------------------------------------------------------

QVariant TAtlasDataSource::data(const QModelIndex& index, int role) const
{
    // Indexes beyond the current counts give an empty value, so a view holding a stale index never
    // reads past the list.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::CheckStateRole) {
        if (index.column() != 0)
            return {};
        // The check box comes from the same column-0 value as the text, turned into Qt::Checked or
        // Qt::Unchecked.
        return Value(index.row(), 0).toBool() ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return Value(index.row(), index.column());
}

bool TAtlasDataSource::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Columns that are not writable refuse every role, the check box included.
    if (!index.isValid() || index.row() >= rowCount() || !Writable(index.column()))
        return false;
    bool written = false;
    if (role == Qt::CheckStateRole) {
        if (index.column() != 0)
            return false;
        // Only Qt::Checked sets the tag; Unchecked and PartiallyChecked both clear it.
        const bool checked = value.toInt() == Qt::Checked;
        written = SetValue(index.row(), 0, QVariant(checked));
    } else if (role == Qt::EditRole || role == Qt::DisplayRole) {
        written = SetValue(index.row(), index.column(), value);
    }
    // All three roles are reported because column 0 shows one value both as a check box and as
    // text. Nothing is reported when the write was refused.
    if (written)
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole});
    return written;
}

Qt::ItemFlags TAtlasDataSource::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    if (Writable(index.column()))
        flags |= Qt::ItemIsEditable;
    // Column 0 always carries the check box.
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void TAtlasDataSource::DataChanged()
{
    // An empty reset is enough because the lists are read live; the views only need to ask again
    // for rows and cells.
    beginResetModel();
    endResetModel();
}

void TAtlasDataSource::TicksChanged()
{
    // Only column 0 is reported, over all rows; an empty list reports nothing.
    if (const int rows = rowCount(); rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, 0), {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole});
}

// --- people ------------------------------------------------------------------------------------

int TIndivColumns::RowCount(genealogy::TGenDatabase& database) { return RowsOf(database.Individuals); }

QVariant TIndivColumns::Value(genealogy::TGenDatabase& database, int row, int column)
{
    // The row is not checked here; data() and setData() call only with rows below the count.
    const genealogy::TGenIndiv& indiv = *database.Individuals.GetItem(static_cast<std::size_t>(row));
    switch (column) {
    case 0:
        return indiv.SelectionTag;
    case 1:
        // Surname and given names are joined with ", " as they are, without trimming, so an empty
        // surname still leaves the comma in front.
        return ToQString(indiv.GetSurnameText() + ", " + indiv.GetGivenNames());
    case 2:
        return FirstYear(indiv.GetBirthDate());
    case 3:
        return FirstYear(indiv.GetDeathDate());
    default:
        return {};
    }
}

bool TIndivColumns::SetValue(genealogy::TGenDatabase& database, int row, int column, const QVariant& value)
{
    if (column != 0)
        return false;
    // Only column 0, the selection tag, is written.
    database.Individuals.GetItem(static_cast<std::size_t>(row))->SelectionTag = ExactlyTrue(value);
    return true;
}

// --- event types -------------------------------------------------------------------------------

int TEventTypeColumns::RowCount(genealogy::TGenDatabase& database) { return RowsOf(database.EventTypes); }

QVariant TEventTypeColumns::Value(genealogy::TGenDatabase& database, int row, int column)
{
    const genealogy::TGenEventType& type = *database.EventTypes.GetItem(static_cast<std::size_t>(row));
    switch (column) {
    case 0:
        return type.SelectionTag;
    case 1:
        return ToQString(type.Name);
    case 2:
        // The number of events of this type.
        return RowsOf(type.Events);
    default:
        return {};
    }
}

bool TEventTypeColumns::SetValue(genealogy::TGenDatabase& database, int row, int column, const QVariant& value)
{
    if (column != 0)
        return false;
    database.EventTypes.GetItem(static_cast<std::size_t>(row))->SelectionTag = ExactlyTrue(value);
    return true;
}

// --- places ------------------------------------------------------------------------------------

int TPlaceColumns::RowCount(genealogy::TGenDatabase& database) { return RowsOf(database.Places); }

QVariant TPlaceColumns::Value(genealogy::TGenDatabase& database, int row, int column)
{
    const genealogy::TGenPlace& place = *database.Places.GetItem(static_cast<std::size_t>(row));
    switch (column) {
    case 0:
        return place.SelectionTag;
    case 1:
        return ToQString(place.GetFullName());
    case 2:
        return ToQString(place.Standardized);
    case 3:
        return place.GetLatitude();
    case 4:
        return place.GetLongitude();
    case 5:
        return RowsOf(place.Events);
    default:
        return {};
    }
}

bool TPlaceColumns::SetValue(genealogy::TGenDatabase& database, int row, int column, const QVariant& value)
{
    genealogy::TGenPlace& place = *database.Places.GetItem(static_cast<std::size_t>(row));
    switch (column) {
    case 0:
        place.SelectionTag = ExactlyTrue(value);
        return true;
    case 2:
        // The standardized name takes the text exactly as given, an empty one included.
        place.Standardized = ToUtf8(value.toString());
        return true;
    case 3:
    case 4: {
        bool isNumber = false;
        // Latitude and longitude are written only when the value converts to a number. Text such
        // as "north" returns false, and the place keeps its coordinate.
        const double degrees = value.toDouble(&isNumber);
        if (!isNumber)
            return false;
        if (column == 3)
            place.SetLatitude(degrees);
        else
            place.SetLongitude(degrees);
        return true;
    }
    default:
        // Column 1, the full name, and column 5, the event count, are never written.
        return false;
    }
}

// --- marker sets -------------------------------------------------------------------------------

TMapItemDataSource::TMapItemDataSource(TOVMapItemList& list, QObject* parent) : TAtlasDataSource(parent), list_(list)
{
}

// Table models have no children, so a valid parent gets no rows.
int TMapItemDataSource::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.Count(); }

int TMapItemDataSource::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TMapItemDataSource::Value(int row, int column) const
{
    const TOVMapItem& item = list_.Items(row);
    switch (column) {
    case 0:
        return item.Visible();
    case 1:
        return ToQString(item.Title());
    default:
        return {};
    }
}

bool TMapItemDataSource::SetValue(int row, int column, const QVariant& value)
{
    TOVMapItem& item = list_.Items(row);
    if (column == 0)
        item.SetVisible(ExactlyTrue(value));
    else if (column == 1)
        item.SetTitle(ToUtf8(value.toString()));
    else
        return false;
    return true;
}

// --- the four together -------------------------------------------------------------------------

TDataSources::TDataSources(TData& data, QObject* parent)
    : QObject(parent),
      data_(data),
      handlerKey_(0),
      individuals_(new TIndivDataSource(data.Database(), this)),
      eventTypes_(new TEventTypeDataSource(data.Database(), this)),
      places_(new TPlaceDataSource(data.Database(), this)),
      mapItems_(new TMapItemDataSource(data.MapItems(), this))
{
    // One handler resets all four models. Its key is kept so the destructor can remove the handler
    // before Qt deletes the models as this object's children, and no change notice reaches them
    // afterwards.
    handlerKey_ = data_.AddChangeHandler([this] {
        individuals_->DataChanged();
        eventTypes_->DataChanged();
        places_->DataChanged();
        mapItems_->DataChanged();
    });
}

TDataSources::~TDataSources() { data_.RemoveChangeHandler(handlerKey_); }

}  // namespace orvane::atlas
