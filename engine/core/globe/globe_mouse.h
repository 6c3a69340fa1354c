#pragma once

// The mouse as the globe sees it: the buttons and keys of an event, which button does what, and
// the state of a drag (a zoom box or a rotation) between its events.

#include <cstdint>

#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/screen_point.h"

namespace orvane::engine {

enum TGMouseButton : std::uint8_t { mzbLeft, mzbRight, mzbMiddle, mzbNone };

// Keys and the double-click flag that come with a mouse event.
struct TGShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    bool Double = false;
    bool Any() const { return Shift || Alt || Ctrl || Double; }
};

struct TGGlobeMouse {
    // The buttons that zoom, select and rotate (mzbNone for none).
    TGMouseButton ZoomButton = mzbRight;
    TGMouseButton SelectButton = mzbLeft;
    TGMouseButton RotateButton = mzbLeft;

    // A drag in progress.
    bool Rotating = false;
    bool ZoomButtonDown = false;
    bool ZoomBoxActive = false;
    TRect ZoomBox{};
    // The point under the mouse when a rotation began.
    TGPointLL RotateAnchor{};
};

}  // namespace orvane::engine
