// The time slider playing in the main window on a 100,000-person atlas (the tree of `orvtool
// gedcom-gen --people 100000 --seed 1`, its places spread over Europe, one marker set of
// everyone's events as `orvtool atlas-new` makes it), offscreen, the map on the shipped base map
// in the atlas's default options with every marker in view.
//
// Two figures:
// - "step/frame": one step of the slider (the window moved on by a year, reported to the main
//   window, which filters the marker sets, then the map drawn) against a frame of the unchanged
//   map, median of the rounds. Goal: within 1.2x.
// - "cpu_share": the slider plays at the default animation speed for a few seconds while the
//   event loop runs as it does for a user; the process's CPU time over the wall time, the share
//   of one core playing takes. Goal: under 0.5. "ticks" and "pictures" count the slider's moves
//   and the map pictures finished meanwhile.
//
// The base map is the shipped "MapData.sdb" of this build (scripts/build-mapdata.sh); without it
// the benchmark says so and does not run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/qt/controls/time_slider.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/map/map_frame.h"
#include "bench/hundred_thousand_tree.h"
#include "bench/shipped_base_map.h"
#include "bench/timing.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/globe/globe.h"
#include "engine/core/sdb/spatial_database.h"
#include "genealogy/gen_database.h"

namespace {

using namespace orvane;
using bench::Clock;
using bench::Median;
using bench::Milliseconds;

constexpr auto kPlayTime = std::chrono::seconds(4);
constexpr int kStepRounds = 8;

// The process's CPU time, every thread, user and system.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The atlas the window shows: the benchmark's tree and the marker sets on the window's map.
class BenchAtlas : public atlas::IAtlasDocument {
public:
    explicit BenchAtlas(atlas::TfrmMap& map) : items_(&bench::HundredThousandTree(), &map.Globe()) {}

    std::string FileName() const override { return {}; }
    bool Modified() const override { return false; }
    bool HasImportedGenealogy() const override { return true; }
    void Clear() override {}
    bool LoadFromFile(const std::filesystem::path&) override { return false; }
    bool SaveToFile(const std::filesystem::path&) override { return false; }
    atlas::TOVMapItemList& MapItems() override { return items_; }
    genealogy::TGenDatabase* Database() override { return &bench::HundredThousandTree(); }
    void RecordImport(const atlas::TGenealogyImportRecord&) override {}
    void MarkModified() override {}

private:
    atlas::TOVMapItemList items_;
};

// Runs the event loop, as it runs for a user, for that long.
void RunEventLoop(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_TimeSliderPlay(benchmark::State& state)
{
    engine::TGSpatialDatabase baseMap;
    if (!bench::OpenShippedBaseMap(state, baseMap))
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "orvane_bench";
    char* argv[] = {name, nullptr};
    // A widget application of this measurement's own, ended before it returns.
    const auto application = QCoreApplication::instance() == nullptr ? std::make_unique<QApplication>(argc, argv) : nullptr;

    atlas::TMainWindowSetup setup;
    setup.MakeDocument = [](atlas::TfrmMap& map) { return std::make_unique<BenchAtlas>(map); };
    atlas::TfrmMain window(std::move(setup));
    window.show();
    // Not maximized on the small offscreen screen: a map of about 1600 x 1000.
    window.setWindowState(Qt::WindowNoState);
    window.resize(1920, 1200);
    QApplication::processEvents();
    atlas::TfrmMap& map = window.Map();
    engine::TGGlobe& globe = map.Globe();
    globe.SetSpatialDatabase(&baseMap);
    map.ApplyOptions();
    globe.CenterOnPointLL(engine::DegreesToPointLL(10, 48));
    globe.Projector().SetScaleFactor(globe.Projector().ScaleFactor() * 4);

    auto& set = window.Data().MapItems().AddItem<atlas::TOVGenealogyMarkers>();
    set.SetTitle("All People");
    set.AllPeople = true;
    set.AllEventTypes = true;
    set.Rebuild();
    window.UpdateTimeSliderRange();
    window.ShowTimeSlider(true);
    atlas::TTimeSlider& slider = window.TimeSlider();
    slider.SetSliderMin(slider.MinYear());
    slider.SetSliderMax(slider.MinYear() + 49);
    int ticks = 0;
    QObject::connect(&slider, &atlas::TTimeSlider::SliderChange, &window, [&ticks] { ++ticks; });
    globe.Redraw();
    globe.Paint();
    QApplication::processEvents();

    std::vector<double> frames, steps, ratios;
    double cpuShare = 0;
    double playedTicks = 0;
    double pictures = 0;
    for (auto _ : state) {
        // Both drawn to the end at once, as for a picture of the window: the step's window is
        // taken in before the render, whatever pace playing keeps.
        for (int round = 0; round < kStepRounds; ++round) {
            Clock::time_point started = Clock::now();
            globe.Redraw();
            map.GlobeWidget().FinishRender();
            const double frame = Milliseconds(started);
            started = Clock::now();
            slider.MoveSlider(atlas::tsSliderBody, slider.SliderMax() < slider.MaxYear() ? 1 : slider.MinYear(),
                              slider.SliderMax() < slider.MaxYear());
            map.GlobeWidget().FinishRender();
            const double step = Milliseconds(started);
            frames.push_back(frame);
            steps.push_back(step);
            ratios.push_back(step / frame);
            QApplication::processEvents();
        }

        const int ticksBefore = ticks;
        const std::uint64_t picturesBefore = globe.FinishedPictures();
        const double cpuBefore = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        slider.Play();
        RunEventLoop(std::chrono::duration_cast<std::chrono::milliseconds>(kPlayTime));
        slider.Stop();
        const double wallSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        cpuShare = (CpuSeconds() - cpuBefore) / wallSeconds;
        playedTicks = ticks - ticksBefore;
        pictures = static_cast<double>(globe.FinishedPictures() - picturesBefore);
    }
    state.counters["frame_ms"] = Median(frames);
    state.counters["step_ms"] = Median(steps);
    state.counters["step/frame"] = Median(ratios);
    state.counters["step/frame_goal"] = 1.2;
    state.counters["cpu_share"] = cpuShare;
    state.counters["cpu_share_goal"] = 0.5;
    state.counters["ticks"] = playedTicks;
    state.counters["pictures"] = pictures;
    state.counters["map_width"] = map.width();
    state.counters["map_height"] = map.height();
    state.counters["events"] = static_cast<double>(bench::HundredThousandTree().Events.GetCount());
}

}  // namespace

BENCHMARK(BM_TimeSliderPlay)->Unit(benchmark::kMillisecond)->Iterations(1);
