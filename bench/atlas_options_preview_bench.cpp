// The Atlas Options preview after a colour change: the working options applied to the preview
// globe (240 x 240, the whole world on the shipped base map) and the globe drawn again, as the
// dialog does for every change. Goal: under 100 ms.
//
// The base map is the shipped "MapData.sdb" of this build (scripts/build-mapdata.sh); without it
// the benchmark says so and does not run.

#include <benchmark/benchmark.h>

#include <memory>

#include "atlas/core/options/atlas_options.h"
#include "atlas/qt/map/ov_renderer.h"
#include "bench/shipped_base_map.h"
#include "engine/core/globe/globe.h"
#include "engine/core/globe/globe_database_sync.h"
#include "engine/core/sdb/spatial_database.h"
#include "engine/qt/gui_application.h"

namespace {

using namespace orvane;

constexpr int kPreviewPixels = 240;

void BM_OptionsPreviewAfterAColourChange(benchmark::State& state)
{
    engine::TGSpatialDatabase database;
    if (!bench::OpenShippedBaseMap(state, database))
        return;
    engine::EnsureGuiApplication("orvane_bench");

    engine::TGGlobe globe(std::make_unique<atlas::TOVRenderer>());
    globe.SetClientSize(kPreviewPixels, kPreviewPixels);
    engine::SyncDatabaseLayers(globe, database);
    atlas::TAtlasOptions options;
    options.ApplyToGlobe(globe);
    globe.FitWorld();
    globe.Projector().SetScaleFactor(globe.Projector().ScaleFactor() * 0.9);
    globe.Projector().SetXRotation(23.5);

    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        options.Colors.Set(atlas::TAtlasColors::kLand1, flip ? engine::MakeColor(200, 0, 0) : engine::MakeColor(0, 200, 0));
        options.ApplyToGlobe(globe);
        globe.Redraw();
        globe.Paint();
    }
    state.counters["goal_ms"] = 100;
}

}  // namespace

BENCHMARK(BM_OptionsPreviewAfterAColourChange)->Unit(benchmark::kMillisecond)->UseRealTime();
