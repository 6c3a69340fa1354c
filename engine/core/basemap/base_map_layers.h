#pragma once

// The six boundary layers of the base map and the viewing distances at which each is drawn
// until the atlas options say otherwise: the simple outlines from afar, the detailed ones up
// close, so a view never shows two levels of detail of the same borders at once.

#include <array>
#include <cstdint>
#include <string_view>

namespace orvane::engine {
class TGLayer;
}

namespace orvane::engine::basemap {

struct BaseMapLayerZoom {
    std::string_view Name;
    // Viewing distances in kilometres; 0 is no limit.
    std::uint32_t MinKilometres;
    std::uint32_t MaxKilometres;
};

inline constexpr std::array<BaseMapLayerZoom, 6> kBaseMapLayers{{
    {"CountriesSimple", 1000, 0},
    {"Countries", 0, 1000},
    {"StatesSimple", 1000, 5000},
    {"States", 0, 1000},
    {"CountiesSimple", 1000, 1500},
    {"Counties", 0, 1000},
}};

// Gives each child of `root` named like a base-map layer that layer's zoom range in kilometres;
// other layers are left alone.
void ApplyDefaultZoomRanges(TGLayer& root);

}  // namespace orvane::engine::basemap
