/*
 * Reads a renderer's print scale through IOVPrintScale and converts pixel sizes to whole pixels at
 * that scale, clamping any result outside the 32-bit range.
 */
#include "atlas/core/markers/print_scale.h"

#include <cmath>

#include "engine/core/render/renderer.h"

namespace orvane::atlas {

float PrintScaleOf(const engine::TGRenderer& renderer)
{
    const auto* scaled = dynamic_cast<const IOVPrintScale*>(&renderer);
    return scaled ? scaled->PrintScale() : 1.0f;
}

int ScaledPixels(double value, float scale)
{
    const double scaled = value * static_cast<double>(scale);
    // A NaN fails both tests and gives 0; 3e9 gives 2147483647, -3e9 gives the smallest int.
    if (!(scaled > -2147483648.0 && scaled < 2147483647.0))
        return scaled > 0 ? 2147483647 : (scaled < 0 ? -2147483647 - 1 : 0);
    return static_cast<int>(std::nearbyint(scaled));
}

}  // namespace orvane::atlas
