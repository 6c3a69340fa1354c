#pragma once

// The scale legend drawn at the lower right of the map after each render: a bar one inch long
// (two for the large legend) with its left half in alternating tenths, "0" at its left end, the
// distance it spans at its right end, and the view's altitude below it, on a half-transparent
// box. Everything grows by the renderer's print scale, so a map drawn larger for the Publisher
// carries a longer bar that still states the true distance.
//
// The layout is computed apart from the drawing so that it can be checked without pixels.

#include <cstdint>
#include <optional>
#include <string>

#include "atlas/core/options/atlas_options.h"
#include "engine/core/geometry/units.h"
#include "places/great_circle.h"

namespace orvane::engine {
class TGGlobe;
}

namespace orvane::atlas {

struct TScaleLegendLayout {
    std::int32_t d = 0;   // one inch at the print scale, in pixels
    std::int32_t e = 0;   // the bar's length
    std::int32_t m = 0;   // margin from the view's edges
    std::int32_t f = 0;   // a line of text
    std::int32_t l = 0;   // the bar's height and the box's padding
    std::int32_t o = 0;   // half the padding
    std::int32_t th = 0;  // the block of text and bar
    std::int32_t x0 = 0;  // top-left of the block
    std::int32_t y0 = 0;
    std::string DistanceText;                // "%d %s": the distance the bar spans, unit code
    std::optional<std::string> AltitudeText;  // "Altitude %d %s", when the altitude is above 0
};

struct TScaleLegendView {
    std::int32_t Width = 0;   // the renderer's size in pixels
    std::int32_t Height = 0;
    std::int32_t DPI = 96;
    float Scale = 1.0f;              // the renderer's print scale
    std::int32_t GUPerInch = 0;      // the projector's globe units per inch
    std::int32_t ViewDistance = 0;   // the projector's viewing distance in globe units
    places::DistanceUnits Units = places::DistanceUnits::Miles;
};

// The unit for a distance preference, and the smaller one used when a value rounds to 0
// (miles and nautical miles: feet; kilometres: metres).
engine::TGUnitTypes LegendUnit(places::DistanceUnits units);
engine::TGUnitTypes SmallerLegendUnit(places::DistanceUnits units);

// Nothing when the options ask for no legend.
std::optional<TScaleLegendLayout> ComputeScaleLegend(const TAtlasOptions& options, const TScaleLegendView& view);

// The view the legend is drawn for: the globe's renderer and projector of the picture under way,
// so that a map drawn into a Publisher page gets the page's size, print scale, scale and
// altitude, not the window's. The units are the user's preference.
TScaleLegendView ScaleLegendViewOf(engine::TGGlobe& globe);

}  // namespace orvane::atlas
