#pragma once

// The Mercator map's vertical coordinate. The map stops at 89 degrees north and south, where
// the stretch of the projection runs away towards infinity.

#include <cstdint>

namespace orvane::engine {

inline constexpr std::int32_t MercatorLatitudeLimit = 480'600'000;  // 89 degrees

// ln(tan(pi/4 + latitude/2)) in globe units, for the latitude cut at +-89 degrees.
double MercatorNorthing(std::int32_t latitude);

}  // namespace orvane::engine
