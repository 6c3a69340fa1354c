#pragma once

// TOVLabelSettings: the label style of a marker set: whether labels show, their font, an outline
// around the letters, and the label template (label_template.h) their text is made from.

#include <cstddef>
#include <string>

#include "engine/core/drawing/color.h"
#include "engine/core/drawing/font.h"
#include "engine/core/geometry/screen_point.h"

namespace orvane::engine {
class TGRenderer;
}

namespace orvane::atlas {

// The label font sizes the label editor offers, in points; a file's size outside them is read as
// the nearest end.
inline constexpr int kMinLabelFontSize = 2;
inline constexpr int kMaxLabelFontSize = 72;
// The longest label template read from a file, in bytes: every label is made from it, so a
// template of megabytes would cost that much for every event on the map.
inline constexpr std::size_t kMaxLabelTemplateBytes = 1024;

class TOVLabelSettings {
public:
    TOVLabelSettings();

    bool Visible = true;
    // "Arial", 11, black, no style; the bold, italic, underline and strike-out flags of its
    // style are the label's.
    engine::TGFont Font;
    bool Outline = true;
    engine::TColor OutlineColor = engine::clWhite;
    std::string Template;

    void Assign(const TOVLabelSettings& source) { *this = source; }
    // The preview of the style for the label dialog: the template text itself, vertically
    // centred in the rectangle shrunk by 3 pixels, 2 pixels from its left, outlined by eight
    // copies one pixel around it; nothing while labels are hidden.
    void Draw(engine::TGRenderer& renderer, const engine::TRect& rect) const;
};

}  // namespace orvane::atlas
