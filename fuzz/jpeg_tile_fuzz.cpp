// Feeds arbitrary bytes to the tile decoder of multi-resolution images: damaged pictures must
// come back as a refusal, never end the process (libjpeg's own error handler would), crash or
// allocate without bound.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/objects/jpeg_tile.h"

using namespace orvane::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TGBitmap tile = [] {
        TGBitmap bitmap;
        bitmap.SetSize(64, 64);
        return bitmap;
    }();
    DecodeJpegTile(std::as_bytes(std::span(data, size)), tile);
    return 0;
}
