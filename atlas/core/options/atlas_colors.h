#pragma once

// TAtlasColors: the thirteen colours of a map's look (background, water, graticule, borders, four
// land colours, labels and the scale legend), with their defaults and their XML form: one child
// element per colour, named by its key, holding the colour as a decimal integer (0x00BBGGRR),
// left out while it equals its default.

#include <array>
#include <cstddef>
#include <string_view>

#include "atlas/core/util/app_xml.h"
#include "engine/core/drawing/color.h"

namespace orvane::atlas {

using engine::TColor;

class TAtlasColors {
public:
    // The colours in their stored order; the XML keys follow this order.
    enum Index : std::size_t {
        kBackground,
        kWater,
        kGraticule,
        kBorder,
        kLand1,
        kLand2,
        kLand3,
        kLand4,
        kLabel,
        kLabelOutline,
        kScaleForeground,
        kScaleBackground,
        kScaleText,
        kCount
    };
    static const std::array<std::string_view, kCount> kKeys;
    static const std::array<TColor, kCount> kDefaults;

    TAtlasColors() { SetDefaults(); }

    void SetDefaults() { colors_ = kDefaults; }

    TColor Get(Index index) const { return colors_[index]; }
    void Set(Index index, TColor color) { colors_[index] = color; }

    TColor Background() const { return colors_[kBackground]; }
    TColor Water() const { return colors_[kWater]; }
    TColor Graticule() const { return colors_[kGraticule]; }
    TColor Border() const { return colors_[kBorder]; }
    TColor Label() const { return colors_[kLabel]; }
    TColor LabelOutline() const { return colors_[kLabelOutline]; }
    TColor ScaleForeground() const { return colors_[kScaleForeground]; }
    TColor ScaleBackground() const { return colors_[kScaleBackground]; }
    TColor ScaleText() const { return colors_[kScaleText]; }
    // Land colour 1 to 4; a number outside that range gives land colour 1.
    TColor GetLandColor(int number) const;

    // Copies all thirteen colours; null is ignored.
    void Assign(const TAtlasColors* source)
    {
        if (source)
            colors_ = source->colors_;
    }

    // Writes each colour that differs from its default as a child of `element`.
    void SaveToXML(TAppXMLElement element) const;
    // Starts from the defaults and reads the children of `element` by name; unknown names are
    // ignored. A colour that is not a decimal integer of 32 bits reads as its default
    // and is noted in the document.
    void LoadFromXML(const TAppXMLElement& element);

    friend bool operator==(const TAtlasColors&, const TAtlasColors&) = default;

private:
    std::array<TColor, kCount> colors_{};
};

}  // namespace orvane::atlas
