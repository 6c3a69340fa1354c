#pragma once

// The rules behind the place-marker grid that need no window: which block of rows a move or a
// drop takes where, the sort keys, and the questions before markers are deleted. Rows are
// indices into the set's markers; a selection is given as its rows in ascending order, each
// once.

#include <optional>
#include <span>
#include <string>

namespace orvane::atlas {

class TOVPlaceMarkers;
class TPlaceMarker;

// Where a moved block ended up: its first row and the number of rows in it.
struct TMovedRows {
    int First = 0;
    int Count = 0;
    bool operator==(const TMovedRows&) const = default;
};

// Takes the markers of `rows` out and puts them back as one block, in their order, above the
// marker that was at `target` before the move; a target outside the list (or a target that is
// itself being moved, which has no place of its own) puts the block where the first marker
// after it that stays lands, the end when none stays. One pass over the set, however many rows
// move.
TMovedRows MoveSelectedTo(TOVPlaceMarkers& set, std::span<const int> rows, int target);

// Move Up: the target that puts the block just above the row before the first selected one;
// nothing without a selection or when the first row is selected.
std::optional<int> MoveUpTarget(std::span<const int> rows);
// Move Down: the target that puts the block just below the row after the last selected one (at
// the end when there is none); nothing without a selection.
std::optional<int> MoveDownTarget(std::span<const int> rows);

// Whether dragged rows may be dropped on `row`: something is dragged and the row is not one of
// them.
bool AcceptsDropOnRow(std::span<const int> dragRows, int row);
// Whether they may be dropped below the rows: something is dragged, the drag comes from this
// grid and the pointer is left of the content's right edge.
bool AcceptsDropBelowRows(std::span<const int> dragRows, bool fromThisGrid, bool leftOfContentEdge);

// The sort commands, by the tag each carries.
enum class TPlaceMarkerSortKey : int {
    Label = 1,
    Date = 2,
    Place = 3,
    Latitude = 4,
    Longitude = 5,
};

// The key of a sort command's tag; nothing for another tag.
std::optional<TPlaceMarkerSortKey> PlaceMarkerSortKeyOfTag(int tag);
// Negative, 0 or positive as `a` goes before, with or after `b`: texts byte by byte (so "Zeta"
// goes before "alpha"), dates by their genealogical order, coordinates by the sign of the
// difference (south and west first).
int ComparePlaceMarkers(const TPlaceMarker& a, const TPlaceMarker& b, TPlaceMarkerSortKey key);
// Orders the set's markers by the key; markers with equal keys may change places.
void SortPlaceMarkers(TOVPlaceMarkers& set, TPlaceMarkerSortKey key);

// "Delete this place marker?" for one marker, "Delete these 3 place markers?" for more.
std::string DeletePlaceMarkersQuestion(int count);
inline constexpr const char* kClearPlaceMarkersQuestion = "Delete all the place markers?";

}  // namespace orvane::atlas
