#pragma once

// The text form of the page model's values, shared by the file, the clipboard and undo: numbers
// with "." (read with "." or ","), colours as decimal 0x00BBGGRR, Booleans "True" and "False".
// Readers never fail: a text that is not a valid value in range gives the caller's default.

#include <string>
#include <string_view>

#include "engine/core/drawing/color.h"

namespace orvane::publisher {

using engine::TColor;

// The shortest text that reads back as the same double; non-finite values write as "0".
std::string FormatNumber(double value);

// The number the whole text spells, when finite and within [min, max]; else `fallback`.
double ParseNumber(std::string_view text, double fallback, double min, double max);

std::string FormatInteger(long long value);
// The whole number the text spells within [min, max]; else `fallback`.
long long ParseInteger(std::string_view text, long long fallback, long long min, long long max);

std::string FormatColor(TColor color);
// A decimal 32-bit colour value; anything else gives `fallback`.
TColor ParseColor(std::string_view text, TColor fallback);

std::string FormatBool(bool value);
// "True"/"False" in any case, or "1"/"0"; anything else gives `fallback`.
bool ParseBool(std::string_view text, bool fallback);

}  // namespace orvane::publisher
