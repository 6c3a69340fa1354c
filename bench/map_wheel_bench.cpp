// A wheel step on the map of a heavy atlas in the program's map frame at 1600 x 1000, on the
// shipped base map in the atlas's default options, on the sphere, the flat map and the Mercator
// map, the view over Europe (bench/map_view.h) with every marker in it: the time from the wheel
// event to the end of the first paint of the window that shows the new view ("first_image_ms"),
// the wheel turned in and out by turns. Beside it, in the same run, the floor: a frame of the base
// map alone drawn at once ("base_ms"), and a frame of the whole map drawn at once ("frame_ms"),
// which the window's first image costs besides its pieces and paints. Two atlases (bench/map_atlases.h): the 100,000-person atlas
// (goal: the first image within 30 ms) and the atlas of 60,000 titled place markers.
//
// The base map is the shipped "MapData.sdb" of this build (scripts/build-mapdata.sh); without it
// the benchmark says so and does not run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <vector>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/options/atlas_options.h"
#include "atlas/qt/map/map_frame.h"
#include "bench/map_atlases.h"
#include "bench/map_view.h"
#include "bench/shipped_base_map.h"
#include "bench/shown_window.h"
#include "bench/timing.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/globe/globe.h"
#include "engine/core/sdb/spatial_database.h"
#include "engine/qt/gui_application.h"

namespace {

using namespace orvane;
using bench::Clock;
using bench::MapAtlas;
using bench::Median;
using bench::Milliseconds;

// Counts the paints of the window and notes the moment a finished picture of the globe is there.
class PaintWatch : public QObject, public engine::IGGlobeListener {
public:
    explicit PaintWatch(engine::TGGlobe& globe) : globe_(globe) { globe.AddListener(*this); }
    ~PaintWatch() override { globe_.RemoveListener(*this); }

    void Start() { finished_ = false; }
    // A paint that shows the finished picture is over.
    bool Shown() const { return finished_ && paints_ >= paintsWanted_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints_;
        return QObject::eventFilter(watched, event);
    }
    void GlobeNotify(engine::TGGlobe& globe, engine::TGGlobeNotification code) override
    {
        if (code != engine::TGGlobeNotification::Painted)
            return;
        finished_ = true;
        // Finished inside a paint, that paint shows it; finished off the paint event, the next one.
        paintsWanted_ = globe.Painting() ? paints_ : paints_ + 1;
    }

private:
    engine::TGGlobe& globe_;
    int paints_ = 0;
    int paintsWanted_ = 0;
    bool finished_ = false;
};

void BM_WheelStepToFirstImage(benchmark::State& state, MapAtlas kind, atlas::TMapShape shape)
{
    engine::TGSpatialDatabase baseMap;
    if (!bench::OpenShippedBaseMap(state, baseMap))
        return;
    engine::EnsureGuiApplication("orvane_bench");

    atlas::TAtlasOptions defaults;
    defaults.Shape = shape;
    atlas::TfrmMap frame(&baseMap, &defaults);
    if (!bench::ShowExposed(state, frame, 1600, 1000))
        return;
    engine::TGGlobe& globe = frame.Globe();
    bench::ShowEurope(globe);

    atlas::TOVMapItemList list(bench::MapAtlasGenealogy(kind), &globe);
    atlas::TOVMapItem& set = bench::AddMapAtlasMarkers(list, kind);
    frame.SetMapItemList(&list);

    QWidget* viewport = frame.GlobeWidget().viewport();
    PaintWatch watch(globe);
    viewport->installEventFilter(&watch);
    const auto showNow = [&] {
        watch.Start();
        globe.Redraw();
        while (!watch.Shown())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    };
    showNow();

    const QPointF centre(viewport->width() / 2.0, viewport->height() / 2.0);
    std::vector<double> firstImages, bases, frames;
    bool in = true;
    // Milliseconds of a frame drawn at once.
    const auto drawnAtOnce = [&globe] {
        globe.Redraw();
        const Clock::time_point started = Clock::now();
        globe.Paint();
        return Milliseconds(started);
    };
    for (auto _ : state) {
        // The floor: the base map alone, drawn at once; then the whole map.
        set.SetVisible(false);
        bases.push_back(drawnAtOnce());
        set.SetVisible(true);
        frames.push_back(drawnAtOnce());
        showNow();

        QWheelEvent wheel(centre, viewport->mapToGlobal(centre), {}, {0, in ? 120 : -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        in = !in;
        watch.Start();
        const Clock::time_point started = Clock::now();
        QCoreApplication::sendEvent(viewport, &wheel);
        while (!watch.Shown())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        firstImages.push_back(Milliseconds(started));
    }
    viewport->removeEventFilter(&watch);
    state.counters["first_image_ms"] = Median(firstImages);
    if (kind == MapAtlas::People)
        state.counters["first_image_goal_ms"] = 30;
    state.counters["base_ms"] = Median(bases);
    state.counters["first_image/base"] = Median(firstImages) / std::max(Median(bases), 1e-9);
    state.counters["frame_ms"] = Median(frames);
    state.counters["first_image/frame"] = Median(firstImages) / std::max(Median(frames), 1e-9);
}

}  // namespace

BENCHMARK_CAPTURE(BM_WheelStepToFirstImage, people_sphere, MapAtlas::People, atlas::msSpherical)
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_WheelStepToFirstImage, people_flat, MapAtlas::People, atlas::msCartesian)
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_WheelStepToFirstImage, people_mercator, MapAtlas::People, atlas::msMercator)
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_WheelStepToFirstImage, places_sphere, MapAtlas::Places, atlas::msSpherical)
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_WheelStepToFirstImage, places_flat, MapAtlas::Places, atlas::msCartesian)
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_WheelStepToFirstImage, places_mercator, MapAtlas::Places, atlas::msMercator)
    ->Unit(benchmark::kMillisecond)->Iterations(10);
