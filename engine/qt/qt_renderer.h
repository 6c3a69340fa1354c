#pragma once

// TGQtRenderer: what the engine's Qt renderers share. It draws with one QPainter, open for the
// whole render, into its back buffer (a TGBitmap whose pixels a QImage paints into), or, with
// double buffering off, onto a painter the owner gives it. Pixels and texture spans are written
// into the buffer directly; text, ellipses, rectangles and the desktop-style polygon and
// polyline calls go through the painter.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QLine>
#include <QPolygonF>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/render/bitmap.h"
#include "engine/core/render/renderer.h"
#include "engine/qt/bitmap_image.h"
#include "engine/qt/font_text_cache.h"
#include "engine/qt/text_picture.h"

namespace orvane::engine {

class TGQtRenderer : public TGRenderer {
public:
    // Beyond these, text and lines would cover any picture many times over.
    static constexpr int kLargestTextPixels = 4096;
    static constexpr int kLargestPenPixels = 65536;

    TGQtRenderer();
    ~TGQtRenderer() override;

    void Assign(const TGRenderer& source) override;
    void Resize(int width, int height) override;
    void SetDoubleBuffer(bool value) override;

    // With double buffering off, drawing goes to this painter (not owned; null to detach).
    void SetTargetPainter(QPainter* painter);

    // The painter drawn on: the back buffer's, or the target's. The program's marker sets and
    // scale legend draw on it with the renderer's attributes realised (PrepareCanvas).
    QPainter& Painter();
    // Ends the painting and gives the finished picture (the back buffer's pixels).
    const QImage& Image();
    // The image as drawn so far while a render goes on, without ending the painting (text held
    // back in a batch is not in it yet). Not to be copied: it is read, then let go.
    const QImage& ImageSoFar() { return image_.Image(); }
    TGBitmap& BackBuffer() { return backBuffer_; }

    void ResetAttributes() override;
    void Clear() override;
    void Ellipse(const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    void SetPixel(int x, int y, TColor color, std::uint8_t alpha) override;
    void TextOut(const TRect& rect, std::string_view text) override;
    TGTextExtent MeasureText(std::string_view text) override;
    // Lines of text in a batch that follow each other in one font and colour are drawn by one
    // call of the painter: glyph for glyph what drawing each line by itself gives.
    void BeginTextBatch() override;
    void EndTextBatch() override;
    void TextureScanLine(int y, int x1, int x2, double u1, double u2, double v1, double v2,
                         const TGBitmap& bitmap) override;
    // Fills the viewport with copies of an image, from the top-left corner.
    void TileImage(const QImage& image);
    // Draws the text as TextOut does at the rectangle moved by each offset, in `copyColor`, and
    // then at the rectangle itself in the font's colour: pixel for pixel what those calls give
    // one after the other. The font's halo style plays no part (the copies stand for it). A
    // line of text drawn so on the renderer's own image is written from a picture kept of the
    // whole (text_picture.h), worked out the first time.
    void TextOutWithCopies(const TRect& rect, std::string_view text, std::span<const TPoint> offsets,
                           TColor copyColor);
    // At most this many copies come from a kept picture; more are drawn one by one.
    static constexpr std::size_t kMaxTextCopies = 16;

protected:
    void Realize(std::uint8_t attribute) override;

    // The realised attributes.
    const QPen& RealizedPen() const { return qpen_; }
    const QBrush& RealizedBrush() const { return qbrush_; }
    int RealizedPenWidth() const { return penWidth_; }
    bool PenIsClear() const { return Pen().Style() == gpsClear; }

    // The desktop's poly-polygon (odd-even fill with the pen and brush) and poly-polyline,
    // aliased and opaque.
    void SystemPolyPolygon(const TGChainList& chains);
    void SystemPolyPolyline(const TGChainList& chains);
    // Reused for every object, so a frame allocates nothing once it has grown.
    QPainterPath& ScratchPath();
    // The scratch path holding every chain; `closeEach` closes each chain as a ring.
    QPainterPath& ChainPath(const TGChainList& chains, bool closeEach = false);
    // The points of every chain of the list as painter points, in one run, valid until the
    // next call.
    const QPoint* LinePoints(const TGChainList& chains);

    // Whether the painter draws on the renderer's own image with nothing in the way of the
    // raster engine's direct route for thin lines: no clip, no transform, full opacity, plain
    // source-over.
    bool DrawsOnPlainImage(const QPainter& painter) const;
    // Clips such a painter to its whole picture, which opens that route and cuts nothing (the
    // same pixels, faster). The caller saves the painter's state before and restores it after.
    static void OpenDirectLineRoute(QPainter& painter);
    // The points of one chain as painter points, valid until the next call.
    const QPoint* ChainPoints(const TPoint* points, int count);

    // The opaque box behind text, per renderer.
    virtual void DrawTextBox(const TRect& rect) = 0;
    // Writes one pixel of the given colour and opacity into the back buffer.
    virtual void WritePixel(int x, int y, TColor color, std::uint8_t alpha) = 0;

    bool DrawingToBuffer() const { return DoubleBuffer() || target_ == nullptr; }

private:
    struct LaidOutLine;
    void EndPainting();
    // A poly-polyline with a thin solid pen on such a painter, pixel for pixel as each chain
    // drawn by a call of its own.
    void DrawThinSolidChains(QPainter& painter, const TGChainList& chains);
    // The realised pen, and the brush unless `fill` is false (lines draw no fill).
    void ApplyPenAndBrush(QPainter& painter, bool fill = true);
    void DrawTextLines(QPainter& painter, const QRect& box, std::string_view text, bool halo);
    // The height and ascent of a line of the realised font on the device (lineHeight_, lineAscent_).
    void UpdateLineMetrics(const QPaintDevice& device);
    // Whether a line can be drawn from a layout kept for it: what the painter does with tabs,
    // spaces at the ends, the length-variant mark and lines under or through the text is not
    // repeated.
    static bool LineLaysOut(std::string_view line, const QFont& font);
    // The line laid out in the font for the painter's device and direction, kept; null when it
    // does not lay out as one line.
    LaidOutLine* LayOutLine(const QPainter& painter, const QFont& font, std::string_view line);
    // Writes the text and its copies (TextOutWithCopies) from a kept picture; false, having drawn
    // nothing, when the text, the font or the painter is not one pictures stand for.
    bool DrawTextPicture(const TRect& rect, std::string_view text, std::span<const TPoint> offsets,
                         TColor copyColor);
    // Draws one line of text at the top left of the box as the painter's drawText would, from
    // a layout kept for the line; false when the line needs the painter's own handling. In a
    // batch the painter's pen may be another colour: the line is drawn in `color`.
    bool DrawLaidOutLine(QPainter& painter, const QRect& box, std::string_view line, const QColor& color);
    // Whether clipping the line to the box would leave every pixel as it is: the painter's
    // clip costs a pass over every row of the picture.
    bool ClipChangesNothing(QPainter& painter, LaidOutLine& line, const QRect& box);
    // Adds a line's glyphs, placed at `origin`, to the batch.
    void BatchGlyphs(const QPointF& origin, const QList<QGlyphRun>& runs, const QColor& color);
    // Draws the glyphs the batch holds.
    void FlushTextBatch();
    // Chooses the caches' font for the resolution of the device; a new font or device resolution
    // chooses again.
    template <typename Value>
    void ChooseCacheFont(TGFontTextCache<Value>& cache, std::uint64_t& serial, int (&dpi)[2], const QFont& font,
                         const QPaintDevice& device);
    QRect ShapeRect(const TRect& rect) const;

    TGBitmap backBuffer_;
    TGBitmapImage image_{backBuffer_};
    std::unique_ptr<QPainter> painter_;
    QPainter* target_ = nullptr;
    QPen qpen_;
    QBrush qbrush_;
    QBrush qbackground_;  // the brush's background colour, for opaque gaps
    QFont qfont_;
    int penWidth_ = 1;
    int fontPixels_ = 9;
    bool opaqueBackground_ = false;
    QPainterPath path_;
    std::vector<QPoint> linePoints_;  // the chains being drawn, reused
    std::vector<QLine> forwardLines_;  // thin solid lines running rightwards or downwards
    std::vector<QLine> backwardLines_;  // and those running the other way
    QPolygonF ringPoints_;
    // A line laid out as the painter lays out text for a rectangle: its glyphs in their places,
    // and its natural size.
    struct LaidOutLine {
        QList<QGlyphRun> Runs;
        Qt::LayoutDirection Direction = Qt::LayoutDirectionAuto;
        qreal Width = 0;
        qreal Height = 0;
        // The pixels the glyphs cover, from the line's top left, once a placement was clipped;
        // empty when unknown or too far out to tell.
        bool InkMeasured = false;
        QRect Ink;
    };
    // Counts the fonts realised; a cache chooses its font again when this or the resolution of
    // the device moved.
    std::uint64_t fontSerial_ = 0;
    TGFontTextCache<TGTextExtent> extents_{1 << 16};
    std::uint64_t extentsSerial_ = 0;
    int extentsDpi_[2] = {0, 0};
    // The line height and ascent of the realised font on the device last drawn on.
    int lineHeight_ = 0;
    int lineAscent_ = 0;
    std::uint64_t metricsSerial_ = 0;
    int metricsDpi_[2] = {0, 0};
    TGFontTextCache<LaidOutLine> lines_{1 << 15};
    std::uint64_t linesSerial_ = 0;
    int linesDpi_[2] = {0, 0};
    // The text batch: the painter's state is saved at its start and given back at its end;
    // glyphs wait in one run while their font and colour stay the same.
    struct TextBatch {
        QPainter* Painter = nullptr;  // null when no batch is open
        std::uint64_t FontSerial = 0;  // the realised font the painter holds, 0 for none yet
        QRawFont Font;
        QColor Color;
        QList<quint32> Glyphs;
        QList<QPointF> Positions;
        bool Adding = false;  // the lines being drawn may join the batch
    };
    TextBatch batch_;
    // Pictures of texts drawn with copies: for each text of a realised font, the pictures of the
    // drawings it was drawn with (an empty Picture where none can be kept, so that no frame
    // tries again).
    struct KeptPicture {
        std::vector<TGTextPicture::Drawing> Drawings;
        QPainter::RenderHints Hints;
        Qt::LayoutDirection Direction = Qt::LayoutDirectionAuto;
        std::optional<TGTextPicture> Picture;
    };
    using KeptPictures = std::vector<KeptPicture>;
    static constexpr std::size_t kPicturesPerText = 4;
    TGFontTextCache<KeptPictures> pictures_{1 << 11};
    std::uint64_t picturesSerial_ = 0;
    int picturesDpi_[2] = {0, 0};
    QImage inkScratch_;  // where lines are drawn once to find the pixels they cover
};

}  // namespace orvane::engine
