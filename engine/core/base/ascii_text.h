#pragma once

// Text helpers that never consult the process locale: stored names and codes compare by ASCII
// case folding, and "blanks" are the space and the control characters below it.

#include <string>
#include <string_view>

namespace orvane::engine {

constexpr char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string ToUpperAscii(std::string_view text);

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// A space or any control character from code 0 to 31.
constexpr bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The text without leading and trailing blanks and control characters.
std::string_view TrimBlanks(std::string_view text);

}  // namespace orvane::engine
