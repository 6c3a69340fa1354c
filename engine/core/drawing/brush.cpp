/*
 * Each brush writer goes through ChangeField and stamps only on a real change. Define sets all
 * three fields and always stamps, and Assign copies through it. CopyWithStamp copies the values
 * and the source's stamp, with no new stamp and no handler call.
 */
#include "engine/core/drawing/brush.h"

namespace orvane::engine {

void TGBrush::SetColor(TColor color) { ChangeField(color_, color); }
void TGBrush::SetBkColor(TColor color) { ChangeField(bkColor_, color); }
void TGBrush::SetStyle(TGBrushStyle style) { ChangeField(style_, style); }

void TGBrush::Define(TColor color, TColor bkColor, TGBrushStyle style)
{
    color_ = color;
    bkColor_ = bkColor;
    style_ = style;
    SetModified(true);
}

void TGBrush::CopyWithStamp(const TGBrush& source)
{
    color_ = source.color_;
    bkColor_ = source.bkColor_;
    style_ = source.style_;
    AdoptStamp(source.ChangeStamp());
}

bool TGBrush::Equals(const TGAttribute& other) const
{
    // A pen or font never equals a brush, because the cast fails.
    const auto* brush = dynamic_cast<const TGBrush*>(&other);
    return brush != nullptr && brush->color_ == color_ && brush->bkColor_ == bkColor_ && brush->style_ == style_;
}

}  // namespace orvane::engine
