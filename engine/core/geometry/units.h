#pragma once

// Units of measure for pen widths, font sizes, zoom ranges and offsets. Their codes are stored in
// engine XML and the atlas files; their factors convert to globe units.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::engine {

enum TGUnitTypes : std::uint8_t {
    guDegree,
    guMinute,
    guNauticalMile,
    guKilometer,
    guMile,
    guSecond,
    guThird,
    guHundreth,
    guThousanth,
    guMeter,
    guCentimeter,
    guFathom,
    guYard,
    guFeet,
    guInch,
    guGlobeUnit,
    guPixel,
};

inline constexpr std::size_t UnitTypeCount = 17;

// Indexed by unit. "TH" (thousandths of an arc second) is this engine's own code: no stored file
// uses the unit, but every unit needs a code that reads back as itself.
inline constexpr std::array<std::string_view, UnitTypeCount> UnitCodes{
    "D", "MN", "NM", "KM", "MI", "S", "T", "H", "TH", "M", "CM", "F", "YD", "FT", "IN", "GU", "PI"};

// Globe units per unit, indexed by unit. A pixel is no length on the globe: its factor is 0 and
// renderers scale pixel sizes to the device themselves.
inline constexpr std::array<double, UnitTypeCount> GUPerUnit{
    5400000.0,          90000.0,           90000.0,           48565.06423539163,  78157.89483968144,
    1500.0,             250.0,             15.0,              1.0,                48.56506423539163,
    0.4856506423539163, 88.8157895905471,  44.40789479527355, 14.802631598424515, 1.233552633202043,
    1.0,                0.0};

// The value in the unit; a unit without a factor (pixels) returns the value unchanged.
double GUToUnits(TGUnitTypes unit, double globeUnits);

// The value in globe units, rounded halves to even; pixels give 0.
std::int32_t UnitsToGU(TGUnitTypes unit, double value);

// The unit whose code equals the text, ignoring ASCII case. Throws EGException
// "StrToUnits: Unknown Unit <code>" for anything else.
TGUnitTypes StrToUnits(std::string_view code);

std::string UnitsToStr(TGUnitTypes unit);

}  // namespace orvane::engine
