/*
 * Replaces Latin Extended-A letters and the Romanian comma-below S, s, T and t with plain ASCII
 * letters. It decodes the UTF-8 text one code point at a time and looks each one up in a 128-entry
 * table indexed by its offset from U+0100. Every other code point is re-encoded unchanged.
 */
#include "places/ascii_fold.h"

#include <array>

#include "text/utf8.h"

namespace orvane::places {

namespace {

// Plain forms of U+0100 to U+017F, in code point order.
constexpr std::array<std::string_view, 128> kLatinExtendedA{
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",   // 0100
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",   // 0110
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",   // 0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L", // 0130
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",   // 0140
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s", // 0150
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",   // 0160
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",   // 0170
};

}  // namespace

std::string FoldLatinExtended(std::string_view utf8)
{
    std::string out;
    // Each folded letter takes two UTF-8 bytes and yields one or two, so this reserve usually
    // covers the output.
    out.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        const char32_t c = text::nextCodePoint(utf8, position);
        // For example, Ł is U+0141, which is index 0x41 (65) in the table and gives "L".
        if (c >= 0x100 && c <= 0x17F)
            out += kLatinExtendedA[c - 0x100];
        else if (c == 0x218 || c == 0x21A)
            out += c == 0x218 ? 'S' : 'T';
        else if (c == 0x219 || c == 0x21B)
            out += c == 0x219 ? 's' : 't';
        else
            text::appendUtf8(out, c);
    }
    return out;
}

}  // namespace orvane::places
