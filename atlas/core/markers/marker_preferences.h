#pragma once

// The user's preferences that marker sets read while they build and draw: whether undated
// events show while the map is filtered by year, and how label templates write coordinates.

#include "places/coordinate_text.h"

namespace orvane::atlas {

struct TMarkerPreferences {
    bool TimeShowNoDates = false;
    places::CoordinateStringFormat LatLongStringFormat = places::CoordinateStringFormat::DegreesMinutesSeconds;
    places::CoordinateDirectionFormat LatLongDirectionFormat = places::CoordinateDirectionFormat::Compass;
};

// The values of the process's preferences; their defaults while none are installed (tools).
TMarkerPreferences MarkerPreferences();

}  // namespace orvane::atlas
