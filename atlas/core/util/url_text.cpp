/*
 * Percent-encodes every byte other than ASCII letters and digits (and optionally blanks), and
 * decodes by reading the two characters after each '%' through HexToInt64.
 */
#include "atlas/core/util/url_text.h"

#include "atlas/core/util/hex_number.h"

namespace orvane::atlas {

namespace {

bool IsAsciiAlphanumeric(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string URLEncode(std::string_view text, bool spaceAsPlus)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string result;
    // Each byte grows to at most three characters.
    result.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsAsciiAlphanumeric(byte)) {
            result.push_back(c);
        } else if (c == ' ' && spaceAsPlus) {
            result.push_back('+');
        } else {
            result.push_back('%');
            // High nibble first, then low: ',' gives "%2C".
            result.push_back(kDigits[byte >> 4]);
            result.push_back(kDigits[byte & 0x0F]);
        }
    }
    return result;
}

std::string URLDecode(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Fewer than two characters follow the '%': "ab%4" appends a zero byte and stops, so
            // the "4" is dropped.
            if (text.size() - i - 1 < 2) {
                result.push_back('\0');
                break;
            }
            // Two hexadecimal digits give at most 0xFF, and the cast keeps that byte. The pair is
            // skipped whatever it held.
            result.push_back(static_cast<char>(HexToInt64(text.substr(i + 1, 2))));
            i += 2;
        } else if (c == '+') {
            result.push_back(' ');
        } else {
            result.push_back(c);
        }
    }
    return result;
}

}  // namespace orvane::atlas
