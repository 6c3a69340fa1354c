// The Qt renderers keep what they worked out for each text (its size, its laid-out glyphs) from
// one render to the next. What they measure and draw from those must be exactly what measuring
// and drawing afresh gives: the same size for the same text and font only, and the same pixels
// as the painter's own text drawing, on the first frame and on every later one.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/render/recording_renderer.h"
#include "engine/qt/default_renderer.h"
#include "engine/qt/qt_attributes.h"
#include "engine/qt/qt_color.h"
#include "engine/qt/renderer32.h"
#include "engine/qt/text_picture.h"

namespace orvane::engine {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 60;

std::unique_ptr<TGDefaultRenderer> MakeRenderer()
{
    auto renderer = std::make_unique<TGDefaultRenderer>();
    renderer->Resize(kWidth, kHeight);
    renderer->SetBackgroundColor(clWhite);
    renderer->ResetAttributes();
    return renderer;
}

// The text drawn by the painter alone, line under line, as the renderer draws it.
QImage PainterText(const TGFont& font, int pixels, const TRect& rect, const std::string& text)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QFont qfont = RealizeFont(font, pixels);
    painter.setFont(qfont);
    painter.setPen(ToQColor(font.Color()));
    const int lineHeight = QFontMetrics(qfont, &image).height();
    int top = rect.Top;
    for (std::string_view line : SplitTextLines(text)) {
        painter.drawText(QRect(rect.Left, top, rect.Right - rect.Left, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        top += lineHeight;
    }
    return image;
}

struct KeptTextCase {
    const char* Name;
    std::string Text;
    TGFontStyles Style;
    int NarrowBy;  // pixels taken off the measured width: the painter then clips the text
};

TEST(KeptText, EveryFrameDrawsThePaintersPixels)
{
    const KeptTextCase cases[] = {
        {"one line", "Ayr", 0, 0},
        {"two lines", "Upper\r\nLower town", 0, 0},
        {"clipped", "Wolverhampton", 0, 9},
        // Boxes a pixel or two narrower than the text: the clip cuts some letters and not others.
        {"a pixel narrower", "P1234", 0, 1},
        {"two pixels narrower", "Wells", 0, 2},
        {"italic, a pixel narrower", "Ayr", gfsItalic, 1},
        {"spaces at the ends", " Ely ", 0, 0},
        {"tab", "Ely\tWells", 0, 0},
        {"bold italic", "Sligo", gfsBold | gfsItalic, 0},
        {"underlined", "Truro", gfsUnderline, 0},
        {"struck out", "Ripon", gfsStrikeOut, 0},
    };
    for (const KeptTextCase& probe : cases) {
        SCOPED_TRACE(probe.Name);
        auto renderer = MakeRenderer();
        TGFont font;
        font.Define("Liberation Sans", clNavy, clNone, 13, guPixel, 0, probe.Style, 255);
        renderer->SetFont(&font);
        TRect rect = renderer->TitleRect(20, 10, probe.Text, taBottomRight, 0);
        rect.Right -= probe.NarrowBy;
        const QImage expected = PainterText(font, 13, rect, probe.Text);
        for (int frame = 0; frame < 3; ++frame) {
            renderer->Clear();
            renderer->TextOut(rect, probe.Text);
            EXPECT_TRUE(renderer->Image() == expected) << "frame " << frame;
        }
    }
}

// One text of a batch: where, in which font, and what.
struct BatchedText {
    const char* Name;
    TGFontStyles Style;
    TColor Color;
    std::int32_t Size;
    std::int32_t Angle;
    TRect Rect;
    std::string Text;
};

// Draws the texts one after the other, in a batch or each by itself, and gives the picture.
template <typename Renderer>
QImage DrawTexts(Renderer& renderer, const std::vector<BatchedText>& texts, bool batched)
{
    renderer.Clear();
    if (batched)
        renderer.BeginTextBatch();
    for (const BatchedText& text : texts) {
        TGFont font;
        font.Define("Liberation Sans", text.Color, clYellow, text.Size, guPixel, text.Angle, text.Style, 255);
        renderer.SetFont(&font);
        renderer.TextOut(text.Rect, text.Text);
    }
    if (batched)
        renderer.EndTextBatch();
    return renderer.Image().copy();
}

template <typename Renderer>
void ExpectBatchesDrawLikeSingleTexts()
{
    // Overlapping texts in turns of colour and font, so that any change of order shows, and
    // every kind of text that cannot join a batch between them.
    const std::vector<BatchedText> texts = {
        {"first", 0, clNavy, 13, 0, {10, 5, 70, 20}, "WMWMW"},
        {"over it, another colour", 0, clRed, 13, 0, {12, 7, 72, 22}, "MWMWM"},
        {"over both, first colour", 0, clNavy, 13, 0, {14, 9, 74, 24}, "WWMMW"},
        {"bigger", gfsBold, clNavy, 17, 0, {16, 4, 90, 24}, "Bold W"},
        {"two lines", 0, clGreen, 11, 0, {5, 25, 80, 55}, "Upper\r\nLower"},
        {"clipped", 0, clNavy, 13, 0, {60, 10, 80, 25}, "Wolverhampton"},
        {"tab", 0, clNavy, 13, 0, {70, 30, 150, 45}, "Ely\tWells"},
        {"underlined", gfsUnderline, clMaroon, 13, 0, {90, 5, 150, 20}, "Truro"},
        {"opaque", gfsOpaque, clBlack, 12, 0, {95, 40, 150, 55}, "Box"},
        {"halo", gfsHalo, clBlack, 12, 0, {40, 35, 90, 50}, "Halo"},
        {"turned", 0, clFuchsia, 12, 300, {100, 20, 150, 35}, "Turn"},
        {"after them", 0, clNavy, 13, 0, {12, 30, 70, 45}, "WMWMW"},
    };
    auto single = std::make_unique<Renderer>();
    auto batch = std::make_unique<Renderer>();
    for (Renderer* renderer : {single.get(), batch.get()}) {
        renderer->Resize(kWidth, kHeight);
        renderer->SetBackgroundColor(clWhite);
        renderer->ResetAttributes();
    }
    const QImage expected = DrawTexts(*single, texts, false);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(DrawTexts(*batch, texts, true) == expected) << "frame " << frame;
    // Every text by itself in a batch, too.
    for (const BatchedText& text : texts) {
        SCOPED_TRACE(text.Name);
        EXPECT_TRUE(DrawTexts(*batch, {text}, true) == DrawTexts(*single, {text}, false));
    }
}

TEST(KeptText, BatchesDrawWhatEachTextDrawsByItself)
{
    {
        SCOPED_TRACE("default renderer");
        ExpectBatchesDrawLikeSingleTexts<TGDefaultRenderer>();
    }
    {
        SCOPED_TRACE("32-bit renderer");
        ExpectBatchesDrawLikeSingleTexts<TGRenderer32>();
    }
}

// One text drawn with copies around it (an outline): where, in which font and colours, what,
// and how far away the copies lie.
struct CopiedText {
    const char* Name;
    TGFontStyles Style;
    std::int32_t Size;
    TRect Rect;  // a zero width gives the measured width at the rectangle's left and top
    std::string Text;
    int Away = 1;
    TColor Color = clBlack;
    TColor CopyColor = clWhite;
};

// A picture of noise, other for each seed, under the texts: every blend shows in it.
void FillWithNoise(TGQtRenderer& renderer, std::uint32_t seed)
{
    TGBitmap& pixels = renderer.BackBuffer();
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Plain ground here and there, as a map has.
            pixels.ScanLine(y)[x] = kPixelOpaque | ((x / 23 + y / 17) % 3 == 0 ? 0x00A0D0F0u : seed >> 8);
        }
}

// Draws the texts with their copies, one call each, or as the separate calls TextOutWithCopies
// stands for.
QImage DrawCopied(TGRenderer32& renderer, const std::vector<CopiedText>& texts, bool oneCall, bool batched,
                  std::uint32_t seed)
{
    FillWithNoise(renderer, seed);
    if (batched)
        renderer.BeginTextBatch();
    for (const CopiedText& text : texts) {
        TGFont font;
        font.Define("Liberation Sans", text.Color, text.CopyColor, text.Size, guPixel, 0, text.Style, 255);
        renderer.SetFont(&font);
        TRect rect = text.Rect;
        if (rect.Right == rect.Left) {
            const TGTextExtent extent = renderer.MeasureText(text.Text);
            rect.Right = rect.Left + extent.Width;
            rect.Bottom = rect.Top + extent.Height;
        }
        const int a = text.Away;
        const std::vector<TPoint> offsets{{-a, 0}, {-a, -a}, {a, 0}, {a, -a}, {-a, a}, {a, a}, {0, -a}, {0, a}};
        if (oneCall) {
            renderer.TextOutWithCopies(rect, text.Text, offsets, text.CopyColor);
            continue;
        }
        TGFont copy = font;
        copy.SetColor(text.CopyColor);
        for (const TPoint& offset : offsets) {
            renderer.SetFont(&copy);
            renderer.TextOut({rect.Left + offset.X, rect.Top + offset.Y, rect.Right + offset.X, rect.Bottom + offset.Y},
                             text.Text);
        }
        renderer.SetFont(&font);
        renderer.TextOut(rect, text.Text);
    }
    if (batched)
        renderer.EndTextBatch();
    return renderer.Image().copy();
}

TEST(KeptText, CopiesFromKeptPicturesDrawWhatEachDrawingDraws)
{
    // Over and beside each other, at and across the edges (and so cut by them), in boxes the
    // painter clips, at other distances and in other colours, and the kinds that are never
    // written from pictures between them.
    const std::vector<CopiedText> texts = {
        {"label", 0, 13, {40, 20, 40, 20}, "Holiskel", 1},
        {"the same again elsewhere", 0, 13, {150, 60, 150, 60}, "Holiskel", 1},
        {"over the first", 0, 13, {48, 24, 48, 24}, "Wickpenlin", 1},
        {"bold", gfsBold, 15, {60, 90, 60, 90}, "Bosnia and Herz.", 1},
        {"italic", gfsItalic, 12, {10, 120, 10, 120}, "Ayr Wells", 1},
        {"three pixels away", 0, 20, {120, 120, 120, 120}, "Stakel", 3},
        {"other colours", 0, 13, {200, 10, 200, 10}, "Linnor", 1, clNavy, clYellow},
        {"off the left edge", 0, 13, {-6, 60, -6, 60}, "Norway", 1},
        {"at the top edge", 0, 13, {90, 0, 90, 0}, "Denmark", 1},
        {"off the right and bottom", 0, 13, {262, 141, 262, 141}, "Corsta", 1},
        {"clipped by its box", 0, 13, {100, 40, 130, 56}, "Wolverhampton", 1},
        {"a pixel narrower", 0, 13, {180, 100, 205, 116}, "Wells", 1},
        {"clipped at the edge", 0, 13, {2, 2, 30, 18}, "Wolverhampton", 1},
        {"underlined", gfsUnderline, 13, {160, 130, 160, 130}, "Truro", 1},
        {"two lines", 0, 11, {220, 30, 220, 30}, "Upper\r\nLower", 1},
        {"a tab", 0, 13, {20, 140, 20, 140}, "Ely\tWells", 1},
        {"no colour", 0, 13, {200, 80, 200, 80}, "Clear", 1, clBlack, clNone},
        {"after them all", 0, 13, {44, 22, 44, 22}, "Holiskel", 1},
    };
    TGRenderer32 single;
    TGRenderer32 kept;
    for (TGRenderer32* renderer : {&single, &kept}) {
        renderer->Resize(300, 160);
        renderer->ResetAttributes();
    }
    for (const bool batched : {false, true})
        for (std::uint32_t frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(std::string(batched ? "batched" : "one by one") + ", frame " + std::to_string(frame));
            // Another ground each frame: what a picture remembers of the last one must not show.
            EXPECT_TRUE(DrawCopied(kept, texts, true, batched, frame) == DrawCopied(single, texts, false, batched, frame));
        }
    for (const CopiedText& text : texts) {
        SCOPED_TRACE(text.Name);
        EXPECT_TRUE(DrawCopied(kept, {text}, true, false, 7) == DrawCopied(single, {text}, false, false, 7));
    }
}

// The picture of a plain outlined line is made (it passed its check against the painter) and,
// written anywhere, even cut by the edges, leaves the painter's pixels.
TEST(KeptText, APictureOfAnOutlinedLineLeavesThePaintersPixels)
{
    QFont font("Liberation Sans");
    font.setPixelSize(13);
    QTextLayout layout(QStringLiteral("St Holiskel"), font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1000);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    std::vector<TGTextPicture::Drawing> drawings;
    for (const QPoint offset : {QPoint(-1, 0), QPoint(-1, -1), QPoint(1, 0), QPoint(1, -1), QPoint(-1, 1),
                                QPoint(1, 1), QPoint(0, -1), QPoint(0, 1)})
        drawings.push_back({offset, qRgb(255, 255, 255), {}});
    drawings.push_back({QPoint(0, 0), qRgb(0, 0, 0), {}});
    const QPainter::RenderHints hints = QPainter::TextAntialiasing;
    std::optional<TGTextPicture> picture = TGTextPicture::Make(runs, drawings, hints);
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->Bounds().width(), 40);
    for (const QPoint at : {QPoint(20, 20), QPoint(21, 23), QPoint(-15, -4), QPoint(60, 30), QPoint(20, 20)}) {
        SCOPED_TRACE(std::to_string(at.x()) + "," + std::to_string(at.y()));
        QImage expected(100, 40, QImage::Format_RGB32);
        expected.fill(QColor(200, 100, 50));
        for (int x = 0; x < 100; x += 3)
            for (int y = 0; y < 40; ++y)
                expected.setPixel(x, y, qRgb(x * 2, y * 6, 90));
        QImage written = expected.copy();
        {
            QPainter painter(&expected);
            painter.setRenderHints(hints);
            for (const TGTextPicture::Drawing& drawing : drawings) {
                painter.setPen(QColor::fromRgb(drawing.Color));
                for (const QGlyphRun& run : runs)
                    painter.drawGlyphRun(QPointF(at + drawing.Offset), run);
            }
        }
        picture->Apply(written, at);
        EXPECT_TRUE(written == expected);
    }
}

TEST(KeptText, SizesBelongToTheirTextAndFont)
{
    const auto measure = [](TGDefaultRenderer& renderer, std::int32_t size, TGFontStyles style, const std::string& text) {
        TGFont font;
        font.Define("Liberation Sans", clBlack, clNone, size, guPixel, 0, style, 255);
        renderer.SetFont(&font);
        const TGTextExtent extent = renderer.MeasureText(text);
        return std::pair(extent.Width, extent.Height);
    };
    // More fonts than are kept at once, twice over, with texts alike in part; every size must be
    // what a renderer that never met the font before finds.
    const std::vector<std::string> texts = {"W", "WW", "Wells", "Wells ", "Wells\r\nW"};
    const std::vector<TGFontStyles> styles = {0, gfsBold};
    std::vector<std::pair<int, int>> afresh;
    for (std::int32_t size = 8; size < 20; ++size)
        for (const TGFontStyles style : styles) {
            auto fresh = MakeRenderer();
            for (const std::string& text : texts)
                afresh.push_back(measure(*fresh, size, style, text));
        }
    auto kept = MakeRenderer();
    for (int round = 0; round < 2; ++round) {
        std::size_t at = 0;
        for (std::int32_t size = 8; size < 20; ++size)
            for (const TGFontStyles style : styles)
                for (const std::string& text : texts)
                    EXPECT_EQ(measure(*kept, size, style, text), afresh[at++])
                        << "round " << round << ", size " << size << ", style " << style << ", " << text;
    }
}

}  // namespace
}  // namespace orvane::engine
