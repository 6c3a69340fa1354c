/*
 * Draws marker symbols and connecting lines from the artist's public style fields, and holds the
 * shape words, the default fill palette and the process-wide counters that give each new artist
 * its next style. Every drawing call first brings the cached pens and brush up to date with
 * UpdateAttributes, then sets them on the renderer. Symbols are laid out in a square box around
 * the centre, and the shape picks the figure drawn in it. The globe path scales Size by the
 * renderer's print scale, and the preview path fits the symbol to a rectangle.
 */
#include "atlas/core/markers/symbol_artist.h"

#include <algorithm>
#include <array>

#include "atlas/core/markers/print_scale.h"
#include "engine/core/render/renderer.h"

namespace orvane::atlas {
namespace {

using engine::MakeColor;
using engine::TPoint;
using engine::TRect;

// Position in this table is the colour index that NextDefaultStyle cycles through and
// DefaultFillColor reads.
constexpr std::array<TColor, kDefaultFillColorCount> kFillColors{
    MakeColor(255, 0, 0),    MakeColor(255, 153, 0),  MakeColor(153, 204, 0),   MakeColor(51, 153, 102),
    MakeColor(51, 204, 204), MakeColor(51, 102, 255), MakeColor(128, 0, 128),   MakeColor(150, 150, 150),
    MakeColor(255, 0, 255),  MakeColor(255, 204, 0),  MakeColor(255, 255, 0),   MakeColor(0, 255, 0),
    MakeColor(0, 255, 255),  MakeColor(0, 204, 255),  MakeColor(153, 51, 102),  MakeColor(12, 12, 12),
};

// The position of each word is its TOVSymbolShape value, so ssTriangle (2) maps to "Triangle".
constexpr std::array<std::string_view, kSymbolShapeCount> kShapeNames{"Circle", "Square", "Triangle", "Diamond"};

// The default-style counters of the process, used from the GUI thread only.
struct StyleCounters {
    int color = 0;
    int shape = 0;
};

// A function-local static, made on first use and shared by every artist in the process.
StyleCounters& Counters()
{
    static StyleCounters counters;
    return counters;
}

// Integer division rounding toward zero, as the symbol box is laid out.
constexpr std::int32_t Half(std::int32_t value) { return value / 2; }

}  // namespace

// Any value of 4 or more gives an empty view rather than indexing past the table.
std::string_view SymbolShapeName(std::uint8_t shape) { return shape < kShapeNames.size() ? kShapeNames[shape] : ""; }

// Matching is case-sensitive, so "circle" gives nothing while "Circle" gives 0.
std::optional<std::uint8_t> SymbolShapeOf(std::string_view name)
{
    for (std::size_t index = 0; index < kShapeNames.size(); ++index)
        if (kShapeNames[index] == name)
            return static_cast<std::uint8_t>(index);
    return std::nullopt;
}

// The index wraps modulo 16, so index 17 gives the second colour, the same as index 1.
TColor DefaultFillColor(int index) { return kFillColors[static_cast<std::size_t>(index % kDefaultFillColorCount)]; }

TOVSymbolArtist::TOVSymbolArtist() { NextDefaultStyle(); }

// The counters are reduced before use so they never run past their cycles. With 16 colours and 4
// shapes, the fifth artist gets colour 4 and shape 0 (a circle), and the pair repeats every 16
// artists.
void TOVSymbolArtist::NextDefaultStyle()
{
    StyleCounters& counters = Counters();
    counters.color %= kDefaultFillColorCount;
    counters.shape %= kSymbolShapeCount;
    FillColor = kFillColors[static_cast<std::size_t>(counters.color)];
    Shape = static_cast<std::uint8_t>(counters.shape);
    ++counters.color;
    ++counters.shape;
}

void TOVSymbolArtist::UpdateAttributes() const
{
    // A BorderSize of 0 or less gives a clear pen that draws no border; its width stays 1 so the
    // pen is still defined.
    const engine::TGPenStyle border = BorderSize > 0 ? engine::gpsSolid : engine::gpsClear;
    const std::int32_t borderWidth = BorderSize > 0 ? BorderSize : 1;
    // The pen is redefined only when a field differs or it was never defined (change stamp 0), so
    // an unchanged style keeps its stamp.
    if (symbolPen_.Color() != BorderColor || symbolPen_.Style() != border || symbolPen_.Width() != borderWidth ||
        symbolPen_.WidthUnit() != engine::guPixel || symbolPen_.ChangeStamp() == 0)
        symbolPen_.Define(BorderColor, border, borderWidth, engine::guPixel);
    // The brush is always solid; its white second colour is passed to Define but plays no part
    // while the style is solid.
    if (symbolBrush_.Color() != FillColor || symbolBrush_.Style() != engine::gbsSolid || symbolBrush_.ChangeStamp() == 0)
        symbolBrush_.Define(FillColor, engine::clWhite, engine::gbsSolid);
    // This pen is kept current even while ConnectorSize is 0; in that case DrawConnector simply
    // never uses it.
    if (connectorPen_.Color() != ConnectorColor || connectorPen_.Width() != ConnectorSize ||
        connectorPen_.Style() != engine::gpsSolid || connectorPen_.WidthUnit() != engine::guPixel ||
        connectorPen_.ChangeStamp() == 0)
        connectorPen_.Define(ConnectorColor, engine::gpsSolid, ConnectorSize, engine::guPixel);
}

void TOVSymbolArtist::DrawSymbol(engine::TGRenderer& renderer, TPoint centre, std::int32_t maxSize) const
{
    DrawSymbolOfSize(renderer, centre, Size, maxSize);
}

void TOVSymbolArtist::DrawSymbolOfSize(engine::TGRenderer& renderer, TPoint centre, std::int32_t size,
                                       std::int32_t maxSize) const
{
    // Only a maxSize of 0 or more limits the size: Size 10 with maxSize 6 gives 6, and with
    // maxSize -1 gives 10.
    std::int32_t d = size;
    if (maxSize >= 0 && maxSize < size)
        d = maxSize;
    UpdateAttributes();
    renderer.SetBrush(&symbolBrush_);
    renderer.SetPen(&symbolPen_);

    // The box starts Half(d) up and left of the centre, so an odd size puts the extra pixel right
    // and below. For d 5 at x 100 the box spans 98 to 103.
    const std::int32_t e = -Half(d);
    const TRect box{centre.X + e, centre.Y + e, centre.X + e + d, centre.Y + e + d};
    // The midpoints of the box edges, used for the triangle's apex and the diamond's corners. For
    // 98 to 103 the midpoint is Half(201), which is 100.
    const std::int32_t middleX = Half(box.Left + box.Right);
    const std::int32_t middleY = Half(box.Top + box.Bottom);
    switch (Shape) {
    case ssCircle: renderer.Ellipse(box); break;
    case ssSquare: renderer.Rectangle(box); break;
    case ssTriangle: {
        // The base runs along the bottom edge and the apex sits at the top middle; true closes the
        // polygon.
        const std::array<TPoint, 3> corners{{{box.Left, box.Bottom}, {box.Right, box.Bottom}, {middleX, box.Top}}};
        renderer.DrawPoly(corners, true);
        break;
    }
    case ssDiamond: {
        // Corners at the top, left, bottom and right edge midpoints, in that order, closed.
        const std::array<TPoint, 4> corners{
            {{middleX, box.Top}, {box.Left, middleY}, {middleX, box.Bottom}, {box.Right, middleY}}};
        renderer.DrawPoly(corners, true);
        break;
    }
    // Shape is a plain byte, so any value above 3 draws nothing, though the pen and brush have
    // already been set.
    default: break;
    }
}

void TOVSymbolArtist::DrawConnector(engine::TGRenderer& renderer, TPoint from, TPoint to) const
{
    // Returns before touching the renderer, so no pen is set when no line is drawn.
    if (ConnectorSize <= 0)
        return;
    UpdateAttributes();
    renderer.SetPen(&connectorPen_);
    const std::array<TPoint, 2> line{from, to};
    renderer.DrawPoly(line, false);
}

// Brought up to date first, so callers that draw lines themselves use the current connector style.
const engine::TGPen& TOVSymbolArtist::ConnectorPen() const
{
    UpdateAttributes();
    return connectorPen_;
}

void TOVSymbolArtist::Draw(engine::TGRenderer& renderer, const TRect& rect) const
{
    // The line is drawn first so the symbol covers its middle. The symbol is capped at the smaller
    // side, so a 40 by 20 rectangle allows at most 20 pixels.
    const std::int32_t middle = Half(rect.Top + rect.Bottom);
    DrawConnector(renderer, {rect.Left, middle}, {rect.Right, middle});
    DrawSymbol(renderer, {Half(rect.Left + rect.Right), middle},
               std::min(rect.Bottom - rect.Top, rect.Right - rect.Left));
}

void TOVSymbolArtist::DrawOnRenderer(engine::TGRenderer& renderer, TPoint centre, std::int32_t maxSize) const
{
    // Looks the scale up with a dynamic_cast on every call; callers drawing many symbols pass it
    // in through the other overload.
    DrawOnRenderer(renderer, centre, maxSize, PrintScaleOf(renderer));
}

void TOVSymbolArtist::DrawOnRenderer(engine::TGRenderer& renderer, TPoint centre, std::int32_t maxSize,
                                     float printScale) const
{
    // Only Size is scaled; the border width still comes from BorderSize in UpdateAttributes. Size
    // 10 at scale 2.5 gives 25 pixels before the maxSize cap.
    DrawSymbolOfSize(renderer, centre, ScaledPixels(Size, printScale), maxSize);
}

}  // namespace orvane::atlas
