#pragma once

#include <cstdint>
#include <string>

#include "engine/core/drawing/attribute.h"
#include "engine/core/drawing/color.h"
#include "engine/core/geometry/units.h"

namespace orvane::engine {

enum TGFontStyle : std::uint8_t {
    gfsBold,
    gfsItalic,
    gfsUnderline,
    gfsStrikeOut,
    gfsOpaque,  // text on a box of BkColor at BkAlphaBlend
    gfsHalo,    // text outlined in BkColor
};

// A set of TGFontStyle, one bit each.
using TGFontStyles = std::uint8_t;

constexpr TGFontStyles FontStyleBit(TGFontStyle style) { return static_cast<TGFontStyles>(1u << style); }
constexpr bool HasFontStyle(TGFontStyles styles, TGFontStyle style) { return (styles & FontStyleBit(style)) != 0; }

// How text is drawn. Angle is in tenths of a degree, counter-clockwise.
class TGFont : public TGAttribute {
public:
    // The graphics layer takes at most this many characters of a face name.
    static constexpr std::size_t kMaxFaceNameLength = 31;

    TGFont() = default;
    TGFont(const TGFont& other) = default;
    TGFont& operator=(const TGFont& other) = default;

    const std::string& Name() const { return name_; }
    std::int32_t Size() const { return size_; }
    TGUnitTypes SizeUnit() const { return sizeUnit_; }
    TColor Color() const { return color_; }
    std::int32_t Angle() const { return angle_; }
    TGFontStyles Style() const { return style_; }
    TColor BkColor() const { return bkColor_; }
    std::uint8_t BkAlphaBlend() const { return bkAlphaBlend_; }

    void SetName(const std::string& name);
    void SetSize(std::int32_t size);
    void SetSizeUnit(TGUnitTypes unit);
    void SetColor(TColor color);
    void SetAngle(std::int32_t angle);
    void SetStyle(TGFontStyles style);
    void SetBkColor(TColor color);
    void SetBkAlphaBlend(std::uint8_t alpha);

    void Define(const std::string& name, TColor color, TColor bkColor, std::int32_t size, TGUnitTypes sizeUnit,
                std::int32_t angle, TGFontStyles style, std::uint8_t bkAlphaBlend);
    void Assign(const TGFont& source);
    void CopyWithStamp(const TGFont& source);

    // Compares the name without regard to ASCII case, and not the background opacity.
    bool Equals(const TGAttribute& other) const override;

    std::string_view ClassName() const override { return "TGFont"; }
    // Attributes of the element, each left out when it has its default. Loading goes through
    // the writers, so a loaded attribute gets a new stamp when anything changed; a colour or
    // unit that cannot be read throws, keeping what was loaded before it. Numbers that are out
    // of range read as their defaults.
    void SaveEnvironment(TGXML_Element& element) const override;
    void LoadEnvironment(const TGXML_Element* element) override;

private:
    std::int32_t size_ = 9;
    TGUnitTypes sizeUnit_ = guPixel;
    TColor color_ = clBlack;
    std::int32_t angle_ = 0;
    TGFontStyles style_ = 0;
    std::string name_ = "Arial";
    TColor bkColor_ = clWhite;
    std::uint8_t bkAlphaBlend_ = 255;
};

}  // namespace orvane::engine
