/*
 * Copies the marker fields from the process's preferences, or returns the struct's defaults when
 * none are installed.
 */
#include "atlas/core/markers/marker_preferences.h"

#include "atlas/core/settings/preferences.h"

namespace orvane::atlas {

TMarkerPreferences MarkerPreferences()
{
    if (!HasPreferences())
        return {};
    const TPreferences& preferences = Preferences();
    return {preferences.TimeShowNoDates, preferences.LatLongStringFormat, preferences.LatLongDirectionFormat};
}

}  // namespace orvane::atlas
