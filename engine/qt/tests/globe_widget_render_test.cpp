// The globe window renders off its paint event, a piece at a time from the event loop: a paint
// shows the last finished picture, input is handled while a long render runs, a render under way
// when the view changes is finished and shown and the new view painted next, a change of content
// waits for the render under way (whatever else asked for a redraw meanwhile) and the newest one
// comes next, partial pictures show with periodic updates and only finished ones without, and a
// picture of the window waits for the finished map.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <chrono>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "fixtures/engine/feature_layer.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/map_point.h"
#include "engine/core/objects/object_source.h"
#include "engine/qt/globe_widget.h"
#include "engine/qt/qt_color.h"
#include "fixtures/engine/world_fixtures.h"

namespace orvane::engine {
namespace {

using namespace std::chrono_literals;

class GlobeWidgetRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        widget_ = std::make_unique<TGGlobeWidget>();
        globe().SetScrollBars(TGScrollBars::None);
        widget_->resize(420, 320);
        widget_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget_.get()));
        content_ = MakeWorldTestContent();
        globe().RootLayer()->Layers().Add(MakeFeatureLayer(globe(), content_->Features(), content_->TitleFont()));
        globe().Projector().SetXRotation(0);
        globe().Projector().SetYRotation(0);
        globe().FitWorld();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Idle(); }, 20000));
    }
    TGGlobe& globe() { return widget_->Globe(); }
    bool Idle() { return !globe().NeedsRender() && !globe().RenderUnderWay(); }
    // Device pixel of a globe point in the current view.
    QPoint Device(double longitude, double latitude)
    {
        TPoint at;
        EXPECT_TRUE(globe().Projector().PointLLToXY(DegreesToPointLL(longitude, latitude), at));
        return {at.X, at.Y};
    }
    // A layer of points each of which takes a millisecond to draw.
    void AddSlowLayer(int points)
    {
        auto layer = std::make_unique<TGLayer>(&globe());
        layer->SetName("Slow");
        for (int i = 0; i < points; ++i) {
            TGRef<TGMapPoint> point = MakeInterfaced<TGMapPoint>();
            point->SetCentroid(DegreesToPointLL(-60 + i % 120, -30 + i / 120));
            layer->GetObjectSource().Add(point);
        }
        globe().RootLayer()->Layers().Add(std::move(layer));
        globe().Events().OnObjectRender = [](TGLayer& drawn, IGMapPoint&, TGRenderStateSet) {
            if (drawn.GetName() == "Slow")
                std::this_thread::sleep_for(1ms);
        };
    }
    // Handles the events waiting, as the window system's loop does once.
    void OneTurn() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

    std::unique_ptr<TGGlobeWidget> widget_;
    std::unique_ptr<TGFeatureContent> content_;
};

TEST_F(GlobeWidgetRenderTest, APaintShowsTheLastFinishedPictureAndTheNextFollows)
{
    const QPoint sea = Device(-35, -25);
    EXPECT_EQ(widget_->ShownImage().pixelColor(sea), ToQColor(clAqua));
    globe().SetSurfaceColor(clRed);
    widget_->viewport()->repaint();
    // The paint did not draw the map: the old picture, and a render waits.
    EXPECT_EQ(widget_->ShownImage().pixelColor(sea), ToQColor(clAqua));
    EXPECT_TRUE(globe().NeedsRender());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Idle(); }, 20000));
    EXPECT_EQ(widget_->ShownImage().pixelColor(sea), ToQColor(clRed));
}

TEST_F(GlobeWidgetRenderTest, APictureTheGlobeDrawsItselfIsTheOneShown)
{
    const QPoint sea = Device(-35, -25);
    globe().SetSurfaceColor(clRed);
    // Drawn at once, outside the window's own pieces: nothing is left for them to draw.
    ASSERT_TRUE(globe().Paint());
    EXPECT_TRUE(Idle());
    widget_->viewport()->repaint();
    EXPECT_EQ(widget_->ShownImage().pixelColor(sea), ToQColor(clRed));
    // A picture of the window shows it too.
    EXPECT_EQ(widget_->viewport()->grab().toImage().pixelColor(sea / widget_->devicePixelRatioF()), ToQColor(clRed));
}

TEST_F(GlobeWidgetRenderTest, InputIsHandledWhileALongRenderRuns)
{
    AddSlowLayer(400);
    globe().Redraw();
    OneTurn();
    ASSERT_TRUE(globe().RenderUnderWay());
    // A press of the zoom button, queued as the window system queues it, is handled in the next
    // turn of the loop, long before the render can be over.
    const QPoint at(100, 80);
    QCoreApplication::postEvent(widget_->viewport(),
                                new QMouseEvent(QEvent::MouseButtonPress, at, widget_->viewport()->mapToGlobal(at),
                                                Qt::RightButton, Qt::RightButton, Qt::NoModifier));
    OneTurn();
    EXPECT_TRUE(globe().ZoomBoxActive());
    EXPECT_TRUE(globe().RenderUnderWay());
    QTest::mouseRelease(widget_->viewport(), Qt::RightButton, {}, at);
    globe().Events().OnObjectRender = nullptr;
}

TEST_F(GlobeWidgetRenderTest, ARenderUnderWayWhenTheViewChangesIsShownAndTheNewViewPaintedNext)
{
    AddSlowLayer(200);
    int started = 0;
    int finished = 0;
    globe().Events().OnBeforeRender = [&] { ++started; };
    globe().Events().OnPaint = [&] { ++finished; };
    globe().Redraw();
    OneTurn();
    ASSERT_TRUE(globe().RenderUnderWay());
    // The view turns while the render is under way, twice.
    globe().Projector().SetYRotation(globe().Projector().YRotation() + 40);
    OneTurn();
    globe().Projector().SetYRotation(globe().Projector().YRotation() + 40);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Idle(); }, 30000));
    // The render under way was finished; one more drew the newest view, which shows.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(globe().TitlesView(), globe().Projector().ViewKey());
    const QImage shown = widget_->ShownImage();
    const QImage grabbed = widget_->viewport()->grab().toImage().convertToFormat(shown.format());
    EXPECT_EQ(grabbed, shown);
    globe().Events().OnObjectRender = nullptr;
}

TEST_F(GlobeWidgetRenderTest, WithPeriodicUpdatesThePartialPicturesShow)
{
    AddSlowLayer(400);
    const QImage before = widget_->ShownImage();
    globe().SetPeriodicUpdateTime(20);
    int partial = 0;
    bool partialShown = false;
    globe().Events().OnPeriodicUpdate = [&] { ++partial; };
    globe().SetSurfaceColor(clRed);
    while (!Idle()) {
        OneTurn();
        if (globe().RenderUnderWay() && partial > 0 && widget_->ShownImage() != before)
            partialShown = true;
    }
    EXPECT_GE(partial, 1);
    EXPECT_TRUE(partialShown);
    EXPECT_EQ(widget_->ShownImage().pixelColor(Device(-35, -25)), ToQColor(clRed));
    globe().Events().OnObjectRender = nullptr;
}

TEST_F(GlobeWidgetRenderTest, WithoutPeriodicUpdatesOnlyFinishedPicturesShow)
{
    AddSlowLayer(200);
    const QImage before = widget_->ShownImage();
    globe().SetSurfaceColor(clRed);
    int turns = 0;
    while (!Idle()) {
        OneTurn();
        ++turns;
        if (globe().RenderUnderWay()) {
            widget_->viewport()->repaint();
            EXPECT_EQ(widget_->ShownImage(), before);
        }
    }
    EXPECT_GT(turns, 2);
    EXPECT_EQ(widget_->ShownImage().pixelColor(Device(-35, -25)), ToQColor(clRed));
    globe().Events().OnObjectRender = nullptr;
}

TEST_F(GlobeWidgetRenderTest, AChangeOfContentLetsTheRenderUnderWayFinishAndComesNext)
{
    AddSlowLayer(200);
    const QPoint sea = Device(-35, -25);
    int started = 0;
    globe().Events().OnBeforeRender = [&] { ++started; };
    globe().Redraw();
    OneTurn();
    ASSERT_TRUE(globe().RenderUnderWay());
    int changes = 0;
    for (const TColor color : {clYellow, clLime, clRed})
        widget_->ChangeContent([this, color, &changes] {
            ++changes;
            globe().SetSurfaceColor(color);
        });
    // The render under way goes on; the newest change waits for it.
    OneTurn();
    EXPECT_TRUE(globe().RenderUnderWay());
    EXPECT_TRUE(widget_->ContentChangeWaiting());
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Idle() && !widget_->ContentChangeWaiting(); }, 30000));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(widget_->ShownImage().pixelColor(sea), ToQColor(clRed));
    globe().Events().OnObjectRender = nullptr;
}

TEST_F(GlobeWidgetRenderTest, AChangeOfContentWaitsForTheRenderUnderWayWhenTheViewChangedToo)
{
    AddSlowLayer(200);
    // The surface colour each render met as it drew the slow points.
    std::vector<std::set<QRgb>> met;
    globe().Events().OnBeforeRender = [&] { met.emplace_back(); };
    globe().Events().OnObjectRender = [&](TGLayer& drawn, IGMapPoint&, TGRenderStateSet) {
        if (drawn.GetName() == "Slow") {
            met.back().insert(ToQColor(globe().SurfaceColor()).rgb());
            std::this_thread::sleep_for(1ms);
        }
    };
    globe().Redraw();
    OneTurn();
    ASSERT_TRUE(globe().RenderUnderWay());
    // A new view asks for the next render; the change that comes then must still wait.
    globe().Projector().SetYRotation(globe().Projector().YRotation() + 20);
    widget_->ChangeContent([this] { globe().SetSurfaceColor(clRed); });
    OneTurn();
    EXPECT_TRUE(widget_->ContentChangeWaiting());
    EXPECT_EQ(globe().SurfaceColor(), clAqua);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Idle() && !widget_->ContentChangeWaiting(); }, 30000));
    ASSERT_EQ(met.size(), 2u);
    EXPECT_EQ(met[0], std::set<QRgb>{ToQColor(clAqua).rgb()});
    EXPECT_EQ(met[1], std::set<QRgb>{ToQColor(clRed).rgb()});
    EXPECT_EQ(globe().TitlesView(), globe().Projector().ViewKey());
    globe().Events().OnObjectRender = nullptr;
    globe().Events().OnBeforeRender = nullptr;
}

TEST_F(GlobeWidgetRenderTest, APictureOfTheWindowShowsAChangeOfContentThatWaits)
{
    AddSlowLayer(200);
    globe().Redraw();
    OneTurn();
    ASSERT_TRUE(globe().RenderUnderWay());
    int started = 0;
    globe().Events().OnBeforeRender = [&] { ++started; };
    widget_->ChangeContent([this] { globe().SetSurfaceColor(clRed); });
    ASSERT_TRUE(widget_->ContentChangeWaiting());
    globe().Events().OnObjectRender = nullptr;
    const QImage grabbed = widget_->viewport()->grab().toImage();
    EXPECT_FALSE(widget_->ContentChangeWaiting());
    EXPECT_EQ(grabbed.pixelColor(Device(-35, -25)), ToQColor(clRed));
    // The render under way was finished before the change, which the next one drew.
    EXPECT_EQ(started, 1);
    globe().Events().OnBeforeRender = nullptr;
}

TEST_F(GlobeWidgetRenderTest, APictureOfTheWindowWaitsForTheFinishedMap)
{
    globe().SetSurfaceColor(clRed);
    const QImage grabbed = widget_->viewport()->grab().toImage();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(grabbed.pixelColor(Device(-35, -25)), ToQColor(clRed));
}

}  // namespace
}  // namespace orvane::engine
