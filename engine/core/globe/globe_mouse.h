#pragma once

// TGGlobeMouse: the globe's mouse handling. It owns which button zooms, selects and rotates, and
// the state of a drag between its events (a zoom box or a rotation, with the point the rotation
// holds under the mouse). Plain mouse events become a zoom box drawn and zoomed to, a rotation
// (a pan on flat maps) of the globe's projector, and clicks that select or report objects.

#include <cstdint>

#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/screen_point.h"

namespace orvane::engine {

class TGGlobe;

enum TGMouseButton : std::uint8_t { mzbLeft, mzbRight, mzbMiddle, mzbNone };

// Keys and the double-click flag that come with a mouse event.
struct TGShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    bool Double = false;
    bool Any() const { return Shift || Alt || Ctrl || Double; }
};

class TGGlobeMouse {
public:
    // Handles the mouse of `globe`, which owns this object.
    explicit TGGlobeMouse(TGGlobe& globe) : globe_(globe) {}
    TGGlobeMouse(const TGGlobeMouse&) = delete;
    TGGlobeMouse& operator=(const TGGlobeMouse&) = delete;

    // The buttons that zoom, select and rotate (mzbNone for none).
    TGMouseButton ZoomButton() const { return zoomButton_; }
    TGMouseButton SelectButton() const { return selectButton_; }
    TGMouseButton RotateButton() const { return rotateButton_; }
    void SetButtons(TGMouseButton zoom, TGMouseButton select, TGMouseButton rotate);

    // A press ends an active zoom box and does nothing else; with a key held nothing starts;
    // the zoom button starts a zoom box, the rotate button a rotation when it is on the map.
    void Down(TGMouseButton button, TGShiftState shift, int x, int y);
    // Drags the zoom box's corner, or turns the globe so that the held point follows the mouse.
    void Move(TGShiftState shift, int x, int y);
    // Zooms to a zoom box (out by half for one dragged backwards; a box under 10 pixels is a
    // click), ends a rotation, then selects and reports the object under the mouse, if any.
    void Up(TGMouseButton button, TGShiftState shift, int x, int y);

    // Starts a zoom box at a point.
    void BeginZoomBox(int x, int y);
    // Ends an active zoom box and gives its rectangle (as dragged, not normalised); an empty
    // rectangle when none was active.
    void EndZoomBox(TRect& rect);
    bool ZoomBoxActive() const { return zoomBoxActive_; }
    const TRect& ZoomBox() const { return zoomBox_; }
    bool Rotating() const { return rotating_; }

private:
    TGGlobe& globe_;
    TGMouseButton zoomButton_ = mzbRight;
    TGMouseButton selectButton_ = mzbLeft;
    TGMouseButton rotateButton_ = mzbLeft;
    // A drag in progress.
    bool rotating_ = false;
    bool zoomButtonDown_ = false;
    bool zoomBoxActive_ = false;
    TRect zoomBox_{};
    // The point under the mouse when a rotation began.
    TGPointLL rotateAnchor_{};
};

}  // namespace orvane::engine
