// Dragging the map of a heavy atlas: the program's map frame at 1600 x 1000 on the shipped base map
// in the atlas's default options, the view over Europe (bench/map_view.h) with every marker in
// it, the left button
// held and the pointer moved by 4 pixels every 8 ms for 3 s, back and forth, as a hand drags. What
// a user sees meanwhile: the finished pictures shown a second ("pictures_per_s") and the longest
// time without a new picture ("longest_gap_ms", counted from the press to the first picture,
// between pictures and from the last picture to the release). Beside them the time of a frame of
// the same view drawn at once ("frame_ms", the median of three).
//
// Two atlases: the 100,000-person atlas (bench/hundred_thousand_tree.h, one marker set of
// everyone's events; goal: a picture at least every 200 ms), and an atlas of 60,000 titled place
// markers spread over the view (bench/map_atlases.h; goal: a picture at least once in a
// frame's time plus 200 ms); each on the sphere, the flat map and the Mercator map. Goal for both:
// at least 0.8 x 1000 / frame_ms pictures a second ("pictures_per_s_goal"), what renders that run
// to their end, the newest view drawn next, allow. The figures are the medians of the drags.
//
// The base map is the shipped "MapData.sdb" of this build (scripts/build-mapdata.sh); without it
// the benchmark says so and does not run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <vector>

#include "atlas/core/markers/genealogy_markers.h"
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
using bench::Median;
using bench::Milliseconds;

constexpr auto kDrag = std::chrono::seconds(3);
constexpr auto kMoveEvery = std::chrono::milliseconds(8);
constexpr int kStepPixels = 4;

using bench::MapAtlas;

// Notes the moment of each picture the globe finishes: the window shows it at once.
class PictureWatch : public engine::IGGlobeListener {
public:
    explicit PictureWatch(engine::TGGlobe& globe) : globe_(globe) { globe.AddListener(*this); }
    ~PictureWatch() { globe_.RemoveListener(*this); }
    PictureWatch(const PictureWatch&) = delete;
    PictureWatch& operator=(const PictureWatch&) = delete;

    void GlobeNotify(engine::TGGlobe&, engine::TGGlobeNotification code) override
    {
        if (code == engine::TGGlobeNotification::Painted)
            shown_.push_back(Clock::now());
    }
    std::vector<Clock::time_point>& Shown() { return shown_; }

private:
    engine::TGGlobe& globe_;
    std::vector<Clock::time_point> shown_;
};

void SendMouse(QWidget* viewport, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

// Runs the event loop until the globe has nothing left to draw, for at most 30 s (a map that never
// finishes its picture is measured as it is).
void WaitUntilIdle(engine::TGGlobe& globe)
{
    const Clock::time_point began = Clock::now();
    while ((globe.NeedsRender() || globe.RenderUnderWay()) && Clock::now() - began < std::chrono::seconds(30))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}

void BM_DragPictures(benchmark::State& state, MapAtlas kind, atlas::TMapShape shape)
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
    bench::AddMapAtlasMarkers(list, kind);
    frame.SetMapItemList(&list);
    frame.Options().UpdateLayerFading(globe);

    // A frame drawn at once, for scale: the median of three.
    std::vector<double> frames;
    for (int i = 0; i < 3; ++i) {
        globe.Redraw();
        const Clock::time_point began = Clock::now();
        globe.Paint();
        frames.push_back(Milliseconds(began));
    }
    const double frameTime = Median(frames);
    globe.Redraw();
    WaitUntilIdle(globe);

    QWidget* viewport = frame.GlobeWidget().viewport();
    const QPointF centre(viewport->width() / 2.0, viewport->height() / 2.0);
    PictureWatch watch(globe);
    std::vector<double> rates, gaps, counts;
    for (auto _ : state) {
        watch.Shown().clear();
        SendMouse(viewport, QEvent::MouseButtonPress, centre, Qt::LeftButton);
        const Clock::time_point pressed = Clock::now();
        Clock::time_point nextMove = pressed + kMoveEvery;
        double x = centre.x();
        int direction = 1;
        while (Clock::now() - pressed < kDrag) {
            if (Clock::now() >= nextMove) {
                nextMove += kMoveEvery;
                x += direction * kStepPixels;
                if (std::abs(x - centre.x()) >= 300)
                    direction = -direction;
                SendMouse(viewport, QEvent::MouseMove, QPointF(x, centre.y()), Qt::LeftButton);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        const Clock::time_point released = Clock::now();
        SendMouse(viewport, QEvent::MouseButtonRelease, QPointF(x, centre.y()), Qt::NoButton);
        std::vector<Clock::time_point> moments{pressed};
        for (const Clock::time_point shown : watch.Shown())
            if (shown < released)
                moments.push_back(shown);
        const double pictures = static_cast<double>(moments.size() - 1);
        moments.push_back(released);
        double longest = 0;
        for (std::size_t i = 1; i < moments.size(); ++i)
            longest = std::max(longest, std::chrono::duration<double, std::milli>(moments[i] - moments[i - 1]).count());
        const double seconds = std::chrono::duration<double>(released - pressed).count();
        counts.push_back(pictures);
        rates.push_back(pictures / seconds);
        gaps.push_back(longest);
        state.PauseTiming();
        WaitUntilIdle(globe);
        state.ResumeTiming();
    }
    frame.SetMapItemList(nullptr);
    state.counters["frame_ms"] = frameTime;
    state.counters["pictures"] = Median(counts);
    state.counters["pictures_per_s"] = Median(rates);
    state.counters["longest_gap_ms"] = Median(gaps);
    state.counters["longest_gap_goal_ms"] = kind == MapAtlas::People ? 200 : frameTime + 200;
    state.counters["pictures_per_s_goal"] = 0.8 * 1000 / std::max(frameTime, 1e-9);
}

}  // namespace

BENCHMARK_CAPTURE(BM_DragPictures, people_sphere, MapAtlas::People, atlas::msSpherical)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_DragPictures, people_flat, MapAtlas::People, atlas::msCartesian)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_DragPictures, people_mercator, MapAtlas::People, atlas::msMercator)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_DragPictures, places_sphere, MapAtlas::Places, atlas::msSpherical)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_DragPictures, places_flat, MapAtlas::Places, atlas::msCartesian)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_DragPictures, places_mercator, MapAtlas::Places, atlas::msMercator)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
