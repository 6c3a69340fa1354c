#pragma once

// TOVPlaceMarkers: the marker set of places the user enters or imports by hand. It owns its
// place markers and draws a symbol at each visible, geocoded one with a single label line, and,
// when the set draws connecting lines, lines joining consecutive drawn markers (a marker whose
// DrawLine is off ends its line there).
//
// The markers are stored side by side in blocks, and the list's order is a list of references
// into them: an import of a million rows makes no allocation per marker. A marker stays where
// it is while the set lives: adding, inserting, sorting and moving markers leave every other
// marker (and a reference to it) in place. A marker taken out is handed back as a value; the
// place it leaves is emptied and used for a marker added later. The map's symbols and lines
// refer to the markers until the set is rebuilt, so a set is rebuilt after its markers change.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "atlas/core/markers/marker.h"
#include "atlas/core/markers/place_marker.h"

namespace orvane::atlas {

class TOVPlaceMarkers : public TOVMarker {
public:
    // Template "[Label]", no markers.
    explicit TOVPlaceMarkers(TOVMapItemList& owner);
    ~TOVPlaceMarkers() override;

    static const TOVMapItemClass& Class();
    const TOVMapItemClass& ItemClass() const override { return Class(); }

    int PlaceCount() const { return static_cast<int>(order_.size()); }
    // Throws std::out_of_range for an index outside 0 .. PlaceCount() - 1.
    TPlaceMarker& Places(int index) const;
    // Appends the marker.
    TPlaceMarker& Add(TPlaceMarker marker);
    // An index outside the list appends.
    TPlaceMarker& Insert(int index, TPlaceMarker marker);
    // The same for a marker made on the heap: its value moves into the set. Throws
    // std::invalid_argument for none.
    TPlaceMarker& Add(std::unique_ptr<TPlaceMarker> marker);
    TPlaceMarker& Insert(int index, std::unique_ptr<TPlaceMarker> marker);
    // Takes the marker out of the list and hands it back; nothing when it is not here.
    std::optional<TPlaceMarker> Remove(const TPlaceMarker* marker);
    // -1 when the marker is not here.
    int IndexOf(const TPlaceMarker* marker) const;
    // Empties the list.
    void Clear();
    // Room for this many markers in all, so that a list of known size is not grown in steps.
    void Reserve(std::size_t count);
    // Takes the markers at `indices` out of the list in one pass and hands them back in that
    // order; sets of a hundred thousand markers lose many at once. Throws std::invalid_argument
    // unless the indices ascend strictly and lie in the list.
    std::vector<TPlaceMarker> TakeAt(std::span<const int> indices);
    // Takes every marker out, in order.
    std::vector<TPlaceMarker> TakeAll();
    // Inserts the markers in their order before `index` in one pass; an index outside the list
    // appends.
    void InsertAll(int index, std::vector<TPlaceMarker> markers);
    // Moves the markers at `indices` (as TakeAt takes them) to stand in their order before the
    // marker at `index` of the list without them (an index outside it appends); the markers
    // themselves stay where they are stored. Throws as TakeAt.
    void MoveAt(std::span<const int> indices, int index);
    // Orders the markers by the caller's comparison (true when the first goes before the second).
    void Sort(const std::function<bool(const TPlaceMarker&, const TPlaceMarker&)>& before);

    // "places" after the inherited elements: one "place" per marker in order.
    void SaveToXML(TAppXMLWriter& out) const override;
    // Replaces the markers with those of the file.
    void LoadFromXML(const TAppXMLElement& element) override;
    // From another place set also copies of its markers.
    void Assign(const TOVMapItem& source) override;
    void Rebuild() override;

private:
    // The first block holds this many markers, each next one twice as many up to the largest.
    static constexpr std::size_t kFirstBlockMarkers = 16;
    static constexpr std::size_t kLargestBlockMarkers = 4096;
    struct Block {
        std::unique_ptr<TPlaceMarker[]> Markers;
        std::size_t Capacity;
    };

    // A place for one more marker: an emptied one, else the next of the last block.
    TPlaceMarker* FreePlace();
    // Empties the place and keeps it for a later marker.
    void Free(TPlaceMarker* place);
    // Checks indices as TakeAt does; gives the markers at them, out of the order.
    std::vector<TPlaceMarker*> CutAt(std::span<const int> indices);
    void InsertAt(int index, std::span<TPlaceMarker* const> places);

    std::vector<Block> blocks_;
    std::size_t usedInLastBlock_ = 0;
    std::vector<TPlaceMarker*> free_;
    std::vector<TPlaceMarker*> order_;
};

}  // namespace orvane::atlas
