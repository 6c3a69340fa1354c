/*
 * Loads the program's preferences from a settings hive into plain fields and saves them back,
 * storing each choice as a fixed word, and holds the one program-wide instance that Preferences
 * returns. Load compares against the same words StoredWord writes, so the two must change
 * together; any other stored text, a missing value included, reads as the fallback choice.
 */
#include "atlas/core/settings/preferences.h"

#include <stdexcept>

namespace orvane::atlas {

using places::CoordinateDirectionFormat;
using places::CoordinateStringFormat;
using places::DistanceUnits;

std::string_view StoredWord(CoordinateStringFormat value)
{
    return value == CoordinateStringFormat::Decimal ? "Decimal" : "DMS";
}

std::string_view StoredWord(CoordinateDirectionFormat value)
{
    return value == CoordinateDirectionFormat::Sign ? "PlusMinus" : "NSEW";
}

std::string_view StoredWord(BearingFormat value)
{
    return value == BearingFormat::Azimuth ? "Azimuth" : "Quadrant";
}

std::string_view StoredWord(DistanceUnits value)
{
    // The return after the switch also covers a value outside the enumerators, which is stored as
    // "Miles".
    switch (value) {
    case DistanceUnits::Kilometres: return "Kilometers";
    case DistanceUnits::NauticalMiles: return "Nautical Miles";
    case DistanceUnits::Miles: break;
    }
    return "Miles";
}

std::string_view StoredWord(SizeUnits value)
{
    switch (value) {
    case SizeUnits::Centimetres: return "Centimeters";
    case SizeUnits::Millimetres: return "Millimeters";
    case SizeUnits::Inches: break;
    }
    return "Inches";
}

std::string_view StoredWord(AnimationRepeat value)
{
    return value == AnimationRepeat::None ? "None" : "Continuous";
}

// Reads the stored settings at once, so a new object already holds them.
TPreferences::TPreferences(std::shared_ptr<SettingsHive> hive) : TvkPreferences(std::move(hive))
{
    SetKey(kProgramSettingsKey);
    Load();
}

void TPreferences::Load()
{
    Open(false);
    // Only the exact word counts, case included: "decimal" reads as degrees, minutes and seconds.
    LatLongStringFormat = ReadString("LatLongStringFormat", "") == "Decimal" ? places::CoordinateStringFormat::Decimal
                                                                            : places::CoordinateStringFormat::DegreesMinutesSeconds;
    LatLongDirectionFormat = ReadString("LatLongDirectionFormat", "") == "PlusMinus" ? places::CoordinateDirectionFormat::Sign
                                                                                     : places::CoordinateDirectionFormat::Compass;
    BearingFormat = ReadString("BearingFormat", "") == "Azimuth" ? atlas::BearingFormat::Azimuth : atlas::BearingFormat::Quadrant;
    const std::string distance = ReadString("DistanceUnits", "");
    // The stored spellings are "Kilometers" and "Centimeters" while the enumerators say
    // Kilometres; the two meet only through these comparisons.
    DistanceUnits = distance == "Kilometers"       ? places::DistanceUnits::Kilometres
                    : distance == "Nautical Miles" ? places::DistanceUnits::NauticalMiles
                                                   : places::DistanceUnits::Miles;
    const std::string size = ReadString("SizeUnits", "");
    SizeUnits = size == "Millimeters"   ? atlas::SizeUnits::Millimetres
                : size == "Centimeters" ? atlas::SizeUnits::Centimetres
                                        : atlas::SizeUnits::Inches;
    DefaultAtlasFolder = ReadString("DefaultAtlasFolder", "");
    DefaultMapFolder = ReadString("DefaultMapFolder", "");
    DefaultGenealogyFolder = ReadString("DefaultGenealogyFolder", "");
    DefaultPictureFolder = ReadString("DefaultPictureFolder", "");
    // Kept in a byte: only the low eight bits of the stored number count.
    AnimationSpeed = static_cast<std::uint8_t>(static_cast<std::uint32_t>(ReadInteger("AnimationSpeed", 127)) & 0xFF);
    AnimationRepeat = ReadString("AnimationRepeat", "") == "None" ? atlas::AnimationRepeat::None : atlas::AnimationRepeat::Continuous;
    TimeShowNoDates = ReadBool("TimeShowNoDates", false);
    WebSite = ReadString("WebSite", "");
    Close();
}

bool TPreferences::Save()
{
    Open(false);
    WriteString("LatLongStringFormat", StoredWord(LatLongStringFormat));
    WriteString("LatLongDirectionFormat", StoredWord(LatLongDirectionFormat));
    WriteString("BearingFormat", StoredWord(BearingFormat));
    WriteString("DistanceUnits", StoredWord(DistanceUnits));
    WriteString("SizeUnits", StoredWord(SizeUnits));
    WriteString("DefaultAtlasFolder", DefaultAtlasFolder);
    WriteString("DefaultMapFolder", DefaultMapFolder);
    WriteString("DefaultGenealogyFolder", DefaultGenealogyFolder);
    WriteString("DefaultPictureFolder", DefaultPictureFolder);
    WriteInteger("AnimationSpeed", AnimationSpeed);
    WriteString("AnimationRepeat", StoredWord(AnimationRepeat));
    WriteBool("TimeShowNoDates", TimeShowNoDates);
    WriteString("WebSite", WebSite);
    // Flush's result is taken before Close, and it is what Save reports.
    const bool stored = Flush();
    Close();
    return stored;
}

namespace {

std::unique_ptr<TPreferences>& PreferencesSlot()
{
    // Empty until InstallPreferences fills it.
    static std::unique_ptr<TPreferences> preferences;
    return preferences;
}

}  // namespace

TPreferences& Preferences()
{
    // Throws instead of handing out a null reference; HasPreferences lets a caller check first, as
    // ProgramWebSite does.
    if (!PreferencesSlot())
        throw std::logic_error("the program's preferences are not installed");
    return *PreferencesSlot();
}

bool HasPreferences()
{
    return PreferencesSlot() != nullptr;
}

std::unique_ptr<TPreferences> InstallPreferences(std::unique_ptr<TPreferences> preferences)
{
    // Swaps in the new instance and hands back the old one, so passing null uninstalls it and a
    // caller can restore what was there.
    std::swap(PreferencesSlot(), preferences);
    return preferences;
}

}  // namespace orvane::atlas
