// The Qt renderers keep what they worked out for each text (its size, its laid-out glyphs) from
// one render to the next. What they measure and draw from those must be exactly what measuring
// and drawing afresh gives: the same size for the same text and font only, and the same pixels
// as the painter's own text drawing, on the first frame and on every later one.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "engine/core/render/recording_renderer.h"
#include "engine/qt/default_renderer.h"
#include "engine/qt/qt_attributes.h"
#include "engine/qt/qt_color.h"
#include "engine/qt/renderer32.h"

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
