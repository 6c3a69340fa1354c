/*
 * Reads hexadecimal text into a 64-bit integer digit by digit; any character that HexDigitValue
 * rejects with -1 makes the whole text 0.
 */
#include "atlas/core/util/hex_number.h"

namespace orvane::atlas {

namespace {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::int64_t HexToInt64(std::string_view text)
{
    if (!text.empty() && (text.back() == 'H' || text.back() == 'h'))
        text.remove_suffix(1);
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return 0;
        // Overflow wraps modulo 2^64, which is defined for unsigned arithmetic; the final cast
        // gives the signed view.
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace orvane::atlas
