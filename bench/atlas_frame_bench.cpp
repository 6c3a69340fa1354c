// The map of a 100,000-person atlas (the tree of `orvtool gedcom-gen --people 100000 --seed 1`, its
// places spread over Europe, one marker set of everyone's events as `orvtool atlas-new` makes it)
// at 1600 x 1000 with the program's renderer and label placement, on the shipped base map in the
// atlas's default options, sphere and Mercator seen from the same altitude (bench/map_view.h),
// every marker in view. Each round draws three frames one after the other: the base map alone
// (the marker set hidden), the whole map, and one time-slider step (the slider's 50-year window
// moved on by a year, then the whole map drawn).
// Goals: the whole map within 2x the base map alone ("frame/base", median of the rounds' ratios);
// a slider step within 1.2x the whole map ("step/frame"). Each ratio is also given on the
// processor time of the whole program ("_cpu": the painter fills large shapes on threads of its
// own): on a machine shared with other work the wall clock mostly measures the others.
//
// The base map is the shipped "MapData.sdb" of this build (scripts/build-mapdata.sh); without it
// the benchmark says so and does not run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "atlas/core/labels/ov_label_renderer.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/options/atlas_options.h"
#include "atlas/qt/map/ov_renderer.h"
#include "bench/all_people_markers.h"
#include "bench/hundred_thousand_tree.h"
#include "bench/map_view.h"
#include "bench/shipped_base_map.h"
#include "bench/timing.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/globe/globe.h"
#include "engine/core/globe/globe_database_sync.h"
#include "engine/core/sdb/spatial_database.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/qt/gui_application.h"
#include "genealogy/gen_database.h"

namespace {

using namespace orvane;
using bench::Clock;
using bench::Median;
using bench::Milliseconds;

constexpr int kWindowYears = 50;

// The processor time the whole program has used, in milliseconds.
double ProcessCpuMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Wall and processor milliseconds of a piece of work.
struct Spent {
    double Wall = 0;
    double Cpu = 0;
};

void AtlasFrame(benchmark::State& state, const char* projection)
{
    engine::TGSpatialDatabase baseMap;
    if (!bench::OpenShippedBaseMap(state, baseMap))
        return;
    engine::EnsureGuiApplication("orvane_bench");

    // The globe as the map frame sets it up, on the default atlas options.
    engine::TGGlobe globe(std::make_unique<atlas::TOVRenderer>());
    globe.SetClientSize(1600, 1000);
    globe.SetLabelRenderer(std::make_unique<atlas::TOVLabelRenderer>(&globe));
    engine::SyncDatabaseLayers(globe, baseMap);
    const atlas::TAtlasOptions options;
    options.ApplyToGlobe(globe);
    globe.Projector().SetProjectionClass(projection);
    // Both projections from the same altitude.
    bench::ShowEurope(globe);
    options.UpdateLayerFading(globe);
    globe.Events().OnRender = [&] { options.DrawScaleLegend(globe); };

    genealogy::TGenDatabase& tree = bench::HundredThousandTree();
    atlas::TOVMapItemList list(&tree, &globe);
    atlas::TOVGenealogyMarkers& set = bench::AddAllPeopleMarkers(list);

    const auto frame = [&globe] {
        globe.Redraw();
        globe.Paint();
    };
    const auto timed = [](const auto& work) {
        const Clock::time_point started = Clock::now();
        const double cpuStarted = ProcessCpuMilliseconds();
        work();
        return Spent{Milliseconds(started), ProcessCpuMilliseconds() - cpuStarted};
    };
    std::vector<double> bases, frames, steps, frameRatios, stepRatios, frameCpuRatios, stepCpuRatios;
    int from = set.MinYear();
    for (auto _ : state) {
        set.SetVisible(false);
        list.FilterMinYear = atlas::kOpenMinYear;
        list.FilterMaxYear = atlas::kOpenMaxYear;
        const Spent base = timed(frame);
        set.SetVisible(true);
        const Spent whole = timed(frame);
        from = from + kWindowYears > set.MaxYear() ? set.MinYear() : from + 1;
        const Spent step = timed([&] {
            list.FilterMinYear = from;
            list.FilterMaxYear = from + kWindowYears - 1;
            frame();
        });
        bases.push_back(base.Wall);
        frames.push_back(whole.Wall);
        steps.push_back(step.Wall);
        frameRatios.push_back(whole.Wall / base.Wall);
        stepRatios.push_back(step.Wall / whole.Wall);
        frameCpuRatios.push_back(whole.Cpu / base.Cpu);
        stepCpuRatios.push_back(step.Cpu / whole.Cpu);
    }
    state.counters["base_ms"] = Median(bases);
    state.counters["frame_ms"] = Median(frames);
    state.counters["step_ms"] = Median(steps);
    state.counters["frame/base"] = Median(frameRatios);
    state.counters["frame/base_cpu"] = Median(frameCpuRatios);
    state.counters["frame/base_goal"] = 2;
    state.counters["step/frame"] = Median(stepRatios);
    state.counters["step/frame_cpu"] = Median(stepCpuRatios);
    state.counters["step/frame_goal"] = 1.2;
    state.counters["events"] = static_cast<double>(tree.Events.GetCount());
}

void BM_AtlasFrameSphere(benchmark::State& state) { AtlasFrame(state, engine::TGSphericalPrj::kClassName); }
void BM_AtlasFrameMercator(benchmark::State& state) { AtlasFrame(state, engine::TGMercatorPrj::kClassName); }

}  // namespace

BENCHMARK(BM_AtlasFrameSphere)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AtlasFrameMercator)->Unit(benchmark::kMillisecond)->Iterations(20);
