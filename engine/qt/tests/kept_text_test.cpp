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
