/*
 * Paints a document page with QPainter in internal units of kPainterUnitsPerMm per millimetre,
 * scaled to the target's pixels per millimetre. The same drawing therefore serves any target the
 * painter can draw on. Groups are painted recursively with their children offset. Every other
 * shape is painted once, or twice when it has a shadow: the shadow first, offset and in the shadow
 * colour, then the shape over it. QTextLayout lays text out both for measuring and for painting.
 * Decoded pictures and SVG renderers are cached by picture id across PaintPage calls, and each
 * paint keeps only the ids it used.
 */
#include "publisher/qt/page_painter.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QImageReader>
#include <QPainterPath>
#include <QRawFont>
#include <QSvgRenderer>
#include <QTextLayout>
#include <cmath>

#include "engine/qt/qt_color.h"
#include "publisher/core/dtp_group_shape.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/png_header.h"

namespace orvane::publisher {
namespace {

constexpr double U = kPainterUnitsPerMm;

QColor Color(TColor color)
{
    return engine::ToQColor(color);
}

bool Visible(TColor color)
{
    // clNone marks a colour that is not drawn.
    return color != engine::clNone;
}

QPointF Unit(TdtpPoint p)
{
    return {p.X * U, p.Y * U};
}

// Lays the text out in lines of at most `wrapWidth` units (no wrapping when 0), line after line
// down from 0; returns the block's width.
double Layout(QTextLayout& layout, const TdtpTextShape& shape, double wrapWidth)
{
    QTextOption option;
    option.setUseDesignMetrics(true);
    // ManualWrap breaks lines only at the line separators inserted below.
    option.setWrapMode(wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    switch (shape.Alignment()) {
    case taRightJustify: option.setAlignment(Qt::AlignRight); break;
    case taCenter: option.setAlignment(Qt::AlignHCenter); break;
    default: option.setAlignment(Qt::AlignLeft); break;
    }
    layout.setTextOption(option);
    layout.setFont(PagePainter::ShapeFont(shape));
    QString text = QString::fromStdString(shape.Text());
    // CRLF is collapsed first, so each break becomes one separator rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    layout.beginLayout();
    double y = 0;
    double width = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (wrapWidth > 0)
            line.setLineWidth(wrapWidth);
        else
            line.setNumColumns(text.size());
        line.setPosition({0, y});
        // Lines stack from 0, each one below the previous by its own height.
        y += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return width;
}

// The laid-out text as one path: its glyphs' outlines with their underlines, overlines and
// strike-outs. Drawn as a path, a copy of the text looks as the text does but adds no text to a
// PDF's text layer, where a copy drawn as text would be found, copied and searched twice.
QPainterPath GlyphOutlines(const QTextLayout& layout)
{
    QPainterPath outlines;
    // Winding fill keeps overlapping glyph outlines and decoration rectangles from cancelling out.
    outlines.setFillRule(Qt::WindingFill);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            // The loop stops at the shorter of the two lists.
            for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g)
                outlines.addPath(font.pathForGlyph(glyphs[g]).translated(positions[g]));
            if (!run.underline() && !run.overline() && !run.strikeOut())
                continue;
            // The decorations as the painter draws them: lines of the font's thickness across
            // the run, below the baseline, at the ascent and at a third of the ascent.
            const QRectF box = run.boundingRect();
            const double baseline = positions.isEmpty() ? line.y() + line.ascent() : positions.front().y();
            // The decoration thickness is at least one unit, even for fonts reporting less.
            const double thickness = std::max(1.0, font.lineThickness());
            const auto across = [&](double y) { outlines.addRect(QRectF(box.left(), y, box.width(), thickness)); };
            if (run.underline())
                across(baseline + font.underlinePosition() - thickness / 2);
            if (run.overline())
                across(baseline - font.ascent() - thickness / 2);
            if (run.strikeOut())
                across(baseline - font.ascent() / 3 - thickness / 2);
        }
    }
    return outlines;
}

}  // namespace

QImage DecodePng(const std::vector<std::uint8_t>& png)
{
    // The header is checked before decoding; it supplies the dimensions for the allocation limit
    // below.
    const auto header = AcceptablePngHeader(png);
    if (!header)
        return {};
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Four bytes a pixel, in MiB, rounded up.
    reader.setAllocationLimit(static_cast<int>((std::uint64_t{header->Width} * header->Height * 4 >> 20) + 1));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Opaque pictures are converted to RGB32.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    return image;
}

PagePainter::PagePainter() = default;
PagePainter::~PagePainter() = default;

QFont PagePainter::ShapeFont(const TdtpTextShape& shape)
{
    QFont font(QString::fromStdString(shape.FontName()));
    // The pixel size is the font size in units, rounded and at least 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::nearbyint(shape.FontSizeMm() * U))));
    // FontStyle bits: 1 bold, 2 italic, 4 underline, 8 strike-out.
    font.setBold(shape.FontStyle() & 1);
    font.setItalic(shape.FontStyle() & 2);
    font.setUnderline(shape.FontStyle() & 4);
    font.setStrikeOut(shape.FontStyle() & 8);
    // Without hinting, glyphs are not fitted to the unit grid, so sizes scale evenly with the
    // painter's transform.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    if (shape.CharSpacing() != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, shape.CharSpacing() * U);
    return font;
}

TdtpTextExtent PagePainter::MeasureText(const TdtpTextShape& shape, double wrapWidth) const
{
    QTextLayout layout;
    // Non-positive widths mean no wrapping; positive ones are converted from millimetres to units.
    const double width = Layout(layout, shape, wrapWidth > 0 ? wrapWidth * U : 0);
    // Text without lines still measures one line of the font's height.
    const double height = layout.lineCount() > 0 ? layout.boundingRect().height() : QFontMetricsF(ShapeFont(shape)).height();
    // The width is rounded up to a whole unit before conversion back to millimetres, so 123.2
    // units counts as 124.
    return {std::ceil(width) / U, height / U};
}

void PagePainter::PaintPage(QPainter& painter, const TdtpDocument& document, const TdtpPage& page, double pixelsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // After this scale, x mm drawn at x × U units lands at x × pixelsPerMm pixels of the target.
    painter.scale(pixelsPerMm / U, pixelsPerMm / U);
    painter.fillRect(QRectF(0, 0, page.Width() * U, page.Height() * U), Color(document.DefaultPageColor));
    // Ids are collected during this paint. After it, cache entries not used on this page are
    // erased, so repainting the same page decodes nothing again.
    used_.clear();
    for (const auto& shape : page.Shapes())
        PaintShape(painter, *shape);
    painter.restore();
    std::erase_if(pictures_, [this](const auto& entry) { return !used_.count(entry.first); });
    std::erase_if(drawings_, [this](const auto& entry) { return !used_.count(entry.first); });
}

void PagePainter::PaintShape(QPainter& painter, const TdtpShape& shape)
{
    if (const auto* group = dynamic_cast<const TdtpGroupShape*>(&shape)) {
        painter.save();
        // Children are positioned relative to the group's top-left corner.
        painter.translate(shape.Left() * U, shape.Top() * U);
        for (const auto& child : group->Shapes())
            PaintShape(painter, *child);
        painter.restore();
        return;
    }
    // The shadow pass runs first so the shape is drawn over it.
    for (const bool shadow : {true, false}) {
        const TdtpShadowEffect* effect = shape.Shadow();
        if (shadow && effect == nullptr)
            continue;
        painter.save();
        painter.translate(shape.Left() * U, shape.Top() * U);
        if (shadow)
            painter.translate(effect->DeltaX * U, effect->DeltaY * U);
        if (const auto* polygon = dynamic_cast<const TdtpPolygonShape*>(&shape))
            PaintPolygon(painter, *polygon, shadow);
        else if (const auto* text = dynamic_cast<const TdtpTextShape*>(&shape))
            PaintText(painter, *text, shadow);
        else if (const auto* bitmap = dynamic_cast<const TdtpBitmapShape*>(&shape))
            PaintBitmap(painter, *bitmap, shadow);
        else if (const auto* metafile = dynamic_cast<const TdtpExposedMetafile*>(&shape))
            PaintMetafile(painter, *metafile, shadow);
        // Shapes of any other type draw nothing.
        painter.restore();
    }
}

void PagePainter::PaintPolygon(QPainter& painter, const TdtpPolygonShape& shape, bool shadow)
{
    const auto& outline = shape.Outline();
    // Fewer than two points draw nothing.
    if (outline.size() < 2)
        return;
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(outline.size()));
    for (const TdtpPoint& point : outline)
        polygon << Unit(point);
    const bool closed = shape.ClosedOutline();
    // Only closed outlines are filled.
    const bool filled = closed && shape.FillUsed() && Visible(shape.FillColor());
    const bool outlined = Visible(shape.OutlineColor());
    QPen pen(Qt::NoPen);
    if (outlined) {
        pen = QPen(shadow ? Color(kShadowColor) : Color(shape.OutlineColor()));
        pen.setWidthF(shape.OutlineWidth() * U);
        // A width of 0 gives a cosmetic pen, one device pixel wide at any scale.
        pen.setCosmetic(shape.OutlineWidth() == 0);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(closed ? Qt::SquareCap : Qt::FlatCap);
    }
    painter.setPen(pen);
    if (closed) {
        painter.setBrush(filled ? QBrush(shadow ? Color(kShadowColor) : Color(shape.FillColor())) : QBrush(Qt::NoBrush));
        // With odd-even fill, overlapping parts of a self-crossing outline stay unfilled.
        painter.drawPolygon(polygon, Qt::OddEvenFill);
    } else {
        painter.drawPolyline(polygon);
    }
}

void PagePainter::PaintText(QPainter& painter, const TdtpTextShape& shape, bool shadow)
{
    // Empty text or an invisible font colour draws neither the text nor its shadow.
    if (shape.Text().empty() || !Visible(shape.FontColor()))
        return;
    QTextLayout layout;
    const double width = shape.Width() * U;
    Layout(layout, shape, shape.WordWrap() ? width : 0);
    // Unwrapped lines align within the shape's box.
    if (!shape.WordWrap()) {
        for (int i = 0; i < layout.lineCount(); ++i) {
            QTextLine line = layout.lineAt(i);
            // For a 100-unit box and a 60-unit line, the free space is 40: right alignment moves
            // the line by 40 and centring by 20.
            const double free = width - line.naturalTextWidth();
            const double x = shape.Alignment() == taRightJustify ? free : shape.Alignment() == taCenter ? free / 2 : 0;
            line.setPosition({x, line.position().y()});
        }
    }
    if (shadow) {
        // The shadow ignores the font colour and fills the outlines in the shadow colour.
        painter.fillPath(GlyphOutlines(layout), Color(kShadowColor));
        return;
    }
    // QTextLayout::draw takes its text colour from the pen.
    painter.setPen(Color(shape.FontColor()));
    layout.draw(&painter, {0, 0});
}

void PagePainter::PaintBitmap(QPainter& painter, const TdtpBitmapShape& shape, bool shadow)
{
    // Pictures are stretched to the shape's size.
    const QRectF box(0, 0, shape.Width() * U, shape.Height() * U);
    if (shadow) {
        // A picture's shadow is a solid rectangle, whatever transparency the picture has.
        painter.fillRect(box, Color(kShadowColor));
        return;
    }
    const QImage image = Picture(shape);
    // A picture that failed to decode is cached as a null image and draws nothing.
    if (!image.isNull())
        painter.drawImage(box, image);
}

void PagePainter::PaintMetafile(QPainter& painter, const TdtpExposedMetafile& shape, bool shadow)
{
    const QRectF box(0, 0, shape.Width() * U, shape.Height() * U);
    if (shadow) {
        painter.fillRect(box, Color(kShadowColor));
        return;
    }
    if (QSvgRenderer* renderer = Drawing(shape))
        renderer->render(&painter, box);
}

QImage PagePainter::Picture(const TdtpBitmapShape& shape) const
{
    // The id is recorded as used even on a cache hit, so the entry survives PaintPage's clean-up.
    used_.insert(shape.PictureId());
    auto found = pictures_.find(shape.PictureId());
    if (found == pictures_.end())
        found = pictures_.emplace(shape.PictureId(), DecodePng(shape.Png())).first;
    return found->second;
}

QSvgRenderer* PagePainter::Drawing(const TdtpExposedMetafile& shape) const
{
    used_.insert(shape.PictureId());
    auto found = drawings_.find(shape.PictureId());
    if (found == drawings_.end())
        found = drawings_.emplace(shape.PictureId(), std::make_unique<QSvgRenderer>(QByteArray::fromStdString(shape.Svg())))
                    .first;
    // An invalid SVG stays cached but returns null, so nothing is drawn for it.
    return found->second->isValid() ? found->second.get() : nullptr;
}

}  // namespace orvane::publisher
