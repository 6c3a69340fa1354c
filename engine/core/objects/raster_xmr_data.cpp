/*
 * Reads a multi-resolution image description, an XML whose Mosaic elements each hold rows of tile
 * entries, one element per level, together with the tile data file of the same name with extension
 * .dmr. It then draws the tiles of the level that suits the view's scale. Render picks the level,
 * maps each tile's image rectangle to world points through the raster's morph, and skips tiles
 * whose triangles are off screen. The rest it fetches through GetTile, which looks in the
 * process-wide tile cache, else reads length-prefixed bytes at the offset a tile entry names and
 * decodes them with the JPEG tile decoder.
 */
#include "engine/core/objects/raster_xmr_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/file_stream.h"
#include "engine/core/base/log.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/geometry/beier_neely_morph.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/stream_io.h"
#include "engine/core/objects/jpeg_tile.h"
#include "engine/core/objects/map_raster.h"
#include "engine/core/objects/raster_tile_cache.h"
#include "engine/core/render/renderer.h"
#include "engine/core/view/projector.h"

namespace orvane::engine {
namespace {

// Far beyond any image, small enough that products of it stay finite and convert safely.
constexpr double kLargestScale = 1e15;

// Holds the writer installed by SetNoImageDataWriter; while it is empty, no-image tiles stay plain
// white.
TGRasterXMRData::NoImageDataWriter& noImageDataWriter()
{
    static TGRasterXMRData::NoImageDataWriter writer;
    return writer;
}

// Tiles whose data could not be decoded are logged once each; the set stays small.
bool firstFailureOf(const std::string& key)
{
    // Once 4096 keys are remembered, further failures are no longer logged at all.
    static std::set<std::string> logged;
    constexpr std::size_t kMaxLogged = 4096;
    if (logged.size() >= kMaxLogged || logged.contains(key))
        return false;
    logged.insert(key);
    return true;
}

// Truncates toward zero, maps NaN to 0 and clamps to plus or minus kLargestScale before
// SaturateToInt32; e.g. 3.9 gives 3, -2.7 gives -2, 1e20 gives the saturated value of 1e15.
std::int32_t truncated(double value)
{
    if (std::isnan(value))
        return 0;
    return SaturateToInt32(static_cast<std::int64_t>(std::clamp(std::trunc(value), -kLargestScale, kLargestScale)));
}

bool fileExists(const std::string& name)
{
    std::error_code error;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    return !name.empty() && std::filesystem::is_regular_file(name, error);
}

}  // namespace

TGRasterXMRData::TGRasterXMRData(TGMapRaster& raster) : TGRasterData(raster), description_("MRI") {}

TGRasterXMRData::~TGRasterXMRData() = default;

// The writer is process-wide and applies to every instance's no-image tiles.
void TGRasterXMRData::SetNoImageDataWriter(NoImageDataWriter writer) { noImageDataWriter() = std::move(writer); }

void TGRasterXMRData::Load()
{
    std::string fileName = Name();
    // Falls back to the raster's first image name; when neither file exists, all earlier loaded
    // state is kept.
    if (!fileExists(fileName)) {
        fileName = Raster().GetFirstImageName();
        if (!fileExists(fileName))
            return;
    }
    description_.LoadFromFile(fileName);
    const TGXML_Element& root = description_.Root();
    // Level i is the i-th Mosaic element; a larger level covers more image pixels per tile (see
    // LevelScale).
    levelCount_ = description_.Root().ElementCount("Mosaic");
    width_ = root.GetIntegerAttribute("Width", 0);
    height_ = root.GetIntegerAttribute("Height", 0);
    tileSize_ = root.GetIntegerAttribute("TileSize", 0);
    scalePower_ = root.GetIntegerAttribute("ScalePower", 2);
    // A ScalePower below 1 becomes 2, as does a missing one.
    if (scalePower_ < 1)
        scalePower_ = 2;
    const std::string type = root.GetAttribute("DataType", "JPG");
    dataType_ = EqualsIgnoringAsciiCase(type, "JPG") ? 0 : EqualsIgnoringAsciiCase(type, "PNG") ? 1 : 2;
    tileFile_.reset();
    // The tile file sits beside the description: a.x pairs with a.dmr. It was reset just before,
    // so a description without one leaves no earlier file open.
    const std::string tiles = std::filesystem::path(fileName).replace_extension(".dmr").string();
    if (fileExists(tiles))
        tileFile_ = std::make_unique<TGFileReadStream>(tiles);
}

bool TGRasterXMRData::usable() const
{
    // Width and Height report 0 unless these hold, and Render draws nothing.
    return width_ > 0 && height_ > 0 && tileSize_ >= 1 && tileSize_ <= kMaxTileSize;
}

std::int32_t TGRasterXMRData::Width() const { return usable() ? width_ : 0; }

std::int32_t TGRasterXMRData::Height() const { return usable() ? height_ : 0; }

double TGRasterXMRData::LevelScale(std::int32_t level) const
{
    // Image pixels one tile side covers at the level, e.g. tileSize 256, power 2, level 3 gives
    // 256 * 8 = 2048; an infinite result is capped too.
    const double scale = tileSize_ * std::pow(static_cast<double>(scalePower_), level);
    return std::isfinite(scale) ? std::min(scale, kLargestScale) : kLargestScale;
}

std::int32_t TGRasterXMRData::LevelForScale(double scale) const
{
    const double scaleX = std::fabs(Raster().GetMorph().ScaleX());
    // Returns the first level, counting from 0, where the product held in pixels reaches tileSize
    // / enough. With power 2, enough is 1.5, so for tileSize 256 pixels must reach about 171. The
    // last level is never tested and is the fallback, and no levels gives 0.
    const double enough = scalePower_ / 4.0 + 1;
    for (std::int32_t level = 0; level <= levelCount_ - 2; ++level) {
        const double pixels = scaleX * scale * LevelScale(level);
        if (pixels > 0 && enough >= tileSize_ / pixels)
            return level;
    }
    return std::max(levelCount_ - 1, 0);
}

TGXMRTilePiece TGRasterXMRData::TilePiece(std::int32_t row, std::int32_t column, double q) const
{
    TGXMRTilePiece piece;
    // q is image pixels per tile side. Example: width 1000, height 600, q 256, row 2, column 3
    // give y0 512, x0 768, fx 0.90625, fy 0.34375, tw 231, th 87, ew 232, eh 88. A column or row
    // beyond the image makes fx or fy non-positive, and Render skips the piece.
    piece.y0 = truncated(row * q);
    piece.x0 = truncated(column * q);
    piece.fx = std::min(1.0, (width_ - column * q) / q);
    piece.fy = std::min(1.0, (height_ - row * q) / q);
    piece.tw = truncated((tileSize_ - 1) * piece.fx);
    piece.th = truncated((tileSize_ - 1) * piece.fy);
    piece.ew = truncated(piece.fx * q);
    piece.eh = truncated(piece.fy * q);
    return piece;
}

namespace {

// Whether all three corners of a tile's triangle are on the visible side and their box meets the
// viewport.
bool TriangleShows(const TGProjector& projector, const TGRenderer& renderer, const TGPointLL& p1,
                   const TGPointLL& p2, const TGPointLL& p3)
{
    bool allVisible = true;
    std::array<TPoint, 3> screen;
    const std::array<TGPointLL, 3> corners{p1, p2, p3};
    for (std::size_t i = 0; i < 3; ++i)
        allVisible = projector.PointLLToXY(corners[i], screen[i]) && allVisible;
    return allVisible && renderer.PolyVisible(screen);
}

}  // namespace

void TGRasterXMRData::Render(TGGlobeContext& globe)
{
    if (!usable())
        return;
    const std::int32_t level = LevelForScale(globe.Projector().ScaleFactor());
    const TGXML_Element* mosaic = description_.Root().FindElement("Mosaic", level);
    if (!mosaic)
        return;
    const double q = LevelScale(level);
    const TGMorph& morph = Raster().GetMorph();
    TGRenderer& renderer = globe.Renderer();
    for (int i = 0; i < mosaic->ChildCount(); ++i) {
        const TGXML_Element* row = mosaic->GetChild(i);
        for (int j = 0; row && j < row->ChildCount(); ++j) {
            const TGXML_Element* tile = row->GetChild(j);
            const TGXMRTilePiece piece = TilePiece(i, j, q);
            if (!tile || piece.tw <= 0 || piece.th <= 0 || piece.ew <= 0 || piece.eh <= 0)
                continue;
            // Image rows are counted from the bottom, so the piece's top edge is height minus y0;
            // in the example, top 88, bottom 0, right 1000. The int64 keeps the sums from
            // overflowing.
            const std::int64_t top = std::int64_t{height_} - piece.y0;
            const std::int64_t bottom = top - piece.eh;
            const std::int64_t right = std::int64_t{piece.x0} + piece.ew;
            const TGPointLL a = morph.ImageToWorld(piece.x0, static_cast<double>(top));
            const TGPointLL b = morph.ImageToWorld(static_cast<double>(right), static_cast<double>(top));
            const TGPointLL c = morph.ImageToWorld(static_cast<double>(right), static_cast<double>(bottom));
            const TGPointLL d = morph.ImageToWorld(piece.x0, static_cast<double>(bottom));
            // The quad a, b, c, d is split along its diagonal b–d; the tile is drawn when either
            // triangle shows.
            if (!TriangleShows(globe.Projector(), renderer, a, b, d) &&
                !TriangleShows(globe.Projector(), renderer, c, b, d))
                continue;
            // GetTile returns a cached, blank or decoded tile, never null.
            const std::shared_ptr<TGBitmap> bitmap = GetTile(*mosaic, *tile);
            Raster().RenderTile(globe, *bitmap, TRect{0, 0, piece.tw, piece.th},
                                TRect{piece.x0, SaturateToInt32(top), SaturateToInt32(right), SaturateToInt32(bottom)});
        }
    }
}

std::optional<std::vector<std::byte>> TGRasterXMRData::ReadTile(const std::string& key) const
{
    if (!tileFile_)
        return std::nullopt;
    // The offset is the text after the last backslash, which is the tile entry's text.
    const std::size_t slash = key.rfind('\\');
    const std::string_view text = TrimBlanks(slash == std::string::npos ? std::string_view(key) : std::string_view(key).substr(slash + 1));
    std::int64_t offset = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset);
    if (error != std::errc() || end != text.data() + text.size())
        offset = 0;
    if (offset < 0 || offset > tileFile_->Size() - 4)
        return std::nullopt;
    tileFile_->SetPosition(offset);
    TGStreamReader reader(*tileFile_);
    // A length prefix, then that many bytes; a length beyond what remains returns nothing before
    // any buffer is allocated.
    const std::uint32_t length = static_cast<std::uint32_t>(reader.ReadInteger());
    if (!reader.Ok() || length > static_cast<std::uint64_t>(tileFile_->Remaining()))
        return std::nullopt;
    std::vector<std::byte> bytes(length);
    reader.ReadBuffer(bytes);
    if (!reader.Ok())
        return std::nullopt;
    return bytes;
}

std::shared_ptr<TGBitmap> TGRasterXMRData::noImageDataTile() const
{
    // A fresh white tileSize square each call; the writer gets it with a quarter and half of the
    // tile size and kNoImageData.
    auto tile = std::make_shared<TGBitmap>();
    tile->SetSize(tileSize_, tileSize_);
    tile->Fill(clWhite);
    if (const NoImageDataWriter& writer = noImageDataWriter())
        writer(*tile, tileSize_ / 4, tileSize_ / 2, kNoImageData);
    return tile;
}

std::shared_ptr<TGBitmap> TGRasterXMRData::GetTile(const TGXML_Element& level, const TGXML_Element& tile)
{
    // The cache is process-wide, so the level's Source attribute keeps equal offsets of different
    // levels or images apart.
    const std::string key = level.GetAttribute("Source") + "\\" + tile.GetText();
    TGRasterTileCache& cache = TGRasterTileCache::Instance();
    if (std::shared_ptr<TGBitmap> cached = cache.Find(key))
        return cached;
    const std::optional<std::vector<std::byte>> data = ReadTile(key);
    if (!data) {
        std::shared_ptr<TGBitmap> blank = noImageDataTile();
        // Missing data is cached as blank, so it is not read again every frame, unlike a tile that
        // fails to decode.
        cache.Add(key, blank);
        return blank;
    }
    auto decoded = std::make_shared<TGBitmap>();
    // The bitmap is sized to the tile and filled white before decoding.
    decoded->SetSize(tileSize_, tileSize_);
    decoded->Fill(clWhite);
    if (!DecodeJpegTile(*data, *decoded)) {
        // A damaged tile shows as missing for this frame and is tried again the next time.
        if (firstFailureOf(Name() + "|" + key))
            LogError("TGRasterXMRData: Cannot decode tile " + key + " of " + Name());
        return noImageDataTile();
    }
    cache.Add(key, decoded);
    return decoded;
}

}  // namespace orvane::engine
