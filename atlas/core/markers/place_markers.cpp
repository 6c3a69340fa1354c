/*
 * Keeps markers in blocks of fixed places, each block twice the size of the last up to a limit,
 * reuses freed places through a free list, and orders them by a vector of pointers, so inserts,
 * moves and sorts shuffle pointers while each marker stays where it is until removed. Rebuild
 * turns the visible, geocoded markers into one symbol each and joins them with connector runs in
 * list order; the XML methods go through each marker's own.
 */
#include "atlas/core/markers/place_markers.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "atlas/core/markers/label_template.h"
#include "atlas/core/markers/marker_connector.h"
#include "atlas/core/markers/marker_presenters.h"
#include "atlas/core/markers/marker_symbol.h"
#include "atlas/core/util/app_xml.h"

namespace orvane::atlas {

const TOVMapItemClass& TOVPlaceMarkers::Class()
{
    static const TOVMapItemClass itemClass{
        "place", "TOVPlaceMarkers", [](TOVMapItemList& owner) -> std::unique_ptr<TOVMapItem> {
            return std::make_unique<TOVPlaceMarkers>(owner);
        }};
    return itemClass;
}

TOVPlaceMarkers::TOVPlaceMarkers(TOVMapItemList& owner) : TOVMarker(owner) { LabelSettings().Template = "[Label]"; }

TOVPlaceMarkers::~TOVPlaceMarkers() = default;

TPlaceMarker& TOVPlaceMarkers::Places(int index) const
{
    if (index < 0 || index >= PlaceCount())
        throw std::out_of_range("TOVPlaceMarkers: index " + std::to_string(index) + " out of range");
    return *order_[static_cast<std::size_t>(index)];
}

TPlaceMarker* TOVPlaceMarkers::FreePlace()
{
    // The most recently freed place is reused first.
    if (!free_.empty()) {
        TPlaceMarker* place = free_.back();
        free_.pop_back();
        return place;
    }
    if (blocks_.empty() || usedInLastBlock_ == blocks_.back().Capacity) {
        const std::size_t capacity =
            blocks_.empty() ? kFirstBlockMarkers : std::min(kLargestBlockMarkers, 2 * blocks_.back().Capacity);
        blocks_.push_back({std::make_unique<TPlaceMarker[]>(capacity), capacity});
        usedInLastBlock_ = 0;
    }
    return &blocks_.back().Markers[usedInLastBlock_++];
}

void TOVPlaceMarkers::Free(TPlaceMarker* place)
{
    *place = TPlaceMarker();
    free_.push_back(place);
}

TPlaceMarker& TOVPlaceMarkers::Add(TPlaceMarker marker) { return Insert(PlaceCount(), std::move(marker)); }

TPlaceMarker& TOVPlaceMarkers::Insert(int index, TPlaceMarker marker)
{
    // An index out of range appends: Insert(-1, m) adds m last.
    const int at = index < 0 || index > PlaceCount() ? PlaceCount() : index;
    // Room first, so that nothing after taking a place can fail.
    if (order_.size() == order_.capacity())
        order_.reserve(std::max<std::size_t>(16, 2 * order_.capacity()));
    // With room made above, the insert below cannot throw and leave this place neither listed nor
    // free.
    TPlaceMarker* place = FreePlace();
    *place = std::move(marker);
    order_.insert(order_.begin() + at, place);
    return *place;
}

TPlaceMarker& TOVPlaceMarkers::Add(std::unique_ptr<TPlaceMarker> marker)
{
    return Insert(PlaceCount(), std::move(marker));
}

TPlaceMarker& TOVPlaceMarkers::Insert(int index, std::unique_ptr<TPlaceMarker> marker)
{
    if (!marker)
        throw std::invalid_argument("TOVPlaceMarkers: no marker to add");
    return Insert(index, std::move(*marker));
}

std::optional<TPlaceMarker> TOVPlaceMarkers::Remove(const TPlaceMarker* marker)
{
    const int index = IndexOf(marker);
    if (index < 0)
        return std::nullopt;
    TPlaceMarker* place = order_[static_cast<std::size_t>(index)];
    // Moved out before Free resets the place; references to the marker now see a blank that a
    // later insert may reuse.
    TPlaceMarker removed = std::move(*place);
    order_.erase(order_.begin() + index);
    Free(place);
    return removed;
}

int TOVPlaceMarkers::IndexOf(const TPlaceMarker* marker) const
{
    const auto found = std::find(order_.begin(), order_.end(), marker);
    return found == order_.end() ? -1 : static_cast<int>(found - order_.begin());
}

void TOVPlaceMarkers::Clear()
{
    // Reserving first keeps the loop's pushes from reallocating or failing halfway.
    free_.reserve(free_.size() + order_.size());
    for (TPlaceMarker* place : order_)
        Free(place);
    order_.clear();
}

void TOVPlaceMarkers::Reserve(std::size_t count) { order_.reserve(count); }

std::vector<TPlaceMarker*> TOVPlaceMarkers::CutAt(std::span<const int> indices)
{
    // Checked before any change: indices must lie in the list and strictly ascend, so {2, 2}
    // throws.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || indices[i] >= PlaceCount() || (i > 0 && indices[i] <= indices[i - 1]))
            throw std::invalid_argument("TOVPlaceMarkers: the indices to take must ascend inside the list");
    std::vector<TPlaceMarker*> cut;
    cut.reserve(indices.size());
    std::size_t next = 0;
    std::size_t kept = 0;
    // One pass keeps the other markers in order: a, b, c, d, e with indices {1, 3} cut b and d and
    // leave a, c, e.
    for (std::size_t at = 0; at < order_.size(); ++at) {
        if (next < indices.size() && static_cast<std::size_t>(indices[next]) == at) {
            cut.push_back(order_[at]);
            ++next;
        } else {
            order_[kept++] = order_[at];
        }
    }
    order_.resize(kept);
    return cut;
}

void TOVPlaceMarkers::InsertAt(int index, std::span<TPlaceMarker* const> places)
{
    const int at = index < 0 || index > PlaceCount() ? PlaceCount() : index;
    order_.insert(order_.begin() + at, places.begin(), places.end());
}

std::vector<TPlaceMarker> TOVPlaceMarkers::TakeAt(std::span<const int> indices)
{
    const std::vector<TPlaceMarker*> cut = CutAt(indices);
    std::vector<TPlaceMarker> taken;
    taken.reserve(cut.size());
    free_.reserve(free_.size() + cut.size());
    for (TPlaceMarker* place : cut) {
        taken.push_back(std::move(*place));
        Free(place);
    }
    return taken;
}

std::vector<TPlaceMarker> TOVPlaceMarkers::TakeAll()
{
    std::vector<TPlaceMarker> taken;
    // Values move out first; Clear then resets every place and puts it on the free list.
    taken.reserve(order_.size());
    for (TPlaceMarker* place : order_)
        taken.push_back(std::move(*place));
    Clear();
    return taken;
}

void TOVPlaceMarkers::InsertAll(int index, std::vector<TPlaceMarker> markers)
{
    std::vector<TPlaceMarker*> places;
    places.reserve(markers.size());
    for (TPlaceMarker& marker : markers) {
        // Each marker gets its place before any enters the order, so the block goes in with one
        // insert.
        TPlaceMarker* place = FreePlace();
        *place = std::move(marker);
        places.push_back(place);
    }
    InsertAt(index, places);
}

void TOVPlaceMarkers::MoveAt(std::span<const int> indices, int index)
{
    const std::vector<TPlaceMarker*> cut = CutAt(indices);
    // The index counts rows after the cut, so with five markers, indices {0} and index 5 clamp to
    // 4, the end.
    InsertAt(index, cut);
}

void TOVPlaceMarkers::Sort(const std::function<bool(const TPlaceMarker&, const TPlaceMarker&)>& before)
{
    // Stable on the pointers, so markers with equal keys keep their order and no marker moves in
    // memory.
    std::stable_sort(order_.begin(), order_.end(),
                     [&before](const TPlaceMarker* a, const TPlaceMarker* b) { return before(*a, *b); });
}

void TOVPlaceMarkers::Assign(const TOVMapItem& source)
{
    TOVMarker::Assign(source);
    const auto* set = dynamic_cast<const TOVPlaceMarkers*>(&source);
    // Copying from itself would clear the markers before reading them.
    if (!set || set == this)
        return;
    Clear();
    order_.reserve(set->order_.size());
    for (const TPlaceMarker* marker : set->order_)
        Add(*marker);
}

void TOVPlaceMarkers::Rebuild()
{
    TOVMarker::Rebuild();
    const bool connect = SymbolArtist().ConnectorSize > 0;
    const TLabelTemplate labelTemplate(LabelSettings().Template);
    engine::TGRef<TMarkerConnector> connector;
    for (const TPlaceMarker* marker : order_) {
        // Skipped markers neither get a symbol nor end a connector run, so a line goes past them.
        if (!marker->Visible || !marker->IsGeocoded())
            continue;
        if (connect) {
            if (!connector)
                connector = TMarkerConnector::Create(this, &ConnectorLayer(), ConnectorPresenter().PresenterID());
            connector->AddPlace(marker);
            // A marker with DrawLine off ends its run after joining it: with A, B (off), C, one
            // connector joins A and B and the next starts at C.
            if (!marker->DrawLine)
                connector = nullptr;
        }
        const genealogy::FlexYearRange years = ExtendYearRange(marker->Date);
        const auto symbol =
            TMarkerSymbol::CreateForPlaceMarker(this, &SymbolLayer(), SymbolPresenter().PresenterID(), *marker);
        // One line per symbol, which the symbol keeps in itself without an allocation.
        symbol->AddEvent(labelTemplate.Expand(*marker), years.firstYear, years.lastYear);
    }
    RedrawGlobe();
}

// --- MapItems.xml ------------------------------------------------------------------------------

void TOVPlaceMarkers::SaveToXML(TAppXMLWriter& out) const
{
    TOVMarker::SaveToXML(out);
    out.Open("places");
    for (const TPlaceMarker* marker : order_) {
        // One place element per marker, in list order, which loading keeps.
        out.Open("place");
        marker->SaveToXML(out);
        out.Close();
    }
    out.Close();
}

void TOVPlaceMarkers::LoadFromXML(const TAppXMLElement& element)
{
    TOVMarker::LoadFromXML(element);
    // Markers read from the file replace the set's current ones.
    Clear();
    for (const TAppXMLElement& child : element.Element("places").Elements()) {
        if (child.Name() != "place")
            continue;
        // A fresh marker per element, so fields the element lacks keep their defaults, not the
        // last element's values.
        TPlaceMarker marker;
        marker.LoadFromXML(child);
        Add(std::move(marker));
    }
}

}  // namespace orvane::atlas
