#pragma once

// Small text helpers shared by the genealogy items and readers.

#include <string_view>

namespace orvane::genealogy {

// Strips leading and trailing blanks and control characters, as names are trimmed throughout
// the genealogy; bytes of multi-byte characters are never touched.
inline std::string_view TrimBlanks(std::string_view text)
{
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace orvane::genealogy
