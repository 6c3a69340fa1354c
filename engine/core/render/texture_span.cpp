/*
 * Writes one textured row into a bitmap. TextureScanLine reads the texture's alpha once, then lets
 * ForEachTextureSample clip and sample the span, and stores each sample either forced opaque or
 * mixed with the pixel already there through BlendPixel.
 */
#include "engine/core/render/texture_span.h"

namespace orvane::engine {

TGPixel BlendPixel(TGPixel pixel, TGPixel color, std::uint8_t alpha)
{
    TGPixel blended = kPixelOpaque;
    // Shifts 0, 8 and 16 cover the three colour channels; the top byte comes from kPixelOpaque.
    // Example: fresh 200, old 100, alpha 128 gives (25600 + 12700) / 256 = 149.
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t fresh = color >> shift & 0xFFu;
        const std::uint32_t old = pixel >> shift & 0xFFu;
        blended |= ((fresh * alpha + old * (255u - alpha)) / 256u) << shift;
    }
    return blended;
}

void TextureScanLine(TGBitmap& target, int y, int x1, int x2, double u1, double u2, double v1, double v2,
                     const TGBitmap& texture)
{
    // Rows outside the target are dropped whole; columns are clipped against its width by the
    // walk.
    if (y < 0 || y >= target.Height())
        return;
    TGPixel* row = target.ScanLine(y);
    const std::uint8_t alpha = texture.AlphaBlend();
    ForEachTextureSample(x1, x2, u1, u2, v1, v2, target.Width(), texture, [&](int x, TGPixel sample) {
        row[x] = alpha == 255 ? (sample | kPixelOpaque) : BlendPixel(row[x], sample, alpha);
    });
}

}  // namespace orvane::engine
