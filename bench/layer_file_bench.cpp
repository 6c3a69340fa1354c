// Reading layer files (LYR) against the floor of decoding the same chains from the point-store
// binary form in memory, and drawing a multi-resolution image cold (tiles decoded) and warm
// (tiles from the cache) against the same picture drawn as one bitmap, and one piece of a picture
// bent by control-line pairs.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/core/base/stream.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/geometry/stream_io.h"
#include "engine/core/globe/globe_classes.h"
#include "engine/core/objects/map_raster.h"
#include "engine/core/objects/memory_object_source.h"
#include "engine/core/objects/raster_tile_cache.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/sources/lyr_file_reader.h"
#include "engine/core/view/projector.h"
#include "fixtures/engine/lyr_writer.h"
#include "fixtures/engine/xmr_writer.h"

namespace orvane::engine {
namespace {

constexpr std::int32_t kPolys = 100'000;
constexpr std::int32_t kPoints = 50;

std::filesystem::path benchFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("orvane_layer_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

const std::string& lyrFile(std::uint16_t version)
{
    static std::map<std::uint16_t, std::string> files;
    auto& file = files[version];
    if (file.empty()) {
        RegisterGlobeClasses();
        file = (benchFolder() / ("polys_" + std::to_string(version) + ".lyr")).string();
        const std::vector<std::byte> bytes = GenerateLyrPolys(version, kPolys, kPoints);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    return file;
}

void BM_LyrRead(benchmark::State& state)
{
    const auto version = static_cast<std::uint16_t>(state.range(0));
    const std::string& file = lyrFile(version);
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file));
    for (auto _ : state) {
        TGLYRFileReader reader(nullptr);
        reader.SetFileName(file);
        std::int64_t objects = 0;
        for (TGMapObjectRef object = reader.First(); object; object = reader.Next())
            ++objects;
        benchmark::DoNotOptimize(objects);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.SetItemsProcessed(state.iterations() * kPolys);
}
BENCHMARK(BM_LyrRead)->Arg(0x400)->Arg(0x500)->Unit(benchmark::kMillisecond);

// The floor: the same chains as point-store records in memory, decoded one by one.
void BM_PointStoreRecordsRead(benchmark::State& state)
{
    TGMemoryStream records;
    {
        TGStreamWriter writer(records);
        TGPointStore chain;
        for (std::int32_t point = 0; point < kPoints; ++point)
            chain.Add(MakePointLL((point % 10) * 9'000 + point * 37, (point / 10) * 9'000));
        for (std::int32_t poly = 0; poly < kPolys; ++poly)
            chain.WritePoints(writer);
    }
    for (auto _ : state) {
        records.SetPosition(0);
        TGStreamReader reader(records);
        for (std::int32_t poly = 0; poly < kPolys; ++poly) {
            auto chain = std::make_unique<TGPointStore>();
            chain->ReadPoints(reader);
            benchmark::DoNotOptimize(chain->Count());
        }
    }
    state.SetBytesProcessed(state.iterations() * records.Size());
    state.SetItemsProcessed(state.iterations() * kPolys);
}
BENCHMARK(BM_PointStoreRecordsRead)->Unit(benchmark::kMillisecond);

// A flat world map of 1080 x 540 pixels drawing into the recording renderer, with one picture.
class RasterGlobe : public TGGlobeContext {
public:
    RasterGlobe() : host(1080, 540), projector(host)
    {
        projector.SetProjectionClass("TGCartesianPrj");
        projector.SetScaleFactor(0);
        renderer.Resize(1080, 540);
        renderer.SetViewScale(projector.ViewScale());
    }
    const TGProjector& Projector() const override { return projector; }
    TGRenderer& Renderer() override { return renderer; }
    const TGRenderer& Renderer() const override { return renderer; }
    bool LoadImage(TGBitmap& bitmap, const std::string&) override
    {
        bitmap.SetSize(2048, 1024);
        bitmap.Fill(0x336699);
        return true;
    }

    TGFixedSizeHost host;
    TGProjector projector;
    TGRecordingRenderer renderer;
};

TGRef<TGMapRaster> worldRaster(const std::string& name, RasterGlobe& globe, TGMemoryObjectSource& source)
{
    (void)globe;
    TGRef<TGMapRaster> raster = MakeInterfaced<TGMapRaster>();
    source.Add(TGMapObjectRef(raster));
    raster->GetMorph().SetOffsets(-170 * GUPerDegree, -85 * GUPerDegree);
    raster->GetMorph().SetScales(340.0 * GUPerDegree / 2048, 170.0 * GUPerDegree / 1024);
    raster->SetImageName(name);
    return raster;
}

void BM_RasterFrame(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));  // 0 cold pyramid, 1 warm pyramid, 2 one bitmap
    static const std::string pyramid = [] {
        const std::string file = (benchFolder() / "world.XMR").string();
        WriteXmrPyramid(file, {.width = 2048, .height = 1024, .tileSize = 256});
        return file;
    }();
    RasterGlobe globe;
    TGMemoryObjectSource source(&globe);
    const TGRef<TGMapRaster> raster = worldRaster(mode == 2 ? std::string("world.bmp") : pyramid, globe, source);
    TGRasterTileCache& cache = TGRasterTileCache::Instance();
    cache.Clear();
    raster->Render(globe);  // warms the cache for the warm frames
    std::int64_t decoded = 0;
    std::int64_t scanLines = 0;
    for (auto _ : state) {
        if (mode == 0) {
            state.PauseTiming();
            cache.Clear();
            state.ResumeTiming();
        }
        const std::size_t before = cache.Count();
        raster->Render(globe);
        decoded += static_cast<std::int64_t>(cache.Count() - (mode == 0 ? 0 : before));
        scanLines += globe.renderer.ScanLines();
        globe.renderer.Forget();
    }
    state.counters["tiles_decoded_per_frame"] = benchmark::Counter(static_cast<double>(decoded) / static_cast<double>(state.iterations()));
    state.counters["spans_per_frame"] = benchmark::Counter(static_cast<double>(scanLines) / static_cast<double>(state.iterations()));
    cache.Clear();
}
BENCHMARK(BM_RasterFrame)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"cold_warm_bitmap"})->Unit(benchmark::kMillisecond);

// One piece of 1,024 x 512 pixels over 340 x 160 degrees (86 x 41 cells of about 4 degrees),
// bent by 0 to 16 control-line pairs spread over it, each moved a little as when an old map is
// fitted. The renderer only counts the textured spans, so the figure is the warp of the cell
// corners (each visits every pair) and the triangle setup, not the pixels.
void BM_RasterTileWarp(benchmark::State& state)
{
    RasterGlobe globe;
    const TGRef<TGMapRaster> raster = MakeInterfaced<TGMapRaster>();
    TGBeierNeelyMorph& morph = raster->GetMorph();
    morph.SetOffsets(-170 * GUPerDegree, -80 * GUPerDegree);
    morph.SetScales(340.0 / 1024 * GUPerDegree, 160.0 / 512 * GUPerDegree);
    const auto world = [](int x, int y, double shift) {
        return DegreesToPointLL(-170 + x * 340.0 / 1024 + shift, -80 + y * 160.0 / 512 - shift);
    };
    for (int i = 0; i < state.range(0); ++i) {
        const int x = 32 + (i * 389) % 960;
        const int y = 32 + (i * 211) % 448;
        morph.SetPair(morph.AddPair(), {{x, y}, {x + 40, y + 24}, world(x, y, 0.5), world(x + 40, y + 24, -0.5)});
    }
    TGBitmap picture;
    picture.SetSize(1024, 512);
    picture.Fill(clGreen);
    for (auto _ : state)
        raster->RenderTile(globe, picture, TRect{0, 0, 1024, 512}, TRect{0, 512, 1024, 0});
    state.counters["spans_per_piece"]
        = benchmark::Counter(static_cast<double>(globe.renderer.ScanLines()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RasterTileWarp)->Arg(0)->Arg(4)->Arg(16)->ArgNames({"pairs"})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::engine
