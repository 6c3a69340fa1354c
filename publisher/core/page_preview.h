#pragma once

// Where the previews of the publish dialog and the page setup draw the page: the page keeps its
// aspect inside the drawing box (the client area inset by 5 pixels), centred along the free
// direction, and lengths in millimetres become pixels from the page's top-left corner.

#include <optional>

#include "publisher/core/publish_options.h"

namespace orvane::publisher {

inline constexpr int kPreviewInset = 5;
inline constexpr int kPreviewShadowOffset = 4;

struct TPixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TPixelRect&) const = default;
};

struct TPreviewPage {
    TPixelRect Page;          // in the client area's pixels
    double PixelsPerMm = 0;   // the page's pixel width / its width in millimetres

    // Page left + Round(x x s) and page top + Round(y x s) for each edge.
    TPixelRect ToPixels(const TPublishRect& rect) const;
    // The page rectangle inset by the four margins (mm): the focus rectangle of the page setup.
    TPixelRect MarginRect(double left, double top, double right, double bottom) const;
};

// The page of `paperWidth` x `paperHeight` mm (portrait; turned when `landscape`) fitted into a
// client area of `clientWidth` x `clientHeight` pixels; nothing when the paper or the area has
// no size.
std::optional<TPreviewPage> FitPreviewPage(double paperWidth, double paperHeight, bool landscape, int clientWidth,
                                           int clientHeight);

}  // namespace orvane::publisher
