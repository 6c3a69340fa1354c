// The globe window drawing in pieces on each map shape, away from meridian 0 as well: every view
// gets a finished picture, and once it is shown nothing more is drawn while nothing changes (the
// process idles). A hand dragging a heavy map, turning the wheel over it or resizing its window
// sees a picture every frame time, the last of where the hand stopped; a change of content that
// comes meanwhile (a playing time slider) never shows in a picture beside the state before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/map_point.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/qt/globe_widget.h"
#include "engine/qt/qt_color.h"
#include "testing/case_names.h"

namespace orvane::engine {
namespace {

using namespace std::chrono_literals;

// The window, a layer "Slow" whose points each take `perPoint` to draw, and a count of the
// renders begun.
class SlowMapWindow {
public:
    explicit SlowMapWindow(QSize size = QSize(420, 320))
    {
        widget_.resize(size);
        widget_.show();
        globe().SetScrollBars(TGScrollBars::None);
        globe().Events().OnObjectRender = [this](TGLayer& drawn, IGMapPoint&, TGRenderStateSet) {
            if (drawn.GetName() == "Slow")
                std::this_thread::sleep_for(perPoint_);
        };
    }
    ~SlowMapWindow() { globe().Events().OnObjectRender = nullptr; }

    TGGlobe& globe() { return widget_.Globe(); }
    TGGlobeWidget& widget() { return widget_; }
    void SetPointTime(std::chrono::microseconds time) { perPoint_ = time; }
    // Points on a grid of `columns` x `rows`, `step` degrees apart, centred on (longitude, latitude).
    void AddSlowLayer(double longitude, double latitude, int columns, int rows, double step)
    {
        auto layer = std::make_unique<TGLayer>(&globe());
        layer->SetName("Slow");
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                TGRef<TGMapPoint> point = MakeInterfaced<TGMapPoint>();
                point->SetCentroid(DegreesToPointLL(longitude + (column - (columns - 1) / 2.0) * step,
                                                    latitude + (row - (rows - 1) / 2.0) * step));
                layer->GetObjectSource().Add(point);
            }
        globe().RootLayer()->Layers().Add(std::move(layer));
    }
    bool Idle() { return !globe().NeedsRender() && !globe().RenderUnderWay(); }

private:
    TGGlobeWidget widget_;
    std::chrono::microseconds perPoint_{1000};
};

// Handles the events waiting, as the window system's loop does once.
void OneTurn() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// The whole world on that projection, unturned.
void FitTheWorld(TGGlobe& globe, const char* projection)
{
    TGProjector& view = globe.Projector();
    view.SetProjectionClass(projection);
    view.SetXRotation(0);
    view.SetYRotation(0);
    globe.FitWorld();
}

const char* ShapeName(const char* projection)
{
    const std::string_view name(projection);
    return name == TGSphericalPrj::kClassName ? "sphere" : name == TGCartesianPrj::kClassName ? "flat" : "mercator";
}

using ShapeCase = std::tuple<const char*, double, double>;  // projection, central meridian, y-rotation

std::string ShapeCaseName(const ::testing::TestParamInfo<ShapeCase>& info)
{
    const auto& [projection, meridian, yRotation] = info.param;
    return std::string(ShapeName(projection)) + "_meridian_" + case_names::Number(meridian) + "_turned_" +
           case_names::Number(yRotation);
}

class MapShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MapShapes, EveryViewGetsAFinishedPictureAndThenNothingMoreIsDrawn)
{
    const auto [projection, meridian, yRotation] = GetParam();
    SlowMapWindow window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.widget()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Idle(); }, 30000));
    TGGlobe& globe = window.globe();
    // Points at latitude 40 all round the world: at least half of them show in any view, and
    // a frame takes far longer than one piece.
    window.AddSlowLayer(0, 40, 72, 1, 5);
    FitTheWorld(globe, projection);
    TGProjector& view = globe.Projector();
    view.SetCentralMeridian(meridian);
    // On a flat map a turn pans it: the central meridian moves on by the turn.
    view.SetYRotation(yRotation);

    const std::uint64_t pictures = globe.FinishedPictures();
    const std::uint64_t renders = globe.RendersBegun();
    int turns = 0;
    while (turns < 2000 && !(globe.FinishedPictures() > pictures && window.Idle())) {
        OneTurn();
        ++turns;
    }
    ASSERT_GT(globe.FinishedPictures(), pictures) << "no picture after " << turns << " turns of the event loop";
    ASSERT_TRUE(window.Idle()) << "still drawing after " << turns << " turns of the event loop";
    EXPECT_GT(turns, 2) << "the frame is longer than one piece";
    EXPECT_EQ(globe.RendersBegun(), renders + 1) << "one render for the new view";
    EXPECT_EQ(globe.TitlesView(), view.ViewKey());
    // The surface fills the map: the sea shows away from the points and the graticule.
    TGPointLL centre;
    ASSERT_TRUE(view.XYToPointLL(globe.ClientWidth() / 2, globe.ClientHeight() / 2, centre));
    TPoint sea;
    ASSERT_TRUE(view.PointLLToXY({centre.Longitude - 17 * GUPerDegree / 5, -33 * GUPerDegree, 0}, sea));
    EXPECT_EQ(window.widget().ShownImage().pixelColor(sea.X, sea.Y), ToQColor(globe.SurfaceColor()));

    // Once it is shown, nothing more is drawn until something changes.
    for (int turn = 0; turn < 100; ++turn)
        OneTurn();
    EXPECT_EQ(globe.RendersBegun(), renders + 1);
    EXPECT_TRUE(window.Idle());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapShapes,
    ::testing::Combine(::testing::Values(TGSphericalPrj::kClassName, TGCartesianPrj::kClassName,
                                         TGMercatorPrj::kClassName),
                       ::testing::Values(0.0, 10.0, -120.0, 179.0), ::testing::Values(0.0, 0.0217)),
    ShapeCaseName);

// ---- a hand on a heavy map, on the map's own clock ----------------------------------------------

// The window with its layer "Slow" of 40 points in view, on a clock the test moves: each point
// takes its share of the frame time to draw and each turn of the event loop a quarter of a
// millisecond, so that what the test sees is the same however busy the machine is.
class HandOnAHeavyMap {
public:
    HandOnAHeavyMap(const char* projection, std::chrono::microseconds frame) : window_(QSize(320, 240))
    {
        TGGlobe& globe = window_.globe();
        globe.SetRenderClock([this] { return now_; });
        const std::chrono::microseconds perPoint = frame / kPoints;
        globe.Events().OnObjectRender = [this, perPoint](TGLayer& drawn, IGMapPoint&, TGRenderStateSet) {
            if (drawn.GetName() == "Slow") {
                now_ += perPoint;
                if (onSlowPoint_)
                    onSlowPoint_();
            }
        };
        window_.AddSlowLayer(0, 0, 8, 5, 6);
        FitTheWorld(globe, projection);
        globe.Projector().SetScaleFactor(globe.Projector().ScaleFactor() * 2);
        globe.Events().OnPaint = [this] {
            shown_.push_back(now_);
            shownRenders_.push_back(window_.globe().RendersBegun());
        };
    }
    ~HandOnAHeavyMap()
    {
        window_.globe().Events().OnPaint = nullptr;
        window_.globe().SetRenderClock(nullptr);
    }

    static constexpr int kPoints = 40;
    static constexpr std::chrono::microseconds kTurn{250};

    SlowMapWindow& window() { return window_; }
    TGGlobe& globe() { return window_.globe(); }
    std::chrono::steady_clock::time_point Now() const { return now_; }
    // Called for each point of "Slow" drawn.
    void OnSlowPoint(std::function<void()> handler) { onSlowPoint_ = std::move(handler); }
    // The count of renders begun at each picture shown: the number of the render that drew it.
    const std::vector<std::uint64_t>& ShownRenders() const { return shownRenders_; }
    bool WaitUntilIdle() { return QTest::qWaitFor([this] { return window_.Idle(); }, 30000); }

    // For `length` of the map's time the hand acts (`act` with its count) every `every`, acts that
    // came while the event loop was busy one after the other. What was shown meanwhile: the
    // number of pictures, the longest time without one (from the start, between pictures and to
    // the end) and the renders begun.
    struct Seen {
        int Pictures = 0;
        std::chrono::microseconds LongestGap{};
        std::uint64_t RendersBegun = 0;
        std::string Gaps;
    };
    Seen Run(std::chrono::milliseconds length, std::chrono::microseconds every, const std::function<void(int)>& act)
    {
        shown_.clear();
        const auto began = now_;
        const std::uint64_t rendersBefore = globe().RendersBegun();
        auto next = began;
        int acts = 0;
        while (now_ - began < length) {
            while (now_ >= next) {
                next += every;
                act(acts++);
            }
            OneTurn();
            now_ += kTurn;
        }
        Seen seen;
        seen.RendersBegun = globe().RendersBegun() - rendersBefore;
        std::vector<std::chrono::steady_clock::time_point> moments{began};
        moments.insert(moments.end(), shown_.begin(), shown_.end());
        moments.push_back(now_);
        seen.Pictures = static_cast<int>(shown_.size());
        for (std::size_t i = 1; i < moments.size(); ++i) {
            const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(moments[i] - moments[i - 1]);
            seen.LongestGap = std::max(seen.LongestGap, gap);
            seen.Gaps += " " + std::to_string(gap.count() / 1000);
        }
        return seen;
    }

    // Mouse events on the window's viewport.
    void Send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        QWidget* viewport = window_.widget().viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }
    QPointF Centre()
    {
        QWidget* viewport = window_.widget().viewport();
        return {viewport->width() / 2.0, viewport->height() / 2.0};
    }

private:
    SlowMapWindow window_;
    std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::now();
    std::vector<std::chrono::steady_clock::time_point> shown_;
    std::vector<std::uint64_t> shownRenders_;
    std::function<void()> onSlowPoint_;
};

constexpr std::chrono::milliseconds kHandTime{2000};
constexpr std::chrono::milliseconds kMoveEvery{8};

// What the hand does every 8 ms: drag the map by 2 pixels, back and forth over 60, or turn the
// wheel (the map frame zooms by 1.1 at the pointer each step), eight steps in and eight out by
// turns.
enum class Hand { Drags, TurnsTheWheel };

std::function<void(int)> HandMoves(HandOnAHeavyMap& map, Hand hand)
{
    if (hand == Hand::TurnsTheWheel)
        return [&map](int step) {
            const TPoint at{map.globe().ClientWidth() / 2 + 20, map.globe().ClientHeight() / 2};
            map.globe().Projector().ZoomAt(at, step / 8 % 2 == 0 ? 1.1 : 1 / 1.1);
        };
    return [&map](int step) {
        const QPointF centre = map.Centre();
        const int leg = step % 60;
        const double offset = 2.0 * (step / 60 % 2 == 0 ? leg : 60 - leg);
        map.Send(QEvent::MouseMove, QPointF(centre.x() + offset, centre.y()), Qt::LeftButton);
    };
}

using HandCase = std::tuple<const char*, Hand, int>;  // projection, what the hand does, frame ms

std::string HandCaseName(const ::testing::TestParamInfo<HandCase>& info)
{
    return std::string(ShapeName(std::get<0>(info.param))) +
           (std::get<1>(info.param) == Hand::Drags ? "_drag_" : "_wheel_") + std::to_string(std::get<2>(info.param)) +
           "ms";
}

class AHandOnAHeavyMap : public ::testing::TestWithParam<HandCase> {};

// For two seconds the hand moves every 8 ms while a frame takes 6 to 96 ms: every render runs to
// its end and the next draws the newest view, so the pictures come at least at 80 % of the pace
// the frame allows (one a frame, and no more than one a move), no render is thrown away, and once
// the hand stops the last picture shows where it stopped.
TEST_P(AHandOnAHeavyMap, SeesAPictureEveryFrameTimeAndTheLastWhereItStopped)
{
    const auto [projection, hand, frameMs] = GetParam();
    const std::chrono::milliseconds frame(frameMs);
    HandOnAHeavyMap map(projection, frame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map.window().widget()));
    ASSERT_TRUE(map.WaitUntilIdle());
    if (hand == Hand::Drags) {
        map.Send(QEvent::MouseButtonPress, map.Centre(), Qt::LeftButton);
        ASSERT_TRUE(map.globe().Rotating());
    }
    const HandOnAHeavyMap::Seen seen = map.Run(kHandTime, kMoveEvery, HandMoves(map, hand));
    const std::uint64_t rendersWhenStopped = map.globe().RendersBegun();
    if (hand == Hand::Drags)
        map.Send(QEvent::MouseButtonRelease, map.Centre(), Qt::NoButton);

    const double allowed = static_cast<double>(kHandTime.count()) / std::max(frame, kMoveEvery).count();
    EXPECT_GE(seen.Pictures, 0.8 * allowed) << seen.Pictures << " pictures, gaps (ms):" << seen.Gaps;
    // Every render begun was finished but the one under way when the hand stopped.
    EXPECT_LE(seen.RendersBegun, static_cast<std::uint64_t>(seen.Pictures) + 1);
    ASSERT_TRUE(map.WaitUntilIdle());
    EXPECT_EQ(map.globe().TitlesView(), map.globe().Projector().ViewKey()) << "the last picture shows where the hand stopped";
    EXPECT_LE(map.globe().RendersBegun(), rendersWhenStopped + 1) << "one render of the newest view after the hand stopped";
}

INSTANTIATE_TEST_SUITE_P(Cases, AHandOnAHeavyMap,
                         ::testing::Combine(::testing::Values(TGSphericalPrj::kClassName, TGCartesianPrj::kClassName,
                                                              TGMercatorPrj::kClassName),
                                            ::testing::Values(Hand::Drags, Hand::TurnsTheWheel),
                                            ::testing::Values(6, 12, 24, 48, 96)),
                         HandCaseName);

using ResizeCase = std::tuple<const char*, int>;  // projection, frame ms

class AResizedHeavyMap : public ::testing::TestWithParam<ResizeCase> {};

// The window is resized every 16 ms for two seconds, a frame taking 12 to 96 ms: the render under
// way goes on at the size it began with, so a picture shows at least every two frame times (every
// two resizes when a frame is shorter than the time between them), and the last is of the
// window's last size.
TEST_P(AResizedHeavyMap, ShowsAPictureAtLeastEveryTwoFrameTimes)
{
    const auto [projection, frameMs] = GetParam();
    const std::chrono::milliseconds frame(frameMs);
    constexpr std::chrono::milliseconds kResizeEvery{16};
    HandOnAHeavyMap map(projection, frame);
    TGGlobeWidget& widget = map.window().widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(map.WaitUntilIdle());
    const HandOnAHeavyMap::Seen seen = map.Run(kHandTime, kResizeEvery, [&widget](int step) {
        const int grown = 4 * (step % 20 < 10 ? step % 20 : 20 - step % 20);
        widget.resize(320 + grown, 240 + grown);
    });
    const std::chrono::milliseconds pace = std::max(frame, kResizeEvery);
    EXPECT_GE(seen.Pictures, 0.8 * kHandTime.count() / pace.count()) << "gaps (ms):" << seen.Gaps;
    EXPECT_LE(seen.LongestGap, 2 * pace) << seen.Pictures << " pictures, gaps (ms):" << seen.Gaps;
    ASSERT_TRUE(map.WaitUntilIdle());
    EXPECT_EQ(map.globe().TitlesView(), map.globe().Projector().ViewKey());
    const double ratio = widget.viewport()->devicePixelRatioF();
    EXPECT_EQ(widget.ShownImage().width(), std::lrint(widget.viewport()->width() * ratio));
    EXPECT_EQ(widget.ShownImage().height(), std::lrint(widget.viewport()->height() * ratio));
}

INSTANTIATE_TEST_SUITE_P(Cases, AResizedHeavyMap,
                         ::testing::Combine(::testing::Values(TGSphericalPrj::kClassName, TGCartesianPrj::kClassName,
                                                              TGMercatorPrj::kClassName),
                                            ::testing::Values(12, 24, 48, 96)),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) {
                             return std::string(ShapeName(std::get<0>(info.param))) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "ms";
                         });

// A drag while a time slider plays: the slider's window moves on every 3 ms as a change of
// content, which the presenters read while they draw. No picture shows two windows: each change
// waits for the render under way, and the render after it shows the newest window.
TEST(AHandOnAHeavyMapWhileTheSliderPlays, NoPictureShowsTwoWindows)
{
    HandOnAHeavyMap map(TGSphericalPrj::kClassName, std::chrono::milliseconds(24));
    TGGlobeWidget& widget = map.window().widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(map.WaitUntilIdle());
    int window = 0;
    // The windows each render met, by the count of renders begun.
    std::map<std::uint64_t, std::set<int>> met;
    map.OnSlowPoint([&] { met[map.globe().RendersBegun()].insert(window); });
    map.Send(QEvent::MouseButtonPress, map.Centre(), Qt::LeftButton);
    const std::function<void(int)> drag = HandMoves(map, Hand::Drags);
    // Acts every millisecond: the slider's tick every third, the hand's move every eighth.
    const HandOnAHeavyMap::Seen seen = map.Run(kHandTime, std::chrono::milliseconds(1), [&](int ms) {
        if (ms % 3 == 0)
            widget.ChangeContent([&window, ms] { window = ms / 3; });
        if (ms % 8 == 0)
            drag(ms / 8);
    });
    map.Send(QEvent::MouseButtonRelease, map.Centre(), Qt::NoButton);
    ASSERT_TRUE(map.WaitUntilIdle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !widget.ContentChangeWaiting() && map.window().Idle(); }, 30000));
    const std::vector<std::uint64_t>& finished = map.ShownRenders();
    EXPECT_GE(seen.Pictures, 0.8 * kHandTime.count() / 24) << "gaps (ms):" << seen.Gaps;
    int mixed = 0;
    for (const std::uint64_t render : finished)
        mixed += met[render].size() > 1 ? 1 : 0;
    EXPECT_EQ(mixed, 0) << "of " << finished.size() << " pictures";
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(met[finished.back()], std::set<int>{window}) << "the last picture shows the newest window";
}

}  // namespace
}  // namespace orvane::engine
