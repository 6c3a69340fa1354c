#pragma once

// TPreferences: the program-wide settings that shape formats and behaviour, kept at the top level
// of the application "Orvane" in the user's settings: how coordinates, bearings, distances and
// publisher sizes are shown, the default folders of the file dialogs and the time slider's animation.
//
// There is one for the process (Preferences()), installed at start-up before any window.
// Windows read it when they open; the options dialog changes it and calls Save on OK.
//
// Stored forms (value name = field name): the choices as words, compared exactly when read
// (an unknown or empty word is the default); the folders as texts; AnimationSpeed as an integer
// kept in a byte (300 reads as 44); TimeShowNoDates as a Boolean.

#include "atlas/core/settings/preferences_store.h"
#include "places/coordinate_text.h"
#include "places/great_circle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvane::atlas {

// How a bearing is written: "S 45° E" or "135° SE".
enum class BearingFormat : std::uint8_t {
    Quadrant = 0,
    Azimuth = 1,
};

// The units the publisher's dialogs show lengths in.
enum class SizeUnits : std::uint8_t {
    Inches = 0,
    Centimetres = 1,
    Millimetres = 2,
};

// What the time slider does at the end of its range.
enum class AnimationRepeat : std::uint8_t {
    None = 0,
    Continuous = 1,
};

// The key, in the user's settings, that holds the program's own values.
inline const SettingsName kProgramSettingsKey{"Orvane", {}};

class TPreferences : public TvkPreferences {
public:
    // Sets Key() to kProgramSettingsKey and the defaults, then Load().
    explicit TPreferences(std::shared_ptr<SettingsHive> hive = ProgramSettingsHive());

    places::CoordinateStringFormat LatLongStringFormat = places::CoordinateStringFormat::DegreesMinutesSeconds;
    places::CoordinateDirectionFormat LatLongDirectionFormat = places::CoordinateDirectionFormat::Compass;
    atlas::BearingFormat BearingFormat = atlas::BearingFormat::Quadrant;
    places::DistanceUnits DistanceUnits = places::DistanceUnits::Miles;
    atlas::SizeUnits SizeUnits = atlas::SizeUnits::Inches;
    std::string DefaultAtlasFolder;
    std::string DefaultMapFolder;
    std::string DefaultGenealogyFolder;
    std::string DefaultPictureFolder;
    std::uint8_t AnimationSpeed = 127;
    atlas::AnimationRepeat AnimationRepeat = atlas::AnimationRepeat::Continuous;
    bool TimeShowNoDates = false;
    // The maker's web site, when this copy's build names none or another is wanted (empty: the
    // build's; see ProgramWebSite).
    std::string WebSite;

    // Reads every value from the user's key (a missing word is created empty, a missing speed
    // 127, a missing Boolean false, when the key can be written) and closes it. Values that
    // cannot be read keep the defaults; nothing is reported.
    void Load();
    // Writes every value as its stored form and closes the key. False when the values did not
    // reach the storage (the key or its file cannot be written); the caller tells the user.
    [[nodiscard]] bool Save();
};

// The stored words of the choices, as Save writes them.
std::string_view StoredWord(places::CoordinateStringFormat value);
std::string_view StoredWord(places::CoordinateDirectionFormat value);
std::string_view StoredWord(BearingFormat value);
std::string_view StoredWord(places::DistanceUnits value);
std::string_view StoredWord(SizeUnits value);
std::string_view StoredWord(AnimationRepeat value);

// The process's preferences. Throws std::logic_error when none are installed.
TPreferences& Preferences();
bool HasPreferences();
// Installs `preferences` as the process's and gives back the ones it replaces (null removes).
std::unique_ptr<TPreferences> InstallPreferences(std::unique_ptr<TPreferences> preferences);

}  // namespace orvane::atlas
