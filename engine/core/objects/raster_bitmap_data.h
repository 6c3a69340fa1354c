#pragma once

// TGRasterBitmapData: an ordinary picture, drawn whole. It is loaded through the raster's
// object source, which reaches the globe's picture decoder or the images a database carries.

#include "engine/core/objects/raster_data.h"
#include "engine/core/render/bitmap.h"

namespace orvane::engine {

class TGRasterBitmapData : public TGRasterData {
public:
    using TGRasterData::TGRasterData;

    std::string_view ClassName() const override { return "TGRasterBitmapData"; }

    // Nothing is loaded without a name or an object source; a raster that had no source yet
    // tries again when it is first drawn.
    void Load() override;
    // One piece: the whole bitmap, its image rectangle counted upwards from the bottom edge.
    void Render(TGGlobeContext& globe) override;
    std::int32_t Width() const override { return bitmap_.Width(); }
    std::int32_t Height() const override { return bitmap_.Height(); }

    TGBitmap& Bitmap() { return bitmap_; }

private:
    TGBitmap bitmap_;
    bool tried_ = false;
};

}  // namespace orvane::engine
