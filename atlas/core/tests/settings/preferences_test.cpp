/*
 * Checks how TPreferences turns its typed fields into words in a settings hive and reads them
 * back. It uses an in-memory hive, so each test can look at the raw stored values. Building a
 * TPreferences loads from the hive, which fills in names that are missing. The tests store words
 * before construction to check exact matching, call Save and build a second instance to check
 * round trips, and switch the hive's readable and writable flags to see Save fail. The last test
 * swaps the process-wide instance through InstallPreferences and Preferences.
 */
#include "atlas/core/settings/memory_settings_hive.h"
#include "atlas/core/settings/preferences.h"

#include <gtest/gtest.h>

#include <map>

namespace orvane::atlas {
namespace {

using Values = MemorySettingsHive::Values;

// Every test inspects the raw values under the program's settings key, the same key the first test
// expects TPreferences to report through Key().
const SettingsName kKey = kProgramSettingsKey;

TEST(Preferences, FirstRunWritesEmptyWordsAndMeansTheDefaults)
{
    auto hive = std::make_shared<MemorySettingsHive>();
    // The hive starts empty. Loading still leaves one stored value per preference, so construction
    // writes back each name it did not find.
    const TPreferences preferences(hive);
    EXPECT_EQ(preferences.Key(), (SettingsName{"Orvane", ""}));
    // Enumerations and folders are written as empty words, while the speed and the flag get their
    // literal defaults. The checks below show that an empty word reads as the field's default.
    EXPECT_EQ(hive->ValuesOf(kKey), (Values{
                                        {"AnimationRepeat", ""},
                                        {"AnimationSpeed", "127"},
                                        {"BearingFormat", ""},
                                        {"DefaultAtlasFolder", ""},
                                        {"DefaultGenealogyFolder", ""},
                                        {"DefaultMapFolder", ""},
                                        {"DefaultPictureFolder", ""},
                                        {"DistanceUnits", ""},
                                        {"LatLongDirectionFormat", ""},
                                        {"LatLongStringFormat", ""},
                                        {"SizeUnits", ""},
                                        {"TimeShowNoDates", "false"},
                                        {"WebSite", ""},
                                    }));
    EXPECT_EQ(preferences.LatLongStringFormat, places::CoordinateStringFormat::DegreesMinutesSeconds);
    EXPECT_EQ(preferences.LatLongDirectionFormat, places::CoordinateDirectionFormat::Compass);
    EXPECT_EQ(preferences.BearingFormat, BearingFormat::Quadrant);
    EXPECT_EQ(preferences.DistanceUnits, places::DistanceUnits::Miles);
    EXPECT_EQ(preferences.SizeUnits, SizeUnits::Inches);
    EXPECT_EQ(preferences.AnimationSpeed, 127);
    EXPECT_EQ(preferences.AnimationRepeat, AnimationRepeat::Continuous);
    EXPECT_FALSE(preferences.TimeShowNoDates);
    // Mode reports Closed once construction returns, so loading does not leave the key open.
    EXPECT_EQ(preferences.Mode(), PreferencesMode::Closed);
}

TEST(Preferences, WordsAreComparedExactly)
{
    // Each case stores one word under one name and reads one field through a lambda that casts it
    // to int. This lets enumerations of different types share one table.
    struct Case {
        const char* name;
        const char* stored;
        std::function<int(const TPreferences&)> field;
        int expected;
    };
    const auto stringFormat = [](const TPreferences& p) { return static_cast<int>(p.LatLongStringFormat); };
    const auto distance = [](const TPreferences& p) { return static_cast<int>(p.DistanceUnits); };
    const auto size = [](const TPreferences& p) { return static_cast<int>(p.SizeUnits); };
    // Matching is exact in case and spacing. "decimal" and "Decimal " fall back to the default of
    // 1, "plusminus" to 0 and "none" to 1, and "Kilometres" and "mm" to 0. AnimationSpeed ends up
    // as one byte: 300 reads as 44 (300 − 256) and −1 as 255. A word that is not a number, such as
    // "fast", keeps 127.
    const Case cases[] = {
        {"LatLongStringFormat", "Decimal", stringFormat, 0},
        {"LatLongStringFormat", "decimal", stringFormat, 1},  // DMS
        {"LatLongStringFormat", "Decimal ", stringFormat, 1},
        {"LatLongDirectionFormat", "PlusMinus", [](const TPreferences& p) { return static_cast<int>(p.LatLongDirectionFormat); }, 1},
        {"LatLongDirectionFormat", "plusminus", [](const TPreferences& p) { return static_cast<int>(p.LatLongDirectionFormat); }, 0},
        {"BearingFormat", "Azimuth", [](const TPreferences& p) { return static_cast<int>(p.BearingFormat); }, 1},
        {"DistanceUnits", "Kilometers", distance, 1},
        {"DistanceUnits", "Nautical Miles", distance, 2},
        {"DistanceUnits", "Kilometres", distance, 0},
        {"SizeUnits", "Centimeters", size, 1},
        {"SizeUnits", "Millimeters", size, 2},
        {"SizeUnits", "mm", size, 0},
        {"AnimationRepeat", "None", [](const TPreferences& p) { return static_cast<int>(p.AnimationRepeat); }, 0},
        {"AnimationRepeat", "none", [](const TPreferences& p) { return static_cast<int>(p.AnimationRepeat); }, 1},
        {"AnimationSpeed", "300", [](const TPreferences& p) { return static_cast<int>(p.AnimationSpeed); }, 44},
        {"AnimationSpeed", "-1", [](const TPreferences& p) { return static_cast<int>(p.AnimationSpeed); }, 255},
        {"AnimationSpeed", "fast", [](const TPreferences& p) { return static_cast<int>(p.AnimationSpeed); }, 127},
        {"TimeShowNoDates", "1", [](const TPreferences& p) { return static_cast<int>(p.TimeShowNoDates); }, 1},
    };
    for (const auto& c : cases) {
        auto hive = std::make_shared<MemorySettingsHive>();
        // TPreferences reads the hive when it is constructed, so the word has to be stored first.
        hive->SetValue(kKey, c.name, c.stored);
        const TPreferences preferences(hive);
        EXPECT_EQ(c.field(preferences), c.expected) << c.name << "=" << c.stored;
        // Words that match nothing, such as "mm", stay in the hive as typed. Only absent names get
        // filled in.
        EXPECT_EQ(hive->ValuesOf(kKey).at(c.name), c.stored) << "reading never rewrites a stored value";
    }
}

TEST(Preferences, SaveWritesWordsThatLoadReadsBack)
{
    auto hive = std::make_shared<MemorySettingsHive>();
    TPreferences preferences(hive);
    // Every field is moved away from its default, so the round trip cannot pass just by reading
    // defaults back.
    preferences.LatLongStringFormat = places::CoordinateStringFormat::Decimal;
    preferences.LatLongDirectionFormat = places::CoordinateDirectionFormat::Sign;
    preferences.BearingFormat = BearingFormat::Azimuth;
    preferences.DistanceUnits = places::DistanceUnits::NauticalMiles;
    preferences.SizeUnits = SizeUnits::Millimetres;
    preferences.DefaultAtlasFolder = "/home/ann/Atlases";
    preferences.DefaultPictureFolder = "/home/ann/Bilder \xC3\xA9";
    preferences.AnimationSpeed = 255;
    preferences.AnimationRepeat = AnimationRepeat::None;
    preferences.TimeShowNoDates = true;
    EXPECT_TRUE(preferences.Save());

    const Values stored = hive->ValuesOf(kKey);
    // Save writes the words that loading accepts: Sign becomes "PlusMinus", NauticalMiles becomes
    // "Nautical Miles", Millimetres is spelled "Millimeters", and the flag becomes "true".
    EXPECT_EQ(stored.at("LatLongStringFormat"), "Decimal");
    EXPECT_EQ(stored.at("LatLongDirectionFormat"), "PlusMinus");
    EXPECT_EQ(stored.at("BearingFormat"), "Azimuth");
    EXPECT_EQ(stored.at("DistanceUnits"), "Nautical Miles");
    EXPECT_EQ(stored.at("SizeUnits"), "Millimeters");
    EXPECT_EQ(stored.at("AnimationSpeed"), "255");
    EXPECT_EQ(stored.at("AnimationRepeat"), "None");
    EXPECT_EQ(stored.at("TimeShowNoDates"), "true");

    // A second instance on the same hive loads what the first saved. The folders, including one
    // with escaped bytes, are checked only through this round trip.
    const TPreferences again(hive);
    EXPECT_EQ(again.LatLongStringFormat, preferences.LatLongStringFormat);
    EXPECT_EQ(again.LatLongDirectionFormat, preferences.LatLongDirectionFormat);
    EXPECT_EQ(again.BearingFormat, preferences.BearingFormat);
    EXPECT_EQ(again.DistanceUnits, preferences.DistanceUnits);
    EXPECT_EQ(again.SizeUnits, preferences.SizeUnits);
    EXPECT_EQ(again.DefaultAtlasFolder, preferences.DefaultAtlasFolder);
    EXPECT_EQ(again.DefaultPictureFolder, preferences.DefaultPictureFolder);
    EXPECT_EQ(again.AnimationSpeed, 255);
    EXPECT_EQ(again.AnimationRepeat, AnimationRepeat::None);
    EXPECT_TRUE(again.TimeShowNoDates);
}

TEST(Preferences, SaveTellsWhetherTheValuesWereStored)
{
    auto hive = std::make_shared<MemorySettingsHive>();
    TPreferences preferences(hive);
    preferences.AnimationSpeed = 9;
    // This makes the user's key open read-only, so Save reports false.
    hive->SetWritable(false, false);
    EXPECT_FALSE(preferences.Save()) << "a key that opens only for reading";
    // The failed Save left the speed at the 127 written when the preferences were first loaded.
    EXPECT_EQ(hive->ValuesOf(kKey).at("AnimationSpeed"), "127");
    hive->SetReadable(false, false);
    EXPECT_FALSE(preferences.Save()) << "a key that does not open at all";
    hive->SetReadable(false, true);
    hive->SetWritable(false, true);
    // With both flags restored, the same instance saves successfully. A failed Save therefore
    // leaves the in-memory fields in place to be saved again.
    EXPECT_TRUE(preferences.Save());
    EXPECT_EQ(hive->ValuesOf(kKey).at("AnimationSpeed"), "9");
}

TEST(Preferences, TheProcessHasOneWhenInstalled)
{
    // InstallPreferences returns the instance it replaces, which lets the test put the process's
    // own instance back at the end.
    auto previous = InstallPreferences(nullptr);
    EXPECT_FALSE(HasPreferences());
    // With no instance installed, Preferences() throws std::logic_error.
    EXPECT_THROW(Preferences(), std::logic_error);
    InstallPreferences(std::make_unique<TPreferences>(std::make_shared<MemorySettingsHive>()));
    // Preferences() gives the installed instance itself, so a write through one call is seen by
    // the next.
    Preferences().AnimationSpeed = 3;
    EXPECT_EQ(Preferences().AnimationSpeed, 3);
    InstallPreferences(std::move(previous));
}

}  // namespace
}  // namespace orvane::atlas
