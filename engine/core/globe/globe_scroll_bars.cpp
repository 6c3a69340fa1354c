/*
 * Keeps the globe's two scroll bars in step with its projector. Update works out each bar through
 * ComputeScrollBar from the projector's extent, limits, scale and origin. It applies any scale or
 * origin that ComputeScrollBar asks for, then reports both states through OnScrollBars. Scroll
 * reads the last computed state to turn a user's action into a pan, so it relies on Update having
 * run for the current view.
 */
#include "engine/core/globe/globe_scroll_bars.h"

#include <algorithm>

#include "engine/core/geometry/units.h"
#include "engine/core/globe/flag_scope.h"
#include "engine/core/globe/globe.h"

namespace orvane::engine {

bool TGGlobeScrollBars::SetShown(TGScrollBars bars)
{
    if (bars == shown_)
        return false;
    shown_ = bars;
    return true;
}

TGScrollBarState TGGlobeScrollBars::ComputeBar(TGScrollAxis axis)
{
    TGProjector& projector = globe_.Projector();
    const bool vertical = axis == TGScrollAxis::Vertical;
    const TRect extent = projector.GetWorldExtent();
    const TGMER& viewExtent = globe_.ViewExtent();
    TGScrollBarView view;
    view.Vertical = vertical;
    view.Scale = projector.ScaleFactor();
    view.Low = vertical ? extent.Top : extent.Left;
    view.High = vertical ? extent.Bottom : extent.Right;
    view.Limits = projector.UseMinMaxLimits();
    view.LimitLow = vertical ? projector.MinLatitude() : projector.MinLongitude();
    view.LimitHigh = vertical ? projector.MaxLatitude() : projector.MaxLongitude();
    view.ViewSize = vertical ? viewExtent.Height : viewExtent.Width;
    view.ClientSize = vertical ? globe_.Renderer().Height() : globe_.Renderer().Width();
    view.Origin = vertical ? projector.YOrigin() : projector.XOrigin();
    const TGScrollBar bar = ComputeScrollBar(view);
    // A new scale takes precedence over a new origin; at most one of them is applied for each axis
    // per call.
    if (bar.NewScale)
        projector.SetScaleFactor(*bar.NewScale);
    else if (bar.NewOrigin && vertical)
        projector.SetYOrigin(*bar.NewOrigin);
    else if (bar.NewOrigin)
        projector.SetXOrigin(*bar.NewOrigin);
    return bar.State;
}

void TGGlobeScrollBars::Update()
{
    // Setting the scale with limits updates the bars again; the clamp is done once per call.
    if (updating_)
        return;
    TGFlagScope updating(updating_);
    // The vertical bar is computed first, so any scale it changes is already in place when the
    // horizontal bar is worked out.
    vertical_ = ComputeBar(TGScrollAxis::Vertical);
    horizontal_ = ComputeBar(TGScrollAxis::Horizontal);
    if (const auto& report = globe_.Events().OnScrollBars)
        report(horizontal_, vertical_);
}

void TGGlobeScrollBars::Scroll(TGScrollAxis axis, TGScrollAction action, std::int32_t trackPosition)
{
    const TGScrollBarState& bar = axis == TGScrollAxis::Vertical ? vertical_ : horizontal_;
    // A negative page counts as zero; for a page of 400, a line is 20 and a page step is 200.
    const auto page = static_cast<std::uint32_t>(std::max(bar.Page, 0));
    std::int64_t delta = 0;
    switch (action) {
    case TGScrollAction::LineBack: delta = -static_cast<std::int64_t>(page / 20); break;
    case TGScrollAction::LineForward: delta = page / 20; break;
    case TGScrollAction::PageBack: delta = -static_cast<std::int64_t>(page / 2); break;
    case TGScrollAction::PageForward: delta = page / 2; break;
    // Track pans by the distance from the bar's last reported position, computed in 64 bits and
    // saturated to int32 before PanBy.
    case TGScrollAction::Track: delta = std::int64_t{trackPosition} - bar.Position; break;
    }
    globe_.InterruptRender();
    if (axis == TGScrollAxis::Vertical)
        globe_.PanBy(0, SaturateToInt32(delta));
    else
        globe_.PanBy(SaturateToInt32(delta), 0);
}

}  // namespace orvane::engine
