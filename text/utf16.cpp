/*
 * Converts between UTF-16 and UTF-8. Both reading entry points hand the decodeUnits template a way
 * to fetch the unit at an index, either from a u16string_view or by assembling two raw bytes in
 * the requested order, so surrogate pairing and replacement live in one place. Writing reads the
 * UTF-8 with nextCodePoint, which already turns malformed bytes into U+FFFD, and splits code
 * points above U+FFFF into surrogate pairs. For raw bytes it then emits each unit in the chosen
 * byte order.
 */
#include "text/utf16.h"

#include "text/utf8.h"

namespace orvane::text {
namespace {

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Walks code units that some source hands out one at a time, pairing surrogates.
template <typename NextUnit>
std::string decodeUnits(std::size_t count, NextUnit unitAt)
{
    std::string utf8;
    // Reserves one byte per unit, a lower bound, since units above 0x7F take two or three bytes.
    utf8.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        const char32_t unit = unitAt(index);
        // The index check keeps a high surrogate at the very end from reading past count. Only a
        // low surrogate directly after it pairs; anything else leaves this unit unpaired.
        if (isHighSurrogate(unit) && index + 1 < count && isLowSurrogate(unitAt(index + 1))) {
            const char32_t low = unitAt(++index);
            // E.g. D83D then DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            appendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // A low surrogate met first, or a high one without its partner, is replaced alone, so
            // a reversed pair gives two U+FFFD.
            appendUtf8(utf8, kReplacementCharacter);
        } else {
            appendUtf8(utf8, unit);
        }
    }
    return utf8;
}

}  // namespace

std::string utf16ToUtf8(std::u16string_view units)
{
    return decodeUnits(units.size(), [units](std::size_t index) { return char32_t{units[index]}; });
}

std::string utf16BytesToUtf8(std::string_view bytes, ByteOrder order)
{
    // Casting through unsigned char first keeps bytes 0x80 and above from sign-extending into huge
    // values.
    const auto byteAt = [bytes](std::size_t index) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[index])); };
    // Integer division leaves an odd final byte out of the units; it is handled after the loop.
    std::string utf8 = decodeUnits(bytes.size() / 2, [&](std::size_t index) {
        const char32_t first = byteAt(2 * index);
        const char32_t second = byteAt(2 * index + 1);
        return order == ByteOrder::LittleEndian ? first | (second << 8) : (first << 8) | second;
    });
    if (bytes.size() % 2 != 0)
        appendUtf8(utf8, kReplacementCharacter);
    return utf8;
}

std::u16string utf8ToUtf16(std::string_view utf8)
{
    std::u16string units;
    // One unit per input byte is an upper bound: a four-byte sequence gives two units and every
    // shorter one gives one.
    units.reserve(utf8.size());
    for (std::size_t position = 0; position < utf8.size();) {
        const char32_t codePoint = nextCodePoint(utf8, position);
        if (codePoint < 0x10000) {
            units += static_cast<char16_t>(codePoint);
        } else {
            const char32_t offset = codePoint - 0x10000;
            // nextCodePoint never yields more than 0x10FFFF, so offset fits 20 bits: the top ten
            // select the high surrogate and the low ten the low one.
            units += static_cast<char16_t>(0xD800 + (offset >> 10));
            units += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        }
    }
    return units;
}

std::string utf8ToUtf16Bytes(std::string_view utf8, ByteOrder order)
{
    const std::u16string units = utf8ToUtf16(utf8);
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        // Each unit is split into its low and high byte, then written in the requested order.
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        if (order == ByteOrder::LittleEndian) {
            bytes += low;
            bytes += high;
        } else {
            bytes += high;
            bytes += low;
        }
    }
    return bytes;
}

}  // namespace orvane::text
