#pragma once

// Transparent controls (the notebook, the image buttons) paint their parent's own drawing under
// themselves before they draw.

class QPainter;
class QWidget;

namespace orvane::atlas {

// Paints the part of `control`'s parent that lies under `control` into `painter`, which draws in
// the control's coordinates: the parent's background and whatever its own paint event draws, but
// none of its children (so a control may call this from its own paint event). Does nothing when
// the control has no parent. The painter's state is the same afterwards.
void DrawParentBackground(const QWidget& control, QPainter& painter);

}  // namespace orvane::atlas
