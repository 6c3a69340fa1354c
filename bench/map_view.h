#pragma once

// The view the map benchmarks draw: Europe, centred on 10 degrees east and 48 north, at four times
// the scale that fits the sphere into the window. Every map shape is seen from that altitude, so
// that figures of the sphere and of the flat maps compare like pictures (fitting the flat world
// instead would show it from about twice as high).

#include <algorithm>

#include "engine/core/geometry/point_ll.h"
#include "engine/core/globe/globe.h"

namespace orvane::bench {

// The sphere's world extent across, in globe units (its diameter, as the spherical model gives it).
inline constexpr double kSphereExtent = 2 * 309'754'585.0;

inline void ShowEurope(engine::TGGlobe& globe)
{
    globe.FitWorld();
    globe.CenterOnPointLL(engine::DegreesToPointLL(10, 48));
    const double sphereFits = std::min(globe.Renderer().Height(), globe.Renderer().Width()) / kSphereExtent;
    globe.Projector().SetScaleFactor(sphereFits * 4);
}

}  // namespace orvane::bench
