#include "engine/qt/default_renderer.h"

#include "engine/qt/qt_color.h"

namespace orvane::engine {

std::unique_ptr<TGRenderer> TGDefaultRenderer::Clone() const
{
    auto copy = std::make_unique<TGDefaultRenderer>();
    copy->Assign(*this);
    return copy;
}

void TGDefaultRenderer::PolyPolygon(const TGChainList& chains, bool closed)
{
    if (closed)
        SystemPolyPolygon(chains);
    else
        SystemPolyPolyline(chains);
}

void TGDefaultRenderer::DrawTextBox(const TRect& rect)
{
    // The text's rectangle grown by one pixel on every side, in the solid background colour.
    Painter().fillRect(QRect(rect.Left - 1, rect.Top - 1, rect.Right - rect.Left + 2, rect.Bottom - rect.Top + 2),
                       ToQColor(Font().BkColor()));
}

void TGDefaultRenderer::WritePixel(int x, int y, TColor color, std::uint8_t alpha)
{
    BackBuffer().BlendPixel(x, y, color, alpha);
}

}  // namespace orvane::engine
