#pragma once

// TGMapRaster: an image warped onto the globe: a scanned map placed by a warp from image pixels
// to globe points, drawn as a grid of textured triangles. Its image is a picture or a tile
// pyramid (raster data chosen by the name's extension).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/drawing/color.h"
#include "engine/core/geometry/beier_neely_morph.h"
#include "engine/core/geometry/screen_point.h"
#include "engine/core/objects/map_point.h"
#include "engine/core/objects/raster_data.h"

namespace orvane::engine {

class TGBitmap;

class IGMapRaster : public virtual IGMapPoint {
public:
    virtual std::string GetImageName() const = 0;
    virtual void SetImageName(const std::string& name) = 0;
    // The warp, created on first use.
    virtual TGBeierNeelyMorph& GetMorph() = 0;
    virtual std::uint8_t GetAlphaBlend() const = 0;
    virtual void SetAlphaBlend(std::uint8_t alpha) = 0;
    virtual TColor GetTransparentColor() const = 0;
    virtual void SetTransparentColor(TColor color) = 0;
    virtual std::int32_t ImageWidth() const = 0;
    virtual std::int32_t ImageHeight() const = 0;

protected:
    ~IGMapRaster() = default;
};

class TGMapRaster : public TGMapPoint, public virtual IGMapRaster {
public:
    static constexpr TColor kNoTransparentColor = clNone;
    // Longest side of a cell of the triangle grid, in globe units (4 degrees).
    static constexpr std::int32_t kCellSpan = 21'600'000;

    TGMapRaster();
    ~TGMapRaster() override;

    std::string_view ClassName() const override { return "TGMapRaster"; }
    std::string GetClassName() const override { return std::string(ClassName()); }

    std::string GetImageName() const override;
    // A new name makes new raster data (".XMR" a tile pyramid, anything else a picture) and
    // loads it; the first name given is remembered.
    void SetImageName(const std::string& name) override;
    TGBeierNeelyMorph& GetMorph() override;
    const TGBeierNeelyMorph& GetMorph() const;
    std::uint8_t GetAlphaBlend() const override { return alphaBlend_; }
    void SetAlphaBlend(std::uint8_t alpha) override { alphaBlend_ = alpha; }
    TColor GetTransparentColor() const override { return transparentColor_; }
    void SetTransparentColor(TColor color) override { transparentColor_ = color; }
    std::int32_t ImageWidth() const override;
    std::int32_t ImageHeight() const override;
    bool IsEmpty() const;
    const std::string& GetFirstImageName() const { return firstImageName_; }
    TGRasterData* RasterData() const { return rasterData_.get(); }

    TGPointLL GetCentroid() override;
    void SetCentroid(const TGPointLL& point) override;
    // The warped image border sampled at 16 points.
    TGMER GetMER() override;
    bool InMER(const TGMER& mer) override;
    // Inside the warped image outline (40 points along the border).
    bool PointInObject(const TGPointLL& point, std::int32_t tolerance) override;
    bool IsCacheable() const override { return true; }
    void Render(TGGlobeContext& globe) override;
    void Assign(IGMapPoint& other) override;
    void LoadFromDataLink(std::unique_ptr<TGDataLink> link) override;
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) override;

    // Draws one image piece: the bitmap rectangle `bitmapRect` shows the image rectangle
    // `imageRect` (image pixels, Y upwards), as a grid of textured triangles of at most about
    // 4 degrees a cell and at least one bitmap pixel.
    void RenderTile(TGGlobeContext& globe, TGBitmap& bitmap, const TRect& bitmapRect, const TRect& imageRect);

protected:
    TGRef<IGMapPoint> CreateSame() const override;
    TGMapObjectKind Kind() const override { return TGMapObjectKind::Raster; }
    // The raster record: warp, stored image name, alpha, transparent colour, first image name.
    void SaveKindData(TGDataLink& link) override;

private:
    TGPointLL warped(double x, double y) { return GetMorph().ImageToWorld(x, y); }

    mutable std::unique_ptr<TGBeierNeelyMorph> morph_;
    std::unique_ptr<TGRasterData> rasterData_;
    std::uint8_t alphaBlend_ = 255;
    TColor transparentColor_ = kNoTransparentColor;
    std::string firstImageName_;
};

}  // namespace orvane::engine
