#pragma once

// Windows keep their place between runs: the placement values of preferences_store.h under the
// window's object name ("frmMain" gives "frmMainLeft", "frmMainTop", ...).

#include "atlas/core/settings/preferences_store.h"

class QWidget;

namespace orvane::atlas {

// Puts `form` where the store says (clamped onto the virtual desktop), maximized or not; the
// window is not shown. Nothing changes when the key cannot be opened. A default size of 0 means
// the primary screen's width - 100 or height - 150.
void LoadForm(TvkPreferences& store, QWidget& form, bool defaultMaximized, int defaultWidth, int defaultHeight,
              bool machine = false);

// Stores the window's place; a maximized window stores the place it goes back to and Max true.
void SaveForm(TvkPreferences& store, const QWidget& form, bool machine = false);

// The virtual desktop over all screens (empty without a screen).
ScreenRect VirtualDesktop();

}  // namespace orvane::atlas
