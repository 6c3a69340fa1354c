// A globe window with a transparent background over a parent that paints two colours side by
// side: the globe's image shows the parent's drawing where the map leaves space, at the right
// place, on plain and high-density screens alike.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <cmath>
#include <memory>

#include "engine/qt/globe_widget.h"
#include "engine/qt/qt_renderer.h"

namespace orvane::engine {
namespace {

const QRgb kLeftColor = qRgb(255, 128, 0);
const QRgb kRightColor = qRgb(0, 128, 255);
const QRgb kSea = qRgb(0, 255, 255);

// Paints its left part in one colour and the rest in another.
class TwoColourParent : public QWidget {
public:
    int split = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, split, height(), QColor(kLeftColor));
        painter.fillRect(split, 0, width() - split, height(), QColor(kRightColor));
    }
};

class GlobeBackgroundWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        parent_ = std::make_unique<TwoColourParent>();
        parent_->resize(600, 420);
        globeWidget_ = new TGGlobeWidget(parent_.get());
        globeWidget_->setGeometry(50, 40, 420, 320);
        parent_->show();
        QCoreApplication::processEvents();
        // The colours meet 40 logical pixels into the viewport, far left of the sphere.
        parent_->split = globeWidget_->viewport()->mapTo(parent_.get(), QPoint(0, 0)).x() + kSplitInViewport;
        globe().SetColor(clBlack);
        globe().SetSurfaceColor(clAqua);
    }
    TGGlobe& globe() { return globeWidget_->Globe(); }
    // The globe's last image, in device pixels.
    QImage Rendered()
    {
        globeWidget_->FinishRender();
        return globeWidget_->ShownImage();
    }
    int Device(int logical) const { return static_cast<int>(std::lrint(logical * globeWidget_->PixelRatio())); }

    static constexpr int kSplitInViewport = 40;
    std::unique_ptr<TwoColourParent> parent_;
    TGGlobeWidget* globeWidget_ = nullptr;  // owned by the parent
};

TEST_F(GlobeBackgroundWidgetTest, TheParentShowsWhereTheMapLeavesSpaceAndTheMapCoversIt)
{
    globe().SetGlobeOptions(goTransparentBackground);
    EXPECT_FALSE(globeWidget_->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage image = Rendered();
    ASSERT_EQ(image.width(), globe().ClientWidth());
    const int split = Device(kSplitInViewport);
    const int bottom = image.height() - 3;
    EXPECT_EQ(image.pixel(2, 2), kLeftColor);
    EXPECT_EQ(image.pixel(split - 2, 2), kLeftColor);
    EXPECT_EQ(image.pixel(split + 2, 2), kRightColor);
    EXPECT_EQ(image.pixel(split - 2, bottom), kLeftColor);
    EXPECT_EQ(image.pixel(image.width() - 3, 2), kRightColor);
    EXPECT_EQ(image.pixel(image.width() - 3, bottom), kRightColor);
    // The sphere lies on top of the captured background.
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), kSea);
}

TEST_F(GlobeBackgroundWidgetTest, TurningTheOptionOffBringsBackThePlainColour)
{
    globe().SetGlobeOptions(goTransparentBackground);
    ASSERT_EQ(Rendered().pixel(2, 2), kLeftColor);
    globe().SetGlobeOptions(0);
    EXPECT_TRUE(globeWidget_->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(globe().BackgroundImage().Empty());
    const QImage image = Rendered();
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(image.width() - 3, 2), qRgb(0, 0, 0));
}

TEST(GlobeBackgroundWithoutParentTest, ATopLevelGlobeCapturesNothing)
{
    TGGlobeWidget widget;
    widget.resize(300, 240);
    widget.Globe().SetGlobeOptions(goTransparentBackground);
    widget.show();
    QCoreApplication::processEvents();
    widget.FinishRender();
    EXPECT_TRUE(widget.Globe().BackgroundImage().Empty());
    const QImage image = static_cast<TGQtRenderer&>(widget.Globe().Renderer()).Image();
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace orvane::engine
