#include "engine/qt/qt_renderer.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QGlyphRun>
#include <QRawFont>
#include <QPolygon>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "engine/core/base/vector_state.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/render/texture_span.h"
#include "engine/qt/qt_attributes.h"
#include "engine/qt/qt_color.h"
#include "engine/qt/text_picture.h"
#include "engine/qt/thin_line.h"

namespace orvane::engine {
namespace {

QStringList TextLines(std::string_view text)
{
    QStringList lines;
    for (std::string_view line : SplitTextLines(text))
        lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    return lines;
}

// A painter on an image of no pixels would only warn; drawing then goes nowhere.
QImage& NowhereImage()
{
    static QImage nowhere(1, 1, QImage::Format_RGB32);
    return nowhere;
}

}  // namespace

TGQtRenderer::TGQtRenderer() = default;

TGQtRenderer::~TGQtRenderer() { EndPainting(); }

void TGQtRenderer::Assign(const TGRenderer& source)
{
    EndPainting();
    TGRenderer::Assign(source);
}

void TGQtRenderer::EndPainting()
{
    EndTextBatch();
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void TGQtRenderer::Resize(int width, int height)
{
    EndPainting();
    backBuffer_.SetSize(width, height);
    TGRenderer::Resize(width, height);
}

void TGQtRenderer::SetDoubleBuffer(bool value)
{
    EndPainting();
    TGRenderer::SetDoubleBuffer(value);
}

void TGQtRenderer::SetTargetPainter(QPainter* painter)
{
    EndPainting();
    target_ = painter;
}

QPainter& TGQtRenderer::Painter()
{
    if (!DrawingToBuffer())
        return *target_;
    if (!painter_) {
        QImage& image = backBuffer_.Empty() ? NowhereImage() : image_.Image();
        painter_ = std::make_unique<QPainter>(&image);
    }
    return *painter_;
}

const QImage& TGQtRenderer::Image()
{
    EndPainting();
    return image_.Image();
}

// --- attributes ---------------------------------------------------------------------------

void TGQtRenderer::Realize(std::uint8_t attribute)
{
    if (attribute == kSelectFont) {
        int height = UnitsToPixels(Font().Size(), Font().SizeUnit());
        if (MaxTextHeight() > 0 && height > MaxTextPixels())
            height = MaxTextPixels();
        // A size read from a file must not make the font engine rasterise giant glyphs.
        height = std::min(height, kLargestTextPixels);
        fontPixels_ = height;
        qfont_ = RealizeFont(Font(), height);
        ++fontSerial_;
    } else if (attribute == kSelectPen) {
        penWidth_ = std::min(UnitsToPixels(Pen().Width(), Pen().WidthUnit()), kLargestPenPixels);
        qpen_ = RealizePen(Pen(), penWidth_);
    } else if (attribute == kSelectBrush) {
        opaqueBackground_ = Brush().Style() != gbsClear && Brush().BkColor() != Brush().Color();
        qbrush_ = RealizeBrush(Brush(), opaqueBackground_);
        qbackground_ = QBrush(ToQColor(Brush().BkColor()));
    }
}

void TGQtRenderer::ResetAttributes()
{
    TGRenderer::ResetAttributes();
    if (painter_ || !DrawingToBuffer()) {
        QPainter& painter = Painter();
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
    }
    opaqueBackground_ = false;
}

void TGQtRenderer::ApplyPenAndBrush(QPainter& painter, bool fill)
{
    SelectAttributes(kSelectPen | kSelectBrush);
    painter.setPen(qpen_);
    painter.setBrush(fill ? qbrush_ : QBrush());
    // The gaps of dashed cosmetic lines take the brush's background colour in opaque mode.
    // Without a fill only a dashed pen shows it, and the painter draws every line through a
    // slower emulating route while it is on: plain lines leave it off.
    const bool backgroundShows = fill || qpen_.style() > Qt::SolidLine;
    painter.setBackgroundMode(opaqueBackground_ && backgroundShows ? Qt::OpaqueMode : Qt::TransparentMode);
    painter.setBackground(qbackground_);
}

QPainterPath& TGQtRenderer::ScratchPath()
{
    path_.clear();
    path_.setFillRule(Qt::OddEvenFill);
    return path_;
}

const QPoint* TGQtRenderer::LinePoints(const TGChainList& chains)
{
    linePoints_.resize(chains.Points.size());
    std::transform(chains.Points.begin(), chains.Points.end(), linePoints_.begin(),
                   [](const TPoint& point) { return QPoint(point.X, point.Y); });
    return linePoints_.data();
}

const QPoint* TGQtRenderer::ChainPoints(const TPoint* points, int count)
{
    linePoints_.resize(static_cast<std::size_t>(count));
    std::transform(points, points + count, linePoints_.begin(),
                   [](const TPoint& point) { return QPoint(point.X, point.Y); });
    return linePoints_.data();
}

QPainterPath& TGQtRenderer::ChainPath(const TGChainList& chains, bool closeEach)
{
    QPainterPath& path = ScratchPath();
    std::size_t at = 0;
    for (const int count : chains.Counts) {
        ringPoints_.resize(count);
        for (int i = 0; i < count; ++i)
            ringPoints_[i] = QPointF(chains.Points[at + static_cast<std::size_t>(i)].X,
                                     chains.Points[at + static_cast<std::size_t>(i)].Y);
        path.addPolygon(ringPoints_);
        if (closeEach)
            path.closeSubpath();
        at += static_cast<std::size_t>(count);
    }
    return path;
}

// --- the desktop-style drawing calls ------------------------------------------------------

void TGQtRenderer::SystemPolyPolygon(const TGChainList& chains)
{
    QPainter& painter = Painter();
    ApplyPenAndBrush(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (chains.Counts.size() == 1) {
        // One ring (most shapes): no path to build.
        painter.drawPolygon(LinePoints(chains), chains.Counts[0], Qt::OddEvenFill);
        return;
    }
    painter.drawPath(ChainPath(chains, true));
}

void TGQtRenderer::SystemPolyPolyline(const TGChainList& chains)
{
    QPainter& painter = Painter();
    ApplyPenAndBrush(painter, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool thinSolid = qpen_.isCosmetic() && qpen_.style() == Qt::SolidLine;
    if (thinSolid && DrawsOnPlainImage(painter)) {
        DrawThinSolidChains(painter, chains);
        return;
    }
    // Chains of a polyline are never joined to each other, so each goes straight to the
    // painter: no path to build, and the painter's fast route for thin lines. A thin solid
    // chain of two distinct points is the painter's own line, the same pixels with less
    // set-up. Only one line a call: within one call the painter carries the end of a line
    // into the next, which moves pixels.
    const QPoint* points = LinePoints(chains);
    for (const int count : chains.Counts) {
        if (count == 2 && thinSolid && points[0] != points[1])
            painter.drawLine(points[0], points[1]);
        else
            painter.drawPolyline(points, count);
        points += count;
    }
}

bool TGQtRenderer::DrawsOnPlainImage(const QPainter& painter) const
{
    if (!DrawingToBuffer() || painter.hasClipping() || !painter.deviceTransform().isIdentity() ||
        painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QPaintDevice* device = painter.device();
    return device && device->devType() == QInternal::Image && painter.paintEngine() &&
           painter.paintEngine()->type() == QPaintEngine::Raster;
}

void TGQtRenderer::OpenDirectLineRoute(QPainter& painter)
{
    // The raster engine's thin-line stroker writes pixels straight into an image only while
    // the painter has a rectangle clip; without one it sends every pixel through its general
    // span filler. A clip of the whole picture cuts nothing (the stroker clips to the picture
    // anyway, and cuts lines at the same places), so it gives the same pixels, faster.
    const QPaintDevice& device = *painter.device();
    painter.setClipRect(QRect(0, 0, device.width(), device.height()));
}

void TGQtRenderer::DrawThinSolidChains(QPainter& painter, const TGChainList& chains)
{
    // Short lines on the picture in an opaque pen are written into the back buffer directly,
    // the painter's pixels without its cost for each line. The rest go to the painter. Within
    // one call the stroker remembers the direction of the last line it drew, and a line that
    // runs the opposite way along the same axis gets its first pixel moved by a cap. Lines that
    // all run forward (rightwards, or downwards when steeper than diagonal) or all backward
    // never meet that case, so each of the two runs goes in one call, each line drawn exactly
    // as a call of its own draws it. Lines with an end off the picture are cut by the stroker,
    // which may turn their direction; they still go one a call. Every line has the same pen, so
    // the order they are drawn in changes no pixel.
    const bool writesDirectly = qpen_.color().alpha() == 255 && qpen_.capStyle() == Qt::FlatCap && qpen_.width() <= 1;
    const TGPixel pixel = qpen_.color().rgb();
    const int right = backBuffer_.Width() - 1;
    const int bottom = backBuffer_.Height() - 1;
    const auto onPicture = [right, bottom](const TPoint& point) {
        return point.X >= 0 && point.Y >= 0 && point.X <= right && point.Y <= bottom;
    };
    bool routeOpen = false;
    const auto openRoute = [&painter, &routeOpen]() -> QPainter& {
        if (!routeOpen) {
            painter.save();
            OpenDirectLineRoute(painter);
            routeOpen = true;
        }
        return painter;
    };
    forwardLines_.clear();
    backwardLines_.clear();
    const TPoint* points = chains.Points.data();
    for (const int count : chains.Counts) {
        if (count == 2 && writesDirectly && WritesThinLine(backBuffer_, points[0], points[1])) {
            WriteThinLine(backBuffer_, points[0], points[1], pixel);
        } else if (count == 2 && points[0] != points[1]) {
            const QLine line(points[0].X, points[0].Y, points[1].X, points[1].Y);
            if (onPicture(points[0]) && onPicture(points[1])) {
                const int dx = line.dx();
                const int dy = line.dy();
                const bool forward = std::abs(dx) < std::abs(dy) ? dy > 0 : dx > 0;
                (forward ? forwardLines_ : backwardLines_).push_back(line);
            } else {
                openRoute().drawLine(line);
            }
        } else {
            openRoute().drawPolyline(ChainPoints(points, count), count);
        }
        points += count;
    }
    if (!forwardLines_.empty())
        openRoute().drawLines(forwardLines_.data(), static_cast<int>(forwardLines_.size()));
    if (!backwardLines_.empty())
        openRoute().drawLines(backwardLines_.data(), static_cast<int>(backwardLines_.size()));
    if (routeOpen)
        painter.restore();
}

QRect TGQtRenderer::ShapeRect(const TRect& rect) const
{
    // The desktop leaves out the right and bottom edges, while Qt's outline of QRect(l, t, w, h)
    // covers w + 1 by h + 1 pixels: one less each way gives the same pixels.
    const TRect normal = NormalizeRect(rect);
    QRect shape(normal.Left, normal.Top, normal.Right - normal.Left - 1, normal.Bottom - normal.Top - 1);
    if (Pen().Style() == gpsInsideFrame && penWidth_ >= 2) {
        const int inset = penWidth_ / 2;
        shape.adjust(inset, inset, -inset, -inset);
    }
    return shape;
}

void TGQtRenderer::Ellipse(const TRect& rect)
{
    const TGWideVectorStateGuard cleanVectorState;
    QPainter& painter = Painter();
    ApplyPenAndBrush(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawEllipse(ShapeRect(rect));
}

void TGQtRenderer::Rectangle(const TRect& rect)
{
    const TGWideVectorStateGuard cleanVectorState;
    QPainter& painter = Painter();
    ApplyPenAndBrush(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawRect(ShapeRect(rect));
}

void TGQtRenderer::Clear()
{
    if (DrawingToBuffer()) {
        backBuffer_.Fill(BackgroundColor());
        return;
    }
    target_->fillRect(0, 0, Width(), Height(), ToQColor(BackgroundColor()));
}

void TGQtRenderer::TileImage(const QImage& image)
{
    const TGWideVectorStateGuard cleanVectorState;
    if (image.isNull())
        return;
    Painter().fillRect(0, 0, Width(), Height(), QBrush(image));
}

// --- pixels -------------------------------------------------------------------------------

void TGQtRenderer::SetPixel(int x, int y, TColor color, std::uint8_t alpha)
{
    const TGWideVectorStateGuard cleanVectorState;
    if (DrawingToBuffer()) {
        WritePixel(x, y, color, alpha);
        return;
    }
    const QPen kept = target_->pen();
    target_->setPen(ToQColor(color, alpha));
    target_->drawPoint(x, y);
    target_->setPen(kept);
}

void TGQtRenderer::TextureScanLine(int y, int x1, int x2, double u1, double u2, double v1, double v2,
                                   const TGBitmap& bitmap)
{
    if (DrawingToBuffer()) {
        orvane::engine::TextureScanLine(backBuffer_, y, x1, x2, u1, u2, v1, v2, bitmap);
        return;
    }
    // On an outside painter: the span becomes a row image of its own, whose skipped pixels
    // stay transparent, drawn with the texture's opacity.
    if (y < 0 || y >= Height())
        return;
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), Width());
    if (right <= left)
        return;
    QImage span(right - left, 1, QImage::Format_ARGB32);
    span.fill(Qt::transparent);
    const std::uint32_t alpha = std::uint32_t{bitmap.AlphaBlend()} << 24;
    ForEachTextureSample(x1, x2, u1, u2, v1, v2, Width(), bitmap, [&](int x, TGPixel sample) {
        span.setPixel(x - left, 0, (sample & kPixelColorMask) | alpha);
    });
    target_->drawImage(left, y, span);
}

// --- text ---------------------------------------------------------------------------------

template <typename Value>
void TGQtRenderer::ChooseCacheFont(TGFontTextCache<Value>& cache, std::uint64_t& serial, int (&dpi)[2],
                                   const QFont& font, const QPaintDevice& device)
{
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    if (serial == fontSerial_ && dpi[0] == dpiX && dpi[1] == dpiY)
        return;
    cache.Choose(font, dpiX, dpiY);
    serial = fontSerial_;
    dpi[0] = dpiX;
    dpi[1] = dpiY;
}

TGTextExtent TGQtRenderer::MeasureText(std::string_view text)
{
    SelectAttributes(kSelectFont);
    if (fontPixels_ < 1)
        return {};
    QPaintDevice* device = DrawingToBuffer() ? static_cast<QPaintDevice*>(&NowhereImage()) : target_->device();
    if (DrawingToBuffer() && !backBuffer_.Empty())
        device = &image_.Image();
    ChooseCacheFont(extents_, extentsSerial_, extentsDpi_, qfont_, *device);
    if (const TGTextExtent* known = extents_.Find(text))
        return *known;
    const TGWideVectorStateGuard cleanVectorState;
    const QFontMetrics metrics(qfont_, device);
    const QStringList lines = TextLines(text);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const TGTextExtent extent{width, static_cast<int>(lines.size()) * metrics.height()};
    extents_.Add(text, extent);
    return extent;
}

bool TGQtRenderer::LineLaysOut(std::string_view line, const QFont& font)
{
    // Tabs, spaces at the ends, the length-variant mark and lines under or through the text take
    // turns of the painter's own that a kept layout does not repeat.
    return !line.empty() && line.front() != ' ' && line.back() != ' ' && line.find('\t') == std::string_view::npos &&
           line.find("\xC2\x9C") == std::string_view::npos && !font.underline() && !font.strikeOut() &&
           !font.overline();
}

TGQtRenderer::LaidOutLine* TGQtRenderer::LayOutLine(const QPainter& painter, const QFont& font, std::string_view line)
{
    ChooseCacheFont(lines_, linesSerial_, linesDpi_, font, *painter.device());
    LaidOutLine* laidOut = lines_.Find(line);
    if (laidOut && laidOut->Direction == painter.layoutDirection())
        return laidOut;
    LaidOutLine fresh;
    fresh.Direction = painter.layoutDirection();
    QTextLayout layout(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())), font);
    QTextOption option;
    option.setTextDirection(fresh.Direction);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid()) {
        textLine.setLineWidth(0x01000000);
        textLine.setPosition(QPointF(0, 0));
        fresh.Width = textLine.naturalTextWidth();
        fresh.Height = textLine.ascent() + textLine.descent();
    }
    layout.endLayout();
    if (layout.lineCount() != 1)
        return nullptr;
    fresh.Runs = layout.glyphRuns();
    return &lines_.Add(line, std::move(fresh));
}

bool TGQtRenderer::DrawLaidOutLine(QPainter& painter, const QRect& box, std::string_view line, const QColor& color)
{
    if (!LineLaysOut(line, painter.font()))
        return false;
    LaidOutLine* laidOut = LayOutLine(painter, painter.font(), line);
    if (!laidOut)
        return false;
    // The painter clips text that overflows its rectangle.
    const QRectF rect(box);
    const bool clipped = !rect.contains(QRectF(rect.x(), rect.y(), laidOut->Width, laidOut->Height)) &&
                         !ClipChangesNothing(painter, *laidOut, box);
    if (batch_.Adding && !clipped) {
        BatchGlyphs(rect.topLeft(), laidOut->Runs, color);
        return true;
    }
    FlushTextBatch();
    if (clipped) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    painter.setPen(color);
    for (const QGlyphRun& run : laidOut->Runs)
        painter.drawGlyphRun(rect.topLeft(), run);
    if (clipped)
        painter.restore();
    return true;
}

bool TGQtRenderer::ClipChangesNothing(QPainter& painter, LaidOutLine& line, const QRect& box)
{
    // Glyphs near the picture's edge are cut by the painter another way; a turned, clipped or
    // translucent painter is not worth the check.
    constexpr int kEdge = 8;
    const QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.deviceTransform().isIdentity() ||
        painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    if (!line.InkMeasured) {
        line.InkMeasured = true;
        // Drawn black on white at a whole-pixel offset, every glyph sits on the same sub-pixel
        // place as wherever the line is drawn, and every pixel it covers at all turns darker.
        const int pad = std::max(kEdge, static_cast<int>(std::ceil(line.Height)));
        const QSize size(static_cast<int>(std::ceil(line.Width)) + 2 * pad,
                         static_cast<int>(std::ceil(line.Height)) + 2 * pad);
        if (inkScratch_.width() < size.width() || inkScratch_.height() < size.height())
            inkScratch_ = QImage(size.expandedTo(inkScratch_.size()), QImage::Format_RGB32);
        inkScratch_.fill(Qt::white);
        {
            QPainter scratch(&inkScratch_);
            scratch.setRenderHints(painter.renderHints());
            scratch.setPen(Qt::black);
            for (const QGlyphRun& run : line.Runs)
                scratch.drawGlyphRun(QPointF(pad, pad), run);
        }
        int left = size.width(), top = size.height(), right = -1, bottom = -1;
        for (int y = 0; y < size.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(inkScratch_.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                if (row[x] != 0xFFFFFFFFu) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        }
        const bool inside = right >= 0 && left > 0 && top > 0 && right < size.width() - 1 && bottom < size.height() - 1;
        line.Ink = inside ? QRect(QPoint(left - pad, top - pad), QPoint(right - pad, bottom - pad)) : QRect();
    }
    if (line.Ink.isEmpty())
        return false;
    const QRect ink = line.Ink.translated(box.topLeft());
    const QRect room = QRect(0, 0, device->width(), device->height()).adjusted(kEdge, kEdge, -kEdge, -kEdge);
    return box.contains(ink) && room.contains(ink);
}

void TGQtRenderer::BatchGlyphs(const QPointF& origin, const QList<QGlyphRun>& runs, const QColor& color)
{
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        if (run.overline() || run.underline() || run.strikeOut() || !font.isValid()) {
            // Lines over, under or through the text are drawn for each run: no batch for them.
            FlushTextBatch();
            batch_.Painter->setPen(color);
            batch_.Painter->drawGlyphRun(origin, run);
            continue;
        }
        if (!batch_.Glyphs.isEmpty() && (batch_.Color != color || !(batch_.Font == font)))
            FlushTextBatch();
        if (batch_.Glyphs.isEmpty()) {
            batch_.Font = font;
            batch_.Color = color;
        }
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const qsizetype count = std::min(glyphs.size(), positions.size());
        for (qsizetype i = 0; i < count; ++i) {
            batch_.Glyphs.append(glyphs[i]);
            // The painter adds the run's position to each glyph's in this order too.
            batch_.Positions.append(origin + positions[i]);
        }
    }
}

void TGQtRenderer::FlushTextBatch()
{
    if (!batch_.Painter || batch_.Glyphs.isEmpty())
        return;
    {
        QGlyphRun run;
        run.setRawFont(batch_.Font);
        run.setGlyphIndexes(batch_.Glyphs);
        run.setPositions(batch_.Positions);
        batch_.Painter->setPen(batch_.Color);
        batch_.Painter->drawGlyphRun(QPointF(0, 0), run);
    }
    // The run shared the lists and is gone: clearing keeps their room for the next glyphs.
    batch_.Glyphs.clear();
    batch_.Positions.clear();
}

void TGQtRenderer::BeginTextBatch()
{
    if (batch_.Painter)
        return;
    QPainter& painter = Painter();
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::Antialiasing, false);
    batch_.Painter = &painter;
    batch_.FontSerial = 0;
}

void TGQtRenderer::EndTextBatch()
{
    if (!batch_.Painter)
        return;
    FlushTextBatch();
    batch_.Painter->restore();
    batch_.Painter = nullptr;
}

void TGQtRenderer::UpdateLineMetrics(const QPaintDevice& device)
{
    if (metricsSerial_ == fontSerial_ && metricsDpi_[0] == device.logicalDpiX() && metricsDpi_[1] == device.logicalDpiY())
        return;
    const QFontMetrics metrics(qfont_, &device);
    lineHeight_ = metrics.height();
    lineAscent_ = metrics.ascent();
    metricsSerial_ = fontSerial_;
    metricsDpi_[0] = device.logicalDpiX();
    metricsDpi_[1] = device.logicalDpiY();
}

void TGQtRenderer::DrawTextLines(QPainter& painter, const QRect& box, std::string_view text, bool halo)
{
    const std::vector<std::string_view> lines = SplitTextLines(text);
    UpdateLineMetrics(*painter.device());
    const int lineHeight = lineHeight_;
    const QColor textColor = ToQColor(Font().Color());
    if (halo) {
        // One path for the outline and the letters, so the two cannot sit apart.
        QPainterPath& path = ScratchPath();
        path.setFillRule(Qt::WindingFill);
        for (std::size_t i = 0; i < lines.size(); ++i)
            path.addText(box.left(), box.top() + static_cast<int>(i) * lineHeight + lineAscent_, qfont_,
                         QString::fromUtf8(lines[i].data(), static_cast<qsizetype>(lines[i].size())));
        painter.strokePath(path, QPen(ToQColor(Font().BkColor()), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, textColor);
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QRect lineBox(box.left(), box.top() + static_cast<int>(i) * lineHeight, box.width(), lineHeight);
        if (DrawLaidOutLine(painter, lineBox, lines[i], textColor))
            continue;
        FlushTextBatch();
        painter.setPen(textColor);
        painter.drawText(lineBox, Qt::AlignLeft | Qt::AlignTop,
                         QString::fromUtf8(lines[i].data(), static_cast<qsizetype>(lines[i].size())));
    }
}

void TGQtRenderer::TextOut(const TRect& rect, std::string_view text)
{
    const TGWideVectorStateGuard cleanVectorState;
    SelectAttributes(kSelectFont);
    if (fontPixels_ < 1)
        return;
    QPainter& painter = Painter();
    const TRect normal = NormalizeRect(rect);
    QRect box(normal.Left, normal.Top, normal.Right - normal.Left, normal.Bottom - normal.Top);
    const bool halo = HasFontStyle(Font().Style(), gfsHalo);
    if (batch_.Painter == &painter && Font().Angle() == 0 && !halo && !HasFontStyle(Font().Style(), gfsOpaque)) {
        // The batch saved the painter's state and set what text needs; only the font changes.
        if (batch_.FontSerial != fontSerial_) {
            painter.setFont(qfont_);
            batch_.FontSerial = fontSerial_;
        }
        batch_.Adding = true;
        DrawTextLines(painter, box, text, false);
        batch_.Adding = false;
        return;
    }
    FlushTextBatch();
    painter.save();
    painter.setFont(qfont_);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (Font().Angle() != 0) {
        // The desktop turns text counter-clockwise about its top-left corner.
        painter.translate(box.topLeft());
        painter.rotate(-Font().Angle() / 10.0);
        box.moveTopLeft({0, 0});
    }
    if (HasFontStyle(Font().Style(), gfsOpaque))
        DrawTextBox({box.left(), box.top(), box.left() + box.width(), box.top() + box.height()});
    DrawTextLines(painter, box, text, halo);
    painter.restore();
}

// --- text written from pictures -------------------------------------------------------------

void TGQtRenderer::TextOutWithCopies(const TRect& rect, std::string_view text, std::span<const TPoint> offsets,
                                     TColor copyColor)
{
    const TGWideVectorStateGuard cleanVectorState;
    if (DrawTextPicture(rect, text, offsets, copyColor))
        return;
    TGFont& font = Font();
    const TGFontStyles style = font.Style();
    const TColor color = font.Color();
    font.SetStyle(static_cast<TGFontStyles>(style & ~FontStyleBit(gfsHalo)));
    font.SetColor(copyColor);
    for (const TPoint& offset : offsets)
        TGQtRenderer::TextOut(
            {rect.Left + offset.X, rect.Top + offset.Y, rect.Right + offset.X, rect.Bottom + offset.Y}, text);
    font.SetColor(color);
    TGQtRenderer::TextOut(rect, text);
    font.SetStyle(style);
}

bool TGQtRenderer::DrawTextPicture(const TRect& rect, std::string_view text, std::span<const TPoint> offsets,
                                   TColor copyColor)
{
    SelectAttributes(kSelectFont);
    const TGFont& font = Font();
    if (fontPixels_ < 1 || !DrawingToBuffer() || font.Angle() != 0 || HasFontStyle(font.Style(), gfsOpaque) ||
        offsets.size() >= kMaxTextCopies || text.find_first_of("\r\n") != std::string_view::npos ||
        !LineLaysOut(text, qfont_))
        return false;
    QPainter& painter = Painter();
    if (!DrawsOnPlainImage(painter) || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    QImage& image = image_.Image();
    if (!image.isDetached() ||
        (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    const QColor copyQColor = ToQColor(copyColor);
    const QColor textQColor = ToQColor(font.Color());
    if (copyQColor.alpha() != 255 || textQColor.alpha() != 255)
        return false;
    LaidOutLine* laidOut = LayOutLine(painter, qfont_, text);
    if (!laidOut)
        return false;

    // The drawings as TextOut makes them: each line box clipped, as the painter clips a line
    // that overflows its box, unless that changes nothing where the box is.
    const TRect normal = NormalizeRect(rect);
    const QPoint origin(normal.Left, normal.Top);
    UpdateLineMetrics(image);
    const QRect lineBox(origin.x(), origin.y(), normal.Right - normal.Left, lineHeight_);
    const bool fits = QRectF(lineBox).contains(QRectF(lineBox.x(), lineBox.y(), laidOut->Width, laidOut->Height));
    TGTextPicture::Drawing drawings[kMaxTextCopies + 1];
    const std::size_t count = offsets.size() + 1;
    for (std::size_t at = 0; at < count; ++at) {
        const QPoint offset = at < offsets.size() ? QPoint(offsets[at].X, offsets[at].Y) : QPoint(0, 0);
        TGTextPicture::Drawing& drawing = drawings[at];
        drawing.Offset = offset;
        drawing.Color = (at < offsets.size() ? copyQColor : textQColor).rgba();
        if (!fits && !ClipChangesNothing(painter, *laidOut, lineBox.translated(offset))) {
            drawing.Clip = QRect(offset, lineBox.size());
            if (drawing.Clip.isEmpty())
                return false;
        }
    }
    const std::span<const TGTextPicture::Drawing> sequence(drawings, count);
    // As the text is drawn by itself, without the antialiasing of shapes.
    const QPainter::RenderHints hints = painter.renderHints() & ~QPainter::RenderHints(QPainter::Antialiasing);
    const Qt::LayoutDirection direction = painter.layoutDirection();

    ChooseCacheFont(pictures_, picturesSerial_, picturesDpi_, qfont_, image);
    KeptPictures* kept = pictures_.Find(text);
    if (!kept)
        kept = &pictures_.Add(text, {});
    auto entry = std::find_if(kept->begin(), kept->end(), [&](const KeptPicture& known) {
        return known.Hints == hints && known.Direction == direction &&
               std::equal(sequence.begin(), sequence.end(), known.Drawings.begin(), known.Drawings.end());
    });
    if (entry == kept->end()) {
        if (kept->size() >= kPicturesPerText)
            kept->clear();
        KeptPicture made;
        made.Drawings.assign(sequence.begin(), sequence.end());
        made.Hints = hints;
        made.Direction = direction;
        made.Picture = TGTextPicture::Make(laidOut->Runs, sequence, hints);
        kept->push_back(std::move(made));
        entry = kept->end() - 1;
    }
    if (!entry->Picture)
        return false;
    // Text held back in a batch was drawn before this.
    FlushTextBatch();
    entry->Picture->Apply(image, origin);
    return true;
}

}  // namespace orvane::engine
