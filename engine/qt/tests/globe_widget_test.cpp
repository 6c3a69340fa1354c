// Mouse sequences on the globe window, sent as the window system would send them. The same tests
// also run on a high-density screen (a second run with a scale factor of 2), so every position is
// given in logical pixels and turned into device pixels by the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <memory>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/qt/globe_widget.h"
#include "fixtures/engine/feature_layer.h"
#include "fixtures/engine/world_fixtures.h"

namespace orvane::engine {
namespace {

// Each test gets its own 420 by 320 window holding the world test content as a feature layer,
// fitted unturned, with its render finished before the test body runs.
class GlobeWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here stops SetUp, and gtest then skips the test body.
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr)
            << "windows need a widget application";
        widget_ = std::make_unique<TGGlobeWidget>();
        widget_->resize(420, 320);
        widget_->show();
        // The show and resize are handled first, so the world is fitted to the window's real size.
        QCoreApplication::processEvents();
        content_ = MakeWorldTestContent();
        // content_ is kept in the fixture, so the features and title font handed to the layer stay
        // alive for the whole test.
        globe().RootLayer()->Layers().Add(MakeFeatureLayer(globe(), content_->Features(), content_->TitleFont()));
        globe().Projector().SetXRotation(0);
        globe().Projector().SetYRotation(0);
        globe().FitWorld();
        // Tests start from a finished picture, not from a render still under way.
        widget_->FinishRender();
    }
    TGGlobe& globe() { return widget_->Globe(); }

    QWidget* viewport() { return widget_->viewport(); }

    // The single move to the midpoint comes before the move to the end, so the window sees motion
    // while the button is held; all positions are logical pixels.
    void Drag(Qt::MouseButton button, QPoint from, QPoint to)
    {
        QTest::mousePress(viewport(), button, {}, from);
        QTest::mouseMove(viewport(), (from + to) / 2);
        QTest::mouseMove(viewport(), to);
        QTest::mouseRelease(viewport(), button, {}, to);
    }
    // The logical position of a globe point.
    QPoint Logical(double longitude, double latitude)
    {
        // The projector works in device pixels, so its position is divided by the pixel ratio and
        // rounded by toPoint; at ratio 2, device x 421 gives 210.5, which rounds to 211.
        TPoint screen;
        globe().Projector().PointLLToXY(DegreesToPointLL(longitude, latitude), screen);
        return QPointF(screen.X / widget_->PixelRatio(), screen.Y / widget_->PixelRatio()).toPoint();
    }

    std::unique_ptr<TGGlobeWidget> widget_;
    std::unique_ptr<TGFeatureContent> content_;
};

TEST_F(GlobeWidgetTest, RendersAtDevicePixels)
{
    // The ratio the screen was started with: 1 in the plain run, 2 in the high-density one.
    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    EXPECT_DOUBLE_EQ(widget_->PixelRatio(), ratio);
    // The client size is in device pixels, for example a viewport 400 wide at ratio 2 gives 800.
    EXPECT_EQ(globe().ClientWidth(), std::lrint(widget_->viewport()->width() * ratio));
    EXPECT_EQ(globe().ClientHeight(), std::lrint(widget_->viewport()->height() * ratio));
}

TEST_F(GlobeWidgetTest, LeftDragRotatesTheGlobe)
{
    const QPoint centre = Logical(0, 0);
    const double yRotation = globe().Projector().YRotation();
    // A 30 pixel drag to the right must move the y-rotation by more than 5, and the release must
    // end the rotating state.
    Drag(Qt::LeftButton, centre, centre + QPoint(30, 0));
    EXPECT_GT(std::abs(globe().Projector().YRotation() - yRotation), 5);
    EXPECT_FALSE(globe().Rotating());
}

TEST_F(GlobeWidgetTest, RightDragBoxesZoom)
{
    const double scale = globe().Projector().ScaleFactor();
    const QPoint centre = Logical(0, 0);
    // An 80 by 60 box drawn from top left to bottom right zooms in by more than 1.5.
    Drag(Qt::RightButton, centre - QPoint(40, 30), centre + QPoint(40, 30));
    EXPECT_GT(globe().Projector().ScaleFactor(), scale * 1.5);
    EXPECT_FALSE(globe().ZoomBoxActive());
    // Backwards: the scale halves.
    const double zoomed = globe().Projector().ScaleFactor();
    Drag(Qt::RightButton, centre + QPoint(40, 30), centre - QPoint(40, 30));
    EXPECT_DOUBLE_EQ(globe().Projector().ScaleFactor(), zoomed * 0.5);
    // A box narrower than ten device pixels does nothing.
    Drag(Qt::RightButton, centre, centre + QPoint(4, 100));
    EXPECT_DOUBLE_EQ(globe().Projector().ScaleFactor(), zoomed * 0.5);
}

TEST_F(GlobeWidgetTest, ResizingToNothingAndBackKeepsTheScale)
{
    const double scale = globe().Projector().ScaleFactor();
    // A zero-sized window must not change the scale the view had before it.
    widget_->resize(0, 0);
    QCoreApplication::processEvents();
    widget_->FinishRender();
    widget_->resize(420, 320);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(globe().Projector().ScaleFactor(), scale);
}

TEST_F(GlobeWidgetTest, ClickOnASymbolReportsItsObject)
{
    std::vector<std::uint32_t> clicked;
    globe().Events().OnObjectClick = [&](const TGMapObjectRef& object) { clicked.push_back(object->GetObjectID()); };
    // The first city in the world content sits at these coordinates, so a click there hits its
    // symbol.
    const QPoint cairo = Logical(31.24, 30.04);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, cairo);
    EXPECT_EQ(clicked, (std::vector<std::uint32_t>{wtFirstCity}));
    // A click on open sea reports nothing.
    const QPoint sea = Logical(-30, -30);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, sea);
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(GlobeWidgetTest, ScrollBarsFollowTheView)
{
    // The flat map zoomed in four times is wider than the window, so the horizontal bar has a
    // range to scroll.
    globe().Projector().SetProjectionClass(TGCartesianPrj::kClassName);
    globe().FitWorld();
    globe().Projector().SetScaleFactor(globe().Projector().ScaleFactor() * 4);
    globe().UpdateScrollBars();
    QScrollBar& bar = *widget_->horizontalScrollBar();
    EXPECT_TRUE(bar.isEnabled());
    const std::int32_t origin = globe().Projector().XOrigin();
    // A page step to the right shifts the map left, so the x origin must fall.
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_LT(globe().Projector().XOrigin(), origin);
}

TEST_F(GlobeWidgetTest, ScrollBarsFollowTheSetting)
{
    struct Case {
        TGScrollBars bars;
        bool horizontal;
        bool vertical;
    };
    for (const Case& c : {Case{TGScrollBars::None, false, false}, Case{TGScrollBars::Horizontal, true, false},
                          Case{TGScrollBars::Vertical, false, true}, Case{TGScrollBars::Both, true, true}}) {
        // Failures are tagged with the setting's number, so the case that failed is known.
        SCOPED_TRACE(static_cast<int>(c.bars));
        globe().SetScrollBars(c.bars);
        // The layout applies the bars' visibility only when events are handled.
        QCoreApplication::processEvents();
        EXPECT_EQ(widget_->horizontalScrollBar()->isVisible(), c.horizontal);
        EXPECT_EQ(widget_->verticalScrollBar()->isVisible(), c.vertical);
        // The globe draws into what the bars leave of the window.
        EXPECT_EQ(globe().ClientWidth(), std::lrint(viewport()->width() * widget_->PixelRatio()));
        EXPECT_EQ(globe().ClientHeight(), std::lrint(viewport()->height() * widget_->PixelRatio()));
    }
}

TEST_F(GlobeWidgetTest, TheMouseEnteringAndLeavingIsTold)
{
    std::vector<std::string> seen;
    globe().Events().OnMouseEnter = [&] { seen.push_back("enter"); };
    globe().Events().OnMouseLeave = [&] { seen.push_back("leave"); };
    // The enter event is sent straight to the widget, not its viewport, with the same point as
    // local, scene and global position.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(widget_.get(), &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget_.get(), &leave);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "leave"}));
}

}  // namespace
}  // namespace orvane::engine
