/*
 * Single-field setters go through ChangeField. Define and Assign set every field and always mark
 * the pen modified. CopyWithStamp copies the fields and takes over the source's stamp.
 */
#include "engine/core/drawing/pen.h"

namespace orvane::engine {

void TGPen::SetColor(TColor color) { ChangeField(color_, color); }
void TGPen::SetStyle(TGPenStyle style) { ChangeField(style_, style); }
void TGPen::SetWidth(std::int32_t width) { ChangeField(width_, width); }
void TGPen::SetWidthUnit(TGUnitTypes unit) { ChangeField(widthUnit_, unit); }

void TGPen::Define(TColor color, TGPenStyle style, std::int32_t width, TGUnitTypes widthUnit)
{
    color_ = color;
    style_ = style;
    width_ = width;
    widthUnit_ = widthUnit;
    SetModified(true);
}

void TGPen::CopyWithStamp(const TGPen& source)
{
    color_ = source.color_;
    style_ = source.style_;
    width_ = source.width_;
    widthUnit_ = source.widthUnit_;
    AdoptStamp(source.ChangeStamp());
}

// The other attribute must be a TGPen, since dynamic_cast gives null otherwise, and all four
// fields must match.
bool TGPen::Equals(const TGAttribute& other) const
{
    const auto* pen = dynamic_cast<const TGPen*>(&other);
    return pen != nullptr && pen->color_ == color_ && pen->style_ == style_ && pen->width_ == width_ &&
           pen->widthUnit_ == widthUnit_;
}

}  // namespace orvane::engine
