#pragma once

// Hashing and comparing the short texts (identifiers, names) that the importers' tables look up
// by the million.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvane::genealogy {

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
