// Frames of the globe at 1920 x 1080 through the whole pipeline (layer pass, presenters,
// projection, edge cutting, clipping, rasterising, titles) on the three heavy scenes, flat and
// on the sphere. `orvtool render --bench` splits the same frames into their stages and prints
// the plain-painter floor beside them.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/qt/default_renderer.h"
#include "engine/qt/gui_application.h"
#include "fixtures/engine/feature_layer.h"
#include "fixtures/engine/world_fixtures.h"

namespace orvane::engine {
namespace {

void RenderScene(benchmark::State& state, const char* scene, const char* projection)
{
    EnsureGuiApplication("orvane_bench");
    const std::unique_ptr<TGFeatureContent> content = MakeBenchContent(scene);
    TGGlobe globe(std::make_unique<TGDefaultRenderer>());
    globe.SetClientSize(1920, 1080);
    globe.Projector().SetProjectionClass(projection);
    globe.Projector().SetXRotation(0);
    globe.Projector().SetYRotation(0);
    globe.FitWorld();
    globe.Graticule().SetDrawMode(gdNone);
    globe.RootLayer()->Layers().Add(MakeFeatureLayer(globe, content->Features(), content->TitleFont()));
    for (auto _ : state) {
        globe.Redraw();
        globe.Paint();
        benchmark::ClobberMemory();
    }
}

void BM_GlobePolygonsFlat(benchmark::State& state) { RenderScene(state, "bench-polygons", TGCartesianPrj::kClassName); }
void BM_GlobePolygonsSphere(benchmark::State& state) { RenderScene(state, "bench-polygons", TGSphericalPrj::kClassName); }
void BM_GlobeLinesFlat(benchmark::State& state) { RenderScene(state, "bench-lines", TGCartesianPrj::kClassName); }
void BM_GlobeLinesSphere(benchmark::State& state) { RenderScene(state, "bench-lines", TGSphericalPrj::kClassName); }
void BM_GlobeSymbolsFlat(benchmark::State& state) { RenderScene(state, "bench-symbols", TGCartesianPrj::kClassName); }
void BM_GlobeSymbolsSphere(benchmark::State& state) { RenderScene(state, "bench-symbols", TGSphericalPrj::kClassName); }

BENCHMARK(BM_GlobePolygonsFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobePolygonsSphere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobeLinesFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobeLinesSphere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobeSymbolsFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobeSymbolsSphere)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::engine
