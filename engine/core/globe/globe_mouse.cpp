/*
 * Turns the globe's raw mouse events into a zoom box, a rotation and clicks. Down starts whichever
 * drag the configured buttons ask for; Move grows the box or turns the projector so the point held
 * at Down follows the mouse; Up ends both. The drag flags persist between calls, so events are
 * expected in Down, Move, Up order.
 */
#include "engine/core/globe/globe_mouse.h"

#include <optional>

#include "engine/core/globe/globe.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/units.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/map_object.h"

namespace orvane::engine {

namespace {

// A zoom box narrower or lower than this many pixels is a click.
constexpr std::int32_t kMinZoomBox = 10;

bool ButtonMatches(TGMouseButton pressed, TGMouseButton configured)
{
    // mzbNone is never matched, even when an event reports it, so setting a role to mzbNone
    // switches that role off.
    return configured != mzbNone && pressed == configured;
}

}  // namespace

void TGGlobeMouse::SetButtons(TGMouseButton zoom, TGMouseButton select, TGMouseButton rotate)
{
    zoomButton_ = zoom;
    selectButton_ = select;
    rotateButton_ = rotate;
}

void TGGlobeMouse::BeginZoomBox(int x, int y)
{
    zoomBoxActive_ = true;
    zoomBox_ = {x, y, x, y};
    globe_.Invalidate();
}

void TGGlobeMouse::EndZoomBox(TRect& rect)
{
    if (!zoomBoxActive_) {
        rect = {};
        return;
    }
    rect = zoomBox_;
    zoomBoxActive_ = false;
    globe_.Invalidate();
}

void TGGlobeMouse::Down(TGMouseButton button, TGShiftState shift, int x, int y)
{
    // A press while a box is open cancels it and clears zoomButtonDown_, so the following Up zooms
    // to nothing.
    if (zoomBoxActive_) {
        TRect ignored;
        EndZoomBox(ignored);
        zoomButtonDown_ = false;
        return;
    }
    if (shift.Any())
        return;
    if (ButtonMatches(button, zoomButton_)) {
        zoomButtonDown_ = true;
        BeginZoomBox(x, y);
    }
    // A rotation starts only when the press lands on the map; a button configured both to zoom and
    // to rotate starts both.
    if (ButtonMatches(button, rotateButton_) && globe_.Projector().XYToPointLL(x, y, rotateAnchor_))
        rotating_ = true;
}

void TGGlobeMouse::Move(TGShiftState /*shift*/, int x, int y)
{
    if (zoomBoxActive_) {
        zoomBox_.Right = x;
        zoomBox_.Bottom = y;
        globe_.Invalidate();
    }
    TGPointLL point;
    if (rotating_ && globe_.Projector().XYToPointLL(x, y, point)) {
        TGProjector& view = globe_.Projector();
        // Latitude drives the x rotation and longitude the y rotation; the longitude difference is
        // taken in 64 bits and saturated before WrapLongitude, so extreme values cannot overflow.
        const double dx = (static_cast<double>(rotateAnchor_.Latitude) - point.Latitude) / GUPerDegree;
        const double dy = WrapLongitude(SaturateToInt32(std::int64_t{rotateAnchor_.Longitude} - point.Longitude)) /
                          static_cast<double>(GUPerDegree);
        view.SetXRotation(view.XRotation() + dx);
        view.SetYRotation(view.YRotation() + dy);
        globe_.InterruptRender();
        globe_.Redraw();
    }
}

void TGGlobeMouse::Up(TGMouseButton button, TGShiftState /*shift*/, int x, int y)
{
    if (zoomButtonDown_) {
        zoomButtonDown_ = false;
        TRect box;
        EndZoomBox(box);
        // The direction is taken before normalising: a box dragged up or left zooms out by half,
        // whatever its size.
        const bool backwards = box.Right < box.Left || box.Bottom < box.Top;
        const TRect normal = NormalizeRect(box);
        const double scale = globe_.Projector().ScaleFactor();
        // Both sides must reach kMinZoomBox pixels, so a 40×8 box counts as a click; scale > 0
        // keeps the division below from dividing by zero.
        if (normal.Right - normal.Left >= kMinZoomBox && normal.Bottom - normal.Top >= kMinZoomBox && scale > 0) {
            if (backwards) {
                globe_.Projector().SetScaleFactor(scale * 0.5);
            } else {
                // Screen pixels are divided by the scale to give ground units; at scale 0.5, a box
                // from 100 to 300 becomes 200 to 600, with width 400.
                auto unscaled = [scale](std::int32_t v) { return RoundToInt32(v / static_cast<long double>(scale)); };
                const std::int32_t left = unscaled(normal.Left);
                const std::int32_t top = unscaled(normal.Top);
                globe_.ZoomToMER(MakeMER(left, top, SaturateToInt32(std::int64_t{unscaled(normal.Right)} - left),
                                  SaturateToInt32(std::int64_t{unscaled(normal.Bottom)} - top)));
            }
            globe_.Redraw();
        }
    }
    rotating_ = false;
    const TGGlobeEvents& events = globe_.Events();
    const bool selects = !(globe_.GlobeOptions() & goMultiSelect) && ButtonMatches(button, selectButton_);
    const bool clickHandled = button == mzbLeft && (events.OnObjectClick || events.OnContentClick);
    // The end of a drag or zoom box with a button that neither selects nor clicks: whatever lies
    // under the mouse would go unused, so it is not looked for.
    if (!selects && !clickHandled)
        return;
    // Layer objects take precedence: when one is hit, the content is not asked.
    if (const TGMapObjectRef found = globe_.RootLayer()->ObjectAtXY(x, y)) {
        if (selects) {
            globe_.RootLayer()->ClearSelection();
            found->SetSelected(!found->GetSelected());
            globe_.Fire(events.OnSelectionChange);
            globe_.Redraw();
        }
        if (button == mzbLeft && events.OnObjectClick)
            events.OnObjectClick(found);
        return;
    }
    IGGlobeContent* content = globe_.content_;
    const std::optional<std::uint32_t> feature = content ? content->ObjectAt(globe_, {x, y}) : std::nullopt;
    if (!feature)
        return;
    if (selects) {
        globe_.Fire(events.OnSelectionChange);
        globe_.Redraw();
    }
    if (button == mzbLeft && events.OnContentClick)
        events.OnContentClick(*feature);
}

}  // namespace orvane::engine
