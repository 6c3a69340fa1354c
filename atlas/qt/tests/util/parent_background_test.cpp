/*
 * Tests that DrawParentBackground paints the part of a parent widget lying under a child, whether
 * it is called on an image painter or from the child's own paint event, and that it leaves a
 * parentless widget's canvas as it was. It also tests that ResolveColor turns a colour with its
 * top byte set into a plain palette colour, and passes other colours and clNone through unchanged.
 * TwoColourParent splits its area at the horizontal middle, so a pixel's colour shows which part
 * of the parent was drawn.
 */
#include "atlas/qt/util/parent_background.h"
#include "atlas/qt/util/resolved_color.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace orvane::atlas {
namespace {

// A parent that paints its left half red and its right half blue.
class TwoColourParent : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), Qt::red);
        // The right half starts at width()/2 and takes the rest, so an odd width still leaves no
        // gap.
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), Qt::blue);
    }
};

// A child that draws its parent under itself and nothing else.
class SeeThroughChild : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DrawParentBackground(*this, painter);
    }
};

TEST(DrawParentBackground, ShowsTheParentPartUnderTheControl)
{
    TwoColourParent parent;
    parent.resize(100, 40);
    SeeThroughChild child(&parent);
    // The child covers parent x 40 to 60, so child x 2 lies over parent x 42 (red) and child x 17
    // over parent x 57 (blue).
    child.setGeometry(40, 10, 20, 20);  // straddles the border at x = 50

    QImage image(child.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        DrawParentBackground(child, painter);
        // A drawing offset left on the painter would move anything painted after the call.
        EXPECT_EQ(painter.transform().dx(), 0) << "the painter's state is restored";
    }
    EXPECT_EQ(image.pixelColor(2, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(17, 10), QColor(Qt::blue));

    // Through the child's own paint event, as the transparent controls use it.
    const QImage grabbed = child.grab().toImage();
    EXPECT_EQ(grabbed.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(grabbed.pixelColor(17, 2), QColor(Qt::blue));

    // With no parent there is nothing to draw, so the white fill must show through.
    SeeThroughChild orphan;
    orphan.resize(10, 10);
    QImage untouched(10, 10, QImage::Format_RGB32);
    untouched.fill(Qt::white);
    QPainter painter(&untouched);
    DrawParentBackground(orphan, painter);
    EXPECT_EQ(untouched.pixelColor(5, 5), QColor(Qt::white));
}

TEST(ResolveColor, DisplayColoursBecomePlainOthersStay)
{
    EXPECT_EQ(ResolveColor(0x00123456), 0x00123456u);
    EXPECT_EQ(ResolveColor(engine::clNone), engine::clNone);
    // The top byte is set here, and the result must come back as the palette's Button colour with
    // a zero top byte.
    const engine::TColor buttonFace = ResolveColor(0xFF00000F);
    EXPECT_EQ(buttonFace >> 24, 0u);
    const QColor palette = QPalette().color(QPalette::Button);
    EXPECT_EQ(buttonFace, engine::MakeColor(static_cast<std::uint8_t>(palette.red()), static_cast<std::uint8_t>(palette.green()),
                                            static_cast<std::uint8_t>(palette.blue())));
}

}  // namespace
}  // namespace orvane::atlas
