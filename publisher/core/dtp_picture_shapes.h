#pragma once

// Picture shapes: TdtpBitmapShape holds a PNG (the published map and inserted JPEG, GIF, BMP and
// PNG files all become PNG) and TdtpExposedMetafile holds an SVG drawing (inserted EMF and WMF
// files are converted when they are inserted). The page model keeps the encoded bytes only;
// decoding and drawing belong to the drawing side.

#include <cstdint>
#include <string>
#include <vector>

#include "publisher/core/dtp_shape.h"
#include "publisher/core/png_header.h"

namespace orvane::publisher {

// The largest picture held, encoded.
inline constexpr std::size_t kMaxPictureBytes = std::size_t{256} << 20;

// A number that names one picture's bytes for the lifetime of the process: a new one each time a
// shape takes a picture, so drawing caches can key on it.
std::uint64_t NextPictureId();

class TdtpBitmapShape : public TdtpShape {
public:
    static constexpr std::string_view kClassName = "TdtpBitmapShape";
    TdtpBitmapShape() = default;
    std::string_view ClassName() const override { return kClassName; }
    bool AcceptsEffects() const override { return true; }

    const std::vector<std::uint8_t>& Png() const { return png_; }
    int PixelWidth() const { return static_cast<int>(header_.Width); }
    int PixelHeight() const { return static_cast<int>(header_.Height); }
    // Takes the PNG bytes when their header is a PNG of at most kMaxPicturePixels pixels and the
    // bytes at most kMaxPictureBytes; false (and the picture unchanged) otherwise. Not an undo
    // step of its own: a shape's picture changes only while it is being built.
    bool SetPng(std::vector<std::uint8_t> png);
    std::uint64_t PictureId() const { return pictureId_; }

private:
    std::vector<std::uint8_t> png_;
    std::uint64_t pictureId_ = 0;
    TPngHeader header_;
};

class TdtpExposedMetafile : public TdtpShape {
public:
    static constexpr std::string_view kClassName = "TdtpExposedMetafile";
    TdtpExposedMetafile() = default;
    std::string_view ClassName() const override { return kClassName; }
    bool AcceptsEffects() const override { return true; }

    const std::string& Svg() const { return svg_; }
    // False (and the drawing unchanged) for more than kMaxPictureBytes.
    bool SetSvg(std::string svg);
    std::uint64_t PictureId() const { return pictureId_; }

private:
    std::string svg_;
    std::uint64_t pictureId_ = 0;
};

}  // namespace orvane::publisher
