#include "atlas/core/util/color_blend.h"

#include <cmath>
#include <cstdint>

namespace orvane::atlas {

namespace {

std::uint8_t BlendChannel(std::uint8_t from, std::uint8_t to, double factor)
{
    const double value = std::nearbyint(from + (to - from) * factor);
    if (!std::isfinite(value))
        return 0;
    // The low eight bits of the rounded integer, also for values far outside a byte's range.
    double low = std::fmod(value, 256.0);
    if (low < 0)
        low += 256.0;
    return static_cast<std::uint8_t>(low);
}

}  // namespace

TColor BlendColors(TColor color1, TColor color2, double factor)
{
    if (!std::isfinite(factor))
        return engine::clBlack;
    return engine::MakeColor(BlendChannel(engine::RedOf(color1), engine::RedOf(color2), factor),
                             BlendChannel(engine::GreenOf(color1), engine::GreenOf(color2), factor),
                             BlendChannel(engine::BlueOf(color1), engine::BlueOf(color2), factor));
}

}  // namespace orvane::atlas
