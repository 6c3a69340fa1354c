/*
 * Hands out picture ids and stores checked picture bytes; each accepted picture gets a fresh id
 * and the shape is rebuilt and reported as changed.
 */
#include "publisher/core/dtp_picture_shapes.h"

#include <atomic>

namespace orvane::publisher {

std::uint64_t NextPictureId()
{
    // Starts at 0 and is pre-incremented, so the first id is 1 and a shape still at 0 has taken no
    // picture.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

bool TdtpBitmapShape::SetPng(std::vector<std::uint8_t> png)
{
    const auto header = AcceptablePngHeader(png);
    // The header is checked before the size; on either failure neither the bytes nor the id
    // change.
    if (!header || png.size() > kMaxPictureBytes)
        return false;
    png_ = std::move(png);
    header_ = *header;
    pictureId_ = NextPictureId();
    Changed();
    return true;
}

bool TdtpExposedMetafile::SetSvg(std::string svg)
{
    if (svg.size() > kMaxPictureBytes)
        return false;
    svg_ = std::move(svg);
    pictureId_ = NextPictureId();
    Changed();
    return true;
}

}  // namespace orvane::publisher
