// The globe window drawing in pieces on each map shape, away from meridian 0 as well: every view
// gets a finished picture, and once it is shown nothing more is drawn while nothing changes (the
// process idles). A hand dragging a heavy map or turning the wheel over it sees it move: pictures
// keep coming while it moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <chrono>
#include <memory>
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
    TGProjector& view = globe.Projector();
    view.SetProjectionClass(projection);
    view.SetXRotation(0);
    view.SetYRotation(0);
    globe.FitWorld();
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

enum class Hand { Drags, TurnsTheWheel };
using HandCase = std::tuple<const char*, Hand>;  // projection, what the hand does

std::string HandCaseName(const ::testing::TestParamInfo<HandCase>& info)
{
    return std::string(ShapeName(std::get<0>(info.param))) + (std::get<1>(info.param) == Hand::Drags ? "_drag" : "_wheel");
}

class AHandOnAHeavyMap : public ::testing::TestWithParam<HandCase> {};

// For two seconds the hand drags the map, a move every 8 ms, or turns the wheel, a step every
// 8 ms (the map frame zooms by 1.1 at the pointer each step), eight steps in and eight out by
// turns; the map's frame takes about 40 ms, so each move makes the picture under way stale long
// before it is done. Pictures keep coming, no more than 250 ms apart, and the last one shows
// where the hand stopped. The time is the map's own clock, which the test moves: a point of the
// layer takes 1 ms to draw and each turn of the event loop 1 ms besides, so what the test sees is
// the same however busy the machine is.
TEST_P(AHandOnAHeavyMap, SeesAPictureAtLeastEveryQuarterSecond)
{
    const char* const projection = std::get<0>(GetParam());
    const Hand hand = std::get<1>(GetParam());
    // A small window: the base map costs little beside the layer.
    SlowMapWindow window(QSize(320, 240));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.widget()));
    TGGlobe& globe = window.globe();
    auto now = std::chrono::steady_clock::now();
    globe.SetRenderClock([&now] { return now; });
    globe.Events().OnObjectRender = [&now](TGLayer& drawn, IGMapPoint&, TGRenderStateSet) {
        if (drawn.GetName() == "Slow")
            now += 1ms;
    };
    // 40 points that stay in view while the hand moves: the layer's frame takes some 40 ms.
    window.AddSlowLayer(0, 0, 8, 5, 6);
    TGProjector& view = globe.Projector();
    view.SetProjectionClass(projection);
    view.SetXRotation(0);
    view.SetYRotation(0);
    globe.FitWorld();
    view.SetScaleFactor(view.ScaleFactor() * 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Idle(); }, 30000));

    std::vector<std::chrono::steady_clock::time_point> shown;
    globe.Events().OnPaint = [&shown, &now] { shown.push_back(now); };
    QWidget* viewport = window.widget().viewport();
    const QPointF centre(viewport->width() / 2.0, viewport->height() / 2.0);
    const auto send = [viewport](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    double x = centre.x();
    double step = 2;
    int moves = 0;
    const auto move = [&] {
        if (hand == Hand::Drags) {
            x += step;
            if (std::abs(x - centre.x()) >= 60)
                step = -step;
            send(QEvent::MouseMove, QPointF(x, centre.y()), Qt::LeftButton);
        } else {
            const TPoint at{globe.ClientWidth() / 2 + 20, globe.ClientHeight() / 2};
            view.ZoomAt(at, moves / 8 % 2 == 0 ? 1.1 : 1 / 1.1);
        }
        ++moves;
    };
    if (hand == Hand::Drags) {
        send(QEvent::MouseButtonPress, centre, Qt::LeftButton);
        ASSERT_TRUE(globe.Rotating());
    }
    const auto began = now;
    const std::uint64_t rendersBefore = globe.RendersBegun();
    auto nextMove = began;
    while (now - began < 2s) {
        // Moves that came while the loop was busy are handled one after the other.
        while (now >= nextMove) {
            nextMove += 8ms;
            move();
        }
        OneTurn();
        now += 1ms;
    }
    const auto ended = now;
    const std::uint64_t rendersBegun = globe.RendersBegun() - rendersBefore;
    if (hand == Hand::Drags)
        send(QEvent::MouseButtonRelease, QPointF(x, centre.y()), Qt::NoButton);
    globe.Events().OnPaint = nullptr;

    std::vector<std::chrono::steady_clock::time_point> moments{began};
    moments.insert(moments.end(), shown.begin(), shown.end());
    moments.push_back(ended);
    std::chrono::steady_clock::duration longest{};
    std::string gaps;
    for (std::size_t i = 1; i < moments.size(); ++i) {
        longest = std::max(longest, moments[i] - moments[i - 1]);
        gaps += " " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(moments[i] - moments[i - 1]).count());
    }
    EXPECT_GE(moves, 240);
    EXPECT_GE(shown.size(), 8u);
    // Most renders begun were dropped for a newer view: the hand outran the map.
    EXPECT_GT(rendersBegun, shown.size());
    EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 250)
        << shown.size() << " pictures in " << moves << " moves, gaps (ms):" << gaps;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Idle(); }, 30000));
    EXPECT_EQ(globe.TitlesView(), view.ViewKey()) << "the last picture shows where the hand stopped";
}

INSTANTIATE_TEST_SUITE_P(Cases, AHandOnAHeavyMap,
                         ::testing::Combine(::testing::Values(TGSphericalPrj::kClassName, TGMercatorPrj::kClassName),
                                            ::testing::Values(Hand::Drags, Hand::TurnsTheWheel)),
                         HandCaseName);

}  // namespace
}  // namespace orvane::engine
