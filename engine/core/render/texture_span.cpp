#include "engine/core/render/texture_span.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane::engine {

TGPixel BlendPixel(TGPixel pixel, TGPixel color, std::uint8_t alpha)
{
    TGPixel blended = kPixelOpaque;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t fresh = color >> shift & 0xFFu;
        const std::uint32_t old = pixel >> shift & 0xFFu;
        blended |= ((fresh * alpha + old * (255u - alpha)) / 256u) << shift;
    }
    return blended;
}

namespace {

// The texture index of one coordinate, or -1 outside 0 .. size - 1.
int SampleIndex(double coordinate, int size)
{
    const double clamped = std::max(coordinate, 0.0);
    if (!(clamped < static_cast<double>(size)))
        return -1;
    return static_cast<int>(clamped);
}

}  // namespace

void TextureScanLine(TGBitmap& target, int y, int x1, int x2, double u1, double u2, double v1, double v2,
                     const TGBitmap& texture)
{
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    const int width = target.Width();
    if (x1 == x2 || y < 0 || y >= target.Height() || x2 <= 0 || x1 >= width || texture.Empty())
        return;
    const double du = (u2 - u1) / (static_cast<double>(x2) - x1);
    const double dv = (v2 - v1) / (static_cast<double>(x2) - x1);
    double u = u1;
    double v = v1;
    if (x1 < 0) {
        u -= du * x1;
        v -= dv * x1;
        x1 = 0;
    }
    x2 = std::min(x2, width);
    const bool transparent = texture.Transparent();
    const TGPixel transparentPixel = ColorToPixel(texture.TransparentColor()) & kPixelColorMask;
    const std::uint8_t alpha = texture.AlphaBlend();
    TGPixel* row = target.ScanLine(y);
    for (int x = x1; x < x2; ++x, u += du, v += dv) {
        const int column = SampleIndex(u, texture.Width());
        const int line = SampleIndex(v, texture.Height());
        if (column < 0 || line < 0)
            continue;
        const TGPixel sample = texture.ScanLine(line)[column];
        if (transparent && (sample & kPixelColorMask) == transparentPixel)
            continue;
        row[x] = alpha == 255 ? (sample | kPixelOpaque) : BlendPixel(row[x], sample, alpha);
    }
}

}  // namespace orvane::engine
