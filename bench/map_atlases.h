#pragma once

// The two atlases the map benchmarks draw over Europe: the 100,000-person atlas (the tree of
// bench/hundred_thousand_tree.h with the one marker set of everyone's events `orvtool atlas-new`
// gives), and an atlas of 60,000 titled place markers spread uniformly over the benchmarks'
// Europe, the same every run.

#include <memory>
#include <random>
#include <string>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/markers/place_markers.h"
#include "bench/all_people_markers.h"
#include "bench/hundred_thousand_tree.h"

namespace orvane::bench {

enum class MapAtlas { People, Places };

inline constexpr int kEuropePlaceMarkers = 60'000;

// The genealogy the atlas's marker-set list is made on: the 100,000-person tree, or none.
inline genealogy::TGenDatabase* MapAtlasGenealogy(MapAtlas atlas)
{
    return atlas == MapAtlas::People ? &HundredThousandTree() : nullptr;
}

// Adds the 60,000 place markers to `list` as one set and builds its markers.
inline atlas::TOVPlaceMarkers& AddEuropePlaceMarkers(atlas::TOVMapItemList& list)
{
    auto& set = list.AddItem<atlas::TOVPlaceMarkers>();
    set.SetTitle("Places");
    std::mt19937 random(kEurope.Seed);
    std::uniform_real_distribution<double> latitude(kEurope.South, kEurope.North);
    std::uniform_real_distribution<double> longitude(kEurope.West, kEurope.East);
    for (int i = 0; i < kEuropePlaceMarkers; ++i) {
        auto marker = std::make_unique<atlas::TPlaceMarker>();
        marker->Label = "Place " + std::to_string(i);
        marker->Name = marker->Label;
        marker->SetLatitude(latitude(random));
        marker->SetLongitude(longitude(random));
        set.Add(std::move(marker));
    }
    set.Rebuild();
    return set;
}

// Adds the atlas's one marker set to `list` (made on MapAtlasGenealogy(atlas)) and builds it.
inline atlas::TOVMapItem& AddMapAtlasMarkers(atlas::TOVMapItemList& list, MapAtlas atlas)
{
    if (atlas == MapAtlas::People)
        return AddAllPeopleMarkers(list);
    return AddEuropePlaceMarkers(list);
}

}  // namespace orvane::bench
