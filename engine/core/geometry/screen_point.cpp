/*
 * Converts screen points to and from "x,y" text and puts a rectangle's edges in order.
 */
#include "engine/core/geometry/screen_point.h"

#include "engine/core/base/comma_list.h"
#include "engine/core/base/number_text.h"

#include <utility>

namespace orvane::engine {

TRect NormalizeRect(const TRect& rect)
{
    TRect normal = rect;
    // Each axis is swapped on its own: Left 10, Right 2 becomes Left 2, Right 10, whatever Top and
    // Bottom are.
    if (normal.Left > normal.Right)
        std::swap(normal.Left, normal.Right);
    if (normal.Top > normal.Bottom)
        std::swap(normal.Top, normal.Bottom);
    return normal;
}

std::string PointToStr(const TPoint& point) { return std::to_string(point.X) + "," + std::to_string(point.Y); }

TPoint StrToPoint(std::string_view text)
{
    const auto items = SplitCommaList(text);
    const auto item = [&](std::size_t index) {
        // "7" alone reads as {7, 0}; items past the second are ignored.
        return index < items.size() ? StrToInt32(items[index]).value_or(0) : 0;
    };
    return {item(0), item(1)};
}

}  // namespace orvane::engine
