/*
 * Formats distances with snprintf, sharing one table of unit names between the calculator's text
 * and the report's units.
 */
#include "atlas/core/placetools/distance_text.h"

#include <cstdio>

namespace orvane::atlas {
namespace {

// printf with the "C" locale's "." (the program never changes the process locale).
std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Every unit other than kilometres and nautical miles is named mile; the leading space joins the
// name to the number.
const char* UnitName(places::DistanceUnits units)
{
    switch (units) {
    case places::DistanceUnits::Kilometres: return " kilometer";
    case places::DistanceUnits::NauticalMiles: return " nautical mile";
    default: return " mile";
    }
}

}  // namespace

std::string DistanceText(double distance, places::DistanceUnits units)
{
    std::string text = Fixed(distance, 2) + UnitName(units);
    // The test uses the unrounded value, so 0.999 gives "1.00 miles" while 1 gives "1.00 mile".
    if (distance != 1)
        text += 's';
    return text;
}

std::string ReportDistanceText(double distance) { return Fixed(distance, 1); }

std::string DistanceUnitsPlural(places::DistanceUnits units)
{
    return std::string(UnitName(units)).substr(1) + "s";
}

}  // namespace orvane::atlas
