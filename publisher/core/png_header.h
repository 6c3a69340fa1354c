#pragma once

// The first chunk of a PNG file, read before any decoder sees the bytes, so that a picture that
// claims an absurd size is refused without allocating it.

#include <cstdint>
#include <optional>
#include <span>

namespace orvane::publisher {

struct TPngHeader {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

// The largest picture the page model accepts: the drawing engine's cap of 2^28 pixels.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 28;

// The size in the IHDR chunk when the bytes start with the PNG signature and that chunk; nothing
// otherwise.
std::optional<TPngHeader> ReadPngHeader(std::span<const std::uint8_t> bytes);

// The header, when it exists and its size is at least 1 x 1 and at most kMaxPicturePixels pixels.
std::optional<TPngHeader> AcceptablePngHeader(std::span<const std::uint8_t> bytes);

}  // namespace orvane::publisher
