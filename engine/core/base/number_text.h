#pragma once

// The engine's text form of numbers: "." as the decimal separator whatever the user's locale, and
// the same general format everywhere, so that "equal to its default" can be decided on the text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::engine {

// Up to 15 significant digits without trailing zeros, "." as separator, no thousands separator.
// Magnitudes below 0.00001 and values of more than 15 integer digits take the exponent form
// with an upper-case "E" and no padding: "1E-6", "1.5E20".
std::string FloatToStrPoint(double value);

// The number that the whole text spells (leading blanks, a sign and an exponent allowed; "." is
// the only decimal separator), else `fallback`.
double StrToFloatPoint(std::string_view text, double fallback);

// The decimal int32 that the whole text spells (leading blanks and a sign allowed), else nothing.
std::optional<std::int32_t> StrToInt32(std::string_view text);

}  // namespace orvane::engine
