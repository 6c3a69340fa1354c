#pragma once

// TGRasterXMRData: a multi-resolution image. An engine-XML description (".XMR") lists a pyramid
// of square tiles level by level ("Mosaic" elements, the full resolution first, each row of tile
// elements holding the tile's byte offset in the tile file); the tiles are JPEG pictures in a
// file beside it (".dmr": at each offset a uint32 length and the encoded bytes). Only the tiles
// of one level that are on the screen are read and decoded, through the process's tile cache.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/objects/raster_data.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/xml/xml_document.h"

namespace orvane::engine {

class TGFileReadStream;

// Where one tile of a level lies in the image and how much of its bitmap is used.
struct TGXMRTilePiece {
    double fx = 0;          // the part of the tile's width inside the image, at most 1
    double fy = 0;
    std::int32_t x0 = 0;    // image pixels of the tile's top-left corner (rows downwards)
    std::int32_t y0 = 0;
    std::int32_t tw = 0;    // bitmap extent
    std::int32_t th = 0;
    std::int32_t ew = 0;    // image extent
    std::int32_t eh = 0;
};

class TGRasterXMRData : public TGRasterData {
public:
    // Writes the "No Image Data" text at (x, y) into a tile; the drawing side installs it.
    using NoImageDataWriter = std::function<void(TGBitmap& tile, int x, int y, std::string_view text)>;

    static constexpr std::int32_t kMaxTileSize = 1024;
    static constexpr const char* kNoImageData = "No Image Data";

    explicit TGRasterXMRData(TGMapRaster& raster);
    ~TGRasterXMRData() override;

    std::string_view ClassName() const override { return "TGRasterXMRData"; }

    // Reads the description (Name, else the raster's first image name) and opens the tile file
    // beside it. A missing description leaves the data as it was.
    void Load() override;
    void Render(TGGlobeContext& globe) override;
    // 0 for a description that gives no usable image (a size or tile size out of range).
    std::int32_t Width() const override;
    std::int32_t Height() const override;

    std::int32_t LevelCount() const { return levelCount_; }
    std::int32_t TileSize() const { return tileSize_; }
    std::int32_t ScalePower() const { return scalePower_; }
    // 0 "JPG", 1 "PNG", 2 anything else.
    std::int32_t DataType() const { return dataType_; }
    TGXML_Document& Description() { return description_; }

    // Image pixels one tile of the level covers, saturating at a large finite value.
    double LevelScale(std::int32_t level) const;
    // The level whose tiles come closest to one tile pixel per screen pixel at the projector's
    // scale (screen pixels per globe unit).
    std::int32_t LevelForScale(double scale) const;
    TGXMRTilePiece TilePiece(std::int32_t row, std::int32_t column, double levelScale) const;
    // The encoded bytes of the tile the key names (its part after the last backslash is the
    // offset); nothing without a tile file or for a tile past its end.
    std::optional<std::vector<std::byte>> ReadTile(const std::string& key) const;
    // The tile bitmap of a tile element of a level element, from the cache or decoded.
    std::shared_ptr<TGBitmap> GetTile(const TGXML_Element& level, const TGXML_Element& tile);

    static void SetNoImageDataWriter(NoImageDataWriter writer);

private:
    bool usable() const;
    std::shared_ptr<TGBitmap> noImageDataTile() const;

    std::int32_t levelCount_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t tileSize_ = 0;
    std::int32_t scalePower_ = 2;
    std::int32_t dataType_ = 0;
    std::unique_ptr<TGFileReadStream> tileFile_;
    TGXML_Document description_;
};

}  // namespace orvane::engine
