#pragma once

#include "engine/core/drawing/color.h"

namespace orvane::atlas {

using engine::TColor;

// The colour `factor` of the way from `color1` to `color2`: each of red, green and blue is
// c1 + (c2 - c1) * factor rounded to the nearest integer, halves to even, of which only the low
// eight bits count (so factors outside 0..1 wrap rather than saturate). Factor 0 gives color1's
// channels, 1 gives color2's. The result is plain 0x00BBGGRR with a zero top byte.
//
// The channels are taken from the colours' low three bytes as they stand: display colour numbers
// (engine::IsSystemColor) must be resolved by the caller first; atlas/qt's ResolveColor does so.
// A factor that is not a finite number gives black.
TColor BlendColors(TColor color1, TColor color2, double factor);

}  // namespace orvane::atlas
