#pragma once

#include "engine/core/drawing/color.h"

namespace orvane::atlas {

// The plain 0x00BBGGRR value of a colour: display colour numbers (engine::IsSystemColor) are
// looked up in the application's palette; plain colours come back unchanged, clNone included.
// Use before the core's BlendColors when a colour may be a display colour.
engine::TColor ResolveColor(engine::TColor color);

}  // namespace orvane::atlas
