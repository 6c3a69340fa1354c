#pragma once

// Windows keep their place between runs: the placement values of preferences_store.h under the
// window's object name ("frmMain" gives "frmMainLeft", "frmMainTop", ...). Left and Top are where
// the window's frame (its title bar) begins, Width and Height the size of its client area, both
// as Qt's pos() and size() give them; a window thus comes back where it was, run after run.

#include "atlas/core/settings/preferences_store.h"

class QWidget;

namespace orvane::atlas {

// Puts `form` where the store says (clamped onto the virtual desktop, so that its title bar is on
// the screen), maximized or not; the window is not shown. Call it before the window is first
// shown (as its constructor does): a window made native but never shown has no frame yet, and
// would be placed by its client area, its title bar above the place meant. Nothing changes when the key
// cannot be opened. A default size of 0 means the primary screen's width - 100 or height - 150.
void LoadForm(TvkPreferences& store, QWidget& form, bool defaultMaximized, int defaultWidth, int defaultHeight,
              bool machine = false);

// Stores the window's place; a maximized (or minimized) window stores the place it goes back to,
// as LoadForm loaded it or as the window last had it, and Max true when maximized.
void SaveForm(TvkPreferences& store, const QWidget& form, bool machine = false);

// The virtual desktop over all screens (empty without a screen).
ScreenRect VirtualDesktop();

}  // namespace orvane::atlas
