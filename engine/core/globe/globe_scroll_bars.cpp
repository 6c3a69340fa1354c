#include "engine/core/globe/globe.h"

#include <algorithm>

#include "engine/core/geometry/units.h"
#include "engine/core/globe/flag_scope.h"
#include "engine/core/globe/scroll_bars.h"

// TGGlobe: the scroll bars, worked out by ComputeScrollBar from the view, and scrolling.

namespace orvane::engine {

TGScrollBarState TGGlobe::ComputeBar(TGScrollAxis axis)
{
    TGProjector& projector = Projector();
    const bool vertical = axis == TGScrollAxis::Vertical;
    const TRect extent = projector.GetWorldExtent();
    TGScrollBarView view;
    view.Vertical = vertical;
    view.Scale = projector.ScaleFactor();
    view.Low = vertical ? extent.Top : extent.Left;
    view.High = vertical ? extent.Bottom : extent.Right;
    view.Limits = projector.UseMinMaxLimits();
    view.LimitLow = vertical ? projector.MinLatitude() : projector.MinLongitude();
    view.LimitHigh = vertical ? projector.MaxLatitude() : projector.MaxLongitude();
    view.ViewSize = vertical ? ViewExtent().Height : ViewExtent().Width;
    view.ClientSize = vertical ? Renderer().Height() : Renderer().Width();
    view.Origin = vertical ? projector.YOrigin() : projector.XOrigin();
    const TGScrollBar bar = ComputeScrollBar(view);
    if (bar.NewScale)
        projector.SetScaleFactor(*bar.NewScale);
    else if (bar.NewOrigin && vertical)
        projector.SetYOrigin(*bar.NewOrigin);
    else if (bar.NewOrigin)
        projector.SetXOrigin(*bar.NewOrigin);
    return bar.State;
}

void TGGlobe::UpdateScrollBars()
{
    // Setting the scale with limits updates the bars again; the clamp is done once per call.
    if (renderingToCanvas_ || updatingScrollBars_)
        return;
    TGFlagScope updating(updatingScrollBars_);
    verticalBar_ = ComputeBar(TGScrollAxis::Vertical);
    horizontalBar_ = ComputeBar(TGScrollAxis::Horizontal);
    if (events_.OnScrollBars)
        events_.OnScrollBars(horizontalBar_, verticalBar_);
}

void TGGlobe::Scroll(TGScrollAxis axis, TGScrollAction action, std::int32_t trackPosition)
{
    const TGScrollBarState& bar = axis == TGScrollAxis::Vertical ? verticalBar_ : horizontalBar_;
    const auto page = static_cast<std::uint32_t>(std::max(bar.Page, 0));
    std::int64_t delta = 0;
    switch (action) {
    case TGScrollAction::LineBack: delta = -static_cast<std::int64_t>(page / 20); break;
    case TGScrollAction::LineForward: delta = page / 20; break;
    case TGScrollAction::PageBack: delta = -static_cast<std::int64_t>(page / 2); break;
    case TGScrollAction::PageForward: delta = page / 2; break;
    case TGScrollAction::Track: delta = std::int64_t{trackPosition} - bar.Position; break;
    }
    InterruptRender();
    if (axis == TGScrollAxis::Vertical)
        PanBy(0, SaturateToInt32(delta));
    else
        PanBy(SaturateToInt32(delta), 0);
}

}  // namespace orvane::engine
