/*
 * Pixel tests of the two Qt renderers, TGDefaultRenderer and TGRenderer32: most tests make a
 * renderer on a white ground, draw with a brush, pen or font, and read the picture back with At,
 * SameColour and Ink, or compare it whole with what a plain QPainter draws of the same shapes. No
 * test shares a renderer with another, so they can run in any order. The last test covers how the
 * antialias setting is saved to and loaded from XML.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/drawing/brush_patterns.h"
#include "engine/core/xml/xml_element.h"
#include "engine/qt/default_renderer.h"
#include "engine/qt/qt_color.h"
#include "engine/qt/renderer32.h"

namespace orvane::engine {
namespace {

// Reads from the renderer's Image(), the picture drawing lands in, not from the back buffer's own
// pixel call.
QRgb At(TGQtRenderer& renderer, int x, int y) { return renderer.Image().pixel(x, y); }

// Each channel is compared by itself and alpha is ignored; with tolerance 1 a grey of 127 passes
// for 128, with the default 0 it does not.
bool SameColour(QRgb pixel, TColor color, int tolerance = 0)
{
    return std::abs(qRed(pixel) - RedOf(color)) <= tolerance && std::abs(qGreen(pixel) - GreenOf(color)) <= tolerance &&
           std::abs(qBlue(pixel) - BlueOf(color)) <= tolerance;
}

// The bounding box of the pixels that are not the background.
QRect Ink(TGQtRenderer& renderer, TColor background = clWhite)
{
    // Held by reference: the loop reads the renderer's image as it is now.
    const QImage& image = renderer.Image();
    // Starts as a null QRect; uniting a null box with a pixel gives that pixel, so no pixel of ink
    // leaves it null, which the isNull checks rely on.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!SameColour(image.pixel(x, y), background))
                box |= QRect(x, y, 1, 1);
    // For example ink at (3,4) and at (8,7) only gives QRect(3,4,6,4).
    return box;
}

// A renderer of the given class, 40 by 30 unless told otherwise, already cleared to white.
template <typename Renderer>
std::unique_ptr<Renderer> MakeRenderer(int width = 40, int height = 30)
{
    auto renderer = std::make_unique<Renderer>();
    renderer->Resize(width, height);
    // The background is set before Clear, because Clear fills with the background colour: a black
    // background then Clear gives the black ground used further down.
    renderer->SetBackgroundColor(clWhite);
    renderer->Clear();
    renderer->ResetAttributes();
    return renderer;
}

// Checks the colour order both ways: TColor to QColor, the painted pixel, and the back buffer's
// own pixel, which must read back as the same TColor.
TEST(QtRenderers, ChannelOrderKeepsRedRed)
{
    EXPECT_EQ(ToQColor(clRed).red(), 255);
    EXPECT_EQ(ToQColor(clRed).blue(), 0);
    auto renderer = MakeRenderer<TGDefaultRenderer>();
    TGBrush brush;
    brush.Define(clRed, clRed, gbsSolid);
    TGPen pen;
    pen.SetStyle(gpsClear);
    renderer->SetBrush(&brush);
    renderer->SetPen(&pen);
    // A clear pen, so only the brush paints; (5,5) is well inside the square.
    renderer->Rectangle({0, 0, 10, 10});
    const QRgb pixel = At(*renderer, 5, 5);
    EXPECT_EQ(qRed(pixel), 255);
    EXPECT_EQ(qBlue(pixel), 0);
    EXPECT_EQ(renderer->BackBuffer().GetPixel(5, 5), clRed);
}

TEST(QtRenderers, ShapesLeaveOutTheRightAndBottomEdges)
{
    auto renderer = MakeRenderer<TGDefaultRenderer>();
    TGBrush brush;
    brush.Define(clBlack, clBlack, gbsSolid);
    renderer->SetBrush(&brush);
    // The ellipse covers x 10 to 15 and y 10 to 15: the right and bottom coordinates are outside
    // the shape.
    renderer->Ellipse({10, 10, 16, 16});  // a circle of size 6
    EXPECT_EQ(Ink(*renderer), QRect(10, 10, 6, 6));
    renderer->Clear();
    // Likewise {3,4,9,8} inks columns 3 to 8 and rows 4 to 7, a box of 6 by 4.
    renderer->Rectangle({3, 4, 9, 8});
    EXPECT_EQ(Ink(*renderer), QRect(3, 4, 6, 4));
}

TEST(QtRenderers, InsideFramePensStayInsideTheRectangle)
{
    auto renderer = MakeRenderer<TGDefaultRenderer>();
    TGPen pen;
    pen.Define(clBlack, gpsInsideFrame, 4, guPixel);
    TGBrush brush;
    brush.Define(clWhite, clWhite, gbsClear);
    renderer->SetPen(&pen);
    renderer->SetBrush(&brush);
    // A 4-pixel pen drawn around the edge would spread about 2 pixels outside; an inside-frame pen
    // must keep every inked pixel within the 20 by 16 box.
    renderer->Rectangle({10, 10, 30, 26});
    EXPECT_TRUE(QRect(10, 10, 20, 16).contains(Ink(*renderer)));
}

TEST(QtRenderers, PatternBrushesFollowTheirBits)
{
    // The two styles are cast to TGBrushStyle as they stand and looked up in the core pattern
    // table; each must have a pattern, since it is dereferenced below.
    for (const int style : {8, 23}) {
        SCOPED_TRACE(style);
        auto renderer = MakeRenderer<TGDefaultRenderer>(16, 16);
        TGBrush brush;
        brush.Define(clBlue, clYellow, static_cast<TGBrushStyle>(style));
        TGPen pen;
        pen.SetStyle(gpsClear);
        renderer->SetBrush(&brush);
        renderer->SetPen(&pen);
        // Reaches one pixel past the 16 by 16 picture, so every pixel is filled whatever the
        // renderer does with the right and bottom edges.
        renderer->Rectangle({0, 0, 17, 17});
        // The pattern is anchored at the picture's origin: pixel (x,y) must follow the pattern's
        // bit at (x,y), yellow where the bit is background and blue elsewhere.
        const TGBrushPattern pattern = *BrushPattern(style);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_TRUE(SameColour(At(*renderer, x, y), PatternBitIsBackground(pattern, x, y) ? clYellow : clBlue))
                    << x << "," << y;
    }
}

// With brush and background colours differing, the cross hatch covers all 256 pixels in red or
// blue; with equal colours the gaps let the white ground through instead.
TEST(QtRenderers, HatchGapsShowTheBackgroundOnlyWhenItDiffers)
{
    auto renderer = MakeRenderer<TGDefaultRenderer>(16, 16);
    TGPen pen;
    pen.SetStyle(gpsClear);
    renderer->SetPen(&pen);
    TGBrush brush;
    brush.Define(clRed, clBlue, gbsCross);
    renderer->SetBrush(&brush);
    renderer->Rectangle({0, 0, 17, 17});
    int red = 0, blue = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            red += SameColour(At(*renderer, x, y), clRed);
            blue += SameColour(At(*renderer, x, y), clBlue);
        }
    EXPECT_GT(red, 0);
    // 16 times 16 is 256: no pixel may be white or a blend.
    EXPECT_EQ(red + blue, 256);

    renderer->Clear();
    brush.Define(clRed, clRed, gbsCross);  // equal colours: transparent gaps
    renderer->SetBrush(&brush);
    renderer->Rectangle({0, 0, 17, 17});
    int white = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            white += SameColour(At(*renderer, x, y), clWhite);
    // More than 100 of the 256 pixels white shows the gaps were left transparent.
    EXPECT_GT(white, 100);
}

TEST(QtRenderers, StylesWithoutAPatternDrawHollow)
{
    auto renderer = MakeRenderer<TGRenderer32>();
    TGBrush brush;
    // The test expects this style number to draw nothing at all, so the filled poly must leave no
    // ink.
    brush.Define(clBlack, clRed, static_cast<TGBrushStyle>(60));
    TGPen pen;
    pen.SetStyle(gpsClear);
    renderer->SetBrush(&brush);
    renderer->SetPen(&pen);
    renderer->DrawPoly(std::vector<TPoint>{{2, 2}, {30, 2}, {30, 20}, {2, 20}}, true);
    EXPECT_TRUE(Ink(*renderer).isNull());
}

// Over black, white at 128 comes out 127 from the default renderer and 128 from TGRenderer32: the
// two blends differ by one, and the checks hold each to its own value exactly.
TEST(QtRenderers, BothPixelBlendsAndTheOpacityRule)
{
    auto plain = MakeRenderer<TGDefaultRenderer>();
    plain->SetBackgroundColor(clBlack);
    plain->Clear();
    plain->SetPixel(1, 1, clWhite, 128);
    plain->SetPixel(2, 1, clWhite, 255);
    EXPECT_TRUE(SameColour(At(*plain, 1, 1), MakeColor(127, 127, 127)));
    EXPECT_TRUE(SameColour(At(*plain, 2, 1), clWhite));
    // A pixel left of the picture must be ignored and must not fail.
    plain->SetPixel(-1, 1, clWhite, 255);  // outside: ignored

    auto blended = MakeRenderer<TGRenderer32>();
    blended->SetBackgroundColor(clBlack);
    blended->Clear();
    blended->SetPixel(1, 1, clWhite, 128);
    EXPECT_TRUE(SameColour(At(*blended, 1, 1), MakeColor(128, 128, 128)));
}

// Opacity blends only in TGRenderer32 and only for solid fills and 1-pixel solid lines; black at
// 128 over white gives about 127, hence the tolerance of 2.
TEST(QtRenderers, OpacityAppliesToSolidFillsAndThinSolidLinesOfRenderer32Only)
{
    TGBrush brush;
    brush.Define(clBlack, clBlack, gbsSolid);
    TGPen pen;
    pen.Define(clBlack, gpsSolid, 1, guPixel);
    const std::vector<TPoint> square{{5, 5}, {25, 5}, {25, 20}, {5, 20}};
    const std::vector<TPoint> line{{2, 25}, {35, 25}};

    auto blended = MakeRenderer<TGRenderer32>();
    blended->SetBrush(&brush);
    blended->SetPen(&pen);
    blended->SetAlpha(128);
    blended->DrawPoly(square, true);
    blended->DrawPoly(line, false);
    EXPECT_TRUE(SameColour(At(*blended, 15, 12), MakeColor(127, 127, 127), 2));
    // The thin line runs along y=25 from x=2 to 35, so x=20 lies on it.
    EXPECT_TRUE(SameColour(At(*blended, 20, 25), MakeColor(127, 127, 127), 2));
    // A wide line goes the desktop's way: opaque.
    pen.SetWidth(3);
    blended->SetPen(&pen);
    blended->DrawPoly(std::vector<TPoint>{{2, 28}, {35, 28}}, false);
    EXPECT_TRUE(SameColour(At(*blended, 20, 28), clBlack));

    auto plain = MakeRenderer<TGDefaultRenderer>();
    // Back to width 1, so the default renderer differs from the case above only in its class, and
    // still paints black.
    pen.SetWidth(1);
    plain->SetBrush(&brush);
    plain->SetPen(&pen);
    plain->SetAlpha(128);
    plain->DrawPoly(square, true);
    EXPECT_TRUE(SameColour(At(*plain, 15, 12), clBlack));
}

// The blue fill at 128 over white gives about (127,127,255), while the dashed red outline stays
// opaque.
TEST(QtRenderers, DashedOutlineOverABlendedFill)
{
    auto renderer = MakeRenderer<TGRenderer32>();
    TGBrush brush;
    brush.Define(clBlue, clBlue, gbsSolid);
    TGPen pen;
    pen.Define(clRed, gpsDash, 1, guPixel);
    renderer->SetBrush(&brush);
    renderer->SetPen(&pen);
    renderer->SetAlpha(128);
    renderer->DrawPoly(std::vector<TPoint>{{2, 2}, {38, 2}, {38, 28}, {2, 28}}, true);
    // The fill is blended, the dashed outline opaque red with gaps.
    EXPECT_TRUE(SameColour(At(*renderer, 20, 15), MakeColor(127, 127, 255), 2));
    // Of the 36 pixels of the top edge, more than 10 red shows dashes were drawn and fewer than 36
    // shows they have gaps.
    int red = 0;
    for (int x = 2; x < 38; ++x)
        red += SameColour(At(*renderer, x, 2), clRed);
    EXPECT_GT(red, 10);
    EXPECT_LT(red, 36);
}

TEST(QtRenderers, OnlyDashedLinesShowTheBrushBackgroundInTheirGaps)
{
    // The desktop's lines fill the gaps of dashes with the brush's background colour when it
    // differs from the brush colour; a solid line has no gaps, whatever the brush.
    struct Case {
        TGPenStyle Style;
        TColor BrushColor;
        TColor BrushBackground;
        bool GapsShowBackground;
    };
    // Three kinds of case: dashes over differing brush colours, dashes over equal colours (white
    // gaps), and solid lines, which are all red whatever the brush.
    const Case cases[] = {
        {gpsDash, clYellow, clBlue, true}, {gpsDot, clYellow, clBlue, true}, {gpsDash, clBlue, clBlue, false},
        {gpsSolid, clYellow, clBlue, false}, {gpsSolid, clBlue, clBlue, false},
    };
    for (const Case& c : cases) {
        auto renderer = MakeRenderer<TGDefaultRenderer>();
        TGBrush brush;
        brush.Define(c.BrushColor, c.BrushBackground, gbsSolid);
        TGPen pen;
        pen.Define(clRed, c.Style, 1, guPixel);
        renderer->SetBrush(&brush);
        renderer->SetPen(&pen);
        // Two chains in one call: each of them as the painter draws a polyline by itself.
        renderer->BeginPolyPoly(false);
        const std::vector<std::vector<TPoint>> chains{{{2, 10}, {38, 10}}, {{2, 20}, {20, 20}, {38, 22}}};
        for (const auto& chain : chains) {
            for (std::size_t i = 0; i < chain.size(); ++i)
                renderer->SetPoint(i, chain[i]);
            renderer->AddPoly(chain.size(), 1);
        }
        renderer->EndPolyPoly();
        int red = 0, blue = 0;
        // Counts along the first chain only, row 10 from x=2 to 37, 36 pixels.
        for (int x = 2; x < 38; ++x) {
            red += SameColour(At(*renderer, x, 10), clRed);
            blue += SameColour(At(*renderer, x, 10), clBlue);
        }
        SCOPED_TRACE(static_cast<int>(c.Style));
        EXPECT_EQ(red == 36, c.Style == gpsSolid);
        EXPECT_EQ(blue > 0, c.GapsShowBackground);
        // All 36 pixels are red or blue just when the line is solid or its gaps show the blue
        // background; dashes over equal colours leave white gaps.
        EXPECT_EQ(red + blue == 36, c.Style == gpsSolid || c.GapsShowBackground);

        // The painter's picture of both chains, each drawn by its own polyline call with a
        // cosmetic 1-pixel flat-cap pen; only solid lines must match it pixel for pixel.
        QImage expected(40, 30, QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            QPen plain(QColor(255, 0, 0), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            plain.setCosmetic(true);
            painter.setPen(plain);
            const QPoint first[] = {{2, 10}, {38, 10}};
            const QPoint second[] = {{2, 20}, {20, 20}, {38, 22}};
            painter.drawPolyline(first, 2);
            painter.drawPolyline(second, 3);
        }
        if (c.Style == gpsSolid) {
            EXPECT_EQ(renderer->Image(), expected);
        }
    }
}

// Chains of every kind the drawing collects: many short lines in every direction (so lines
// running opposite ways follow each other), long ones, lines reaching off the picture by up to
// `overhang` pixels, zero-length lines and chains of several points.
std::vector<std::vector<TPoint>> MixedChains(int width, int height, int overhang, unsigned seed)
{
    // Seeded, so the same seed gives the same chains to the renderer and to the painter it is
    // compared with.
    std::mt19937 random(seed);
    // Gives low to high inclusive: low plus a remainder from 0 to high minus low.
    const auto coordinate = [&random](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    std::vector<std::vector<TPoint>> chains;
    // Chain 0 meets every rule: it gets the long reach of 150, between 3 and 6 points, and is then
    // collapsed to a zero-length line at its first point.
    for (int i = 0; i < 4000; ++i) {
        const int reach = i % 10 == 0 ? 150 : 8;
        const int points = i % 17 == 0 ? coordinate(3, 6) : 2;
        TPoint at{coordinate(-overhang, width - 1 + overhang), coordinate(-overhang, height - 1 + overhang)};
        std::vector<TPoint> chain;
        for (int k = 0; k < points; ++k) {
            chain.push_back(at);
            // The clamp keeps every point within `overhang` pixels of the picture, however long
            // the step.
            at = {std::clamp(at.X + coordinate(-reach, reach), -overhang, width - 1 + overhang),
                  std::clamp(at.Y + coordinate(-reach, reach), -overhang, height - 1 + overhang)};
        }
        // Every 97th chain becomes two equal points, a line of no length.
        if (i % 97 == 0)
            chain = {chain[0], chain[0]};
        chains.push_back(chain);
    }
    return chains;
}

// The renderer may join or reorder chains when it hands them to the painter; the picture must
// still equal 4000 separate polyline calls, and a clip or translation put on its painter
// beforehand must still take effect.
TEST(QtRenderers, ThinSolidChainsAreEachThePaintersPolylineOfItsOwn)
{
    // However the renderer hands the chains to the painter, every pixel is what a painter gives
    // that draws each chain by a call of its own, also when an outside user left a clip or a
    // transform on the renderer's painter.
    constexpr int kWidth = 240;
    constexpr int kHeight = 160;
    struct Case {
        const char* Name;
        TColor Color;
        int Overhang;
        QRect Clip;  // set on the painter before drawing when not empty
        QPoint Shift;  // a translation set on the painter
    };
    const Case cases[] = {
        {"inside", clRed, 0, {}, {}},
        {"off the edges", clBlue, 30, {}, {}},
        {"outside clip", clGreen, 30, QRect(20, 15, 150, 100), {}},
        {"outside transform", clRed, 30, {}, QPoint(7, -5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::vector<TPoint>> chains = MixedChains(kWidth, kHeight, c.Overhang, 5);
        auto renderer = MakeRenderer<TGDefaultRenderer>(kWidth, kHeight);
        TGPen pen;
        pen.Define(c.Color, gpsSolid, 1, guPixel);
        renderer->SetPen(&pen);
        // Set on the renderer's painter from outside before drawing, as a user of the renderer
        // would.
        if (!c.Clip.isEmpty())
            renderer->Painter().setClipRect(c.Clip);
        if (!c.Shift.isNull())
            renderer->Painter().translate(c.Shift);
        renderer->BeginPolyPoly(false);
        for (const auto& chain : chains) {
            for (std::size_t i = 0; i < chain.size(); ++i)
                renderer->SetPoint(i, chain[i]);
            // A clip window wide enough that the renderer's own clipper leaves every chain whole.
            renderer->AddPoly(chain.size(), c.Overhang + 2);
        }
        renderer->EndPolyPoly();
        // The renderer must leave the painter's clipping as it found it: still on when a clip was
        // set, off when none was.
        EXPECT_EQ(renderer->Painter().hasClipping(), !c.Clip.isEmpty());

        QImage expected(kWidth, kHeight, QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            QPen plain(ToQColor(c.Color), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            plain.setCosmetic(true);
            painter.setPen(plain);
            if (!c.Clip.isEmpty())
                painter.setClipRect(c.Clip);
            // A null shift translates by nothing, so this holds for every case.
            painter.translate(c.Shift);
            for (const auto& chain : chains) {
                std::vector<QPoint> points;
                for (const TPoint& point : chain)
                    points.emplace_back(point.X, point.Y);
                painter.drawPolyline(points.data(), static_cast<int>(points.size()));
            }
        }
        EXPECT_EQ(renderer->Image(), expected);
    }
}

// Each case draws the same chains both ways: the renderer's fill and stroke, and the painter's
// odd-even fill and cosmetic stroke of one path built from them.
TEST(QtRenderers, Renderer32ThinLinesAreThePaintersStrokeOfTheirPath)
{
    // The program's renderer fills solid shapes and strokes a thin solid poly-polyline or
    // outline as one path, blended with its opacity and, when antialiased, half a pixel down
    // and right: pixel for pixel a plain painter's fill and stroke of that path, whatever
    // route the renderer opens for them.
    constexpr int kWidth = 240;
    constexpr int kHeight = 160;
    struct Case {
        bool Antialiased;
        std::uint8_t Alpha;
        bool Closed;
    };
    const Case cases[] = {{false, 255, false}, {false, 128, false}, {true, 255, false},
                          {true, 90, false},   {false, 200, true},  {true, 255, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "antialiased " << c.Antialiased << " alpha " << int{c.Alpha} << " closed "
                                        << c.Closed);
        std::vector<std::vector<TPoint>> chains = MixedChains(kWidth, kHeight, 30, 9);
        // 300 chains, each closed by repeating its first point, make rings for the filled cases.
        if (c.Closed) {
            chains.resize(300);
            for (auto& ring : chains)
                ring.push_back(ring.front());
        }
        auto renderer = MakeRenderer<TGRenderer32>(kWidth, kHeight);
        renderer->SetAntialiased(c.Antialiased);
        renderer->SetAlpha(c.Alpha);
        TGPen pen;
        pen.Define(clBlue, gpsSolid, 1, guPixel);
        renderer->SetPen(&pen);
        TGBrush brush;
        brush.Define(clYellow, clYellow, gbsSolid);
        renderer->SetBrush(&brush);
        renderer->BeginPolyPoly(c.Closed);
        QPainterPath path;
        for (const auto& chain : chains) {
            QPolygonF points;
            for (std::size_t i = 0; i < chain.size(); ++i) {
                renderer->SetPoint(i, chain[i]);
                points << QPointF(chain[i].X, chain[i].Y);
            }
            // A margin of 32 exceeds the overhang of 30, so no chain is cut before it reaches the
            // painter.
            renderer->AddPoly(chain.size(), 32);
            path.addPolygon(points);
        }
        renderer->EndPolyPoly();
        // The renderer must not leave a clip behind on its own painter.
        EXPECT_FALSE(renderer->Painter().hasClipping());

        QImage expected(kWidth, kHeight, QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing, c.Antialiased);
            path.setFillRule(Qt::OddEvenFill);
            // Only closed poly-polys are filled; the yellow brush set above is not used by open
            // ones.
            if (c.Closed)
                painter.fillPath(path, ToQColor(clYellow, c.Alpha));
            // The half-pixel shift applies to the stroke only, after the fill, as the renderer
            // does it when antialiased.
            if (c.Antialiased)
                painter.translate(0.5, 0.5);
            QPen plain(ToQColor(clBlue, c.Alpha), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            plain.setCosmetic(true);
            painter.strokePath(path, plain);
        }
        EXPECT_EQ(renderer->Image(), expected);
    }
}

TEST(QtRenderers, OddEvenFillLeavesHolesOpen)
{
    auto renderer = MakeRenderer<TGRenderer32>();
    TGBrush brush;
    brush.Define(clBlack, clBlack, gbsSolid);
    TGPen pen;
    pen.SetStyle(gpsClear);
    renderer->SetBrush(&brush);
    renderer->SetPen(&pen);
    renderer->BeginPolyPoly(true);
    // The inner ring lies wholly inside the outer one, so the odd-even rule leaves it as a hole:
    // (5,5) is filled, (20,15) shows the white ground.
    const std::vector<std::vector<TPoint>> rings{{{2, 2}, {38, 2}, {38, 28}, {2, 28}}, {{10, 10}, {30, 10}, {30, 20}, {10, 20}}};
    for (const auto& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i)
            renderer->SetPoint(i, ring[i]);
        renderer->AddPoly(ring.size(), 1);
    }
    renderer->EndPolyPoly();
    EXPECT_TRUE(SameColour(At(*renderer, 5, 5), clBlack));
    EXPECT_TRUE(SameColour(At(*renderer, 20, 15), clWhite));
}

TEST(QtRenderers, TextStandsBelowItsTopAndTheHaloRingsIt)
{
    auto renderer = MakeRenderer<TGDefaultRenderer>(120, 60);
    TGFont font;
    font.Define("Arial", clBlack, clRed, 16, guPixel, 0, 0, 255);
    renderer->SetFont(&font);
    // The title rectangle for "Hg" placed at (10,20); the ink must begin at or below its top,
    // within 10 pixels, and end inside its bottom.
    const TRect rect = renderer->TitleRect(10, 20, "Hg", taNone, 0);
    renderer->TextOut(rect, "Hg");
    const QRect ink = Ink(*renderer);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.top(), 20) << "text is not lifted by its ascent";
    EXPECT_LT(ink.top(), 30);
    EXPECT_LE(ink.bottom(), rect.Bottom);

    renderer->Clear();
    // The font's second colour, red, becomes the halo; the tolerance of 40 counts antialiased
    // pixels near red or black.
    font.SetStyle(FontStyleBit(gfsHalo));
    renderer->SetFont(&font);
    renderer->TextOut(rect, "Hg");
    int red = 0, black = 0;
    const QImage& image = renderer->Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            red += SameColour(image.pixel(x, y), clRed, 40);
            black += SameColour(image.pixel(x, y), clBlack, 40);
        }
    EXPECT_GT(red, 20) << "the halo";
    EXPECT_GT(black, 10) << "the letters";
    // The halo may reach at most 3 pixels left of the text's rectangle.
    EXPECT_GE(Ink(*renderer).left(), rect.Left - 3);
}

TEST(QtRenderers, OpaqueTextSitsOnItsBox)
{
    auto renderer = MakeRenderer<TGRenderer32>(120, 60);
    TGFont font;
    font.Define("Arial", clBlack, clYellow, 12, guPixel, 0, FontStyleBit(gfsOpaque), 255);
    renderer->SetFont(&font);
    // Two lines measured in one rectangle, which the opaque box must cover.
    const TRect rect = renderer->TitleRect(10, 10, "A\r\nB", taNone, 0);
    renderer->TextOut(rect, "A\r\nB");
    // The box reaches one pixel beyond the rectangle on every side: a rectangle {10,10,30,40}
    // would give QRect(9,9,22,32).
    EXPECT_EQ(Ink(*renderer), QRect(rect.Left - 1, rect.Top - 1, rect.Right - rect.Left + 2, rect.Bottom - rect.Top + 2));
    // So the rectangle's own right and bottom pixels lie inside the box and show its yellow.
    EXPECT_TRUE(SameColour(At(*renderer, rect.Right, rect.Bottom), clYellow));
}

TEST(QtRenderers, MeasuringSplitsLinesAndAMissingFontStillDraws)
{
    auto renderer = MakeRenderer<TGDefaultRenderer>(120, 60);
    TGFont font;
    // A face name that names no font: measuring and drawing must still give text.
    font.Define("No Such Face At All Whose Name Is Longer Than Thirty One", clBlack, clWhite, 14, guPixel, 0, 0, 255);
    renderer->SetFont(&font);
    const TGTextExtent one = renderer->MeasureText("Wide line");
    const TGTextExtent two = renderer->MeasureText("Wide line\r\nx");
    EXPECT_GT(one.Width, 0);
    // Two lines measure as wide as the wider one and as tall as one line twice.
    EXPECT_EQ(two.Width, one.Width);
    EXPECT_EQ(two.Height, 2 * one.Height);
    renderer->TitleOut(5, 5, "Wide line", taNone, 0);
    EXPECT_FALSE(Ink(*renderer).isNull());
    // Text of no height is left out.
    font.SetSize(0);
    renderer->SetFont(&font);
    renderer->Clear();
    renderer->TitleOut(5, 5, "x", taNone, 0);
    EXPECT_TRUE(Ink(*renderer).isNull());
}

TEST(QtRenderers, TexturedTriangleWithATransparentColour)
{
    auto renderer = MakeRenderer<TGDefaultRenderer>(40, 40);
    TGBitmap texture;
    texture.SetSize(2, 1);
    texture.BlendPixel(0, 0, clGreen, 255);
    texture.BlendPixel(1, 0, clRed, 255);
    texture.SetTransparentColor(clRed);
    // The first triple gives texture coordinates, the second screen ones: x from 0 to 40 on screen
    // runs over the texture's two pixels, so x=2 falls on green and x=30 on red.
    renderer->TextureTriangle({0, 0, 2, 0, 0, 0}, {0, 0, 40, 0, 0, 40}, texture);
    EXPECT_TRUE(SameColour(At(*renderer, 2, 2), clGreen));
    // Red is the texture's transparent colour, so its pixels keep the white ground.
    EXPECT_TRUE(SameColour(At(*renderer, 30, 2), clWhite)) << "the transparent half is skipped";
}

TEST(QtRenderers, WithoutDoubleBufferPixelsGoToTheTargetPainter)
{
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        TGDefaultRenderer renderer;
        renderer.Resize(20, 20);
        // Without double buffering, pixels are written through the target painter into its image
        // instead of the renderer's own.
        renderer.SetDoubleBuffer(false);
        renderer.SetTargetPainter(&painter);
        renderer.SetPixel(3, 4, clBlue, 255);
        TGBitmap texture;
        texture.SetSize(1, 1);
        texture.Fill(clRed);
        // Fills row 10 from x=2 up to but not including x=8 with the texture, so (5,10) is red and
        // (8,10) stays white.
        renderer.TextureScanLine(10, 2, 8, 0, 0, 0, 0, texture);
        // Detached while the painter is still alive, inside the scope that owns it.
        renderer.SetTargetPainter(nullptr);
    }
    EXPECT_EQ(target.pixel(3, 4), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(5, 10), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(8, 10), qRgb(255, 255, 255));
}

// A clone must keep the class, the size, the DPI and the antialias setting.
TEST(QtRenderers, ClonesKeepClassAndSettings)
{
    TGRenderer32 renderer;
    renderer.Resize(30, 20);
    renderer.SetAntialiased(true);
    renderer.SetDPI(300);
    const auto clone = renderer.Clone();
    EXPECT_EQ(clone->ClassName(), "TGRenderer32");
    EXPECT_EQ(clone->Width(), 30);
    EXPECT_EQ(clone->DPI(), 300);
    // The cast holds because the class name was checked just above.
    EXPECT_TRUE(static_cast<TGRenderer32&>(*clone).Antialiased());
}

}  // namespace
}  // namespace orvane::engine

namespace orvane::engine {
namespace {

// The antialias attribute is written only when it is on; loading an element without it turns
// antialiasing off, so loading resets the setting rather than keeping the one before.
TEST(Renderer32Xml, AntiAliasIsWrittenOnlyWhenOn)
{
    TGRenderer32 renderer;
    TGXML_Element element("Renderer");
    renderer.SaveEnvironment(element);
    EXPECT_EQ(element.GetAttribute("Class"), "TGRenderer32");
    EXPECT_EQ(element.GetAttribute("AntiAlias", "absent"), "absent");
    renderer.SetAntialiased(true);
    // Saved again into the same element, which now carries the attribute for the load below.
    renderer.SaveEnvironment(element);
    TGRenderer32 loaded;
    loaded.LoadEnvironment(&element);
    EXPECT_TRUE(loaded.Antialiased());
    TGXML_Element empty("Renderer");
    // An element with no attribute turns off what the load before turned on.
    loaded.LoadEnvironment(&empty);
    EXPECT_FALSE(loaded.Antialiased());
}

}  // namespace
}  // namespace orvane::engine
