/*
 * Sizes and reads a row-major pixel vector and writes to it with bounds checks. Every
 * reallocation, including a failed one, advances generation_.
 */
#include "engine/core/render/bitmap.h"

#include <algorithm>

#include "engine/core/base/exception.h"

namespace orvane::engine {

bool TGBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return false;
    // The product is taken in 64 bits so that it cannot overflow int. For example, 20000 × 20000 =
    // 400,000,000, which exceeds 2^28 = 268,435,456 and throws.
    const std::int64_t count = std::int64_t{width} * height;
    if (count > kMaxPixels) {
        pixels_ = {};
        width_ = height_ = 0;
        // The memory was freed, so views over it must also re-attach after a failure.
        ++generation_;
        throw EGException("Failed to allocate DIB Handle");
    }
    // A fresh vector, not a resize: the old rows would otherwise land in the wrong places.
    pixels_ = std::vector<TGPixel>(static_cast<std::size_t>(count), kPixelOpaque);
    width_ = width;
    height_ = height;
    ++generation_;
    return true;
}

void TGBitmap::Assign(const TGBitmap& source)
{
    if (&source == this)
        return;
    SetSize(source.width_, source.height_);
    // After SetSize both vectors hold the same number of pixels, so the copy fits exactly.
    std::copy(source.pixels_.begin(), source.pixels_.end(), pixels_.begin());
}

TColor TGBitmap::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return clNone;
    return PixelToColor(ScanLine(y)[x]);
}

TGPixel TGBitmap::BlendPixel(int x, int y, TColor color, std::uint8_t alpha)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    TGPixel& pixel = ScanLine(y)[x];
    const TGPixel source = ColorToPixel(color);
    if (alpha == 255) {
        pixel = source;
        return pixel;
    }
    TGPixel blended = kPixelOpaque;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t fresh = source >> shift & 0xFFu;
        const std::uint32_t old = pixel >> shift & 0xFFu;
        // The sum is divided by 256, not 255. With alpha 128, a new channel of 255 and an old one
        // of 0, the result is (128 × 255) >> 8 = 127. The top byte comes from kPixelOpaque.
        blended |= ((alpha * fresh + (255u - alpha) * old) >> 8) << shift;
    }
    pixel = blended;
    return pixel;
}

void TGBitmap::Fill(TColor color)
{
    std::fill(pixels_.begin(), pixels_.end(), ColorToPixel(color));
}

}  // namespace orvane::engine
