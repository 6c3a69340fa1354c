#pragma once

// PagePainter: draws a publisher page on any QPainter (the editor, an image, a PDF, a printer)
// the same way, and measures text for the page model.
//
// The caller's painter maps millimetres of the page to its device (PaintPage takes the scale and
// sets the rest up). Inside, one painter unit is 0.01 mm: fonts take a pixel size of
// points x 25.4 / 72 in that unit, without hinting, so text wraps at the same words on screen,
// paper, PDF and images. Character spacing is in millimetres. Shadows are painted as a grey copy
// of the shape behind it (a text's copy as the outlines of its glyphs, so that a PDF holds each
// word once); handles and editing hints are never drawn here. Pictures are drawn at
// their own pixels (a PDF embeds them as they are); everything else stays vector.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <map>
#include <set>
#include <memory>

#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_text_shape.h"
#include "publisher/core/text_measurer.h"

class QSvgRenderer;
class QTextLayout;

namespace orvane::publisher {

// Painter units per millimetre inside PagePainter.
inline constexpr double kPainterUnitsPerMm = 100;
// The colour of shadows.
inline constexpr TColor kShadowColor = 0x808080;

class PagePainter : public TextMeasurer {
public:
    PagePainter();
    ~PagePainter() override;
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // Draws the page with its colour and shapes; `pixelsPerMm` is the device's scale, the
    // painter's transform places the page's top-left corner. The painter's state is restored.
    void PaintPage(QPainter& painter, const TdtpDocument& document, const TdtpPage& page, double pixelsPerMm);

    // Draws one shape (with its shadow) on a painter already in PagePainter units at the shape's
    // owner's origin.
    void PaintShape(QPainter& painter, const TdtpShape& shape);

    TdtpTextExtent MeasureText(const TdtpTextShape& shape, double wrapWidth) const override;

    // The font of a text shape in PagePainter units.
    static QFont ShapeFont(const TdtpTextShape& shape);

    // The decoded picture of a bitmap shape (kept until the shape's PNG changes); a null image
    // when the PNG cannot be decoded within the picture limits.
    QImage Picture(const TdtpBitmapShape& shape) const;

private:
    void PaintPolygon(QPainter& painter, const TdtpPolygonShape& shape, bool shadow);
    void PaintText(QPainter& painter, const TdtpTextShape& shape, bool shadow);
    void PaintBitmap(QPainter& painter, const TdtpBitmapShape& shape, bool shadow);
    void PaintMetafile(QPainter& painter, const TdtpExposedMetafile& shape, bool shadow);
    QSvgRenderer* Drawing(const TdtpExposedMetafile& shape) const;

    // Decoded pictures by picture id; a page paint drops those it did not use.
    mutable std::map<std::uint64_t, QImage> pictures_;
    mutable std::map<std::uint64_t, std::unique_ptr<QSvgRenderer>> drawings_;
    mutable std::set<std::uint64_t> used_;
};

// Decodes a PNG held by the page model: the header is checked first and the decoder gets an
// allocation limit, so a hostile picture allocates nothing. Opaque pictures come back without an
// alpha channel.
QImage DecodePng(const std::vector<std::uint8_t>& png);

}  // namespace orvane::publisher
