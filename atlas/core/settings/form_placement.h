#pragma once

// A window's stored place on the desktop and how it is brought back onto the desktop.

namespace orvane::atlas {

struct ScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct FormPlacement {
    int Left = 50;
    int Top = 50;
    int Width = 0;
    int Height = 0;
    bool Maximized = false;

    friend bool operator==(const FormPlacement&, const FormPlacement&) = default;
};

// Moves a stored placement back onto `desktop` (the virtual desktop over all screens), so that
// a window stored on a screen that is gone can be reached:
// - a left edge more than 50 pixels short of the desktop's right edge puts the window's right
//   edge on the desktop's right edge; a left edge left of the desktop moves to its left edge;
// - a top edge below the desktop's bottom puts the window's bottom edge on the desktop's bottom;
//   a top edge above the desktop moves to its top edge.
// Width, height and the maximized state are kept.
FormPlacement ClampFormPlacement(FormPlacement placement, const ScreenRect& desktop);

}  // namespace orvane::atlas
