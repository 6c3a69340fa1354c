#pragma once

// Engine colours (0x00BBGGRR, or a display colour number) as Qt colours.

#include <QColor>

#include "engine/core/drawing/color.h"

namespace orvane::engine {

// Display colours are looked up in the application's palette; clNone gives a transparent colour.
QColor ToQColor(TColor color, int alpha = 255);

}  // namespace orvane::engine
