#pragma once

// Small helpers the projection models share: offsets from the projection centre, degrees in
// globe units.

#include <cstddef>
#include <cstdint>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/render/screen_round.h"
#include "engine/core/view/projector.h"

namespace orvane::engine::projection_support {

inline TPoint OffsetFromOrigin(const TGProjector& projector, double dx, double dy)
{
    return {SaturateToInt32(std::int64_t{projector.XOrigin()} + RoundToPixel(dx)),
            SaturateToInt32(std::int64_t{projector.YOrigin()} + RoundToPixel(dy))};
}

inline std::int32_t DegreesToGU(double degrees) { return RoundToPixel(degrees * GUPerDegree); }

}  // namespace orvane::engine::projection_support
