#pragma once

// The view an atlas made from a genealogy opens with: the globe turned so that the middle of its
// places faces the viewer, zoomed so that they fill most of a map of a given size. Worked out on
// a globe without a window, so that a tool that makes atlases has it too.

#include <span>

#include "atlas/core/map/globe_settings.h"
#include "engine/core/geometry/point_ll.h"

namespace orvane::atlas {

// The map size a view is worked out for when the map's own is not known: about what the main
// window leaves the map beside its side bar.
inline constexpr int kNominalMapWidth = 800;
inline constexpr int kNominalMapHeight = 600;

// The spherical view of a map `width` x `height` pixels centred on the places' extent (the
// shortest span of longitudes, across the 180-degree meridian when that is shorter), at the scale
// at which the places fill 80 % of the map; never further out than the whole world at 90 % (the
// view a map resets to), never closer than a view 4 degrees across. No places: the whole world,
// as a map shows an atlas without a view of its own.
TGlobeView ViewOfPlaces(std::span<const engine::TGPointLL> places, int width = kNominalMapWidth,
                        int height = kNominalMapHeight);

}  // namespace orvane::atlas
