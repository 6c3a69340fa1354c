#pragma once

// TPlaceMarkersDataSource: the grid of a place marker set's editor, over the set's live
// markers: row i is the set's i-th marker. Columns: the visibility check box (a picture in the
// header), "Label", "Date" (as written with neither the long form nor the weekday; never
// written back), "Place", "Latitude" and "Longitude" (right-justified, in the preferred
// coordinate formats, both empty for a marker that is not geocoded) and the connecting-line
// check box (a picture in the header). The check boxes are written through setData; nothing
// else is edited through the grid.

#include <QAbstractTableModel>

namespace orvane::atlas {

class TOVPlaceMarkers;
class TPlaceMarker;

class TPlaceMarkersDataSource : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kVisibleColumn = 0;
    static constexpr int kLabelColumn = 1;
    static constexpr int kDateColumn = 2;
    static constexpr int kPlaceColumn = 3;
    static constexpr int kLatitudeColumn = 4;
    static constexpr int kLongitudeColumn = 5;
    static constexpr int kLineColumn = 6;
    static constexpr int kColumnCount = 7;
    // What a drag of rows carries (the rows themselves are the editor's).
    static constexpr const char* kRowsMimeType = "application/x-orvane-place-marker-rows";

    explicit TPlaceMarkersDataSource(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The set shown (not owned; null shows no rows).
    void SetPlaceMarkers(TOVPlaceMarkers* markers);
    TOVPlaceMarkers* PlaceMarkers() const { return markers_; }
    // The set's markers changed: the grid reads them anew.
    void DataChanged();
    // The marker of a row, or null.
    TPlaceMarker* Marker(int row) const;
    // Whether the column holds a check box.
    static bool IsCheckColumn(int column) { return column == kVisibleColumn || column == kLineColumn; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

private:
    QVariant DisplayText(const TPlaceMarker& marker, int column) const;

    TOVPlaceMarkers* markers_ = nullptr;
};

}  // namespace orvane::atlas
