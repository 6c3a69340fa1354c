#pragma once

#include <cstdint>

#include "engine/core/drawing/attribute.h"
#include "engine/core/drawing/color.h"
#include "engine/core/geometry/units.h"

namespace orvane::engine {

// The same numbers as the desktop graphics' pen styles.
enum TGPenStyle : std::uint8_t {
    gpsSolid,
    gpsDash,
    gpsDot,
    gpsDashDot,
    gpsDashDotDot,
    gpsClear,
    gpsInsideFrame,
};

// How lines are drawn: colour, dash style and a width in any unit of measure, so a line can be
// two pixels wide or five hundred metres on the ground.
class TGPen : public TGAttribute {
public:
    TGPen() = default;
    TGPen(const TGPen& other) = default;
    TGPen& operator=(const TGPen& other) = default;

    TColor Color() const { return color_; }
    TGPenStyle Style() const { return style_; }
    std::int32_t Width() const { return width_; }
    TGUnitTypes WidthUnit() const { return widthUnit_; }

    void SetColor(TColor color);
    void SetStyle(TGPenStyle style);
    void SetWidth(std::int32_t width);
    void SetWidthUnit(TGUnitTypes unit);

    // Sets every field and marks the pen changed, even when nothing differs.
    void Define(TColor color, TGPenStyle style, std::int32_t width, TGUnitTypes widthUnit);
    void Assign(const TGPen& source) { Define(source.color_, source.style_, source.width_, source.widthUnit_); }
    // A renderer's copy: the fields and the source's stamp, without calling any handler.
    void CopyWithStamp(const TGPen& source);

    bool Equals(const TGAttribute& other) const override;

    std::string_view ClassName() const override { return "TGPen"; }
    // Attributes of the element, each left out when it has its default. Loading goes through
    // the writers, so a loaded attribute gets a new stamp when anything changed; a colour or
    // unit that cannot be read throws, keeping what was loaded before it. Numbers that are out
    // of range read as their defaults.
    void SaveEnvironment(TGXML_Element& element) const override;
    void LoadEnvironment(const TGXML_Element* element) override;

private:
    TColor color_ = clBlack;
    TGPenStyle style_ = gpsSolid;
    std::int32_t width_ = 1;
    TGUnitTypes widthUnit_ = guPixel;
};

}  // namespace orvane::engine
