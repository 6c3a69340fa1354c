// The engine XML form of pens, brushes and fonts.

#include <string>

#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/font.h"
#include "engine/core/drawing/pen.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {
namespace {

void SaveColor(TGXML_Element& element, std::string_view name, TColor value, TColor defaultValue)
{
    // Both the value and the default go through ColorToString, so SetAttribute compares their
    // texts.
    element.SetAttribute(name, ColorToString(value), ColorToString(defaultValue));
}

TColor LoadColor(const TGXML_Element& element, std::string_view name, TColor defaultValue)
{
    // A missing attribute yields the default's text, which StringToColor reads back; text that is
    // neither a name nor an integer throws EConvertError.
    const std::string text = element.GetAttribute(name, ColorToString(defaultValue));
    return StringToColor(text);
}

// An integer attribute that must lie in [low, high]; anything else reads as the default.
std::int32_t LoadRanged(const TGXML_Element& element, std::string_view name, std::int32_t defaultValue,
                        std::int32_t low, std::int32_t high)
{
    const std::int32_t value = element.GetIntegerAttribute(name, defaultValue);
    // Example: a font Style of 64 against the range 0 to 63 reads as 0, and a BkAlpha of 300 reads
    // as 255.
    return value < low || value > high ? defaultValue : value;
}

TGUnitTypes LoadUnit(const TGXML_Element& element, std::string_view name)
{
    // An absent attribute reads as guPixel's text.
    return StrToUnits(element.GetAttribute(name, UnitsToStr(guPixel)));
}

}  // namespace

void TGPen::SaveEnvironment(TGXML_Element& element) const
{
    SaveColor(element, "Color", color_, clBlack);
    element.SetIntegerAttribute("Style", style_, gpsSolid);
    element.SetIntegerAttribute("Width", width_, 1);
    element.SetAttribute("Unit", UnitsToStr(widthUnit_), UnitsToStr(guPixel));
}

void TGPen::LoadEnvironment(const TGXML_Element* element)
{
    // A null element leaves the pen as it is.
    if (element == nullptr)
        return;
    // Each setter stamps only when its value differs, so loading the same values again keeps the
    // stamp.
    SetColor(LoadColor(*element, "Color", clBlack));
    SetStyle(static_cast<TGPenStyle>(LoadRanged(*element, "Style", gpsSolid, gpsSolid, gpsInsideFrame)));
    // Unlike Style, Width is taken as read, with no range check.
    SetWidth(element->GetIntegerAttribute("Width", 1));
    SetWidthUnit(LoadUnit(*element, "Unit"));
}

void TGBrush::SaveEnvironment(TGXML_Element& element) const
{
    SaveColor(element, "Color", color_, clWhite);
    SaveColor(element, "BkColor", bkColor_, clWhite);
    element.SetIntegerAttribute("Style", style_, gbsSolid);
}

void TGBrush::LoadEnvironment(const TGXML_Element* element)
{
    if (element == nullptr)
        return;
    SetColor(LoadColor(*element, "Color", clWhite));
    SetBkColor(LoadColor(*element, "BkColor", clWhite));
    // The range 0 to 255 covers every byte, so styles above 59 load as they are.
    SetStyle(static_cast<TGBrushStyle>(LoadRanged(*element, "Style", gbsSolid, 0, 255)));
}

void TGFont::SaveEnvironment(TGXML_Element& element) const
{
    element.SetAttribute("Name", name_, "Arial");
    SaveColor(element, "BkColor", bkColor_, clWhite);
    SaveColor(element, "Color", color_, clBlack);
    element.SetIntegerAttribute("Style", style_, 0);
    element.SetIntegerAttribute("Size", size_, 9);
    element.SetIntegerAttribute("Angle", angle_, 0);
    element.SetAttribute("Unit", UnitsToStr(sizeUnit_), UnitsToStr(guPixel));
    element.SetIntegerAttribute("BkAlpha", bkAlphaBlend_, 255);
}

void TGFont::LoadEnvironment(const TGXML_Element* element)
{
    if (element == nullptr)
        return;
    SetName(element->GetAttribute("Name", "Arial"));
    SetBkColor(LoadColor(*element, "BkColor", clWhite));
    SetColor(LoadColor(*element, "Color", clBlack));
    // The same name and default as SaveEnvironment writes.
    SetStyle(static_cast<TGFontStyles>(LoadRanged(*element, "Style", 0, 0, 63)));
    SetSize(element->GetIntegerAttribute("Size", 9));
    SetAngle(element->GetIntegerAttribute("Angle", 0));
    SetSizeUnit(LoadUnit(*element, "Unit"));
    SetBkAlphaBlend(static_cast<std::uint8_t>(LoadRanged(*element, "BkAlpha", 255, 0, 255)));
}

}  // namespace orvane::engine
