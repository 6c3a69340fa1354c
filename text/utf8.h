#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::text {

// Stands for every byte sequence that is not well-formed UTF-8 and for every code unit that
// cannot be turned into a character (an unpaired surrogate, an odd trailing byte).
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Reads the code point that starts at `position` and moves `position` past it. A malformed
// sequence reads as U+FFFD and moves on by one byte, so every byte of the input is consumed
// and a caller's loop always ends. `position` must be below utf8.size().
char32_t nextCodePoint(std::string_view utf8, std::size_t& position);

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF become U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// Whether every byte belongs to a well-formed UTF-8 sequence (a real U+FFFD counts as well formed).
bool IsValidUtf8(std::string_view text);

// How much of a text is UTF-8 beyond ASCII: its well-formed sequences of two to four bytes, and
// its bytes that begin none.
struct TUtf8Shape {
    std::size_t sequences = 0;
    std::size_t invalid = 0;
};
TUtf8Shape Utf8ShapeOf(std::string_view text);

std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view codePoints);

}  // namespace orvane::text
