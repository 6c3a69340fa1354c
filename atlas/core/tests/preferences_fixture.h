#pragma once

// Installs preferences (on settings kept in memory) for a test's lifetime and puts back the ones
// installed before.

#include <memory>

#include "atlas/core/markers/marker_preferences.h"
#include "atlas/core/settings/memory_settings_hive.h"
#include "atlas/core/settings/preferences.h"

namespace orvane::atlas::testing_support {

class ScopedPreferences {
public:
    explicit ScopedPreferences(const TMarkerPreferences& values = {})
        : previous_(InstallPreferences(std::make_unique<TPreferences>(std::make_shared<MemorySettingsHive>())))
    {
        Preferences().TimeShowNoDates = values.TimeShowNoDates;
        Preferences().LatLongStringFormat = values.LatLongStringFormat;
        Preferences().LatLongDirectionFormat = values.LatLongDirectionFormat;
    }
    ~ScopedPreferences() { InstallPreferences(std::move(previous_)); }
    ScopedPreferences(const ScopedPreferences&) = delete;
    ScopedPreferences& operator=(const ScopedPreferences&) = delete;

private:
    std::unique_ptr<TPreferences> previous_;
};

}  // namespace orvane::atlas::testing_support
