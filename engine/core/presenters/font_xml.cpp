/*
 * Pairs a writer and a reader over the same attribute names and defaults, so what SaveFontXML
 * stores LoadFontXML reads back with the same fallbacks. Colours and units travel as their text
 * forms, through ColorToString and StringToColor and through UnitsToStr and StrToUnits.
 */
#include "engine/core/presenters/font_xml.h"

#include "engine/core/drawing/color.h"
#include "engine/core/drawing/font.h"
#include "engine/core/geometry/units.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {

namespace {

// An empty attribute falls back instead of being handed to StringToColor; any other text is
// parsed.
TColor readColor(const TGXML_Element& element, std::string_view name, TColor fallback)
{
    const std::string text = element.GetAttribute(name);
    return text.empty() ? fallback : StringToColor(text);
}

}  // namespace

void SaveFontXML(const TGFont& font, TGXML_Element& element)
{
    element.SetAttribute("Name", font.Name(), "Arial");
    element.SetAttribute("BkColor", ColorToString(font.BkColor()), ColorToString(clWhite));
    element.SetAttribute("Color", ColorToString(font.Color()), ColorToString(clBlack));
    element.SetIntegerAttribute("Style", font.Style(), 0);
    element.SetIntegerAttribute("Size", font.Size(), 9);
    element.SetIntegerAttribute("Angle", font.Angle(), 0);
    element.SetAttribute("Unit", UnitsToStr(font.SizeUnit()), UnitsToStr(guPixel));
    element.SetIntegerAttribute("BkAlpha", font.BkAlphaBlend(), 255);
}

void LoadFontXML(TGFont& font, const TGXML_Element* element)
{
    if (!element)
        return;
    font.SetName(element->GetAttribute("Name", "Arial"));
    font.SetBkColor(readColor(*element, "BkColor", clWhite));
    font.SetColor(readColor(*element, "Color", clBlack));
    font.SetStyle(static_cast<TGFontStyles>(element->GetIntegerAttribute("Style", 0)));
    font.SetSize(element->GetIntegerAttribute("Size", 9));
    font.SetAngle(element->GetIntegerAttribute("Angle", 0));
    font.SetSizeUnit(StrToUnits(element->GetAttribute("Unit", UnitsToStr(guPixel))));
    // The cast keeps only the low 8 bits, so a stored 256 reads as 0 and 300 reads as 44.
    font.SetBkAlphaBlend(static_cast<std::uint8_t>(element->GetIntegerAttribute("BkAlpha", 255)));
}

}  // namespace orvane::engine
