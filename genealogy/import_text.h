#pragma once

// Text and number helpers that the table importers share: ASCII case-insensitive matching of
// field names, codes and sentence placeholders, and the check every imported coordinate passes.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::genealogy {

// Compare with ASCII letters folded; other bytes (UTF-8 included) must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// Every occurrence of `from` replaced by `to`, found ignoring ASCII case, left to right without
// overlaps; the replacement is not searched again.
std::string ReplaceAllIgnoringCase(std::string_view text, std::string_view from, std::string_view to);

// The decimal number in `length` characters of a fixed-layout code from `position` (0-based),
// blanks around it allowed; 0 when the field is missing or not a number.
int DecimalField(std::string_view text, std::size_t position, std::size_t length);

// The text with every byte sequence that is not well-formed UTF-8 replaced by U+FFFD.
std::string CheckedUtf8(std::string_view text);

// Whether a latitude and longitude read from a file may be stored: both finite and within
// ±90 and ±180 degrees. A place whose pair fails gets no coordinates at all.
bool IsValidCoordinatePair(double latitude, double longitude);

}  // namespace orvane::genealogy
