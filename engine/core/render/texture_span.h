#pragma once

// The pixel work of textured triangles, shared by the renderers.

#include <algorithm>
#include <utility>

#include "engine/core/render/bitmap.h"

namespace orvane::engine {

// The base renderer's blend: each colour channel becomes (color * alpha + pixel * (255 - alpha))
// / 256, so alpha 255 gives 254 of 255. `color` is in the pixel's channel order. The top byte is
// kept opaque for the image format the pixels are shown with.
TGPixel BlendPixel(TGPixel pixel, TGPixel color, std::uint8_t alpha);

// Walks one row of a textured span: the pixels from x1 to x2 (x2 excluded, either order) cut to
// 0 .. width, with the texture coordinates interpolated from (u1, v1) to (u2, v2). Calls
// write(x, sample) for every pixel whose sample lies inside the texture on both axes and is not
// the texture's transparent colour.
template <typename Write>
void ForEachTextureSample(int x1, int x2, double u1, double u2, double v1, double v2, int width,
                          const TGBitmap& texture, Write&& write)
{
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    if (x1 == x2 || x2 <= 0 || x1 >= width || texture.Empty())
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
    const double columns = texture.Width();
    const double rows = texture.Height();
    for (int x = x1; x < x2; ++x, u += du, v += dv) {
        // Samples outside the texture are skipped per axis, never taken from the next row.
        const double column = std::max(u, 0.0);
        const double line = std::max(v, 0.0);
        if (!(column < columns) || !(line < rows))
            continue;
        const TGPixel sample = texture.ScanLine(static_cast<int>(line))[static_cast<int>(column)];
        if (transparent && (sample & kPixelColorMask) == transparentPixel)
            continue;
        write(x, sample);
    }
}

// Copies one row of texture pixels into `target` at row y; the texture's opacity below 255
// blends with BlendPixel.
void TextureScanLine(TGBitmap& target, int y, int x1, int x2, double u1, double u2, double v1, double v2,
                     const TGBitmap& texture);

}  // namespace orvane::engine
