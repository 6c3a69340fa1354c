#include "publisher/core/dtp_picture_shapes.h"

namespace orvane::publisher {

bool TdtpBitmapShape::SetPng(std::vector<std::uint8_t> png)
{
    const auto header = AcceptablePngHeader(png);
    if (!header || png.size() > kMaxPictureBytes)
        return false;
    png_ = std::move(png);
    header_ = *header;
    Changed();
    return true;
}

bool TdtpExposedMetafile::SetSvg(std::string svg)
{
    if (svg.size() > kMaxPictureBytes)
        return false;
    svg_ = std::move(svg);
    Changed();
    return true;
}

}  // namespace orvane::publisher
