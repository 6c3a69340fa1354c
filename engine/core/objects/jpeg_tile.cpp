#include "engine/core/objects/jpeg_tile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace orvane::engine {
namespace {

// libjpeg ends the process on an error unless its handler returns elsewhere: ours jumps back to
// the decoding call, past C frames only.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr) {}  // warnings of damaged data are not worth a line each

// The decoding itself, with nothing that needs destroying between setjmp and the decoder: the
// caller owns the row buffer.
bool decode(jpeg_decompress_struct& info, std::span<const std::byte> data, TGBitmap& tile, std::vector<unsigned char>& row)
{
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (info.image_width > static_cast<JDIMENSION>(kMaxJpegTileSide)
        || info.image_height > static_cast<JDIMENSION>(kMaxJpegTileSide))
        return false;
    info.out_color_space = JCS_EXT_BGRX;  // the bytes of our 0xFFRRGGBB pixels, little-endian
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    row.resize(static_cast<std::size_t>(info.output_width) * 4);
    const int columns = std::min<int>(tile.Width(), static_cast<int>(info.output_width));
    const int rows = std::min<int>(tile.Height(), static_cast<int>(info.output_height));
    for (int y = 0; y < rows; ++y) {
        JSAMPROW line = row.data();
        if (jpeg_read_scanlines(&info, &line, 1) != 1)
            return false;
        TGPixel* out = tile.ScanLine(y);
        for (int x = 0; x < columns; ++x) {
            const unsigned char* pixel = row.data() + static_cast<std::size_t>(x) * 4;
            out[x] = kPixelOpaque | TGPixel{pixel[2]} << 16 | TGPixel{pixel[1]} << 8 | TGPixel{pixel[0]};
        }
    }
    return true;
}

}  // namespace

bool DecodeJpegTile(std::span<const std::byte> data, TGBitmap& tile)
{
    if (data.empty())
        return false;
    std::vector<unsigned char> row;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = onMessage;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    const bool decoded = decode(info, data, tile, row);
    // The rows past the tile are never read: abort rather than finish.
    jpeg_destroy_decompress(&info);
    return decoded;
}

}  // namespace orvane::engine
