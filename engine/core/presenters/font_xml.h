#pragma once

// The engine XML form of a font, as presenters write their title font: "Name", "BkColor",
// "Color", "Style", "Size", "Angle", "Unit" and "BkAlpha", each left out at its default.

namespace orvane::engine {

class TGFont;
class TGXML_Element;

void SaveFontXML(const TGFont& font, TGXML_Element& element);
// Keys that are missing take their defaults; nothing happens without an element. A colour or
// unit that cannot be read throws, as the attribute writers do.
void LoadFontXML(TGFont& font, const TGXML_Element* element);

}  // namespace orvane::engine
