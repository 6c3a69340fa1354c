/*
 * Implements cloning, the saved antialias setting, polygon drawing and pixel writes for
 * TGRenderer32. PolyPolygon draws solid fills and thin solid outlines with the painter at the
 * renderer's opacity, and leaves the rest to the base class's desktop-style calls.
 */
#include "engine/qt/renderer32.h"

#include "engine/core/xml/xml_element.h"
#include "engine/qt/qt_color.h"

namespace orvane::engine {

std::unique_ptr<TGRenderer> TGRenderer32::Clone() const
{
    auto copy = std::make_unique<TGRenderer32>();
    copy->Assign(*this);
    return copy;
}

void TGRenderer32::Assign(const TGRenderer& source)
{
    // The antialias flag is copied only from another TGRenderer32; any other source leaves it
    // unchanged.
    TGQtRenderer::Assign(source);
    if (const auto* other = dynamic_cast<const TGRenderer32*>(&source))
        antialiased_ = other->antialiased_;
}

void TGRenderer32::SaveEnvironment(TGXML_Element& element) const
{
    TGQtRenderer::SaveEnvironment(element);
    element.SetBoolAttribute("AntiAlias", antialiased_, false);
}

void TGRenderer32::LoadEnvironment(const TGXML_Element* element)
{
    TGQtRenderer::LoadEnvironment(element);
    // A null element leaves the flag as it was; a missing attribute reads as false.
    if (element != nullptr)
        antialiased_ = element->GetBoolAttribute("AntiAlias", false);
}

void TGRenderer32::PolyPolygon(const TGChainList& chains, bool closed)
{
    SelectAttributes(kSelectPen | kSelectBrush);
    const bool solidBrush = Brush().Style() == gbsSolid;
    const bool solidPen = Pen().Style() == gpsSolid;
    // Closed shapes take the painter route when the brush is solid, open chains when the pen is
    // solid and under two pixels wide.
    const bool rasterised = closed ? solidBrush : (solidPen && RealizedPenWidth() < 2);
    bool outlineLeft = true;
    if (rasterised) {
        QPainter& painter = Painter();
        painter.setRenderHint(QPainter::Antialiasing, antialiased_);
        const QPainterPath& path = ChainPath(chains);
        if (closed)
            painter.fillPath(path, ToQColor(Brush().Color(), Alpha()));
        if (!closed || solidPen) {
            // One stroke of the whole path blends crossings once. An antialiased one-pixel line on
            // whole coordinates would cover two rows; the half-pixel shift puts it on one.
            QPen outline(ToQColor(Pen().Color(), Alpha()), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            outline.setCosmetic(true);
            painter.save();
            if (DrawsOnPlainImage(painter))
                OpenDirectLineRoute(painter);
            if (antialiased_)
                painter.translate(0.5, 0.5);
            painter.strokePath(path, outline);
            painter.restore();
            outlineLeft = false;
        }
        // Turned off again so that later desktop-style drawing stays aliased.
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // Reached when nothing was rasterised, or when a solid fill was rasterised under a non-solid
    // pen, whose outline is then drawn the desktop way.
    if (!outlineLeft)
        return;
    if (closed && !solidBrush)
        SystemPolyPolygon(chains);
    else if (!PenIsClear())
        SystemPolyPolyline(chains);
}

void TGRenderer32::DrawTextBox(const TRect& rect)
{
    QPainter& painter = Painter();
    // One pixel is added on each side: Left 10 and Right 20 give x 9 and width 12.
    painter.fillRect(QRect(rect.Left - 1, rect.Top - 1, rect.Right - rect.Left + 2, rect.Bottom - rect.Top + 2),
                     ToQColor(Font().BkColor(), Font().BkAlphaBlend()));
}

void TGRenderer32::WritePixel(int x, int y, TColor color, std::uint8_t alpha)
{
    TGBitmap& buffer = BackBuffer();
    if (x < 0 || y < 0 || x >= buffer.Width() || y >= buffer.Height())
        return;
    TGPixel& pixel = buffer.ScanLine(y)[x];
    const TGPixel fresh = ColorToPixel(color);
    TGPixel blended = kPixelOpaque;
    // Blends each of the three low bytes with rounding: fresh 200 over 100 at alpha 128 gives
    // (25600+12700+127)/255 = 150.
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t a = fresh >> shift & 0xFFu;
        const std::uint32_t b = pixel >> shift & 0xFFu;
        blended |= ((a * alpha + b * (255u - alpha) + 127u) / 255u) << shift;
    }
    pixel = blended;
}

}  // namespace orvane::engine
