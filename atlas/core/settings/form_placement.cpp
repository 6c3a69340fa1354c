/*
 * Clamps a stored window placement onto the desktop's bounds, one edge at a time.
 */
#include "atlas/core/settings/form_placement.h"

namespace orvane::atlas {

FormPlacement ClampFormPlacement(FormPlacement placement, const ScreenRect& desktop)
{
    // In 64 bits: stored values are whatever a settings file held.
    const long long right = static_cast<long long>(desktop.Left) + desktop.Width;
    const long long bottom = static_cast<long long>(desktop.Top) + desktop.Height;
    // Example: a desktop at 0 with width 1920 puts the limit at 1870; a window at 1900 with width
    // 800 moves to 1120.
    if (placement.Left > right - 50)
        placement.Left = static_cast<int>(right - placement.Width);
    else if (placement.Left < desktop.Left)
        placement.Left = desktop.Left;
    if (placement.Top > bottom)
        placement.Top = static_cast<int>(bottom - placement.Height);
    else if (placement.Top < desktop.Top)
        placement.Top = desktop.Top;
    return placement;
}

}  // namespace orvane::atlas
