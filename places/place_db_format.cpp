/*
 * Turns a place's population into its kind byte, and writes and reads the file's packed integers,
 * length-prefixed short strings and stored names. Each append function has a decode or clip
 * partner here, and the two must keep the same bit layout: a packed integer's first byte holds the
 * count of following bytes in its top two bits.
 */
#include "places/place_db_format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "text/code_page.h"
#include "text/utf8.h"

namespace orvane::places::placedb {

std::uint8_t PopulatedPlaceKind(long long population)
{
    constexpr int kUnknown = 255;
    constexpr int kSmallest = 254;
    constexpr double kLargestDecade = 8.0;  // 100 million
    // Zero and negative populations both mean the size is unknown.
    if (population <= 0)
        return kUnknown;
    // Example: 1,000,000 people give (8 - 6) * 15 = 30 steps, kind 180. Above 100 million the
    // steps turn negative and clamp to 0 (kind 150). The clamp at 104 caps the kind at 254,
    // reached from 11 people down, so 255 stays free for unknown.
    const double steps = std::floor((kLargestDecade - std::log10(static_cast<double>(population))) * kKindStepsPerTenfold);
    const int kind = static_cast<int>(PlaceKind::PopulatedPlace) + static_cast<int>(std::clamp(steps, 0.0, 104.0));
    return static_cast<std::uint8_t>(std::min(kind, kSmallest));
}

void appendPackedInteger(std::vector<std::byte>& out, std::uint32_t value)
{
    if (value > kLargestPackedInteger)
        throw std::out_of_range("packed integer above 30 bits");
    // The thresholds at 6, 14 and 22 bits pick one to three extra bytes. Example: 300 needs one,
    // so the first byte is 0x40 | 0x2C and the next byte is 300 >> 6 = 4.
    std::uint32_t following = 0;
    if (value >= (1u << 22))
        following = 3;
    else if (value >= (1u << 14))
        following = 2;
    else if (value >= (1u << 6))
        following = 1;
    out.push_back(static_cast<std::byte>((following << 6) | (value & 0x3F)));
    for (std::uint32_t i = 0; i < following; ++i)
        out.push_back(static_cast<std::byte>((value >> (6 + 8 * i)) & 0xFF));
}

std::optional<PackedInteger> decodePackedInteger(std::span<const std::byte> bytes)
{
    if (bytes.empty())
        return std::nullopt;
    const auto first = std::to_integer<std::uint32_t>(bytes[0]);
    // The top two bits give the extra byte count. The returned size tells the caller how far to
    // advance.
    const std::size_t following = first >> 6;
    if (bytes.size() < 1 + following)
        return std::nullopt;
    std::uint32_t value = first & 0x3F;
    for (std::size_t i = 0; i < following; ++i)
        value |= std::to_integer<std::uint32_t>(bytes[1 + i]) << (6 + 8 * i);
    return PackedInteger{value, 1 + following};
}

void appendShortString(std::vector<std::byte>& out, std::string_view text)
{
    if (text.size() > kLongestShortString)
        throw std::length_error("short string above 255 bytes");
    // The single length byte is why the limit is 255. No terminator follows the text.
    out.push_back(static_cast<std::byte>(text.size()));
    for (const char c : text)
        out.push_back(static_cast<std::byte>(c));
}

std::string_view clipToShortString(std::string_view text)
{
    if (text.size() <= kLongestShortString)
        return text;
    // text[end] is the first byte left out. Example: a two-byte character at bytes 254 and 255
    // puts a continuation byte at 255, so the cut moves to 254.
    std::size_t end = kLongestShortString;
    // Back up over continuation bytes so that the cut falls before a character's first byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string decodeStoredName(std::string_view stored)
{
    // ASCII and any other valid UTF-8 come back unchanged. A single-byte name whose bytes happen
    // to form valid UTF-8 is kept as it is, too.
    if (text::IsValidUtf8(stored))
        return std::string(stored);
    return text::windows1252ToUtf8(stored);
}

}  // namespace orvane::places::placedb
