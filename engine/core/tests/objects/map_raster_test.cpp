/*
 * Tests of map rasters, tiled XMR pyramids described by XML and plain pictures, placed on the
 * world by a morph of offsets, scales and control-line pairs. ProbeRenderer paints each textured
 * span onto its own canvas and hashes the span's numbers. ProbeGlobe is a flat 1080 x 540 world
 * whose Probe reads that canvas at a longitude and latitude, so a test can check where a picture
 * landed. The fixture gives each test its own temporary folder and clears the process-wide tile
 * cache before and after, since several tests count its entries. The tests cover level choice,
 * edge tiles, missing and damaged tiles, cache order, descriptions that give no image, XML and
 * database round trips, and drawing across the map's edge.
 */
#include <gtest/gtest.h>

#include <array>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

#include "engine/core/base/class_registry.h"
#include "engine/core/base/stream.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/stream_io.h"
#include "engine/core/globe/globe.h"
#include "engine/core/objects/map_raster.h"
#include "engine/core/objects/memory_object_source.h"
#include "engine/core/objects/object_classes.h"
#include "engine/core/objects/raster_bitmap_data.h"
#include "engine/core/objects/raster_tile_cache.h"
#include "engine/core/objects/raster_xmr_data.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/render/texture_span.h"
#include "engine/core/sources/sdb_object_source.h"
#include "engine/core/view/projector.h"
#include "engine/core/xml/xml_document.h"
#include "fixtures/engine/xmr_writer.h"

namespace orvane::engine {
namespace {

// Keeps the pixels of textured spans, so that a drawn picture can be probed.
class ProbeRenderer : public TGRecordingRenderer {
public:
    // Passes the span to the recording base first, then folds its seven numbers into spans and
    // paints its samples onto the canvas.
    void TextureScanLine(int y, int x1, int x2, double u1, double u2, double v1, double v2,
                         const TGBitmap& bitmap) override
    {
        TGRecordingRenderer::TextureScanLine(y, x1, x2, u1, u2, v1, v2, bitmap);
        // Each number is hashed as its raw double bytes, so even the smallest change in a
        // coordinate changes the hash.
        for (const double value : {double(y), double(x1), double(x2), u1, u2, v1, v2})
            spans = fnv1a(spans, &value, sizeof value);
        // Rows outside the canvas are still hashed but not painted; an unsized canvas has height
        // 0, so nothing is painted on it.
        if (y < 0 || y >= canvas.Height())
            return;
        // Each sample the helper yields for the span is stored at its column in row y.
        ForEachTextureSample(x1, x2, u1, u2, v1, v2, canvas.Width(), bitmap,
                             [&](int x, TGPixel sample) { canvas.ScanLine(y)[x] = sample; });
    }

    // FNV-1a of `size` bytes, continuing from `hash`.
    static std::uint64_t fnv1a(std::uint64_t hash, const void* data, std::size_t size)
    {
        // XORs each byte in, then multiplies by the 64-bit FNV prime; unsigned overflow wraps,
        // which keeps the hash in 64 bits.
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 0x100000001b3ull;
        return hash;
    }

    TGBitmap canvas;
    // Every textured span asked for (row, ends and texture coordinates), hashed in order.
    std::uint64_t spans = 0xcbf29ce484222325ull;
};

// A flat world map of 1080 x 540 pixels, 3 pixels a degree, (0, 0) in the middle.
class ProbeGlobe : public TGGlobeContext {
public:
    // With a Cartesian projection and no rotation, 1080 / 360 and 540 / 180 give the 3 pixels a
    // degree.
    ProbeGlobe() : host(1080, 540), projector(host)
    {
        projector.SetProjectionClass("TGCartesianPrj");
        projector.SetXRotation(0);
        projector.SetYRotation(0);
        projector.SetZRotation(0);
        projector.SetCentralMeridian(0);
        projector.SetScaleFactor(0);
        renderer.Resize(1080, 540);
        renderer.SetViewScale(projector.ViewScale());
        renderer.canvas.SetSize(1080, 540);
        // Untouched pixels read as clBlack, which the tests use for nothing drawn.
        renderer.canvas.Fill(clBlack);
    }
    const TGProjector& Projector() const override { return projector; }
    TGRenderer& Renderer() override { return renderer; }
    const TGRenderer& Renderer() const override { return renderer; }
    // Only "picture.bmp" loads, as a 4 x 2 red bitmap; any other name fails.
    bool LoadImage(TGBitmap& bitmap, const std::string& fileName) override
    {
        if (fileName != "picture.bmp")
            return false;
        bitmap.SetSize(4, 2);
        bitmap.Fill(clRed);
        return true;
    }

    // Gives clNone when the point does not project to the screen.
    TColor Probe(double longitude, double latitude) const
    {
        TPoint at;
        if (!projector.PointLLToXY(DegreesToPointLL(longitude, latitude), at))
            return clNone;
        return renderer.canvas.GetPixel(at.X, at.Y);
    }

    TGFixedSizeHost host;
    TGProjector projector;
    ProbeRenderer renderer;
};

// Each of the three low bytes may differ by up to 12; the top byte is not compared.
bool near(TColor a, TColor b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

class RasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process ID and test name keep the folders of parallel runs and of separate tests apart.
        folder_ = std::filesystem::temp_directory_path()
            / ("orvane_raster_" + std::to_string(::getpid()) + "_"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        // The cache is a single instance for the process, so it is emptied before each test's
        // counts.
        TGRasterTileCache::Instance().Clear();
    }
    void TearDown() override
    {
        TGRasterTileCache::Instance().Clear();
        // Resets the no-image writer, which a test replaces with a lambda that captures its own
        // locals by reference.
        TGRasterXMRData::SetNoImageDataWriter({});
        std::filesystem::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    void writeText(const std::string& name, const std::string& text) const
    {
        // Binary mode writes the text unchanged.
        std::ofstream(path(name), std::ios::binary) << text;
    }

    // A raster showing the image between the given corners (degrees), one image pixel
    // `degreesPerPixel` on both axes.
    static TGRef<TGMapRaster> placed(const std::string& imageName, double west, double south, double degreesPerPixel)
    {
        TGRef<TGMapRaster> raster = MakeInterfaced<TGMapRaster>();
        // Pixel (0, 0) of the image is placed at the south-west corner, in globe units.
        raster->GetMorph().SetOffsets(DegreesToPointLL(west, south).Longitude, DegreesToPointLL(west, south).Latitude);
        // Degrees a pixel times GUPerDegree gives globe units a pixel on both axes.
        raster->GetMorph().SetScales(degreesPerPixel * GUPerDegree, degreesPerPixel * GUPerDegree);
        raster->SetImageName(imageName);
        return raster;
    }

    std::filesystem::path folder_;
};

TEST_F(RasterTest, ADrawnPyramidShowsEachTileWhereTheWarpPutsIt)
{
    // 512 x 256 pixels in tiles of 256 give two tiles at level 0 and one at level 1.
    WriteXmrPyramid(path("map.XMR"), {.width = 512, .height = 256, .tileSize = 256});
    // At 180 / 512 degrees a pixel the picture spans -90 to 90 and -45 to 45; one 256-pixel tile
    // spans 90 degrees, 270 screen pixels at 3 a degree.
    const TGRef<TGMapRaster> raster = placed(path("map.XMR"), -90, -45, 180.0 / 512);
    ASSERT_EQ(raster->ImageWidth(), 512);
    ASSERT_EQ(raster->ImageHeight(), 256);
    auto* data = dynamic_cast<TGRasterXMRData*>(raster->RasterData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->LevelCount(), 2);

    ProbeGlobe globe;
    raster->Render(globe);
    // One tile of level 0 covers 270 screen pixels: level 0, two tiles side by side.
    EXPECT_TRUE(near(globe.Probe(-45, 0), XmrTileColor(0, 0, 0))) << std::hex << globe.Probe(-45, 0);
    EXPECT_TRUE(near(globe.Probe(45, 20), XmrTileColor(0, 0, 1))) << std::hex << globe.Probe(45, 20);
    // West of -90 and north of 45 lie outside the picture.
    EXPECT_EQ(globe.Probe(-100, 0), clBlack);
    EXPECT_EQ(globe.Probe(0, 50), clBlack);
    // Both level-0 tiles were drawn, so both are cached.
    EXPECT_EQ(TGRasterTileCache::Instance().Count(), 2u);

    // Its rectangle and outline are those of the warped picture.
    const TGMER mer = raster->GetMER();
    // The rectangle starts at -90 and -45 and is 180 degrees wide, within 2 globe units.
    EXPECT_EQ(mer.Left, DegreesToPointLL(-90, 0).Longitude);
    EXPECT_EQ(mer.Bottom, DegreesToPointLL(0, -45).Latitude);
    EXPECT_NEAR(mer.Width, 180.0 * GUPerDegree, 2);
    EXPECT_TRUE(raster->PointInObject(DegreesToPointLL(10, 10), 0));
    EXPECT_FALSE(raster->PointInObject(DegreesToPointLL(100, 10), 0));
    // A 10 x 10 globe-unit box at the origin lies inside the picture.
    EXPECT_TRUE(raster->InMER(MakeMER(0, 0, 10, 10)));
    raster->SetHidden(true);
    EXPECT_FALSE(raster->PointInObject(DegreesToPointLL(10, 10), 0));
    raster->SetHidden(false);

    // Half as large, a tile of level 0 covers 135 pixels: one tile of level 1 holds the picture.
    raster->GetMorph().SetScales(90.0 / 512 * GUPerDegree, 90.0 / 512 * GUPerDegree);
    ProbeGlobe small;
    raster->Render(small);
    // The picture now spans -90 to 0 and -45 to 0, so 10,-5 lies outside it.
    EXPECT_TRUE(near(small.Probe(-80, -40), XmrTileColor(1, 0, 0))) << std::hex << small.Probe(-80, -40);
    EXPECT_TRUE(near(small.Probe(-10, -5), XmrTileColor(1, 0, 0))) << std::hex << small.Probe(-10, -5);
    EXPECT_EQ(small.Probe(10, -5), clBlack);
    // The level-1 tile joins the two level-0 tiles in the cache.
    EXPECT_EQ(TGRasterTileCache::Instance().Count(), 3u);
}

TEST_F(RasterTest, LevelChoiceFollowsTheScreenPixelsOfATile)
{
    WriteXmrPyramid(path("three.XMR"), {.width = 1024, .height = 1024, .tileSize = 256, .levels = 3});
    const TGRef<TGMapRaster> raster = MakeInterfaced<TGMapRaster>();
    raster->SetImageName(path("three.XMR"));
    const auto& data = dynamic_cast<const TGRasterXMRData&>(*raster->RasterData());
    ASSERT_EQ(data.LevelCount(), 3);
    // ScaleX is 1 globe unit a pixel: a level-i tile covers scale x 256 x 2^i screen pixels.
    struct Case {
        double scale;
        std::int32_t level;
    };
    // These cases put the switch at 256 / 1.5, about 170.7 screen pixels a tile: at scale 256 /
    // 1.5 / 256 level 0 holds, at 0.66 a level-0 tile covers about 169 pixels and level 1 is
    // taken; tiny and zero scales stop at the last level, 2.
    for (const Case c : {Case{1.0, 0}, Case{256.0 / 1.5 / 256, 0}, Case{0.66, 1}, Case{256.0 / 1.5 / 512, 1},
                         Case{0.33, 2}, Case{0.0001, 2}, Case{0, 2}})
        EXPECT_EQ(data.LevelForScale(c.scale), c.level) << c.scale;
    // 256 x 2^2 is 1024.
    EXPECT_EQ(data.LevelScale(2), 1024);
}

TEST_F(RasterTest, EdgeTilesCoverOnlyThePartInsideTheImage)
{
    // 300 x 200 pixels in tiles of 256: one row of two tiles, the second only 44 pixels wide.
    writeText("edge.XMR", R"(<MRI Width="300" Height="200" TileSize="256"><Mosaic Source="A"><R><T>0</T><T>0</T></R></Mosaic></MRI>)");
    const TGRef<TGMapRaster> raster = MakeInterfaced<TGMapRaster>();
    raster->SetImageName(path("edge.XMR"));
    const auto& data = dynamic_cast<const TGRasterXMRData&>(*raster->RasterData());
    const TGXMRTilePiece first = data.TilePiece(0, 0, data.LevelScale(0));
    // 200 of the tile's 256 rows hold image; th is truncate(255 x 200 / 256), that is
    // truncate(199.2), so 199.
    EXPECT_EQ(first.fx, 1.0);
    EXPECT_EQ(first.fy, 200.0 / 256);
    EXPECT_EQ(first.tw, 255);
    EXPECT_EQ(first.th, 199);  // truncate(255 x 200 / 256)
    const TGXMRTilePiece edge = data.TilePiece(0, 1, data.LevelScale(0));
    // 300 - 256 leaves 44 columns in the second tile; tw is truncate(255 x 44 / 256), that is
    // truncate(43.8), so 43.
    EXPECT_EQ(edge.fx, 44.0 / 256);
    EXPECT_EQ(edge.x0, 256);
    EXPECT_EQ(edge.ew, 44);
    EXPECT_EQ(edge.tw, 43);

    // A piece whose bitmap extent truncates to nothing draws nothing (and divides by nothing).
    ProbeGlobe globe;
    TGBitmap bitmap;
    bitmap.SetSize(4, 4);
    // The source rectangle has no width.
    raster->RenderTile(globe, bitmap, TRect{0, 0, 0, 3}, TRect{0, 10, 10, 0});
    EXPECT_EQ(globe.renderer.ScanLines(), 0);
}

TEST_F(RasterTest, MissingTilesAreWhiteAndCachedDamagedOnesAreNot)
{
    // No tile file: every tile is a white "No Image Data" tile, cached like a real one.
    writeText("plain.XMR", R"(<MRI Width="300" Height="200" TileSize="64"><Mosaic Source="L0"><R><T>0</T><T>x</T></R></Mosaic></MRI>)");
    std::vector<std::pair<int, int>> written;
    // The writer is called for each white tile made; the test records where, and TearDown removes
    // it again.
    TGRasterXMRData::SetNoImageDataWriter([&written](TGBitmap&, int x, int y, std::string_view text) {
        EXPECT_EQ(text, "No Image Data");
        written.emplace_back(x, y);
    });
    TGRef<TGMapRaster> raster = MakeInterfaced<TGMapRaster>();
    raster->SetImageName(path("plain.XMR"));
    auto& data = dynamic_cast<TGRasterXMRData&>(*raster->RasterData());
    const TGXML_Element& mosaic = *data.Description().Root().FindElement("Mosaic");
    const TGXML_Element& row = *mosaic.GetChild(0);
    const std::shared_ptr<TGBitmap> white = data.GetTile(mosaic, *row.GetChild(0));
    EXPECT_EQ(white->Width(), 64);
    EXPECT_EQ(white->GetPixel(10, 10), clWhite);
    // The writer was called once, for the first tile.
    EXPECT_EQ(written, (std::vector<std::pair<int, int>>{{16, 32}}));
    EXPECT_EQ(TGRasterTileCache::Instance().Count(), 1u);
    // Asked again, the cache returns the same bitmap rather than making a new one.
    EXPECT_EQ(data.GetTile(mosaic, *row.GetChild(0)), white);

    // A tile file: at offset 0 a good tile, at offset 40 damaged bytes, and one length past the end.
    TGBitmap green;
    green.SetSize(64, 64);
    green.Fill(clLime);
    const std::vector<std::byte> jpeg = EncodeJpeg(green);
    TGMemoryStream tiles;
    TGStreamWriter writer(tiles);
    writer.WriteInteger(static_cast<std::int32_t>(jpeg.size()));
    writer.WriteBuffer(jpeg);
    const std::int64_t damaged = tiles.Size();
    // The damaged entry holds the first 16 bytes of the JPEG, with byte 3 zeroed.
    writer.WriteInteger(16);
    std::vector<std::byte> broken(jpeg.begin(), jpeg.begin() + 16);
    broken[3] = std::byte{0x00};
    writer.WriteBuffer(broken);
    const std::int64_t pastEnd = tiles.Size();
    // The last entry claims a length far past the end of the file.
    writer.WriteInteger(1'000'000);
    std::ofstream(path("tiles.dmr"), std::ios::binary)
        .write(reinterpret_cast<const char*>(tiles.Bytes().data()), static_cast<std::streamsize>(tiles.Size()));
    writeText("tiles.XMR", "<MRI Width=\"128\" Height=\"64\" TileSize=\"64\"><Mosaic Source=\"T\"><R><T>junk</T><T>"
                               + std::to_string(damaged) + "</T><T>" + std::to_string(pastEnd) + "</T></R></Mosaic></MRI>");
    // Emptied so that the counts below start from the new raster.
    TGRasterTileCache::Instance().Clear();
    written.clear();
    raster = MakeInterfaced<TGMapRaster>();
    raster->SetImageName(path("tiles.XMR"));
    auto& tileData = dynamic_cast<TGRasterXMRData&>(*raster->RasterData());
    const TGXML_Element& tileMosaic = *tileData.Description().Root().FindElement("Mosaic");
    const TGXML_Element& tileRow = *tileMosaic.GetChild(0);
    // A tile text that is not a number reads the tile at offset 0.
    EXPECT_TRUE(tileData.ReadTile("T\\junk").has_value());
    EXPECT_TRUE(near(tileData.GetTile(tileMosaic, *tileRow.GetChild(0))->GetPixel(5, 5), clLime));
    EXPECT_EQ(TGRasterTileCache::Instance().Count(), 1u);
    // A damaged tile is drawn white and calls the writer, but is not cached: the count stays at 1.
    const std::shared_ptr<TGBitmap> bad = tileData.GetTile(tileMosaic, *tileRow.GetChild(1));
    EXPECT_EQ(bad->GetPixel(5, 5), clWhite);
    EXPECT_EQ(TGRasterTileCache::Instance().Count(), 1u);
    EXPECT_EQ(written.size(), 1u);
    // An offset whose length runs past the end and a negative offset both give no tile.
    EXPECT_FALSE(tileData.ReadTile("T\\" + std::to_string(pastEnd)).has_value());
    EXPECT_FALSE(tileData.ReadTile("T\\-5").has_value());
    // The tile whose length runs past the end is made white and, unlike the damaged one, is
    // cached: the count reaches 2.
    tileData.GetTile(tileMosaic, *tileRow.GetChild(2));
    EXPECT_EQ(TGRasterTileCache::Instance().Count(), 2u);
}

TEST_F(RasterTest, TheCacheKeepsTheMostRecentlyUsedTiles)
{
    TGRasterTileCache& cache = TGRasterTileCache::Instance();
    // 256 entries fill the cache.
    for (int i = 0; i < 256; ++i)
        cache.Add("S\\" + std::to_string(i), std::make_shared<TGBitmap>());
    ASSERT_TRUE(cache.Find("S\\0"));  // now the most recent
    // The 257th entry pushes out the least recently used, S\1, since S\0 was just found.
    cache.Add("S\\256", std::make_shared<TGBitmap>());
    EXPECT_EQ(cache.Count(), 256u);
    EXPECT_FALSE(cache.Find("S\\1"));
    EXPECT_TRUE(cache.Find("S\\0"));
    // The most recently used key comes first.
    EXPECT_EQ(cache.Keys().front(), "S\\0");
    // Shutting down the raster tiles empties the cache.
    ShutDownRasterTiles();
    EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(RasterTest, DescriptionsThatGiveNoImage)
{
    struct Case {
        const char* description;
        std::int32_t width;
        std::int32_t scalePower;
    };
    // TileSize 0 or 1025 and a negative width give no image; ScalePower 0 falls back to 2, while 3
    // is kept.
    for (const Case& c : {Case{R"(<MRI Width="10" Height="10" TileSize="0"/>)", 0, 2},
                          Case{R"(<MRI Width="10" Height="10" TileSize="1025"/>)", 0, 2},
                          Case{R"(<MRI Width="-10" Height="10" TileSize="8"/>)", 0, 2},
                          Case{R"(<MRI Width="10" Height="10" TileSize="8" ScalePower="0"/>)", 10, 2},
                          Case{R"(<MRI Width="10" Height="10" TileSize="8" ScalePower="3" DataType="png"/>)", 10, 3}}) {
        writeText("d.XMR", c.description);
        const TGRef<TGMapRaster> raster = MakeInterfaced<TGMapRaster>();
        raster->SetImageName(path("d.XMR"));
        EXPECT_EQ(raster->ImageWidth(), c.width) << c.description;
        EXPECT_EQ(raster->IsEmpty(), c.width == 0) << c.description;
        const auto& data = dynamic_cast<const TGRasterXMRData&>(*raster->RasterData());
        EXPECT_EQ(data.ScalePower(), c.scalePower) << c.description;
        // No level element for the chosen level: nothing is drawn.
        ProbeGlobe globe;
        raster->Render(globe);
        EXPECT_EQ(globe.renderer.ScanLines(), 0) << c.description;
    }
    // A file that does not exist gives an empty raster that still keeps the name it was given; a
    // raster with no name is empty too.
    const TGRef<TGMapRaster> missing = MakeInterfaced<TGMapRaster>();
    missing->SetImageName(path("absent.xmr"));
    EXPECT_TRUE(missing->IsEmpty());
    EXPECT_EQ(missing->GetImageName(), path("absent.xmr"));
    EXPECT_TRUE(MakeInterfaced<TGMapRaster>()->IsEmpty());
}

TEST_F(RasterTest, XmlRoundTripWithItsMorph)
{
    // Registers the classes that FindEngineClass looks up below.
    RegisterObjectClasses();
    WriteXmrPyramid(path("map.XMR"), {.width = 512, .height = 256, .tileSize = 256});
    const TGRef<TGMapRaster> raster = placed(path("map.XMR"), -90, -45, 180.0 / 512);
    raster->SetAlphaBlend(128);
    raster->SetTransparentColor(clWhite);
    const int pair = raster->GetMorph().AddPair();
    // Maps the image line from (0, 0) to (10, 0) onto the world line from -90,-45 to -85,-45.
    raster->GetMorph().SetPair(pair, {{0, 0}, {10, 0}, DegreesToPointLL(-90, -45), DegreesToPointLL(-85, -45)});
    TGXML_Document document("MapObject");
    // Class, Alpha and a Morph element holding Ctrl children are written.
    raster->SaveEnvironment(document.Root());
    EXPECT_EQ(document.Root().GetAttribute("Class"), "TGMapRaster");
    EXPECT_EQ(document.Root().GetAttribute("Alpha"), "128");
    ASSERT_TRUE(document.Root().FindElement("Morph"));
    EXPECT_TRUE(document.Root().FindElement("Morph")->FindElement("Ctrl"));

    const TGRef<TGMapRaster> loaded = MakeInterfaced<TGMapRaster>();
    loaded->SetXML(raster->GetXML());
    // Writing the loaded raster gives the same text, morph pair included.
    EXPECT_EQ(loaded->GetXML(), raster->GetXML());
    EXPECT_EQ(loaded->GetImageName(), path("map.XMR"));
    EXPECT_EQ(loaded->GetAlphaBlend(), 128);
    EXPECT_EQ(loaded->GetMorph().PairCount(), 1);
    EXPECT_EQ(loaded->GetMER(), raster->GetMER());

    const TGRef<IGMapPoint> clone = raster->Clone();
    EXPECT_EQ(clone->GetXML(), raster->GetXML());

    TGXML_Document fresh("MapObject");
    MakeInterfaced<TGMapRaster>()->SaveEnvironment(fresh.Root());
    // The second argument is the fallback, so "absent" shows that defaults write no
    // TransparentColor or ImageName.
    EXPECT_EQ(fresh.Root().GetAttribute("TransparentColor", "absent"), "absent");
    EXPECT_EQ(fresh.Root().GetAttribute("ImageName", "absent"), "absent");
    EXPECT_EQ(FindEngineClass("TGMapRaster")->DisplayName(), "Map Raster");
}

TEST_F(RasterTest, APictureIsLoadedThroughItsSourceAndDrawnWhole)
{
    ProbeGlobe globe;
    // The raster is added to the source before its name is set, so the picture loads through this
    // globe's LoadImage.
    TGMemoryObjectSource source(&globe);
    TGRef<TGMapRaster> raster = MakeInterfaced<TGMapRaster>();
    raster->GetMorph().SetOffsets(DegreesToPointLL(10, 10).Longitude, DegreesToPointLL(10, 10).Latitude);
    // At 5 degrees a pixel the 4 x 2 picture covers 10 to 30 east and 10 to 20 north.
    raster->GetMorph().SetScales(5 * GUPerDegree, 5 * GUPerDegree);
    source.Add(raster);
    raster->SetImageName("picture.bmp");
    EXPECT_EQ(raster->ImageWidth(), 4);
    EXPECT_EQ(raster->ImageHeight(), 2);
    // The centroid is the morph's offset, the picture's south-west corner.
    EXPECT_EQ(raster->GetCentroid(), DegreesToPointLL(10, 10));
    raster->Render(globe);
    EXPECT_EQ(globe.Probe(20, 15), clRed);
    EXPECT_EQ(globe.Probe(29, 19), clRed);
    // 31 lies east of the picture's eastern edge at 30.
    EXPECT_EQ(globe.Probe(31, 15), clBlack);

    // A picture around the whole world is drawn on both sides, not as one cell of no width.
    ProbeGlobe world;
    TGMemoryObjectSource worldSource(&world);
    const TGRef<TGMapRaster> around = MakeInterfaced<TGMapRaster>();
    worldSource.Add(TGMapObjectRef(around));
    // Offsets one globe unit inside the south-west corner of the world.
    around->GetMorph().SetOffsets(-GU180Degrees + 1, -GU90Degrees + 1);
    // Four columns of 90 degrees make 360; two rows of (GU180Degrees - 2) / 2 make 180 degrees
    // less 2 units.
    around->GetMorph().SetScales(90.0 * GUPerDegree, (GU180Degrees - 2) / 2.0);
    around->SetImageName("picture.bmp");
    around->Render(world);
    // (The east quarter ends on the map's edge, which the globe control cuts; this plain
    // context does not.)
    for (const double longitude : {-170.0, -60.0, 60.0})
        EXPECT_EQ(world.Probe(longitude, 10), clRed) << longitude;

    // Moving the centroid moves the warp, and the rectangle with it.
    raster->SetCentroid(DegreesToPointLL(0, 0));
    // Moving the centroid to 0,0 moves the offset there.
    EXPECT_EQ(raster->GetMorph().OffsetX(), 0);
    const TGMER mer = raster->GetMER();
    EXPECT_EQ(mer.Left, 0);
    EXPECT_EQ(mer.Bottom, 0);
    // The rectangle stays 4 x 5 by 2 x 5 degrees, that is 20 x 10, within 1 unit.
    EXPECT_NEAR(mer.Width, 20 * GUPerDegree, 1);
    EXPECT_NEAR(mer.Height, 10 * GUPerDegree, 1);
}

// On a flat map the globe control cuts the raster's triangles at the map's edge: a picture
// across 180 degrees shows on both sides and nothing spans the map between them. Its cells may
// straddle the edge or have corners exactly on it.
TEST_F(RasterTest, APictureAcrossTheMapsEdgeIsCutThere)
{
    struct Case {
        double West;
        std::array<double, 4> Inside;
    };
    // From 171 the columns start at 171, 176, 181 and 186, so one straddles the edge; from 170
    // they start at 170, 175, 180 and 185, so one corner lies exactly on it. The inside probes
    // fall in each of the four columns.
    for (const Case& c : {Case{171, {173, 178, -178, -176}}, Case{170, {172, 177, -178, -173}}}) {
        SCOPED_TRACE(c.West);
        auto probe = std::make_unique<ProbeRenderer>();
        ProbeRenderer& renderer = *probe;
        // The globe takes ownership of the renderer; the reference stays in use for probing.
        TGGlobe globe(std::move(probe));
        globe.SetClientSize(1000, 500);
        globe.Projector().SetProjectionClass("TGCartesianPrj");
        globe.Projector().SetXRotation(0);
        globe.Projector().SetYRotation(0);
        globe.FitWorld();
        // The canvas is sized to the renderer only after FitWorld.
        renderer.canvas.SetSize(renderer.Width(), renderer.Height());
        renderer.canvas.Fill(clBlack);

        // Four columns of five degrees from the west side.
        const TGRef<TGMapRaster> raster = MakeInterfaced<TGMapRaster>();
        raster->GetMorph().SetOffsets(DegreesToPointLL(c.West, -10).Longitude, DegreesToPointLL(c.West, -10).Latitude);
        raster->GetMorph().SetScales(5.0 * GUPerDegree, 10.0 * GUPerDegree);
        raster->SetImageName("across.bmp");
        // The picture's bitmap is sized and filled directly through the raster's data.
        auto& picture = dynamic_cast<TGRasterBitmapData&>(*raster->RasterData());
        picture.Bitmap().SetSize(4, 2);
        picture.Bitmap().Fill(clRed);
        raster->Render(globe);

        const auto at = [&](double longitude, double latitude) {
            TPoint screen;
            EXPECT_TRUE(globe.Projector().PointLLToXY(DegreesToPointLL(longitude, latitude), screen));
            return renderer.canvas.GetPixel(screen.X, screen.Y);
        };
        for (const double longitude : c.Inside)
            EXPECT_EQ(at(longitude, 5), clRed) << longitude;
        // Between the two sides nothing is drawn, so no triangle spans the map.
        for (const double longitude : {-150.0, 0.0, 150.0})
            EXPECT_EQ(at(longitude, 5), clBlack) << longitude;
    }
}

// A picture bent by three control-line pairs, drawn as one piece of 16 x 11 cells. The hashes
// were taken from the drawing before the cell corners were shared between neighbouring cells:
// every span and every pixel must stay exactly as it was.
TEST_F(RasterTest, ABentPictureIsDrawnSpanForSpanAsBefore)
{
    ProbeGlobe globe;
    // 96 pixels at 60 / 96 degrees span 60 degrees, -30 to 30; the 64 rows span 40, -20 to 20.
    const TGRef<TGMapRaster> raster = placed("bent.bmp", -30, -20, 60.0 / 96);
    TGBeierNeelyMorph& morph = raster->GetMorph();
    const auto world = [](double longitude, double latitude) { return DegreesToPointLL(longitude, latitude); };
    // Each pair maps an image line to a world line a little off its plain placement, which bends
    // the picture.
    const std::array pairs{
        TGMorphPair{{0, 0}, {96, 0}, world(-31, -21), world(31, -19)},
        TGMorphPair{{10, 60}, {80, 60}, world(-24, 19), world(22, 21)},
        TGMorphPair{{48, 8}, {48, 56}, world(1, -15), world(-2, 17)},
    };
    for (const TGMorphPair& pair : pairs)
        morph.SetPair(morph.AddPair(), pair);
    TGBitmap picture;
    picture.SetSize(96, 64);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.ScanLine(y)[x] = kPixelOpaque | static_cast<TGPixel>(x * 2 + (y * 3 << 8) + ((x ^ y) << 16));

    // The whole picture is drawn as a single tile.
    raster->RenderTile(globe, picture, TRect{0, 0, 96, 64}, TRect{0, 64, 96, 0});

    // The span count and both hashes pin the drawing down exactly.
    EXPECT_EQ(globe.renderer.ScanLines(), 4232);
    const std::span<const TGPixel> pixels = globe.renderer.canvas.Bits();
    const std::uint64_t canvas = ProbeRenderer::fnv1a(0xcbf29ce484222325ull, pixels.data(), pixels.size_bytes());
    EXPECT_EQ(globe.renderer.spans, 12394909762244496425ull);
    EXPECT_EQ(canvas, 5502474875469857555ull);
    // The middle is drawn, and -40 lies west of the picture.
    EXPECT_NE(globe.Probe(0, 0), clBlack);
    EXPECT_EQ(globe.Probe(-40, 0), clBlack);
}

TEST_F(RasterTest, ARecordRoundTripThroughADatabaseLayer)
{
    WriteXmrPyramid(path("map.XMR"), {.width = 512, .height = 256, .tileSize = 256});
    // Opens a database file in the test folder and creates the layer that holds the record.
    TGSpatialDatabase db;
    db.SetDataSourceName(path("rasters.sdb"));
    db.SetActive(true);
    TGGuid guid;
    db.CreateLayer("Scans", guid);
    TGObjectID id = 0;
    TGMER mer{};
    {
        // This source and its raster end with the block, so the record is read back afresh from
        // the reopened database.
        TGSDBObjectSource source(nullptr, &db);
        source.SetID(guid);
        const TGRef<TGMapRaster> raster = placed(path("map.XMR"), -90, -45, 180.0 / 512);
        raster->SetAlphaBlend(77);
        raster->SetTransparentColor(0x00FF00);
        raster->SetObjectDataCSL("Old map");
        raster->GetMorph().SetPair(raster->GetMorph().AddPair(),
                                   {{0, 0}, {10, 0}, DegreesToPointLL(-90, -45), DegreesToPointLL(-85, -44)});
        // Adding the raster assigns the object ID that is used to read it back.
        source.Add(TGMapObjectRef(raster));
        id = raster->GetObjectID();
        mer = raster->GetMER();
    }
    // Closing and opening the database again drops anything held in memory.
    db.SetActive(false);
    db.SetActive(true);
    TGSDBObjectSource source(nullptr, &db);
    source.SetID(guid);
    const TGMapObjectRef read = source.ObjectByID(id);
    ASSERT_TRUE(read);
    auto* raster = dynamic_cast<TGMapRaster*>(read.get());
    ASSERT_TRUE(raster);
    // The database keeps the name without its folder; the first name still finds the files.
    EXPECT_EQ(raster->GetImageName(), "map.XMR");
    EXPECT_EQ(raster->GetFirstImageName(), path("map.XMR"));
    EXPECT_EQ(raster->ImageWidth(), 512);
    EXPECT_EQ(raster->GetAlphaBlend(), 77);
    EXPECT_EQ(raster->GetTransparentColor(), 0x00FF00u);
    EXPECT_EQ(raster->GetObjectDataCSL(), "Old map");
    ASSERT_EQ(raster->GetMorph().PairCount(), 1);
    EXPECT_EQ(raster->GetMorph().Pair(0).WorldEnd, DegreesToPointLL(-85, -44));
    EXPECT_EQ(raster->GetMER(), mer);
    // Read back from the database, the raster is cacheable and not modified.
    EXPECT_TRUE(raster->IsCacheable());
    EXPECT_FALSE(raster->GetModified());
}

}  // namespace
}  // namespace orvane::engine
