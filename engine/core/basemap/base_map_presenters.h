#pragma once

// The look every base-map layer carries until the atlas options replace it: polygon presenters
// 1 to 4, one land colour for each colour id of the four-colouring, outlined with a thin pen.

#include "engine/core/drawing/color.h"

#include <array>
#include <string>

namespace orvane::engine::basemap {

// Four light land colours, far enough apart that neighbours stay distinct, none of them the
// globe's water colour.
inline constexpr std::array<TColor, 4> kLandColours{
    0x00A8DCF0,  // sand      (240, 220, 168)
    0x00A0D8B8,  // sage      (184, 216, 160)
    0x00A8B8F0,  // salmon    (240, 184, 168)
    0x00E0C0D0,  // lavender  (208, 192, 224)
};
inline constexpr TColor kBorderColour = 0x00606060;

// The presenter store, as the XML text a layer keeps in its metadata "PresenterXML".
std::string BaseMapPresenterXML();

}  // namespace orvane::engine::basemap
