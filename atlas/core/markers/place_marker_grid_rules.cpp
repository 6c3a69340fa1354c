/*
 * Turns grid commands into row moves on the set: a target names a row as it is before the move and
 * becomes an insertion index once the moved rows are out, and sort tags map to comparisons of one
 * marker field each.
 */
#include "atlas/core/markers/place_marker_grid_rules.h"

#include <algorithm>

#include "atlas/core/markers/place_markers.h"
#include "genealogy/flex_date.h"

namespace orvane::atlas {

TMovedRows MoveSelectedTo(TOVPlaceMarkers& set, std::span<const int> rows, int target)
{
    if (rows.empty())
        return {};
    const int count = set.PlaceCount();
    // The anchor's row once the moved rows are out: every moved row above it shifts it up by one.
    const int movedAbove = static_cast<int>(std::lower_bound(rows.begin(), rows.end(), target) - rows.begin());
    const int at = target >= 0 && target < count ? target - movedAbove : count - static_cast<int>(rows.size());
    set.MoveAt(rows, at);
    return {at, static_cast<int>(rows.size())};
}

std::optional<int> MoveUpTarget(std::span<const int> rows)
{
    if (rows.empty() || rows.front() - 1 < 0)
        return std::nullopt;
    return rows.front() - 1;
}

std::optional<int> MoveDownTarget(std::span<const int> rows)
{
    if (rows.empty())
        return std::nullopt;
    // Rows {3, 4} give 6, so the block lands under row 5; a selection ending at the last row gives
    // a target past the end, and the block goes last.
    return rows.back() + 2;
}

bool AcceptsDropOnRow(std::span<const int> dragRows, int row)
{
    return !dragRows.empty() && !std::binary_search(dragRows.begin(), dragRows.end(), row);
}

bool AcceptsDropBelowRows(std::span<const int> dragRows, bool fromThisGrid, bool leftOfContentEdge)
{
    return !dragRows.empty() && fromThisGrid && leftOfContentEdge;
}

std::optional<TPlaceMarkerSortKey> PlaceMarkerSortKeyOfTag(int tag)
{
    if (tag < static_cast<int>(TPlaceMarkerSortKey::Label) || tag > static_cast<int>(TPlaceMarkerSortKey::Longitude))
        return std::nullopt;
    return static_cast<TPlaceMarkerSortKey>(tag);
}

namespace {

template <typename T>
int SignOfDifference(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int ComparePlaceMarkers(const TPlaceMarker& a, const TPlaceMarker& b, TPlaceMarkerSortKey key)
{
    switch (key) {
    case TPlaceMarkerSortKey::Label:
        return a.Label.compare(b.Label);
    case TPlaceMarkerSortKey::Date:
        return genealogy::CompareFlexDates(a.Date, b.Date);
    case TPlaceMarkerSortKey::Place:
        return a.Name.compare(b.Name);
    case TPlaceMarkerSortKey::Latitude:
        // Compared rather than subtracted: 1,800,000,000 minus -1,800,000,000 does not fit an int.
        return SignOfDifference(a.Latitude, b.Latitude);
    case TPlaceMarkerSortKey::Longitude:
        return SignOfDifference(a.Longitude, b.Longitude);
    }
    return 0;
}

void SortPlaceMarkers(TOVPlaceMarkers& set, TPlaceMarkerSortKey key)
{
    set.Sort([key](const TPlaceMarker& a, const TPlaceMarker& b) { return ComparePlaceMarkers(a, b, key) < 0; });
}

std::string DeletePlaceMarkersQuestion(int count)
{
    if (count == 1)
        return "Delete this place marker?";
    return "Delete these " + std::to_string(count) + " place markers?";
}

}  // namespace orvane::atlas
