// Mouse sequences on the globe window, sent as the window system would send them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <memory>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/feature_layer.h"
#include "engine/core/globe/world_fixtures.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/qt/globe_widget.h"

namespace orvane::engine {
namespace {

// Windows need a widget application. This environment is registered before the test program's
// plain GUI application, which then finds it and makes none of its own. The whole program runs
// at a device pixel ratio of 2, so every mouse position here is also a high-density one.
class WidgetApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance() != nullptr)
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
            qputenv("QT_SCALE_FACTOR", "2");
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[24] = "engine_qt_widget_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new WidgetApplicationEnvironment);

class GlobeWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr)
            << "the widget application must exist before any other";
        widget_ = std::make_unique<TGGlobeWidget>();
        widget_->resize(420, 320);
        widget_->show();
        QCoreApplication::processEvents();
        content_ = MakeWorldTestContent();
        globe().RootLayer()->Layers().Add(MakeFeatureLayer(globe(), content_->Features(), content_->TitleFont()));
        globe().Projector().SetXRotation(0);
        globe().Projector().SetYRotation(0);
        globe().FitWorld();
        widget_->repaint();
    }
    TGGlobe& globe() { return widget_->Globe(); }

    void Send(QEvent::Type type, Qt::MouseButton button, QPointF at, Qt::KeyboardModifiers keys = {})
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, widget_->viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, keys);
        QCoreApplication::sendEvent(widget_->viewport(), &event);
    }
    void Drag(Qt::MouseButton button, QPointF from, QPointF to)
    {
        Send(QEvent::MouseButtonPress, button, from);
        Send(QEvent::MouseMove, button, (from + to) / 2);
        Send(QEvent::MouseMove, button, to);
        Send(QEvent::MouseButtonRelease, button, to);
    }
    // The logical position of a globe point.
    QPointF Logical(double longitude, double latitude)
    {
        TPoint screen;
        globe().Projector().PointLLToXY(DegreesToPointLL(longitude, latitude), screen);
        return {screen.X / widget_->PixelRatio(), screen.Y / widget_->PixelRatio()};
    }

    std::unique_ptr<TGGlobeWidget> widget_;
    std::unique_ptr<TGFeatureContent> content_;
};

TEST_F(GlobeWidgetTest, RendersAtDevicePixels)
{
    EXPECT_DOUBLE_EQ(widget_->PixelRatio(), 2.0);
    EXPECT_EQ(globe().ClientWidth(), widget_->viewport()->width() * 2);
    EXPECT_EQ(globe().ClientHeight(), widget_->viewport()->height() * 2);
}

TEST_F(GlobeWidgetTest, LeftDragRotatesTheGlobe)
{
    const QPointF centre = Logical(0, 0);
    const double yRotation = globe().Projector().YRotation();
    Drag(Qt::LeftButton, centre, centre + QPointF(30, 0));
    EXPECT_GT(std::abs(globe().Projector().YRotation() - yRotation), 5);
    EXPECT_FALSE(globe().Rotating());
}

TEST_F(GlobeWidgetTest, RightDragBoxesZoom)
{
    const double scale = globe().Projector().ScaleFactor();
    const QPointF centre = Logical(0, 0);
    Drag(Qt::RightButton, centre - QPointF(40, 30), centre + QPointF(40, 30));
    EXPECT_GT(globe().Projector().ScaleFactor(), scale * 1.5);
    EXPECT_FALSE(globe().ZoomBoxActive());
    // Backwards: the scale halves.
    const double zoomed = globe().Projector().ScaleFactor();
    Drag(Qt::RightButton, centre + QPointF(40, 30), centre - QPointF(40, 30));
    EXPECT_DOUBLE_EQ(globe().Projector().ScaleFactor(), zoomed * 0.5);
    // A box narrower than ten device pixels does nothing.
    Drag(Qt::RightButton, centre, centre + QPointF(4, 100));
    EXPECT_DOUBLE_EQ(globe().Projector().ScaleFactor(), zoomed * 0.5);
}

TEST_F(GlobeWidgetTest, ResizingToNothingAndBackKeepsTheScale)
{
    const double scale = globe().Projector().ScaleFactor();
    widget_->resize(0, 0);
    QCoreApplication::processEvents();
    widget_->repaint();
    widget_->resize(420, 320);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(globe().Projector().ScaleFactor(), scale);
}

TEST_F(GlobeWidgetTest, ClickOnASymbolReportsItsObject)
{
    std::vector<std::uint32_t> clicked;
    globe().Events().OnObjectClick = [&](std::uint32_t id) { clicked.push_back(id); };
    const QPointF cairo = Logical(31.24, 30.04);
    Send(QEvent::MouseButtonPress, Qt::LeftButton, cairo);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, cairo);
    EXPECT_EQ(clicked, (std::vector<std::uint32_t>{wtFirstCity}));
    // A click on open sea reports nothing.
    const QPointF sea = Logical(-30, -30);
    Send(QEvent::MouseButtonPress, Qt::LeftButton, sea);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, sea);
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(GlobeWidgetTest, ScrollBarsFollowTheView)
{
    globe().Projector().SetProjectionClass(TGCartesianPrj::kClassName);
    globe().FitWorld();
    globe().Projector().SetScaleFactor(globe().Projector().ScaleFactor() * 4);
    globe().UpdateScrollBars();
    QScrollBar& bar = *widget_->horizontalScrollBar();
    EXPECT_TRUE(bar.isEnabled());
    const std::int32_t origin = globe().Projector().XOrigin();
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_LT(globe().Projector().XOrigin(), origin);
}

}  // namespace
}  // namespace orvane::engine
