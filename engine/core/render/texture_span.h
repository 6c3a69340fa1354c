#pragma once

// The pixel work of textured triangles, shared by the renderers that draw into a TGBitmap.

#include "engine/core/render/bitmap.h"

namespace orvane::engine {

// The base renderer's blend: each colour channel becomes (color * alpha + pixel * (255 - alpha))
// / 256, so alpha 255 gives 254 of 255. `color` is in the pixel's channel order. The top byte is
// kept opaque for the image format the pixels are shown with.
TGPixel BlendPixel(TGPixel pixel, TGPixel color, std::uint8_t alpha);

// Copies one row of texture pixels into `target`: the span from x1 to x2 (x2 excluded) on row y,
// with the texture coordinates interpolated from (u1, v1) to (u2, v2). Samples that fall outside
// the texture on either axis, and samples in the texture's transparent colour, are skipped; the
// texture's opacity below 255 blends with BlendPixel.
void TextureScanLine(TGBitmap& target, int y, int x1, int x2, double u1, double u2, double v1, double v2,
                     const TGBitmap& texture);

}  // namespace orvane::engine
