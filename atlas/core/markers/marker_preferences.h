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

// The values in force.
TMarkerPreferences MarkerPreferences();
// Sets them for the whole process (start-up, the options dialog, tests).
void SetMarkerPreferences(const TMarkerPreferences& preferences);

// Sets preferences for its lifetime and restores the previous ones after it (tests).
class ScopedMarkerPreferences {
public:
    explicit ScopedMarkerPreferences(const TMarkerPreferences& preferences);
    ~ScopedMarkerPreferences();
    ScopedMarkerPreferences(const ScopedMarkerPreferences&) = delete;
    ScopedMarkerPreferences& operator=(const ScopedMarkerPreferences&) = delete;

private:
    TMarkerPreferences previous_;
};

}  // namespace orvane::atlas
