#pragma once

// Screen positions in device pixels, as projections, renderers and hit tests exchange them.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::engine {

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom edges as the drawing code passes them; see NormalizeRect for reversed ones.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend bool operator==(const TRect&, const TRect&) = default;
};

// The rectangle with left <= right and top <= bottom.
TRect NormalizeRect(const TRect& rect);

// "x,y"; reading takes the first two comma-list items, a missing or invalid one giving 0.
std::string PointToStr(const TPoint& point);
TPoint StrToPoint(std::string_view text);

}  // namespace orvane::engine
