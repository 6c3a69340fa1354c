#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::places {

// How a coordinate is written: the user's preference LatLongStringFormat.
enum class CoordinateStringFormat : unsigned char {
    Decimal = 0,                // 51.5073509
    DegreesMinutesSeconds = 1,  // 51° 30' 26.46"
};

// How its direction is written: the user's preference LatLongDirectionFormat.
enum class CoordinateDirectionFormat : unsigned char {
    Compass = 0,  // a trailing " N", " S", " E" or " W"
    Sign = 1,     // a leading "-" for south and west
};

// The text of a coordinate in decimal degrees. `decimalSeparator` is the user's ASCII separator
// ("." or ","), never the process locale's. A value that is not finite has no text and gives "".
std::string LatLongToStr(bool isLatitude, CoordinateStringFormat stringFormat,
                         CoordinateDirectionFormat directionFormat, double value, char decimalSeparator);
std::string LatitudeToStr(CoordinateStringFormat stringFormat, CoordinateDirectionFormat directionFormat,
                          double value, char decimalSeparator);
std::string LongitudeToStr(CoordinateStringFormat stringFormat, CoordinateDirectionFormat directionFormat,
                           double value, char decimalSeparator);

// Reads a coordinate the way people type it: signs or compass words, degree, minute and second
// markers or none, one to three numbers ("51 30 26.46 N", "-0.1275", "W 0.1275", "45°30'").
// Gives nothing when the text cannot be read; an empty text reads as 0.
std::optional<double> StrToLatLong(std::string_view text, bool isLatitude, char decimalSeparator);

// As StrToLatLong, and also nothing for a latitude outside -90..90 or a longitude outside -180..180.
std::optional<double> StrToLatitude(std::string_view text, char decimalSeparator);
std::optional<double> StrToLongitude(std::string_view text, char decimalSeparator);

}  // namespace orvane::places
