// Marker sets at scale. Goals:
// - a genealogy set of all 100,000 people of the synthetic tree (every place geocoded, connecting
//   lines on) rebuilds in under 1 s;
// - placing and drawing 20,000 collected labels (what RenderTitles does) takes under 30 ms, shown
//   beside the engine's plain label renderer drawing the same titles unplaced;
// - a 1920 x 1080 frame of 10,000 symbols with their labels renders in under 50 ms;
// - MapItems.xml of 10,000 place markers is written and read in under 0.2 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "atlas/core/labels/ov_label_renderer.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/qt/map/ov_renderer.h"
#include "bench/hundred_thousand_tree.h"
#include "engine/core/globe/globe.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/projection_model.h"
#include "engine/qt/gui_application.h"
#include "genealogy/gen_database.h"

namespace {

using namespace orvane;

// The synthetic tree of 100,000 people (seed 42), read once, every place given a position in Europe.
genealogy::TGenDatabase& HundredThousandPeople()
{
    static const std::unique_ptr<genealogy::TGenDatabase> database =
        bench::SyntheticTree(bench::kHundredThousandPeopleSeed42, bench::kEurope);
    return *database;
}

// A globe of 1920 x 1080 pixels drawing Europe with the program's renderer and label renderer.
std::unique_ptr<engine::TGGlobe> FullHDGlobe()
{
    engine::EnsureGuiApplication("orvane_bench");
    auto globe = std::make_unique<engine::TGGlobe>(std::make_unique<atlas::TOVRenderer>());
    globe->SetClientSize(1920, 1080);
    globe->Projector().SetProjectionClass(engine::TGMercatorPrj::kClassName);
    globe->FitWorld();
    globe->CenterOnPointLL(engine::DegreesToPointLL(10, 48));
    globe->Projector().SetScaleFactor(globe->Projector().ScaleFactor() * 6);
    globe->Graticule().SetDrawMode(engine::gdNone);
    globe->SetLabelRenderer(std::make_unique<atlas::TOVLabelRenderer>(globe.get()));
    return globe;
}

// `count` place markers spread over the view, labelled "Place n".
void FillPlaces(atlas::TOVPlaceMarkers& set, int count)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> latitude(36, 60), longitude(-10, 30);
    for (int i = 0; i < count; ++i) {
        auto marker = std::make_unique<atlas::TPlaceMarker>();
        marker->SetLatitude(latitude(random));
        marker->SetLongitude(longitude(random));
        marker->Label = "Place " + std::to_string(i);
        marker->Name = "Town " + std::to_string(i) + ", Shire";
        set.Add(std::move(marker));
    }
    // The shape of a process's first set, whatever sets the run made before.
    set.SymbolArtist().Shape = atlas::ssCircle;
}

void BM_RebuildEveryone(benchmark::State& state)
{
    genealogy::TGenDatabase& database = HundredThousandPeople();
    atlas::TOVMapItemList list(&database, nullptr);
    auto& set = list.AddItem<atlas::TOVGenealogyMarkers>();
    set.AllPeople = true;
    set.SymbolArtist().ConnectorSize = 1;
    for (auto _ : state)
        set.Rebuild();
    state.counters["people"] = static_cast<double>(database.Individuals.GetCount());
    state.counters["events"] = static_cast<double>(database.Events.GetCount());
    state.counters["goal_ms"] = 1000;
}

// Collects the labels of a render as measured, placing and drawing none.
class CollectingLabels : public atlas::TOVLabelRenderer {
public:
    using TOVLabelRenderer::TOVLabelRenderer;
    void RenderTitles() override {}
};

// The labels of one frame of 20,000 markers, collected by a render; each run places and draws a
// fresh copy of them, as RenderTitles does.
void BM_PlaceAndDrawLabels(benchmark::State& state)
{
    auto globe = FullHDGlobe();
    globe->SetLabelRenderer(std::make_unique<CollectingLabels>(globe.get()));
    atlas::TOVMapItemList list(nullptr, globe.get());
    auto& set = list.AddItem<atlas::TOVPlaceMarkers>();
    FillPlaces(set, 20'000);
    set.Rebuild();
    globe->Render();
    auto& labels = static_cast<atlas::TOVLabelRenderer&>(*globe->LabelRenderer());
    engine::TGRenderer& renderer = globe->Renderer();
    std::size_t collected = 0, drawn = 0;
    std::vector<atlas::TOVLabelLayer> layers;
    std::vector<engine::TRect> symbols;
    for (auto _ : state) {
        state.PauseTiming();
        layers = labels.LabelLayers();  // the last run's copies go here, untimed
        symbols = labels.SymbolRects();
        state.ResumeTiming();
        atlas::PrepareLabels(layers, symbols);
        atlas::PlaceLabels(layers, symbols, renderer.Width(), renderer.Height(), 4);
        collected = drawn = 0;
        for (const atlas::TOVLabelLayer& layer : layers)
            for (const atlas::TOVLabelData& label : layer.Labels) {
                ++collected;
                if (label.Placement == atlas::lpHidden)
                    continue;
                renderer.SetFont(&label.Font);
                renderer.TextOut(label.Rect, label.Text);
                ++drawn;
            }
    }
    state.counters["labels"] = static_cast<double>(collected);
    state.counters["drawn"] = static_cast<double>(drawn);
    state.counters["goal_ms"] = 30;
}

// The peer: the engine's label renderer drawing the same 20,000 titles as they come, unplaced.
void BM_EngineLabelsDrawAll(benchmark::State& state)
{
    auto globe = FullHDGlobe();
    globe->SetLabelRenderer(nullptr);
    atlas::TOVMapItemList list(nullptr, globe.get());
    auto& set = list.AddItem<atlas::TOVPlaceMarkers>();
    FillPlaces(set, 20'000);
    set.Rebuild();
    globe->Render();
    for (auto _ : state)
        globe->LabelRenderer()->RenderTitles();
}

void BM_FrameOfTenThousandSymbols(benchmark::State& state)
{
    auto globe = FullHDGlobe();
    atlas::TOVMapItemList list(nullptr, globe.get());
    auto& set = list.AddItem<atlas::TOVPlaceMarkers>();
    FillPlaces(set, 10'000);
    set.Rebuild();
    for (auto _ : state) {
        globe->Redraw();
        globe->Paint();
    }
    state.counters["goal_ms"] = 50;
}

void BM_MapItemsOfTenThousandPlaceMarkers(benchmark::State& state)
{
    atlas::TOVMapItemList list(nullptr, nullptr);
    FillPlaces(list.AddItem<atlas::TOVPlaceMarkers>(), 10'000);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string written = list.SaveToBytes();
        atlas::TOVMapItemList read(nullptr, nullptr);
        read.LoadFromBytes(written);
        bytes = written.size();
        benchmark::DoNotOptimize(read.Count());
    }
    state.counters["file_KiB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["goal_ms"] = 200;
}

}  // namespace

BENCHMARK(BM_RebuildEveryone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaceAndDrawLabels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineLabelsDrawAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameOfTenThousandSymbols)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapItemsOfTenThousandPlaceMarkers)->Unit(benchmark::kMillisecond)->UseRealTime();
