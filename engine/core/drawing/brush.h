#pragma once

#include <cstdint>

#include "engine/core/drawing/attribute.h"
#include "engine/core/drawing/color.h"

namespace orvane::engine {

// Stored as a byte: 0 solid, 1 hollow, 2 to 7 hatches, 8 to 59 one-bit patterns. Values above
// 59 can be read from files; they have no pattern and draw hollow.
enum TGBrushStyle : std::uint8_t {
    gbsSolid,
    gbsClear,
    gbsHorizontal,
    gbsVertical,
    gbsFDiagonal,
    gbsBDiagonal,
    gbsCross,
    gbsDiagCross,
    gbsPattern1,
    gbsPattern50 = 57,
};

// How areas are filled: a colour, a style, and a background colour for the gaps of hatches and
// the 1 bits of patterns.
class TGBrush : public TGAttribute {
public:
    TGBrush() = default;
    TGBrush(const TGBrush& other) = default;
    TGBrush& operator=(const TGBrush& other) = default;

    TColor Color() const { return color_; }
    TColor BkColor() const { return bkColor_; }
    TGBrushStyle Style() const { return style_; }

    void SetColor(TColor color);
    void SetBkColor(TColor color);
    void SetStyle(TGBrushStyle style);

    void Define(TColor color, TColor bkColor, TGBrushStyle style);
    void Assign(const TGBrush& source) { Define(source.color_, source.bkColor_, source.style_); }
    void CopyWithStamp(const TGBrush& source);

    bool Equals(const TGAttribute& other) const override;

    std::string_view ClassName() const override { return "TGBrush"; }
    // Attributes of the element, each left out when it has its default. Loading goes through
    // the writers, so a loaded attribute gets a new stamp when anything changed; a colour or
    // unit that cannot be read throws, keeping what was loaded before it. Numbers that are out
    // of range read as their defaults.
    void SaveEnvironment(TGXML_Element& element) const override;
    void LoadEnvironment(const TGXML_Element* element) override;

private:
    TColor color_ = clWhite;
    TGBrushStyle style_ = gbsSolid;
    TColor bkColor_ = clWhite;
};

}  // namespace orvane::engine
