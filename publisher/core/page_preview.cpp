/*
 * Fits a page of a given size in millimetres into a preview area and maps millimetre lengths to
 * its pixels. FitPreviewPage gives the page rectangle and the scale, and ToPixels and MarginRect
 * offset from that rectangle.
 */
#include "publisher/core/page_preview.h"

#include <cmath>

namespace orvane::publisher {
namespace {

int Round(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

TPixelRect TPreviewPage::ToPixels(const TPublishRect& rect) const
{
    return {Page.Left + Round(rect.Left * PixelsPerMm), Page.Top + Round(rect.Top * PixelsPerMm),
            Page.Left + Round(rect.Right * PixelsPerMm), Page.Top + Round(rect.Bottom * PixelsPerMm)};
}

TPixelRect TPreviewPage::MarginRect(double left, double top, double right, double bottom) const
{
    // The right and bottom margins are counted inward from the page's far edges, not from its
    // top-left corner.
    return {Page.Left + Round(left * PixelsPerMm), Page.Top + Round(top * PixelsPerMm),
            Page.Right - Round(right * PixelsPerMm), Page.Bottom - Round(bottom * PixelsPerMm)};
}

std::optional<TPreviewPage> FitPreviewPage(double paperWidth, double paperHeight, bool landscape, int clientWidth,
                                           int clientHeight)
{
    if (!(paperWidth > 0) || !(paperHeight > 0) || clientWidth <= 0 || clientHeight <= 0)
        return std::nullopt;
    const TPixelRect box{kPreviewInset, kPreviewInset, clientWidth - kPreviewInset, clientHeight - kPreviewInset};
    if (box.Width() <= 0 || box.Height() <= 0)
        return std::nullopt;
    double pageAspect = paperWidth / paperHeight;
    if (landscape)
        pageAspect = 1 / pageAspect;
    const double boxAspect = static_cast<double>(box.Width()) / box.Height();
    TPixelRect page = box;
    // Example: a 400 x 300 client gives a 390 x 290 box (aspect 1.345). A4 landscape has aspect
    // 297 / 210 = 1.414, which is wider, so the height becomes Round(390 / 1.414) = 276 and the
    // top 5 + (290 - 276) / 2 = 12. Equal aspects keep the whole box.
    if (pageAspect > boxAspect) {
        const int height = Round(box.Width() / pageAspect);
        page.Top = box.Top + (box.Height() - height) / 2;
        page.Bottom = page.Top + height;
    } else if (pageAspect < boxAspect) {
        const int width = Round(box.Height() * pageAspect);
        page.Left = box.Left + (box.Width() - width) / 2;
        page.Right = page.Left + width;
    }
    const double pageWidthMm = landscape ? paperHeight : paperWidth;
    // In the example the scale is 390 / 297 = 1.31 pixels per mm.
    return TPreviewPage{page, page.Width() / pageWidthMm};
}

}  // namespace orvane::publisher
