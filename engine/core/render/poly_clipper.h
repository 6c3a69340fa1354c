#pragma once

// Clips a chain of screen points against a rectangular window before it reaches the
// rasteriser, whose coordinates must stay small. A closed chain clips to a closed polygon
// whose area is the chain's intersection with the window: where the chain passes round a
// corner outside the window, the corner itself becomes a point, so a polygon that surrounds
// the whole window clips to the window. An open chain clips to the parts inside the window,
// joined by runs along the window's border; the window is larger than the viewport, so those
// runs stay out of sight.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/screen_point.h"

namespace orvane::engine {

class TGPolyClipper {
public:
    // Replaces `out` by the clipped chain and returns its number of points. A closed chain is
    // treated as a ring and comes back with its first point repeated at its end. Intersections
    // are computed in double and rounded half to even; a point equal to the one written
    // before it is not written again. `window` includes its right and bottom edges here.
    std::size_t Clip(std::span<const TPoint> chain, bool closed, const TRect& window,
                     std::vector<TPoint>& out);
    // The same, appending the clipped chain to what `out` holds; returns the number of points
    // appended. A chain that clips to fewer than `least` points leaves `out` as it was.
    std::size_t ClipAppend(std::span<const TPoint> chain, bool closed, const TRect& window,
                           std::vector<TPoint>& out, std::size_t least = 0);
};

}  // namespace orvane::engine
