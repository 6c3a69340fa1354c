/*
 * Draws the label dialog's preview of a label style and gives a new style its default font. Draw
 * sets a clear brush and a local copy of the font on the renderer, works out a vertically centred
 * position for the template text, and, when outlining, paints the text eight times in the outline
 * colour before painting it once more in the font's own colour on top.
 */
#include "atlas/core/markers/label_settings.h"

#include <array>

#include "engine/core/drawing/brush.h"
#include "engine/core/render/renderer.h"

namespace orvane::atlas {

TOVLabelSettings::TOVLabelSettings()
{
    Font.Define("Arial", engine::clBlack, engine::clWhite, 11, engine::guPixel, 0, 0, 255);
}

void TOVLabelSettings::Draw(engine::TGRenderer& renderer, const engine::TRect& rect) const
{
    if (!Visible)
        return;
    engine::TGBrush clear;
    // The clear brush keeps the text from filling a background box, so the outline copies drawn
    // before it stay visible around the letters.
    clear.Define(engine::clWhite, engine::clWhite, engine::gbsClear);
    renderer.SetBrush(&clear);
    engine::TGFont font = Font;
    renderer.SetFont(&font);
    const engine::TRect inner{rect.Left + 3, rect.Top + 3, rect.Right - 3, rect.Bottom - 3};
    const int x = inner.Left + 2;
    // The gap left over by the text's measured height is split evenly above and below it; a text
    // taller than the inner rectangle gives a negative gap and starts above its top.
    const int y = inner.Top + (inner.Bottom - inner.Top - renderer.MeasureText(Template).Height) / 2;
    const auto drawAt = [&](int atX, int atY) { renderer.TextOut({atX, atY, inner.Right, inner.Bottom}, Template); };
    if (Outline) {
        // The colour is changed on the renderer's font, not on Font, and is set back before the
        // last copy, so the centre copy is drawn in the label colour over the eight outline
        // copies.
        renderer.Font().SetColor(OutlineColor);
        constexpr std::array<std::array<int, 2>, 8> kAround{
            {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};
        for (const auto& [dx, dy] : kAround)
            drawAt(x + dx, y + dy);
        renderer.Font().SetColor(Font.Color());
    }
    drawAt(x, y);
}

}  // namespace orvane::atlas
