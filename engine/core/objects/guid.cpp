/*
 * Makes random version 4 GUIDs and converts them to and from the 38-character braced text form.
 */
#include "engine/core/objects/guid.h"

#include <cstdio>
#include <random>

namespace orvane::engine {

namespace {

// Reads the digits as a hexadecimal number; any other character makes the whole result empty.
// Callers pass at most 12 digits, which fit in 64 bits.
std::optional<std::uint64_t> parseHex(std::string_view digits)
{
    std::uint64_t value = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

}  // namespace

TGGuid NewGuid()
{
    // One generator, seeded once from the random device, serves every call.
    static std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    TGGuid guid;
    guid.Data1 = static_cast<std::uint32_t>(high >> 32);
    guid.Data2 = static_cast<std::uint16_t>(high >> 16);
    // Data3 keeps the low 12 bits of high under the version nibble 4, and Data4 takes the bytes of
    // low from least to most significant.
    guid.Data3 = static_cast<std::uint16_t>((high & 0x0FFF) | 0x4000);  // version 4
    for (std::size_t i = 0; i < guid.Data4.size(); ++i)
        guid.Data4[i] = static_cast<std::uint8_t>(low >> (8 * i));
    // The top two bits of Data4[0] are set to binary 10.
    guid.Data4[0] = static_cast<std::uint8_t>((guid.Data4[0] & 0x3F) | 0x80);  // the standard variant
    return guid;
}

std::string GuidToString(const TGGuid& guid)
{
    // 38 characters plus the terminating null.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), static_cast<unsigned>(guid.Data2),
                  static_cast<unsigned>(guid.Data3), guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                  guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

std::optional<TGGuid> StringToGuid(std::string_view text)
{
    // Braces at the ends and dashes at 9, 14, 19 and 24 are checked before any digit is read.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    const auto d1 = parseHex(text.substr(1, 8));
    const auto d2 = parseHex(text.substr(10, 4));
    const auto d3 = parseHex(text.substr(15, 4));
    const auto d4a = parseHex(text.substr(20, 4));
    const auto d4b = parseHex(text.substr(25, 12));
    if (!d1 || !d2 || !d3 || !d4a || !d4b)
        return std::nullopt;
    TGGuid guid;
    guid.Data1 = static_cast<std::uint32_t>(*d1);
    guid.Data2 = static_cast<std::uint16_t>(*d2);
    guid.Data3 = static_cast<std::uint16_t>(*d3);
    guid.Data4[0] = static_cast<std::uint8_t>(*d4a >> 8);
    guid.Data4[1] = static_cast<std::uint8_t>(*d4a);
    // The 12 digits go most significant first: for the tail 456789ABCDEF, Data4[2] is 0x45 and
    // Data4[7] is 0xEF.
    for (std::size_t i = 0; i < 6; ++i)
        guid.Data4[2 + i] = static_cast<std::uint8_t>(*d4b >> (8 * (5 - i)));
    return guid;
}

}  // namespace orvane::engine
