#pragma once

// The 8 x 8 one-bit patterns of the pattern brush styles 8 to 59 ("BRUSH_8" .. "BRUSH_59").
// Rows run from the top; the leftmost pixel is the most significant bit. A 0 bit is drawn in
// the brush's colour and a 1 bit in its background colour.

#include <array>
#include <cstdint>
#include <optional>

namespace orvane::engine {

using TGBrushPattern = std::array<std::uint8_t, 8>;

inline constexpr int kFirstPatternStyle = 8;
inline constexpr int kLastPatternStyle = 59;

// The pattern of a style, or nothing for styles without one (below 8 or above 59).
std::optional<TGBrushPattern> BrushPattern(int style);

// Whether pixel (x, y) of a pattern shows the background colour (a 1 bit); x and y wrap.
constexpr bool PatternBitIsBackground(const TGBrushPattern& pattern, int x, int y)
{
    return ((pattern[static_cast<std::size_t>(y & 7)] >> (7 - (x & 7))) & 1) != 0;
}

}  // namespace orvane::engine
