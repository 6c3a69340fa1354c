#pragma once

// Pens, brushes and fonts of the engine as QPen, QBrush and QFont, drawn as the desktop
// graphics the engine was designed on would draw them.

#include <QBrush>
#include <QFont>
#include <QPen>

#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/font.h"
#include "engine/core/drawing/pen.h"

namespace orvane::engine {

// Below 2 pixels a pen is cosmetic: 1 pixel wide, flat ends (the last pixel of a line is left
// out), dashes measured in pixels. Wider pens have round ends and joins.
QPen RealizePen(const TGPen& pen, int pixelWidth);

// Hatches (2 to 7) and patterns (8 to 59) are 8 x 8 images. Hatch gaps show the background
// colour when `opaque`, else stay transparent; pattern bits always take one of the two colours.
// Solid brushes are plain; hollow brushes and styles above 59 give Qt::NoBrush.
QBrush RealizeBrush(const TGBrush& brush, bool opaque);

// A font of character height `pixelHeight`. The face name is cut to 31 characters.
QFont RealizeFont(const TGFont& font, int pixelHeight);

}  // namespace orvane::engine
