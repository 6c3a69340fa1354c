/*
 * Wraps utf8proc for UTF-8 work. nextCodePoint is the one decoder: every reader loops on it and
 * relies on it consuming at least one byte per call, so malformed input becomes U+FFFD and the
 * loop still ends. appendUtf8 is the one encoder and replaces anything utf8proc rejects.
 * Utf8ShapeOf and IsValidUtf8 tell a real U+FFFD from a failure by how many bytes the call
 * consumed.
 */
#include "text/utf8.h"

#include <utf8proc.h>

#include <cstdint>
#include <cstring>

namespace orvane::text {

char32_t nextCodePoint(std::string_view utf8, std::size_t& position)
{
    utf8proc_int32_t codePoint = 0;
    const auto* start = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data() + position);
    // utf8proc_iterate returns the count of bytes consumed, or a negative error for a malformed or
    // truncated sequence.
    const auto consumed = utf8proc_iterate(start, static_cast<utf8proc_ssize_t>(utf8.size() - position), &codePoint);
    if (consumed <= 0) {
        // Skipping exactly one byte lets decoding start again at the next byte, so a cut
        // three-byte sequence yields two replacements rather than one.
        ++position;
        return kReplacementCharacter;
    }
    position += static_cast<std::size_t>(consumed);
    return static_cast<char32_t>(codePoint);
}

void appendUtf8(std::string& out, char32_t codePoint)
{
    // Surrogates and values from 0x110000 up fail this check and are written as U+FFFD.
    if (!utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(codePoint)))
        codePoint = kReplacementCharacter;
    // Four bytes hold the longest UTF-8 form; the returned length says how many were filled.
    utf8proc_uint8_t buffer[4];
    const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(codePoint), buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

std::u32string decodeUtf8(std::string_view utf8)
{
    std::u32string codePoints;
    // One code point per byte is an upper bound, since each call consumes at least one byte.
    codePoints.reserve(utf8.size());
    for (std::size_t position = 0; position < utf8.size();)
        codePoints.push_back(nextCodePoint(utf8, position));
    return codePoints;
}

std::string encodeUtf8(std::u32string_view codePoints)
{
    std::string utf8;
    utf8.reserve(codePoints.size());
    for (const char32_t codePoint : codePoints)
        appendUtf8(utf8, codePoint);
    return utf8;
}

TUtf8Shape Utf8ShapeOf(std::string_view text)
{
    TUtf8Shape shape;
    for (std::size_t position = 0; position < text.size();) {
        if (static_cast<unsigned char>(text[position]) < 0x80) {
            ++position;
            continue;
        }
        const std::size_t start = position;
        // A genuine U+FFFD consumes three bytes and counts as a sequence; only a one-byte advance
        // that returned U+FFFD marks an invalid byte. E.g. a cut two-byte prefix counts two
        // invalid bytes.
        if (nextCodePoint(text, position) == kReplacementCharacter && position - start == 1)
            ++shape.invalid;
        else
            ++shape.sequences;
    }
    return shape;
}

bool IsValidUtf8(std::string_view text)
{
    // Has the top bit of each of the eight bytes set; a word with none of them set is eight ASCII
    // bytes.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (std::size_t position = 0; position < text.size();) {
        // Plain ASCII, most of any file, eight bytes at a time.
        std::uint64_t eight = 0;
        // With fewer than eight bytes left, or a word holding a high byte, checking falls to
        // single bytes and advances by one. The next pass then tries a word from the following
        // byte, so a fault anywhere in the word is still reached.
        if (text.size() - position >= sizeof eight) {
            // memcpy avoids an unaligned read, and byte order does not matter, because every
            // byte's top bit is masked alike.
            std::memcpy(&eight, text.data() + position, sizeof eight);
            if ((eight & kHighBits) == 0) {
                position += sizeof eight;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[position]) < 0x80) {
            ++position;
            continue;
        }
        const std::size_t start = position;
        // A malformed sequence reads as U+FFFD and advances one byte; a real U+FFFD takes three.
        if (nextCodePoint(text, position) == kReplacementCharacter && position - start == 1)
            return false;
    }
    return true;
}

}  // namespace orvane::text
