#include "engine/core/geometry/mercator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/geometry/globe_units.h"

namespace orvane::engine {

double MercatorNorthing(std::int32_t latitude)
{
    // ln((1 + sin) / (1 - sin)) / 2 is the same function as ln(tan(pi/4 + latitude/2)): one sine
    // and one logarithm in double precision, far finer than a globe unit.
    constexpr double perRadian = static_cast<double>(GUPerRadian);
    const double clamped = std::clamp(latitude, -MercatorLatitudeLimit, MercatorLatitudeLimit);
    const double sine = std::sin(clamped / perRadian);
    return 0.5 * std::log((1 + sine) / (1 - sine)) * perRadian;
}

}  // namespace orvane::engine
