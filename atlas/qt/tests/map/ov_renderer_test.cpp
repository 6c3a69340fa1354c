/*
 * Checks the program's own renderer, TOVRenderer, by the pixels it draws and the sizes it
 * measures. An "I" drawn on blue at several scales, with and without a halo, is reduced to the box
 * of its non-blue pixels so the two boxes can be compared. Titles are measured at scale 1 and
 * scale 2, and the scale is checked to survive Clone and Assign. Ellipses and text extents are
 * compared with the engine's TGRenderer32. Each test builds its own renderers: each is Resized
 * first, then given a font, pen or brush before the call that uses it.
 */
#include "atlas/qt/map/ov_renderer.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <memory>

namespace orvane::atlas {
namespace {

using engine::TRect;

// The box of the pixels that differ from the background.
struct Ink {
    // Starts inside out, with left and top at 2^30 and right and bottom at -1, so the first
    // differing pixel sets all four edges. A picture with no ink keeps right below left.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Compares only the low 24 bits of each pixel, so alpha never counts as ink. Every differing pixel
// widens the box; a 240×160 picture costs 38,400 comparisons.
Ink InkOf(const QImage& image, QRgb background)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// "I" drawn at a scale, outlined or not, on blue.
QImage Letter(float scale, bool halo)
{
    // A fresh renderer on each call, so scale and font never carry over from one picture to the
    // next.
    TOVRenderer renderer;
    renderer.Resize(240, 160);
    renderer.SetBackgroundColor(engine::clBlue);
    // Fills the whole image with blue, so the caller can treat every blue pixel as empty.
    renderer.Clear();
    renderer.SetScale(scale);
    engine::TGFont font;
    // 30 pixels in pixel units, black on white, with the halo style bit set only when asked for.
    font.Define("Arial", engine::clBlack, engine::clWhite, 30, engine::guPixel, 0,
                halo ? engine::FontStyleBit(engine::gfsHalo) : 0, 255);
    renderer.SetFont(&font);
    // The text starts at (40,20), leaving room above and to the left for halo copies up to 3
    // pixels out.
    renderer.TextOut({40, 20, 240, 160}, "I");
    // The font read back keeps the unscaled size, style and colour, so the scale is applied when
    // drawing rather than by rewriting the font.
    EXPECT_EQ(renderer.Font().Size(), 30);
    EXPECT_EQ(renderer.Font().Style(), font.Style());
    EXPECT_EQ(renderer.Font().Color(), engine::clBlack);
    // Copied so the picture outlives the renderer that owns it.
    return renderer.Image().copy();
}

TEST(OwnRenderer, HaloCopiesLieRoundedScalePixelsAroundTheText)
{
    const QRgb blue = qRgb(0, 0, 255);
    struct Case {
        float scale;
        int away;
    };
    // The offset is the scale rounded to whole pixels: 1.0 gives 1, 2.0 gives 2, and 2.6 rounds up
    // to 3.
    for (const Case c : {Case{1.0f, 1}, Case{2.6f, 3}, Case{2.0f, 2}}) {
        const Ink plain = InkOf(Letter(c.scale, false), blue);
        const Ink outlined = InkOf(Letter(c.scale, true), blue);
        // Fails at once if no text was drawn, since an empty box would make the edge checks
        // meaningless.
        ASSERT_GE(plain.right, plain.left) << c.scale;
        EXPECT_EQ(outlined.left, plain.left - c.away) << c.scale;
        EXPECT_EQ(outlined.right, plain.right + c.away) << c.scale;
        EXPECT_EQ(outlined.top, plain.top - c.away) << c.scale;
        EXPECT_EQ(outlined.bottom, plain.bottom + c.away) << c.scale;
    }
    // At 0.4 the offset rounds to 0: no copies, only the text.
    EXPECT_EQ(Letter(0.4f, true), Letter(0.4f, false));
    // The text itself grows with the scale (up to the renderer's largest text height, 50 pixels).
    const Ink small = InkOf(Letter(1.0f, false), blue);
    // If the letter is 22 pixels tall at scale 1.0, at 1.5 it must be 31 to 35 pixels tall.
    const Ink large = InkOf(Letter(1.5f, false), blue);
    EXPECT_NEAR(large.bottom - large.top + 1, 1.5 * (small.bottom - small.top + 1), 2);
}

TEST(OwnRenderer, TitlesAreMeasuredAtTheScaledSize)
{
    TOVRenderer renderer;
    renderer.Resize(400, 200);
    engine::TGFont font;
    font.Define("Arial", engine::clBlack, engine::clWhite, 20, engine::guPixel, 0, 0, 255);
    renderer.SetFont(&font);
    const TRect one = renderer.TitleRect(100, 100, "Leeds", engine::taLeft, 10);
    renderer.SetScale(2.0f);
    const TRect two = renderer.TitleRect(100, 100, "Leeds", engine::taLeft, 10);
    EXPECT_EQ(renderer.Font().Size(), 20);
    // Width and height double within 3 pixels while the font keeps size 20, so measuring uses the
    // scaled size.
    EXPECT_NEAR(two.Right - two.Left, 2 * (one.Right - one.Left), 3);
    EXPECT_NEAR(two.Bottom - two.Top, 2 * (one.Bottom - one.Top), 3);
    // With taLeft and a gap of 10 at x = 100, the title ends at 100 − 10 = 90, so the gap is not
    // doubled by the scale.
    EXPECT_EQ(two.Right, 90);  // the offset itself is the caller's

    // A copy for rendering elsewhere keeps the scale.
    const std::unique_ptr<engine::TGRenderer> copy = renderer.Clone();
    // Clone, PrintScaleOf and Assign all carry scale 2; a renderer built fresh starts at 1.
    EXPECT_EQ(dynamic_cast<TOVRenderer&>(*copy).Scale(), 2.0f);
    EXPECT_EQ(PrintScaleOf(*copy), 2.0f);
    TOVRenderer other;
    other.Assign(renderer);
    EXPECT_EQ(other.Scale(), 2.0f);
    EXPECT_EQ(TOVRenderer().Scale(), 1.0f);
}

}  // namespace
}  // namespace orvane::atlas

namespace orvane::atlas {
namespace {

// Ellipses of many sizes, borders and brushes at many places, each kind drawn several times.
template <class Renderer>
QImage Ellipses()
{
    Renderer renderer;
    renderer.Resize(640, 360);
    renderer.SetBackgroundColor(engine::clWhite);
    renderer.Clear();
    int x = 3;
    // Ten sizes, 1 to 64 in steps of 7. Each column advances by size + 9, so the last column
    // starts at x = 3 + 325 − 64 + 81 = 345.
    for (int size = 1; size <= 64; size += 7) {
        int y = 5;
        for (const int border : {0, 1, 2, 3}) {
            for (const engine::TColor background : {engine::clWhite, engine::MakeColor(200, 40, 10)}) {
                engine::TGPen pen;
                // A border of 0 uses a clear pen of width 1, so the brush alone is drawn.
                pen.Define(engine::clNavy, border ? engine::gpsSolid : engine::gpsClear, border ? border : 1,
                           engine::guPixel);
                engine::TGBrush brush;
                // The brush's second colour is either white or the fill colour itself.
                brush.Define(engine::MakeColor(200, 40, 10), background, engine::gbsSolid);
                renderer.SetPen(&pen);
                renderer.SetBrush(&brush);
                renderer.Ellipse({x, y, x + size, y + size});
                // A flatter ellipse under each circle, one pixel to the right, size/3 + 1 pixels
                // high.
                renderer.Ellipse({x + 1, y + size / 2 + 3, x + 1 + size, y + size / 2 + 3 + size / 3 + 1});
                // For size 64 each step is 32 + 21 + 9 = 62 pixels, so the eighth row starts at y
                // = 439, below the 360-pixel image; the large columns are therefore cut off at the
                // bottom as well.
                y += size / 2 + size / 3 + 9;
            }
        }
        x += size + 9;
    }
    // Across every edge and corner, where only part of the picture lands in the image.
    engine::TGPen pen;
    pen.Define(engine::clNavy, engine::gpsSolid, 2, engine::guPixel);
    engine::TGBrush brush;
    brush.Define(engine::MakeColor(200, 40, 10), engine::clWhite, engine::gbsSolid);
    renderer.SetPen(&pen);
    renderer.SetBrush(&brush);
    // Each 24×20 ellipse straddles an edge or corner; (−40,50) spans x from −40 to −16 and
    // (700,50) starts past x = 640, so both lie wholly outside.
    for (const engine::TPoint at : {engine::TPoint{-9, 100}, engine::TPoint{630, 200}, engine::TPoint{300, -12},
                                    engine::TPoint{200, 352}, engine::TPoint{-20, -20}, engine::TPoint{635, 355},
                                    engine::TPoint{-40, 50}, engine::TPoint{700, 50}})
        renderer.Ellipse({at.X, at.Y, at.X + 24, at.Y + 20});
    return renderer.Image().copy();
}

// Aliased drawing at a whole-pixel offset gives the same pixels anywhere: a remembered picture
// draws exactly what the engine draws.
TEST(OwnRenderer, EllipsesFromPicturesHaveTheEnginesPixels)
{
    // QImage equality compares size, format and every pixel.
    EXPECT_EQ(Ellipses<TOVRenderer>(), Ellipses<engine::TGRenderer32>());
}

TEST(OwnRenderer, RememberedMeasuresAreTheEnginesMeasures)
{
    TOVRenderer own;
    engine::TGRenderer32 plain;
    // Both renderers get the same size before anything is measured.
    for (engine::TGRenderer* renderer : {static_cast<engine::TGRenderer*>(&own), static_cast<engine::TGRenderer*>(&plain)})
        renderer->Resize(300, 100);
    // Size 14 and "Leeds" appear twice, so a second identical request is checked as well as the
    // first.
    for (const int size : {9, 14, 14, 30}) {
        for (const engine::TGFontStyles style : {engine::TGFontStyles{0}, engine::FontStyleBit(engine::gfsBold)}) {
            engine::TGFont font;
            font.Define("Arial", engine::clBlack, engine::clWhite, size, engine::guPixel, 0, style, 255);
            own.SetFont(&font);
            plain.SetFont(&font);
            // Includes a two-line text split by \r\n and an empty text.
            for (const char* text : {"Leeds", "Leeds", "W", "Hebden Bridge\r\nYorkshire", ""}) {
                const engine::TGTextExtent a = own.MeasureText(text);
                const engine::TGTextExtent b = plain.MeasureText(text);
                EXPECT_EQ(a.Width, b.Width) << size << " " << text;
                EXPECT_EQ(a.Height, b.Height) << size << " " << text;
            }
        }
    }
}

}  // namespace
}  // namespace orvane::atlas
