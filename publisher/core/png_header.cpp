/*
 * Checks the PNG signature and the IHDR chunk that must follow it, and reads the width and height
 * as big-endian 32-bit values. The size limits are applied without decoding anything.
 */
#include "publisher/core/png_header.h"

#include <algorithm>
#include <array>

namespace orvane::publisher {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // The callers have checked that the span holds 24 bytes, so at + 3 is at most 23.
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

}  // namespace

std::optional<TPngHeader> ReadPngHeader(std::span<const std::uint8_t> bytes)
{
    // signature (8), chunk length (4) = 13, "IHDR" (4), width (4), height (4)
    if (bytes.size() < 24 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return std::nullopt;
    if (BigEndian32(bytes, 8) != 13 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
        return std::nullopt;
    return TPngHeader{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

std::optional<TPngHeader> AcceptablePngHeader(std::span<const std::uint8_t> bytes)
{
    const auto header = ReadPngHeader(bytes);
    // The product is taken in 64 bits because 65536 x 65536 overflows 32 bits. 16384 x 16384 =
    // 2^28 passes; 16385 x 16384 does not.
    if (!header || header->Width == 0 || header->Height == 0 ||
        std::uint64_t{header->Width} * header->Height > kMaxPicturePixels)
        return std::nullopt;
    return header;
}

}  // namespace orvane::publisher
