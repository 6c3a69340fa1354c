#pragma once

// How the state and county layers fade with the view's altitude, and which of the base map's
// layers an altitude picks. The altitude is the projector's viewing distance in kilometres,
// rounded; the layers' zoom ranges are compared with the same distance.
//
//   states, automatic:   255 up to 1500 km, 255 - round(255 (a - 1500) / 3500) up to 5000 km,
//                        then 0
//   counties, automatic: 255 - round(255 a / 1500) below 1500 km, then 0
//   on: 255, off: 0.
// Every rounding goes to the nearest integer, halves to even.

#include <cstdint>

#include "atlas/core/options/atlas_options.h"

namespace orvane::engine {
class TGProjector;
}

namespace orvane::atlas {

// Below this altitude the detailed layers are drawn, from it on the simple ones.
inline constexpr std::int32_t kDetailedLayersBelowKm = 1000;

std::int32_t ViewAltitudeKilometres(const engine::TGProjector& projector);
std::uint8_t StatesAlpha(TLayerVisibility visibility, std::int32_t altitudeKm);
std::uint8_t CountiesAlpha(TLayerVisibility visibility, std::int32_t altitudeKm);

}  // namespace orvane::atlas
