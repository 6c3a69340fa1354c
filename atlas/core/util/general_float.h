#pragma once

// Numbers in the "general" form of spreadsheets and the KML export: at most 15 significant
// digits, trailing zeros dropped, and the exponent form only for magnitudes below 0.0001 or from
// 10^15 up ("5E-5", "1.5E15", "-2E-7"). The separator is the caller's, never the process locale's.

#include <string>

namespace orvane::atlas {

// "NAN", "INF" and "-INF" for values that are not finite; negative zero reads "0".
std::string FormatGeneralFloat(double value, char decimalSeparator = '.');

}  // namespace orvane::atlas
