// Cost of the layer pass a globe runs on every frame (objects fetched by id, drawn through a
// cached presenter, titles queued), of a hit test in a layer of many objects, and of selections
// with many selected ids.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/labels/label_renderer.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/map_point.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/projector.h"

namespace orvane::engine {
namespace {

// A flat world map of 1080 x 540 pixels drawing into the recording renderer.
class BenchGlobe : public TGGlobeContext {
public:
    BenchGlobe() : host(1080, 540), projector(host), labels(Globe())
    {
        projector.SetProjectionClass("TGCartesianPrj");
        projector.SetXRotation(0);
        projector.SetScaleFactor(0);
        renderer.Resize(1080, 540);
        renderer.SetViewScale(projector.ViewScale());
    }
    // The context components are made for.
    TGGlobeContext* Globe() { return this; }
    const TGProjector& Projector() const override { return projector; }
    TGRenderer& Renderer() override { return renderer; }
    const TGRenderer& Renderer() const override { return renderer; }
    TGLabelRenderer* LabelRenderer() const override { return &labels; }

    TGFixedSizeHost host;
    TGProjector projector;
    TGRecordingRenderer renderer;
    mutable TGLabelRenderer labels;
};

// Draws a 2 x 2 rectangle at each object and queues its title.
class BoxPresenter : public TGPresenter {
public:
    explicit BoxPresenter(TGGlobeContext* globe) : TGPresenter(globe) { SetTitleAlignment(taRight); }
    std::string_view ClassName() const override { return "TGBenchBoxPresenter"; }
    void RenderObject(IGMapPoint& object, TGRenderStateSet) override
    {
        TPoint at;
        const TGPointLL centroid = object.GetCentroid();
        if (Globe()->Projector().LLToXY(centroid.Longitude, centroid.Latitude, at))
            GetRenderer()->Rectangle({at.X - 1, at.Y - 1, at.X + 1, at.Y + 1});
    }
};

// A layer of `count` points spread over the world, drawn by presenters 1 and 2 in turns of 16.
void fillLayer(TGLayer& layer, TGGlobeContext* globe, int count)
{
    for (std::int32_t id = 1; id <= 2; ++id) {
        auto presenter = std::make_unique<BoxPresenter>(globe);
        presenter->SetPresenterID(id);
        layer.Presenters().Add(std::move(presenter));
    }
    for (int i = 0; i < count; ++i) {
        TGRef<TGMapPoint> point = MakeInterfaced<TGMapPoint>();
        point->SetCentroid(DegreesToPointLL(-179 + (i * 37) % 358, -80 + (i * 13) % 160));
        point->SetPresenterID(1 + (i / 16) % 2);
        point->SetObjectDataCSL("Place " + std::to_string(i));
        layer.GetObjectSource().Add(point);
    }
}

void BM_LayerRender(benchmark::State& state)
{
    BenchGlobe globe;
    TGLayer layer(globe.Globe());
    fillLayer(layer, globe.Globe(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        globe.renderer.Forget();
        globe.labels.Clear();
        globe.labels.BeginLayer(layer);
        layer.Render(true, WorldMER());
        benchmark::DoNotOptimize(globe.renderer.Shapes().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayerRender)->Arg(1'000)->Arg(20'000);

void BM_LayerHitTest(benchmark::State& state)
{
    BenchGlobe globe;
    TGLayer layer(globe.Globe());
    fillLayer(layer, globe.Globe(), static_cast<int>(state.range(0)));
    const TGPointLL miss = DegreesToPointLL(0.5, 0.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(layer.ObjectAtLL(miss));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayerHitTest)->Arg(1'000)->Arg(20'000);

void BM_SelectionAddAndContains(benchmark::State& state)
{
    TGLayer layer(nullptr);
    const auto count = static_cast<TGObjectID>(state.range(0));
    for (auto _ : state) {
        layer.Selection().Clear();
        for (TGObjectID id = 1; id <= count; ++id)
            layer.Selection().Add(id);
        bool all = true;
        for (TGObjectID id = 1; id <= count; ++id)
            all = all && layer.Selection().Contains(id);
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectionAddAndContains)->Arg(1'000)->Arg(10'000);

}  // namespace
}  // namespace orvane::engine
