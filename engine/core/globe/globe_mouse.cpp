#include "engine/core/globe/globe.h"

#include <optional>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/units.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/map_object.h"

// TGGlobe: mouse events turned into rotation, zoom boxes and clicks.

namespace orvane::engine {

namespace {

// A zoom box narrower or lower than this many pixels is a click.
constexpr std::int32_t kMinZoomBox = 10;

bool ButtonMatches(TGMouseButton pressed, TGMouseButton configured)
{
    return configured != mzbNone && pressed == configured;
}

}  // namespace

void TGGlobe::SetMouseButtons(TGMouseButton zoom, TGMouseButton select, TGMouseButton rotate)
{
    mouse_.ZoomButton = zoom;
    mouse_.SelectButton = select;
    mouse_.RotateButton = rotate;
}

void TGGlobe::BeginZoomBox(int x, int y)
{
    mouse_.ZoomBoxActive = true;
    mouse_.ZoomBox = {x, y, x, y};
    Invalidate();
}

void TGGlobe::EndZoomBox(TRect& rect)
{
    if (!mouse_.ZoomBoxActive) {
        rect = {};
        return;
    }
    rect = mouse_.ZoomBox;
    mouse_.ZoomBoxActive = false;
    Invalidate();
}

void TGGlobe::MouseDown(TGMouseButton button, TGShiftState shift, int x, int y)
{
    if (mouse_.ZoomBoxActive) {
        TRect ignored;
        EndZoomBox(ignored);
        mouse_.ZoomButtonDown = false;
        return;
    }
    if (shift.Any())
        return;
    if (ButtonMatches(button, mouse_.ZoomButton)) {
        mouse_.ZoomButtonDown = true;
        BeginZoomBox(x, y);
    }
    if (ButtonMatches(button, mouse_.RotateButton) && Projector().XYToPointLL(x, y, mouse_.RotateAnchor))
        mouse_.Rotating = true;
}

void TGGlobe::MouseMove(TGShiftState /*shift*/, int x, int y)
{
    if (mouse_.ZoomBoxActive) {
        mouse_.ZoomBox.Right = x;
        mouse_.ZoomBox.Bottom = y;
        Invalidate();
    }
    TGPointLL point;
    if (mouse_.Rotating && Projector().XYToPointLL(x, y, point)) {
        TGProjector& view = Projector();
        const double dx = (static_cast<double>(mouse_.RotateAnchor.Latitude) - point.Latitude) / GUPerDegree;
        const double dy = WrapLongitude(SaturateToInt32(std::int64_t{mouse_.RotateAnchor.Longitude} - point.Longitude)) /
                          static_cast<double>(GUPerDegree);
        view.SetXRotation(view.XRotation() + dx);
        view.SetYRotation(view.YRotation() + dy);
        InterruptRender();
        Redraw();
    }
}

void TGGlobe::MouseUp(TGMouseButton button, TGShiftState /*shift*/, int x, int y)
{
    if (mouse_.ZoomButtonDown) {
        mouse_.ZoomButtonDown = false;
        TRect box;
        EndZoomBox(box);
        const bool backwards = box.Right < box.Left || box.Bottom < box.Top;
        const TRect normal = NormalizeRect(box);
        const double scale = Projector().ScaleFactor();
        if (normal.Right - normal.Left >= kMinZoomBox && normal.Bottom - normal.Top >= kMinZoomBox && scale > 0) {
            if (backwards) {
                Projector().SetScaleFactor(scale * 0.5);
            } else {
                auto unscaled = [scale](std::int32_t v) { return RoundToInt32(v / static_cast<long double>(scale)); };
                const std::int32_t left = unscaled(normal.Left);
                const std::int32_t top = unscaled(normal.Top);
                ZoomToMER(MakeMER(left, top, SaturateToInt32(std::int64_t{unscaled(normal.Right)} - left),
                                  SaturateToInt32(std::int64_t{unscaled(normal.Bottom)} - top)));
            }
            Redraw();
        }
    }
    mouse_.Rotating = false;
    const bool selects = !(options_ & goMultiSelect) && ButtonMatches(button, mouse_.SelectButton);
    const bool clickHandled = button == mzbLeft && (events_.OnObjectClick || events_.OnContentClick);
    // The end of a drag or zoom box with a button that neither selects nor clicks: whatever lies
    // under the mouse would go unused, so it is not looked for.
    if (!selects && !clickHandled)
        return;
    if (const TGMapObjectRef found = rootLayer_->ObjectAtXY(x, y)) {
        if (selects) {
            rootLayer_->ClearSelection();
            found->SetSelected(!found->GetSelected());
            Fire(events_.OnSelectionChange);
            Redraw();
        }
        if (button == mzbLeft && events_.OnObjectClick)
            events_.OnObjectClick(found);
        return;
    }
    const std::optional<std::uint32_t> feature = content_ ? content_->ObjectAt(*this, {x, y}) : std::nullopt;
    if (!feature)
        return;
    if (selects) {
        Fire(events_.OnSelectionChange);
        Redraw();
    }
    if (button == mzbLeft && events_.OnContentClick)
        events_.OnContentClick(*feature);
}

}  // namespace orvane::engine
