/*
 * Converts values between globe units and other units by their GUPerUnit factors, and units to and
 * from their text codes.
 */
#include "engine/core/geometry/units.h"

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/exception.h"
#include "engine/core/geometry/globe_units.h"

namespace orvane::engine {

double GUToUnits(TGUnitTypes unit, double globeUnits)
{
    const double factor = GUPerUnit.at(unit);
    // Pixels have factor 0, so they pass through unscaled instead of dividing by zero; 180,000
    // globe units in minutes give 2.
    return factor == 0.0 ? globeUnits : globeUnits / factor;
}

std::int32_t UnitsToGU(TGUnitTypes unit, double value)
{
    return RoundToInt32(static_cast<long double>(value) * GUPerUnit.at(unit));
}

TGUnitTypes StrToUnits(std::string_view code)
{
    // UnitCodes follows the enum's order, so the matching index is the unit: "km" gives
    // guKilometer.
    for (std::size_t unit = 0; unit < UnitCodes.size(); ++unit)
        if (EqualsIgnoringAsciiCase(code, UnitCodes[unit]))
            return static_cast<TGUnitTypes>(unit);
    throw EGException("StrToUnits: Unknown Unit " + std::string(code));
}

std::string UnitsToStr(TGUnitTypes unit) { return std::string(UnitCodes.at(unit)); }

}  // namespace orvane::engine
