/*
 * Each font writer stores through ChangeField and stamps only on a real change. Define sets every
 * field and stamps once even when nothing differs. Assign copies through Define, so the copy gets
 * a new stamp of its own. CopyWithStamp takes the fields and the source's stamp, with no new stamp
 * and no handler call, as a renderer's copy needs.
 */
#include "engine/core/drawing/font.h"

#include "engine/core/base/ascii_text.h"

namespace orvane::engine {

void TGFont::SetName(const std::string& name) { ChangeField(name_, name); }
void TGFont::SetSize(std::int32_t size) { ChangeField(size_, size); }
void TGFont::SetSizeUnit(TGUnitTypes unit) { ChangeField(sizeUnit_, unit); }
void TGFont::SetColor(TColor color) { ChangeField(color_, color); }
void TGFont::SetAngle(std::int32_t angle) { ChangeField(angle_, angle); }
void TGFont::SetStyle(TGFontStyles style) { ChangeField(style_, style); }
void TGFont::SetBkColor(TColor color) { ChangeField(bkColor_, color); }
void TGFont::SetBkAlphaBlend(std::uint8_t alpha) { ChangeField(bkAlphaBlend_, alpha); }

void TGFont::Define(const std::string& name, TColor color, TColor bkColor, std::int32_t size, TGUnitTypes sizeUnit,
                    std::int32_t angle, TGFontStyles style, std::uint8_t bkAlphaBlend)
{
    name_ = name;
    color_ = color;
    bkColor_ = bkColor;
    size_ = size;
    sizeUnit_ = sizeUnit;
    angle_ = angle;
    style_ = style;
    bkAlphaBlend_ = bkAlphaBlend;
    SetModified(true);
}

void TGFont::Assign(const TGFont& source)
{
    Define(source.name_, source.color_, source.bkColor_, source.size_, source.sizeUnit_, source.angle_, source.style_,
           source.bkAlphaBlend_);
}

void TGFont::CopyWithStamp(const TGFont& source)
{
    name_ = source.name_;
    color_ = source.color_;
    bkColor_ = source.bkColor_;
    size_ = source.size_;
    sizeUnit_ = source.sizeUnit_;
    angle_ = source.angle_;
    style_ = source.style_;
    bkAlphaBlend_ = source.bkAlphaBlend_;
    AdoptStamp(source.ChangeStamp());
}

bool TGFont::Equals(const TGAttribute& other) const
{
    const auto* font = dynamic_cast<const TGFont*>(&other);
    // The name compares ignoring ASCII case, so "Arial" equals "ARIAL"; bkAlphaBlend_ takes no
    // part in the comparison.
    return font != nullptr && EqualsIgnoringAsciiCase(font->name_, name_) && font->color_ == color_ &&
           font->bkColor_ == bkColor_ && font->style_ == style_ && font->sizeUnit_ == sizeUnit_ &&
           font->size_ == size_ && font->angle_ == angle_;
}

}  // namespace orvane::engine
