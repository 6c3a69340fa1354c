#include "engine/core/geometry/mercator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/geometry/globe_units.h"

namespace orvane::engine {

double MercatorNorthing(std::int32_t latitude)
{
    // atanh(sin) is the same function as ln(tan(pi/4 + latitude/2)), in double precision (far
    // finer than a globe unit) and without the tangent's costly arguments near a quarter turn.
    constexpr double perRadian = static_cast<double>(GUPerRadian);
    const double clamped = std::clamp(latitude, -MercatorLatitudeLimit, MercatorLatitudeLimit);
    return std::atanh(std::sin(clamped / perRadian)) * perRadian;
}

}  // namespace orvane::engine
