/*
 * Turns the engine's pens, brushes and fonts into Qt's QPen, QBrush and QFont for drawing. Pens
 * split on width into a cosmetic and a geometric kind. Hatched and patterned brushes become 8 x 8
 * tiled images built pixel by pixel. Fonts carry face, pixel size and style flags. Each function
 * stands alone and returns a new value, with no shared state.
 */
#include "engine/qt/qt_attributes.h"

#include <QImage>

#include "engine/core/drawing/brush_patterns.h"
#include "engine/qt/qt_color.h"

namespace orvane::engine {
namespace {

// The desktop's cosmetic dash patterns, in pixels.
QList<qreal> CosmeticDashes(TGPenStyle style)
{
    // Qt measures a dash pattern in pen widths, and the cosmetic pen is 1 wide, so these lengths
    // stay in pixels.
    switch (style) {
    case gpsDash: return {18, 6};
    case gpsDot: return {3, 3};
    case gpsDashDot: return {9, 6, 3, 6};
    case gpsDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

Qt::PenStyle GeometricStyle(TGPenStyle style)
{
    switch (style) {
    case gpsDash: return Qt::DashLine;
    case gpsDot: return Qt::DotLine;
    case gpsDashDot: return Qt::DashDotLine;
    case gpsDashDotDot: return Qt::DashDotDotLine;
    case gpsClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// True where the hatch line crosses the 8 x 8 tile; as the tile repeats, y == 7 gives one line
// every 8 rows, and the forward diagonal marks (0,0) through (7,7).
bool HatchPixel(int style, int x, int y)
{
    switch (style) {
    case gbsHorizontal: return y == 7;
    case gbsVertical: return x == 7;
    case gbsFDiagonal: return x == y;
    case gbsBDiagonal: return x == 7 - y;
    case gbsCross: return x == 7 || y == 7;
    case gbsDiagCross: return x == y || x == 7 - y;
    default: return false;
    }
}

QBrush HatchBrush(const TGBrush& brush, bool opaque)
{
    // Premultiplied ARGB, so gaps can be fully transparent.
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    const QRgb line = ToQColor(brush.Color()).rgba();
    const QRgb gap = opaque ? ToQColor(brush.BkColor()).rgba() : qRgba(0, 0, 0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, HatchPixel(brush.Style(), x, y) ? line : gap);
    return QBrush(tile);
}

QBrush PatternBrush(const TGBrushPattern& pattern, const TGBrush& brush)
{
    // No alpha: every pattern pixel takes one of the two opaque colours.
    QImage tile(8, 8, QImage::Format_RGB32);
    const QRgb zero = ToQColor(brush.Color()).rgb();
    const QRgb one = ToQColor(brush.BkColor()).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, PatternBitIsBackground(pattern, x, y) ? one : zero);
    return QBrush(tile);
}

}  // namespace

QPen RealizePen(const TGPen& pen, int pixelWidth)
{
    const QColor color = ToQColor(pen.Color());
    // Clear gives no pen, whatever the width.
    if (pen.Style() == gpsClear)
        return QPen(Qt::NoPen);
    // Widths of 1, 0 or below all give the 1-pixel cosmetic pen.
    if (pixelWidth < 2) {
        QPen cosmetic(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        cosmetic.setCosmetic(true);
        const QList<qreal> dashes = CosmeticDashes(pen.Style());
        if (!dashes.isEmpty())
            cosmetic.setDashPattern(dashes);
        return cosmetic;
    }
    return QPen(QBrush(color), pixelWidth, GeometricStyle(pen.Style()), Qt::RoundCap, Qt::RoundJoin);
}

QBrush RealizeBrush(const TGBrush& brush, bool opaque)
{
    const int style = brush.Style();
    if (style == gbsSolid)
        return QBrush(ToQColor(brush.Color()));
    // The order matters: solid first, then the hatch range, then a pattern lookup.
    if (style >= gbsHorizontal && style <= gbsDiagCross)
        return HatchBrush(brush, opaque);
    if (const auto pattern = BrushPattern(style))
        return PatternBrush(*pattern, brush);
    // Hollow, and styles without a pattern.
    return QBrush(Qt::NoBrush);
}

QFont RealizeFont(const TGFont& font, int pixelHeight)
{
    QFont realized(QString::fromStdString(font.Name()).left(static_cast<int>(TGFont::kMaxFaceNameLength)));
    // A height below 1 keeps the font's default size.
    if (pixelHeight >= 1)
        realized.setPixelSize(pixelHeight);
    realized.setWeight(HasFontStyle(font.Style(), gfsBold) ? QFont::Bold : QFont::Normal);
    realized.setItalic(HasFontStyle(font.Style(), gfsItalic));
    realized.setUnderline(HasFontStyle(font.Style(), gfsUnderline));
    realized.setStrikeOut(HasFontStyle(font.Style(), gfsStrikeOut));
    return realized;
}

}  // namespace orvane::engine
