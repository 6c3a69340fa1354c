#pragma once

// The position a GEDCOM place gives under its MAP line: LATI "N51.5012" and LONG "W0.1246",
// degrees with a hemisphere letter in front. A letter after the number ("51.5N"), a sign
// instead of a letter ("-0.1246") and a decimal comma are read too, as some programs write
// them.

#include <optional>
#include <string_view>

namespace orvane::genealogy {

struct TGedcomCoordinates {
    double Latitude = 0;   // degrees, north positive
    double Longitude = 0;  // degrees, east positive
};

// Nothing when either text is missing or not such a number, when it lies outside -90..90 or
// -180..180, or for the point 0, 0, which the program takes for a place without a position.
std::optional<TGedcomCoordinates> ReadGedcomCoordinates(std::string_view latitude, std::string_view longitude);

}  // namespace orvane::genealogy
