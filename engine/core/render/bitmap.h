#pragma once

// TGBitmap: the engine's 32-bit picture. Pixels lie row after row from the top, each one the
// integer 0xFFRRGGBB, which is the memory layout of a 32-bit RGB image on the drawing side, so
// the Qt renderers paint straight into this memory. The top byte is kept at 0xFF because that
// image format requires it; comparisons of pixels look at the colour bytes only.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/drawing/color.h"

namespace orvane::engine {

using TGPixel = std::uint32_t;

inline constexpr TGPixel kPixelOpaque = 0xFF000000u;
inline constexpr TGPixel kPixelColorMask = 0x00FFFFFFu;

// 0x00BBGGRR colour to 0xFFRRGGBB pixel (red and blue swap places).
constexpr TGPixel ColorToPixel(TColor color)
{
    return kPixelOpaque | (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
}

// 0xAARRGGBB pixel to 0x00BBGGRR colour; the top byte is dropped.
constexpr TColor PixelToColor(TGPixel pixel)
{
    return (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
}

class TGBitmap {
public:
    // The largest picture accepted: 2^28 pixels (1 GiB); bigger sizes fail like a failed
    // allocation and leave the bitmap empty.
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

    TGBitmap() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

    // Negative sizes become 0. Returns false and keeps the pixels when the size is unchanged;
    // new pixels are black. Throws EGException "Failed to allocate DIB Handle" when the picture
    // would be too large (the bitmap is then empty).
    bool SetSize(int width, int height);
    bool SetWidth(int width) { return SetSize(width, height_); }
    bool SetHeight(int height) { return SetSize(width_, height); }
    void Clear() { SetSize(0, 0); }

    // Copies the pixels at the source's size; the transparent colour and opacity stay ours.
    void Assign(const TGBitmap& source);

    // The colour at (x, y), or clNone outside the picture.
    TColor GetPixel(int x, int y) const;

    // Alpha 255 writes the colour; otherwise each channel becomes
    // (alpha * new + (255 - alpha) * old) >> 8. Outside the picture nothing changes and 0 is
    // returned; else the new pixel.
    TGPixel BlendPixel(int x, int y, TColor color, std::uint8_t alpha);

    void Fill(TColor color);

    TColor TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(TColor color) { transparentColor_ = color; }
    bool Transparent() const { return transparentColor_ != clNone; }
    std::uint8_t AlphaBlend() const { return alphaBlend_; }
    void SetAlphaBlend(std::uint8_t alpha) { alphaBlend_ = alpha; }

    std::span<TGPixel> Bits() { return pixels_; }
    std::span<const TGPixel> Bits() const { return pixels_; }
    TGPixel* ScanLine(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const TGPixel* ScanLine(int y) const
    {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

    // Grows each time the pixel memory is reallocated, so a view over it knows to re-attach.
    std::uint64_t MemoryGeneration() const { return generation_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TGPixel> pixels_;
    TColor transparentColor_ = clNone;
    std::uint8_t alphaBlend_ = 255;
    std::uint64_t generation_ = 0;
};

}  // namespace orvane::engine
