/*
 * Works out one scroll bar from a TGScrollBarView. The world extent, narrowed by the projector's
 * limits when they are on, is cut at the axis bound. The visible centre, derived from origin and
 * scale, is kept at least half a page from either end, and that centre becomes the bar position.
 * With limits on, the result also carries either a scale that fits a world narrower than a page or
 * an origin that keeps the view inside.
 */
#include "engine/core/globe/scroll_bars.h"

#include <algorithm>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/units.h"

namespace orvane::engine {
namespace {

std::int32_t clampBar(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp(value, -kScrollBarLimit, kScrollBarLimit));
}

}  // namespace

TGScrollBar ComputeScrollBar(const TGScrollBarView& view)
{
    const bool vertical = view.Vertical;
    const double scale = view.Scale;
    const std::int64_t bound = vertical ? GU90Degrees : GU180Degrees;
    std::int64_t lo = view.Low;
    std::int64_t hi = view.High;
    if (view.Limits) {
        lo = std::max<std::int64_t>(RoundToInt32(view.LimitLow * GUPerDegree), lo);
        hi = std::min<std::int64_t>(RoundToInt32(view.LimitHigh * GUPerDegree), hi);
    }
    const std::int64_t page = std::min<std::int64_t>(vertical ? GU180Degrees : GU360Degrees, view.ViewSize);
    const long double half = page / 2.0L;
    // Ends beyond the axis bound are cut at it, and other values are clamped to ±kScrollBarLimit.
    const std::int64_t minimum = lo < -bound ? -bound : clampBar(lo);
    const std::int64_t maximum = hi > bound ? bound : clampBar(hi);
    const int size = view.ClientSize;
    const std::int64_t span = maximum - minimum;
    TGScrollBar bar;
    // An empty span has nothing to scroll and nothing to divide by.
    if (span <= 0 || !(scale > 0)) {
        bar.State = {static_cast<std::int32_t>(minimum), static_cast<std::int32_t>(maximum), 0,
                     static_cast<std::int32_t>(minimum), false};
        return bar;
    }
    // Screen centre in globe units. Vertically it is the distance below the origin, horizontally
    // the distance left of it. For example, size 800 with origin 400 gives centre 0.
    long double centre = vertical ? (view.Origin - size / 2) / static_cast<long double>(scale)
                                  : (size / 2 - view.Origin) / static_cast<long double>(scale);
    const long double low = minimum + half;
    const long double high = maximum - half;
    // When the span is shorter than a page, low is above high, so the centre is put at the middle
    // of the span.
    centre = low <= high ? std::clamp(centre, low, high) : (minimum + maximum) / 2.0L;
    if (view.Limits) {
        if (span < page)
            bar.NewScale = static_cast<double>(size) / static_cast<double>(span);
        else if (vertical)
            bar.NewOrigin = RoundToInt32(centre * scale) + size / 2;
        else
            bar.NewOrigin = size / 2 - RoundToInt32(centre * scale);
    }
    // The vertical position is mirrored within [minimum, maximum]. The horizontal one is the
    // page's near edge, centre minus half a page.
    const std::int32_t position = vertical ? SaturateToInt32(maximum + minimum - std::int64_t{RoundToInt32(half + centre)})
                                           : -RoundToInt32(half - centre);
    bar.State = {static_cast<std::int32_t>(minimum), static_cast<std::int32_t>(maximum), static_cast<std::int32_t>(page),
                 position, page < span};
    return bar;
}

}  // namespace orvane::engine
