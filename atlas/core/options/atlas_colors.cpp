/*
 * Holds the keys and defaults of the thirteen map colours, and maps land numbers and XML children
 * onto the colour array by index.
 */
#include "atlas/core/options/atlas_colors.h"

namespace orvane::atlas {

using engine::MakeColor;

const std::array<std::string_view, TAtlasColors::kCount> TAtlasColors::kKeys{
    "background", "water", "graticule", "border",      "land1",            "land2",           "land3",
    "land4",      "label", "label-outline", "scale-foreground", "scale-background", "scale-text"};

const std::array<TColor, TAtlasColors::kCount> TAtlasColors::kDefaults{
    MakeColor(0, 64, 128),    MakeColor(174, 217, 249), MakeColor(65, 166, 241),  MakeColor(0, 0, 0),
    MakeColor(228, 230, 180), MakeColor(204, 206, 156), MakeColor(228, 226, 204), MakeColor(236, 222, 180),
    MakeColor(0, 0, 0),       MakeColor(255, 255, 255), MakeColor(255, 0, 0),     MakeColor(255, 255, 255),
    MakeColor(0, 0, 0)};

TColor TAtlasColors::GetLandColor(int number) const
{
    // Land 3 reads kLand1 + 2, that is kLand3; 0 or 5 fall back to land 1.
    if (number < 1 || number > 4)
        number = 1;
    return colors_[kLand1 + static_cast<std::size_t>(number - 1)];
}

void TAtlasColors::SaveToXML(TAppXMLElement element) const
{
    // The keys, defaults and colours share the Index order, so entry i of each belongs to the same
    // colour.
    for (std::size_t i = 0; i < kCount; ++i)
        element.WriteColor(kKeys[i], colors_[i], kDefaults[i]);
}

void TAtlasColors::LoadFromXML(const TAppXMLElement& element)
{
    // Each colour is then overwritten by its read, and a missing child gives that colour's
    // default.
    SetDefaults();
    for (std::size_t i = 0; i < kCount; ++i)
        colors_[i] = element.ReadColor(kKeys[i], kDefaults[i]);
}

}  // namespace orvane::atlas
