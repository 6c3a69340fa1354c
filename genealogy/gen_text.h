#pragma once

// Small text helpers shared by the genealogy items and readers.

#include <cstddef>
#include <string_view>

#include "genealogy/memory/text_hash.h"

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

// A person's name written "John Henry /Smith/", as GEDCOM and PAF files hold it.
struct TSlashName {
    std::string_view Given;
    std::string_view Surname;
};

// With a slash, the given names are the trimmed text before the first one and the surname the
// trimmed text after it, of which at most 255 characters are taken and cut at a further slash;
// without a slash, the whole text is the given names. The parts are views of `name`.
inline TSlashName SplitSlashName(std::string_view name)
{
    const auto slash = name.find('/');
    if (slash == std::string_view::npos)
        return {name, {}};
    std::string_view rest = name.substr(slash + 1);
    // 255 characters, counted by the bytes that begin a UTF-8 character.
    std::size_t characters = 0;
    std::size_t end = 0;
    for (; end < rest.size(); ++end)
        if ((static_cast<unsigned char>(rest[end]) & 0xC0) != 0x80 && ++characters > 255)
            break;
    rest = rest.substr(0, end);
    return {TrimBlanks(name.substr(0, slash)), TrimBlanks(rest.substr(0, rest.find('/')))};
}

}  // namespace orvane::genealogy
