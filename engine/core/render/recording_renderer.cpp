/*
 * Records each drawing call instead of drawing pixels: chains keep the pen, brush and opacity
 * current when they arrive, shapes are stored with their rectangle, titles with their font, pixels
 * as given, and texture rows are only counted. Text is measured with fixed per-character metrics,
 * so layout depends on no font or device.
 */
#include "engine/core/render/recording_renderer.h"

#include <algorithm>

namespace orvane::engine {

// A line ends at CR, LF or the pair CR LF, which counts once. The text after the last break is
// always a line, so an empty text gives one empty line and "a\n" gives "a" and "". The views point
// into text, which must outlive them.
std::vector<std::string_view> SplitTextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // CR followed by LF is one break: the LF is skipped so it does not end a second, empty
        // line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

void TGRecordingRenderer::Forget()
{
    // Only the recorded drawing is dropped; the clear and realisation counts keep running.
    chains_.clear();
    shapes_.clear();
    pixels_.clear();
    titles_.clear();
    scanLines_ = 0;
}

void TGRecordingRenderer::PolyPolygon(const TGChainList& chains, bool closed)
{
    std::size_t at = 0;
    // Counts splits the flat Points array: with Counts {3, 2}, points 0 to 2 form the first chain
    // and points 3 and 4 the second.
    for (const int count : chains.Counts) {
        Chain chain;
        chain.Points.assign(chains.Points.begin() + static_cast<std::ptrdiff_t>(at),
                            chains.Points.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(count)));
        chain.Closed = closed;
        chain.Pen = Pen();
        chain.Brush = Brush();
        chain.Alpha = Alpha();
        chains_.push_back(std::move(chain));
        at += static_cast<std::size_t>(count);
    }
}

void TGRecordingRenderer::Ellipse(const TRect& rect)
{
    PrepareCanvas();
    shapes_.push_back({Shape::Ellipse, rect});
}

void TGRecordingRenderer::Rectangle(const TRect& rect)
{
    PrepareCanvas();
    shapes_.push_back({Shape::Rectangle, rect});
}

void TGRecordingRenderer::SetPixel(int x, int y, TColor color, std::uint8_t alpha)
{
    pixels_.push_back({x, y, color, alpha});
}

void TGRecordingRenderer::TextOut(const TRect& rect, std::string_view text)
{
    // The font is realised before the title is kept, so the realisation count shows text as it
    // would on a real canvas.
    SelectAttributes(kSelectFont);
    titles_.push_back({rect, std::string(text), Font()});
}

TGTextExtent TGRecordingRenderer::MeasureText(std::string_view text)
{
    const std::vector<std::string_view> lines = SplitTextLines(text);
    std::size_t widest = 0;
    for (std::string_view line : lines)
        widest = std::max(widest, line.size());
    // "ab\r\ncde" measures 21 by 24: three characters on the widest line times 7, two lines times
    // 12. Width counts bytes, not characters.
    return {static_cast<int>(widest) * kCharWidth, static_cast<int>(lines.size()) * kLineHeight};
}

void TGRecordingRenderer::TextureScanLine(int, int, int, double, double, double, double, const TGBitmap&)
{
    // Only the number of rows is kept; the span and texture coordinates are not.
    ++scanLines_;
}

}  // namespace orvane::engine
