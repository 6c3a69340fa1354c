#pragma once

// The globe's scroll bars as arithmetic without a globe: from the view along one axis to what a
// window shows of that axis's scroll bar, in globe units. With the projector's limits on, the
// bar also says how the view must change to stay inside them.

#include <cstdint>
#include <optional>

namespace orvane::engine {

// What a window shows of one scroll bar.
struct TGScrollBarState {
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 0;
    std::int32_t Page = 0;
    std::int32_t Position = 0;
    bool Enabled = false;
    friend bool operator==(const TGScrollBarState&, const TGScrollBarState&) = default;
};

// The view along one axis.
struct TGScrollBarView {
    bool Vertical = false;
    // The projector's scale factor (pixels per globe unit).
    double Scale = 0;
    // The world's extent along the axis in globe units: left and right, or top and bottom.
    std::int64_t Low = 0;
    std::int64_t High = 0;
    // The projector's limits, in degrees, when they are in use.
    bool Limits = false;
    double LimitLow = 0;
    double LimitHigh = 0;
    // The view extent along the axis in globe units (a page of the bar).
    std::int64_t ViewSize = 0;
    // The renderer's width or height in pixels, and the projector's x or y origin.
    int ClientSize = 0;
    std::int32_t Origin = 0;
};

struct TGScrollBar {
    TGScrollBarState State;
    // With limits: the scale that fits a world narrower than a page, or else the origin that
    // keeps the view inside the limits. The caller sets it on the projector.
    std::optional<double> NewScale;
    std::optional<std::int32_t> NewOrigin;
};

// Bars end at 90 degrees of latitude and 180 of longitude; any other value is kept within
// ±kScrollBarLimit, the range scroll bars of every window system take.
inline constexpr std::int64_t kScrollBarLimit = 1'073'741'823;

TGScrollBar ComputeScrollBar(const TGScrollBarView& view);

}  // namespace orvane::engine
