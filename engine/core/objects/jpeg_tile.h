#pragma once

// Decoding of the JPEG tiles of multi-resolution images into a tile bitmap. Damaged data is
// refused with false, never ends the process: the decoder's errors come back to us.

#include <span>

#include "engine/core/render/bitmap.h"

namespace orvane::engine {

// Pictures wider or taller than this are refused before anything is allocated for them.
inline constexpr int kMaxJpegTileSide = 8192;

// Decodes `data` and draws it at (0, 0) into `tile`, which keeps its size: only the rows and
// columns that fit are decoded. No smoothing. False (the tile partly drawn) for data that is not
// a JPEG picture the decoder can read.
bool DecodeJpegTile(std::span<const std::byte> data, TGBitmap& tile);

}  // namespace orvane::engine
