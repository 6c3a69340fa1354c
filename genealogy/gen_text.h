#pragma once

// Small text helpers shared by the genealogy items and readers.

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A hash of a short text (identifiers, names) read eight bytes at a time, for the importers'
// tables, which look up millions of keys of a few bytes each; not meant to stand up to keys
// chosen against it.
inline std::uint64_t HashText(std::string_view text)
{
    const auto load64 = [](const char* at) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    const auto load32 = [](const char* at) {
        std::uint32_t word;
        std::memcpy(&word, at, sizeof word);
        return std::uint64_t{word};
    };
    const auto byte = [](char c) { return std::uint64_t{static_cast<unsigned char>(c)}; };
    const char* at = text.data();
    std::size_t left = text.size();
    std::uint64_t hash = left * 0x9E3779B97F4A7C15u;
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9u;
        hash ^= hash >> 31;
    };
    if (left > 8) {
        for (; left > 8; at += 8, left -= 8)
            mix(load64(at));
        mix(load64(at + left - 8));  // the last eight bytes, overlapping the words before
    } else if (left >= 4) {
        mix(load32(at) | load32(at + left - 4) << 32);
    } else if (left > 0) {
        mix(byte(at[0]) | byte(at[left / 2]) << 8 | byte(at[left - 1]) << 16);
    }
    hash ^= hash >> 29;
    hash *= 0x94D049BB133111EBu;
    return hash ^ (hash >> 32);
}

// Whether two texts are equal, for the importers' tables: their keys are a few bytes long, which
// a few overlapping loads compare without a call.
inline bool SameText(std::string_view a, std::string_view b)
{
    const std::size_t size = a.size();
    if (size != b.size())
        return false;
    const char* const x = a.data();
    const char* const y = b.data();
    const auto differ = [](const char* p, const char* q, auto word) {
        std::memcpy(&word, p, sizeof word);
        decltype(word) other;
        std::memcpy(&other, q, sizeof other);
        return word ^ other;
    };
    if (size > 16)
        return std::memcmp(x, y, size) == 0;
    if (size >= 8)
        return (differ(x, y, std::uint64_t{}) | differ(x + size - 8, y + size - 8, std::uint64_t{})) == 0;
    if (size >= 4)
        return (differ(x, y, std::uint32_t{}) | differ(x + size - 4, y + size - 4, std::uint32_t{})) == 0;
    // One to three bytes: the first, middle and last cover them all.
    return size == 0 || (x[0] == y[0] && x[size / 2] == y[size / 2] && x[size - 1] == y[size - 1]);
}

// HashText for standard containers.
struct TTextHash {
    std::size_t operator()(std::string_view text) const { return static_cast<std::size_t>(HashText(text)); }
};

}  // namespace orvane::genealogy
