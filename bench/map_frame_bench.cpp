// The map while the time slider plays: each step moves the slider's window by one year (the
// filter every marker presenter reads) and draws a frame of the base map in the atlas's colours,
// with the layers faded for the view, 10,000 marker symbols with their labels and the scale
// legend, at 1920 x 1080 with the program's renderer and label placement. Goal: a step under
// 50 ms; "fps" is the frames per second while playing.
//
// The base map is the shipped "MapData.sdb" of this build (scripts/build-mapdata.sh); without it
// the benchmark says so and does not run.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "atlas/core/labels/ov_label_renderer.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/options/atlas_options.h"
#include "atlas/qt/map/ov_renderer.h"
#include "bench/shipped_base_map.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/globe/globe.h"
#include "engine/core/globe/globe_database_sync.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/sdb/spatial_database.h"
#include "engine/qt/gui_application.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"

namespace {

using namespace orvane;

constexpr int kSymbols = 10'000;
constexpr int kFirstYear = 1500;
constexpr int kLastYear = 2005;
constexpr int kWindowYears = 50;

// 10,000 people, each born in a town of their own somewhere in Europe in a year of the scale.
std::unique_ptr<genealogy::TGenDatabase> TenThousandBirths()
{
    auto database = std::make_unique<genealogy::TGenDatabase>();
    genealogy::TGenReader builder(*database);
    genealogy::TGenEventType* birth = builder.AddEventType(1, "Birth", "");
    std::mt19937 random(5);
    std::uniform_real_distribution<double> latitude(36, 60), longitude(-10, 30);
    std::uniform_int_distribution<int> year(kFirstYear, kLastYear);
    for (int i = 0; i < kSymbols; ++i) {
        const std::string town = "Town " + std::to_string(i);
        genealogy::TGenPlace* place =
            builder.AddPlaceWithCoords(i + 1, town, latitude(random), longitude(random), false, false);
        genealogy::TGenIndiv* person =
            builder.AddIndividual(i + 1, "Ann", "Lee " + std::to_string(i), genealogy::TGenSex::Female);
        genealogy::TFlexDate date;
        date.Date1 = {static_cast<std::int16_t>(year(random)), 0, 0, genealogy::TDateQualifier::None};
        builder.AddIndivEvent(birth, person, date, place, "", "", true, false, false, false);
    }
    return database;
}

void BM_SliderStepOnTheBaseMap(benchmark::State& state)
{
    engine::TGSpatialDatabase database;
    if (!bench::OpenShippedBaseMap(state, database))
        return;
    engine::EnsureGuiApplication("orvane_bench");

    // The globe as the map frame sets it up, on the default atlas options.
    engine::TGGlobe globe(std::make_unique<atlas::TOVRenderer>());
    globe.SetClientSize(1920, 1080);
    globe.SetLabelRenderer(std::make_unique<atlas::TOVLabelRenderer>(&globe));
    engine::SyncDatabaseLayers(globe, database);
    const atlas::TAtlasOptions options;
    options.ApplyToGlobe(globe);
    globe.FitWorld();
    globe.CenterOnPointLL(engine::DegreesToPointLL(10, 48));
    globe.Projector().SetScaleFactor(globe.Projector().ScaleFactor() * 5);
    options.UpdateLayerFading(globe);
    globe.Events().OnRender = [&] { options.DrawScaleLegend(globe); };

    const auto genealogy = TenThousandBirths();
    atlas::TOVMapItemList list(genealogy.get(), &globe);
    auto& set = list.AddItem<atlas::TOVGenealogyMarkers>();
    set.AllPeople = true;
    set.SymbolArtist().ConnectorSize = 0;
    set.Rebuild();

    int from = kFirstYear;
    for (auto _ : state) {
        from = from + kWindowYears > kLastYear ? kFirstYear : from + 1;
        list.FilterMinYear = from;
        list.FilterMaxYear = from + kWindowYears - 1;
        globe.Redraw();
        globe.Paint();
    }
    state.counters["symbols"] = static_cast<double>(set.SymbolLayer().GetObjectSource().GetObjectCount());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["goal_ms"] = 50;
}

}  // namespace

BENCHMARK(BM_SliderStepOnTheBaseMap)->Unit(benchmark::kMillisecond)->UseRealTime();
