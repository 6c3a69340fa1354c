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
    return *places_[static_cast<std::size_t>(index)];
}

TPlaceMarker& TOVPlaceMarkers::Add(std::unique_ptr<TPlaceMarker> marker)
{
    return Insert(PlaceCount(), std::move(marker));
}

TPlaceMarker& TOVPlaceMarkers::Insert(int index, std::unique_ptr<TPlaceMarker> marker)
{
    if (!marker)
        throw std::invalid_argument("TOVPlaceMarkers: no marker to add");
    const int at = index < 0 || index > PlaceCount() ? PlaceCount() : index;
    return **places_.insert(places_.begin() + at, std::move(marker));
}

std::unique_ptr<TPlaceMarker> TOVPlaceMarkers::Remove(const TPlaceMarker* marker)
{
    const int index = IndexOf(marker);
    if (index < 0)
        return nullptr;
    std::unique_ptr<TPlaceMarker> removed = std::move(places_[static_cast<std::size_t>(index)]);
    places_.erase(places_.begin() + index);
    return removed;
}

int TOVPlaceMarkers::IndexOf(const TPlaceMarker* marker) const
{
    const auto found = std::find_if(places_.begin(), places_.end(),
                                    [marker](const std::unique_ptr<TPlaceMarker>& held) { return held.get() == marker; });
    return found == places_.end() ? -1 : static_cast<int>(found - places_.begin());
}

void TOVPlaceMarkers::Clear() { places_.clear(); }

std::vector<std::unique_ptr<TPlaceMarker>> TOVPlaceMarkers::TakeAt(std::span<const int> indices)
{
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || indices[i] >= PlaceCount() || (i > 0 && indices[i] <= indices[i - 1]))
            throw std::invalid_argument("TOVPlaceMarkers: the indices to take must ascend inside the list");
    std::vector<std::unique_ptr<TPlaceMarker>> taken;
    taken.reserve(indices.size());
    std::size_t next = 0;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < places_.size(); ++at) {
        if (next < indices.size() && static_cast<std::size_t>(indices[next]) == at) {
            taken.push_back(std::move(places_[at]));
            ++next;
        } else {
            places_[kept++] = std::move(places_[at]);
        }
    }
    places_.resize(kept);
    return taken;
}

std::vector<std::unique_ptr<TPlaceMarker>> TOVPlaceMarkers::TakeAll()
{
    std::vector<std::unique_ptr<TPlaceMarker>> taken;
    taken.swap(places_);
    return taken;
}

void TOVPlaceMarkers::InsertAll(int index, std::vector<std::unique_ptr<TPlaceMarker>> markers)
{
    if (std::any_of(markers.begin(), markers.end(), [](const auto& marker) { return !marker; }))
        throw std::invalid_argument("TOVPlaceMarkers: no marker to add");
    const int at = index < 0 || index > PlaceCount() ? PlaceCount() : index;
    places_.insert(places_.begin() + at, std::make_move_iterator(markers.begin()),
                   std::make_move_iterator(markers.end()));
}

void TOVPlaceMarkers::Sort(const std::function<bool(const TPlaceMarker&, const TPlaceMarker&)>& before)
{
    std::stable_sort(places_.begin(), places_.end(),
                     [&before](const std::unique_ptr<TPlaceMarker>& a, const std::unique_ptr<TPlaceMarker>& b) {
                         return before(*a, *b);
                     });
}

void TOVPlaceMarkers::Assign(const TOVMapItem& source)
{
    TOVMarker::Assign(source);
    const auto* set = dynamic_cast<const TOVPlaceMarkers*>(&source);
    if (!set || set == this)
        return;
    Clear();
    for (const auto& marker : set->places_)
        Add(std::make_unique<TPlaceMarker>(*marker));
}

void TOVPlaceMarkers::Rebuild()
{
    TOVMarker::Rebuild();
    const bool connect = SymbolArtist().ConnectorSize > 0;
    const TLabelTemplate labelTemplate(LabelSettings().Template);
    engine::TGRef<TMarkerConnector> connector;
    for (const auto& marker : places_) {
        if (!marker->Visible || !marker->IsGeocoded())
            continue;
        if (connect) {
            if (!connector)
                connector = TMarkerConnector::Create(this, &ConnectorLayer(), ConnectorPresenter().PresenterID());
            connector->AddPlace(marker.get());
            if (!marker->DrawLine)
                connector = nullptr;
        }
        const genealogy::FlexYearRange years = ExtendYearRange(marker->Date);
        const auto symbol =
            TMarkerSymbol::CreateForPlaceMarker(this, &SymbolLayer(), SymbolPresenter().PresenterID(), *marker);
        symbol->AddEvent(labelTemplate.Expand(*marker), years.firstYear, years.lastYear);
    }
    RedrawGlobe();
}

// --- MapItems.xml ------------------------------------------------------------------------------

void TOVPlaceMarkers::SaveToXML(TAppXMLWriter& out) const
{
    TOVMarker::SaveToXML(out);
    out.Open("places");
    for (const auto& marker : places_) {
        out.Open("place");
        marker->SaveToXML(out);
        out.Close();
    }
    out.Close();
}

void TOVPlaceMarkers::LoadFromXML(const TAppXMLElement& element)
{
    TOVMarker::LoadFromXML(element);
    Clear();
    for (const TAppXMLElement& child : element.Element("places").Elements()) {
        if (child.Name() != "place")
            continue;
        auto marker = std::make_unique<TPlaceMarker>();
        marker->LoadFromXML(child);
        Add(std::move(marker));
    }
}

}  // namespace orvane::atlas
