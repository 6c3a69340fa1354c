#pragma once

#include <cstdint>
#include <string_view>

namespace orvane::atlas {

// The value of a hexadecimal text such as "1F" or "1fh" (a final "H" in either case is a
// suffix and dropped). Digits accumulate in unsigned 64-bit arithmetic, so more than sixteen
// digits wrap and sixteen "F"s give -1. Never fails: an empty text, and any text holding a
// character that is not a hexadecimal digit (blanks and signs included), give 0.
std::int64_t HexToInt64(std::string_view text);

}  // namespace orvane::atlas
