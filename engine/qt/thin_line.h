#pragma once

// Short thin lines written straight into a bitmap. The painter spends several hundred
// instructions on a line of a few pixels (stroker set-up, clipping, a span flush after every
// line); a map of many short lines is mostly that overhead. This writes the very pixels the
// painter's thin line gives for a one-pixel solid cosmetic pen with flat caps, aliased and
// opaque, each line as if drawn by a call of its own, so the renderer can take the painter's
// place for the lines it accepts.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "engine/core/geometry/screen_point.h"
#include "engine/core/render/bitmap.h"

namespace orvane::engine {

// The longest line, in pixels along its longer side, written here; the painter's own fixed-point
// steps drift from the exact rule below on lines some three times longer. Every line up to this
// length is compared with the painter's in the tests.
inline constexpr int kLongestWrittenLine = 64;

// Whether a line is one WriteThinLine writes: two distinct ends on the bitmap, not too long.
inline bool WritesThinLine(const TGBitmap& bitmap, TPoint from, TPoint to)
{
    // As unsigned numbers, negative coordinates lie beyond any width or height.
    const auto width = static_cast<unsigned>(bitmap.Width());
    const auto height = static_cast<unsigned>(bitmap.Height());
    const auto onBitmap = [width, height](TPoint point) {
        return static_cast<unsigned>(point.X) < width && static_cast<unsigned>(point.Y) < height;
    };
    const int longer = std::max(std::abs(to.X - from.X), std::abs(to.Y - from.Y));
    return longer > 0 && longer <= kLongestWrittenLine && onBitmap(from) && onBitmap(to);
}

// Writes the line in `pixel`; only for a line WritesThinLine accepts. The line steps along its
// longer side (the horizontal one when both are equal) from its lower end, one pixel a step,
// leaving out the higher end's pixel. Across, each pixel sits where the line runs: at the
// middle of the step when the across coordinate grows, at the start of the step when it
// shrinks, rounded down, and a growing line exactly on a pixel border takes the lower pixel.
inline void WriteThinLine(TGBitmap& bitmap, TPoint from, TPoint to, TGPixel pixel)
{
    const bool alongX = std::abs(to.X - from.X) >= std::abs(to.Y - from.Y);
    if (alongX ? to.X < from.X : to.Y < from.Y)
        std::swap(from, to);
    const int along = alongX ? to.X - from.X : to.Y - from.Y;
    const int across = alongX ? to.Y - from.Y : to.X - from.X;
    const std::ptrdiff_t row = bitmap.Width();
    const std::ptrdiff_t stepAlong = alongX ? 1 : row;
    const std::ptrdiff_t stepAcross = (alongX ? row : 1) * (across < 0 ? -1 : 1);
    // The across position of step k is (2k + 1) * across / (2 * along) when it grows and
    // 2k * across / (2 * along) when it shrinks. `remainder` counts how far the position has moved
    // within its pixel, in units of 1 / (2 * along), upwards whichever way the line runs: one
    // short of the first half step when growing, so that an exact border rounds down, and at the
    // pixel's far end when shrinking, so that the first move crosses it.
    const int whole = 2 * along;
    const int gain = 2 * std::abs(across);
    int remainder = across > 0 ? across - 1 : across < 0 ? whole - 1 : 0;
    TGPixel* at = bitmap.ScanLine(from.Y) + from.X;
    for (int step = 0; step < along; ++step) {
        *at = pixel;
        at += stepAlong;
        remainder += gain;
        if (remainder >= whole) {
            remainder -= whole;
            at += stepAcross;
        }
    }
}

}  // namespace orvane::engine
