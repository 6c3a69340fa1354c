#pragma once

// TOVMapItemList: the marker sets of an atlas, in the order the user sees them. The list adds a
// group layer to the globe's root layer, below which every set keeps its own layers, and holds
// the time-slider window (FilterMinYear, FilterMaxYear) every marker presenter filters by.
//
// The globe should outlive the list. When it does not, the list takes its layers out of the
// globe as it goes and keeps them itself, so nothing the list holds dangles.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "atlas/core/markers/map_item.h"
#include "atlas/core/markers/year_range.h"
#include "atlas/core/util/app_xml.h"
#include "atlas/core/util/file_result.h"
#include "engine/core/globe/globe.h"

namespace orvane::genealogy {
class TGenDatabase;
}

namespace orvane::engine {
class TGLayer;
}

namespace orvane::atlas {

class TOVMapItemList final : private engine::IGGlobeListener {
public:
    // An empty list over the atlas's genealogy and the map's globe, neither owned; either may be
    // null (a list without a globe keeps its layers itself and draws nothing).
    TOVMapItemList(genealogy::TGenDatabase* database, engine::TGGlobe* globe);
    // Clears, then removes its group layer from the globe.
    ~TOVMapItemList();
    TOVMapItemList(const TOVMapItemList&) = delete;
    TOVMapItemList& operator=(const TOVMapItemList&) = delete;

    genealogy::TGenDatabase* Database() const { return database_; }
    engine::TGGlobe* Globe() const { return globe_; }
    // The group layer every item's layer is a child of.
    engine::TGLayer& Layer() const { return *layer_; }

    int Count() const { return static_cast<int>(items_.size()); }
    // Throws std::out_of_range for an index outside 0 .. Count() - 1.
    TOVMapItem& Items(int index) const;
    int IndexOf(const TOVMapItem* item) const;

    // Frees every item (each takes its layers with it) and opens the filter again.
    void Clear();
    // Appends an item made for this list; returns it.
    TOVMapItem& Add(std::unique_ptr<TOVMapItem> item);
    // Removes the item from the list and frees it; nothing for an item not in the list.
    void Delete(const TOVMapItem* item);
    // Makes an item of the class for this list, appends it and returns it.
    TOVMapItem& AddItem(const TOVMapItemClass& itemClass);
    template <class Item>
    Item& AddItem()
    {
        return static_cast<Item&>(AddItem(Item::Class()));
    }

    // The time window; both ends open when none is set.
    std::int32_t FilterMinYear = kOpenMinYear;
    std::int32_t FilterMaxYear = kOpenMaxYear;

    // The union of the spans of the visible items, in list order by ExtendYearRange: an end
    // stays open only when no visible item has it closed.
    void GetYearRange(std::int32_t& minYear, std::int32_t& maxYear) const;

    // The most marker sets a file may hold: each costs a layer on the globe, and no one keeps
    // this many apart on a map. A file with more is refused whole.
    static constexpr int kMaxItems = 10'000;
    // The most place markers, people or event types one set may hold: twice the largest sets
    // the program is measured with. Each costs memory and time to open; a file whose set holds
    // more is refused whole, and a list holding such a set is not saved (it could not be read
    // back).
    static constexpr std::size_t kMaxSetMembers = 2'000'000;
    // The most place markers the place sets may hold together: as many as one set may, for the
    // same reasons and with the same consequences (marker_set_sizes.h). Genealogy sets, which
    // only name people, are held to kMaxSetMembers each.
    static constexpr std::size_t kMaxPlaceMarkers = kMaxSetMembers;
    // The place markers of all the sets together, and how many more they may take.
    std::size_t PlaceMarkerCount() const;
    std::size_t PlaceMarkerRoom() const;

    // MapItems.xml. A failure gives the error's text for an error box, values read as their
    // defaults a warning. Loading expects an empty list and does not rebuild the items.
    TFileResult SaveToFile(const std::filesystem::path& fileName) const;
    TFileResult LoadFromFile(const std::filesystem::path& fileName);
    // The same without the error box: the document's bytes, and reading them (throws
    // EAppXMLError with the error's text; gives the warning for values read as their defaults,
    // if any).
    std::string SaveToBytes() const;
    std::vector<std::string> LoadFromBytes(std::string_view bytes);
    // The document's bytes handed to `sink` in pieces as they are made: a list of a million
    // markers is never whole in memory. Throws EAppXMLError before anything is written when
    // the list holds more than a file may (kMaxItems, kMaxSetMembers, kMaxPlaceMarkers).
    void SaveTo(const TAppXMLWriter::TSink& sink) const;

private:
    std::vector<std::string> LoadFromDocument(const TAppXMLDocument& document);
    void GlobeNotify(engine::TGGlobe& globe, engine::TGGlobeNotification code) override;

    genealogy::TGenDatabase* database_;
    engine::TGGlobe* globe_;
    // The group layer: in the globe's root layer, or held here without a globe.
    engine::TGLayer* layer_ = nullptr;
    std::unique_ptr<engine::TGLayer> heldLayer_;
    std::vector<std::unique_ptr<TOVMapItem>> items_;
};

}  // namespace orvane::atlas
