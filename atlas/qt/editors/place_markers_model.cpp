/*
 * Serves the grid straight from the set, with no copy kept: every row count, text and check state
 * is read from the set's markers whenever the view asks. A change to the markers therefore shows
 * only after SetPlaceMarkers or DataChanged resets the model. The check boxes are the one path
 * from the grid back into the markers, through setData. A drag carries an empty payload of the
 * rows' type, and the dragged rows themselves are left to the editor to track.
 */
#include "atlas/qt/editors/place_markers_model.h"

#include <QMimeData>

#include "atlas/core/markers/place_markers.h"
#include "atlas/qt/placetools/place_sources.h"
#include "atlas/qt/util/header_pictures.h"
#include "atlas/qt/util/qt_text.h"
#include "genealogy/flex_date.h"

namespace orvane::atlas {

void TPlaceMarkersDataSource::SetPlaceMarkers(TOVPlaceMarkers* markers)
{
    // The reset around the pointer swap makes attached views drop every index and row count taken
    // from the previous set before they read the new one.
    beginResetModel();
    markers_ = markers;
    endResetModel();
}

void TPlaceMarkersDataSource::DataChanged()
{
    // Nothing changes here, but the reset makes views query every row again, since markers may
    // have been added, removed or reordered in the set.
    beginResetModel();
    endResetModel();
}

TPlaceMarker* TPlaceMarkersDataSource::Marker(int row) const
{
    // Every lookup is guarded here: with no set, or a row outside 0 to PlaceCount()-1 (for example
    // row 5 of a five-marker set), null comes back and data returns an empty value.
    if (markers_ == nullptr || row < 0 || row >= markers_->PlaceCount())
        return nullptr;
    return &markers_->Places(row);
}

int TPlaceMarkersDataSource::rowCount(const QModelIndex& parent) const
{
    // A valid parent would mean a child level, which a flat table does not have.
    return parent.isValid() || markers_ == nullptr ? 0 : markers_->PlaceCount();
}

int TPlaceMarkersDataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TPlaceMarkersDataSource::DisplayText(const TPlaceMarker& marker, int column) const
{
    switch (column) {
    case kLabelColumn:
        return ToQString(marker.Label);
    case kDateColumn:
        return ToQString(genealogy::FlexDateToStr(marker.Date, false, false));
    case kPlaceColumn:
        return ToQString(marker.Name);
    case kLatitudeColumn:
        // Both coordinate columns go empty together for a marker that is not geocoded, instead of
        // showing a zero position.
        return marker.IsGeocoded() ? LatitudeText(marker.GetLatitude()) : QString();
    case kLongitudeColumn:
        return marker.IsGeocoded() ? LongitudeText(marker.GetLongitude()) : QString();
    default:
        return {};
    }
}

QVariant TPlaceMarkersDataSource::data(const QModelIndex& index, int role) const
{
    const TPlaceMarker* marker = index.isValid() ? Marker(index.row()) : nullptr;
    if (marker == nullptr)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::CheckStateRole:
        if (column == kVisibleColumn)
            return marker->Visible ? Qt::Checked : Qt::Unchecked;
        if (column == kLineColumn)
            return marker->DrawLine ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DisplayRole:
    // The tooltip repeats the cell text, so a clipped label or place can still be read in full.
    case Qt::ToolTipRole:
        return DisplayText(*marker, column);
    case Qt::TextAlignmentRole:
        if (column == kLatitudeColumn || column == kLongitudeColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool TPlaceMarkersDataSource::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TPlaceMarker* marker = index.isValid() ? Marker(index.row()) : nullptr;
    if (marker == nullptr || role != Qt::CheckStateRole || !IsCheckColumn(index.column()))
        return false;
    // Any state other than Checked, including PartiallyChecked or a value that does not convert,
    // clears the flag.
    const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
    (index.column() == kVisibleColumn ? marker->Visible : marker->DrawLine) = checked;
    // Only this cell's check-state role is reported, so the view repaints one cell without a
    // reset.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant TPlaceMarkersDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // The check-box columns get a picture and a tooltip in the header but no text.
    if (section == kVisibleColumn || section == kLineColumn) {
        if (role == Qt::DecorationRole)
            return section == kVisibleColumn ? VisibilityHeaderPicture() : LineHeaderPicture();
        if (role == Qt::ToolTipRole)
            return section == kVisibleColumn ? QStringLiteral("Visible") : QStringLiteral("Line");
        return {};
    }
    if (role == Qt::TextAlignmentRole && (section == kLatitudeColumn || section == kLongitudeColumn))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kLabelColumn:
        return QStringLiteral("Label");
    case kDateColumn:
        return QStringLiteral("Date");
    case kPlaceColumn:
        return QStringLiteral("Place");
    case kLatitudeColumn:
        return QStringLiteral("Latitude");
    case kLongitudeColumn:
        return QStringLiteral("Longitude");
    default:
        return {};
    }
}

Qt::ItemFlags TPlaceMarkersDataSource::flags(const QModelIndex& index) const
{
    // Nothing is edited through the grid: the editor's click handler toggles the check boxes.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

QStringList TPlaceMarkersDataSource::mimeTypes() const
{
    return {QString::fromLatin1(kRowsMimeType)};
}

QMimeData* TPlaceMarkersDataSource::mimeData(const QModelIndexList& indexes) const
{
    // An empty index list yields no payload.
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // The payload is empty: only its type marks a drag of this grid's rows, and which rows were
    // taken is held by the editor.
    data->setData(QString::fromLatin1(kRowsMimeType), {});
    return data;
}

}  // namespace orvane::atlas
