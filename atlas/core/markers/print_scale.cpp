#include "atlas/core/markers/print_scale.h"

#include <cmath>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/render/renderer.h"

namespace orvane::atlas {

float PrintScaleOf(const engine::TGRenderer& renderer)
{
    const auto* scaled = dynamic_cast<const IOVPrintScale*>(&renderer);
    return scaled ? scaled->PrintScale() : 1.0f;
}

int ScaledPixels(double value, float scale) { return engine::RoundToInt32(value * static_cast<double>(scale)); }

}  // namespace orvane::atlas
