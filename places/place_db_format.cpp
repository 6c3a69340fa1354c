#include "places/place_db_format.h"

#include <array>
#include <stdexcept>

namespace orvane::places::placedb {

void appendPackedInteger(std::vector<std::byte>& out, std::uint32_t value)
{
    if (value > kLargestPackedInteger)
        throw std::out_of_range("packed integer above 30 bits");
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
    out.push_back(static_cast<std::byte>(text.size()));
    for (const char c : text)
        out.push_back(static_cast<std::byte>(c));
}

std::string_view clipToShortString(std::string_view text)
{
    if (text.size() <= kLongestShortString)
        return text;
    std::size_t end = kLongestShortString;
    // Back up over continuation bytes so that the cut falls before a character's first byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

namespace {

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Code points of windows-1252 bytes 0x80 to 0x9F; the five undefined bytes keep their C1 value.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string decodeStoredName(std::string_view stored)
{
    if (isValidUtf8(stored))
        return std::string(stored);
    std::string out;
    out.reserve(stored.size() * 2);
    for (const char c : stored) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F)
            appendUtf8(out, kWindows1252High[byte - 0x80]);
        else
            appendUtf8(out, byte);
    }
    return out;
}

}  // namespace orvane::places::placedb
