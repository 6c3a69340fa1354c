/*
 * A TGRenderer32 whose text is drawn at scale_ times the font's size, optionally with a halo in
 * the background colour. ScaledFontSize scales the font for a single TextOut or TitleRect and
 * restores it afterwards, so the font's stored size never changes and measured title rectangles
 * match the drawn text. Clone and Assign carry scale_ along with the base state.
 */
#include "atlas/qt/render/ov_renderer.h"

#include <array>

namespace orvane::atlas {
namespace {

// Scales the current font's size for its lifetime.
class ScaledFontSize {
public:
    ScaledFontSize(engine::TGRenderer& renderer, float scale)
        : font_(renderer.Font()), size_(font_.Size())
    {
        // The saved size is restored in the destructor, so nested or repeated calls never compound
        // the scale.
        font_.SetSize(ScaledPixels(size_, scale));
    }
    // Runs even when drawing throws, so the font is not left scaled.
    ~ScaledFontSize() { font_.SetSize(size_); }
    ScaledFontSize(const ScaledFontSize&) = delete;
    ScaledFontSize& operator=(const ScaledFontSize&) = delete;

private:
    engine::TGFont& font_;
    std::int32_t size_;
};

}  // namespace

std::unique_ptr<engine::TGRenderer> TOVRenderer::Clone() const
{
    auto copy = std::make_unique<TOVRenderer>();
    copy->Assign(*this);
    return copy;
}

void TOVRenderer::Assign(const engine::TGRenderer& source)
{
    // The scale comes only from another TOVRenderer; a plain renderer as the source leaves this
    // one's scale as it was.
    if (const auto* own = dynamic_cast<const TOVRenderer*>(&source))
        scale_ = own->scale_;
    TGRenderer32::Assign(source);
}

void TOVRenderer::TextOut(const engine::TRect& rect, std::string_view text)
{
    const ScaledFontSize scaled(*this, scale_);
    engine::TGFont& font = Font();
    const engine::TGFontStyles style = font.Style();
    if (engine::HasFontStyle(style, engine::gfsHalo)) {
        // The halo bit is cleared for the copies and the main text, then restored at the end.
        font.SetStyle(static_cast<engine::TGFontStyles>(style & ~engine::FontStyleBit(engine::gfsHalo)));
        // a is the halo's width: one pixel scaled. When it scales to 0, no halo is drawn, only the
        // text.
        const int a = ScaledPixels(1, scale_);
        if (a > 0) {
            const engine::TColor color = font.Color();
            // The copies take the background colour. With a = 2, eight copies sit 2 px away
            // horizontally, vertically and diagonally, forming a rim around the glyphs.
            font.SetColor(font.BkColor());
            const std::array<engine::TPoint, 8> offsets{
                {{-a, 0}, {-a, -a}, {a, 0}, {a, -a}, {-a, a}, {a, a}, {0, -a}, {0, a}}};
            for (const engine::TPoint& offset : offsets)
                TGRenderer32::TextOut({rect.Left + offset.X, rect.Top + offset.Y, rect.Right + offset.X,
                                       rect.Bottom + offset.Y},
                                      text);
            font.SetColor(color);
        }
    }
    // Drawn last, in the original colour, so the text sits on top of its halo.
    TGRenderer32::TextOut(rect, text);
    font.SetStyle(style);
}

engine::TRect TOVRenderer::TitleRect(int x, int y, std::string_view text, engine::TGTitleAlignment alignment, int offset)
{
    // Measured at the same scaled size that TextOut draws with.
    const ScaledFontSize scaled(*this, scale_);
    return TGRenderer32::TitleRect(x, y, text, alignment, offset);
}

}  // namespace orvane::atlas
