#pragma once

// The texts of the distance calculator and the nearby places report.

#include <string>

#include "places/great_circle.h"

namespace orvane::atlas {

// "12.35 kilometers", "1.00 mile", "3.10 nautical miles": two decimals with "." whatever the
// user's separator, the unit's name, and "s" unless the distance is exactly 1.
std::string DistanceText(double distance, places::DistanceUnits units);

// The report's Distance cell: one decimal with ".".
std::string ReportDistanceText(double distance);

// "miles", "kilometers" or "nautical miles", as the report's options name the units.
std::string DistanceUnitsPlural(places::DistanceUnits units);

}  // namespace orvane::atlas
