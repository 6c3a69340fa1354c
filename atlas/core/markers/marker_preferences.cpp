#include "atlas/core/markers/marker_preferences.h"

namespace orvane::atlas {
namespace {

// Read and written on the GUI thread only, like the preferences themselves.
TMarkerPreferences& Current()
{
    static TMarkerPreferences current;
    return current;
}

}  // namespace

TMarkerPreferences MarkerPreferences() { return Current(); }

void SetMarkerPreferences(const TMarkerPreferences& preferences) { Current() = preferences; }

ScopedMarkerPreferences::ScopedMarkerPreferences(const TMarkerPreferences& preferences) : previous_(Current())
{
    Current() = preferences;
}

ScopedMarkerPreferences::~ScopedMarkerPreferences() { Current() = previous_; }

}  // namespace orvane::atlas
