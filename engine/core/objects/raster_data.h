#pragma once

// TGRasterData: the image of a raster map object, chosen by the image name's extension: a
// picture drawn whole (TGRasterBitmapData) or a multi-resolution tile pyramid
// (TGRasterXMRData). It draws itself by handing image pieces to its raster's RenderTile.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/base/root.h"

namespace orvane::engine {

class TGGlobeContext;
class TGMapRaster;

class TGRasterData : public TGRoot {
public:
    explicit TGRasterData(TGMapRaster& raster) : raster_(raster) {}

    std::string_view ClassName() const override { return "TGRasterData"; }

    const std::string& Name() const { return name_; }
    virtual void SetName(const std::string& name) { name_ = name; }
    virtual void Load() = 0;
    virtual void Render(TGGlobeContext& globe) = 0;
    // The image size in pixels (0 when nothing is loaded).
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;

    TGMapRaster& Raster() const { return raster_; }

private:
    std::string name_;
    TGMapRaster& raster_;
};

}  // namespace orvane::engine
