/*
 * Holds the property table of text and memo shapes and their setters. Each property text is parsed
 * with a default and a range, and each setter validates or clamps before going through Change, so
 * a real change records undo and triggers Rebuild. Rebuild runs FitToText, which measures the text
 * and sets the box within the same undo step.
 */
#include "publisher/core/dtp_text_shape.h"

#include <array>
#include <cmath>

#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_values.h"
#include "publisher/core/text_measurer.h"

namespace orvane::publisher {
namespace {

const TdtpTextShape& Text(const TdtpShape& shape)
{
    return static_cast<const TdtpTextShape&>(shape);
}
TdtpTextShape& Text(TdtpShape& shape)
{
    return static_cast<TdtpTextShape&>(shape);
}

std::string Bounded(std::string_view text)
{
    // Keeps at most the first kMaxTextLength bytes; shorter text passes whole.
    return std::string(text.substr(0, kMaxTextLength));
}

const std::array<TdtpProperty, 10> kTextProperties{{
    {"Text", [](const TdtpShape& s) { return Text(s).Text(); },
     [](TdtpShape& s, std::string_view text) { Text(s).SetText(Bounded(text)); }},
    {"FontName", [](const TdtpShape& s) { return Text(s).FontName(); },
     [](TdtpShape& s, std::string_view text) { Text(s).SetFontName(Bounded(text.substr(0, 256))); }},
    {"FontSize", [](const TdtpShape& s) { return FormatNumber(Text(s).FontSize()); },
     [](TdtpShape& s, std::string_view text) { Text(s).SetFontSize(ParseNumber(text, 12, 0, kMaxFontSize)); }},
    {"FontStyle", [](const TdtpShape& s) { return FormatInteger(Text(s).FontStyle()); },
     [](TdtpShape& s, std::string_view text) {
         // Style numbers outside 0..15 read as 0, and the setter also masks to the four style
         // bits, so 19 is stored as 3 (bold and italic).
         Text(s).SetFontStyle(static_cast<std::uint8_t>(ParseInteger(text, 0, 0, 15)));
     }},
    {"FontColor", [](const TdtpShape& s) { return FormatColor(Text(s).FontColor()); },
     [](TdtpShape& s, std::string_view text) { Text(s).SetFontColor(ParseColor(text, engine::clBlack)); }},
    {"Alignment", [](const TdtpShape& s) { return FormatInteger(Text(s).Alignment()); },
     [](TdtpShape& s, std::string_view text) {
         Text(s).SetAlignment(static_cast<int>(ParseInteger(text, taLeftJustify, 0, 2)));
     }},
    {"CharSpacing", [](const TdtpShape& s) { return FormatNumber(Text(s).CharSpacing()); },
     [](TdtpShape& s, std::string_view text) { Text(s).SetCharSpacing(ParseNumber(text, 0, -100, 100)); }},
    {"AutoSize", [](const TdtpShape& s) { return FormatBool(Text(s).AutoSize()); },
     [](TdtpShape& s, std::string_view text) {
         // The default depends on the concrete class, true only for a plain text shape; likewise
         // WordWrap defaults to true only for a memo, matching the constructors.
         Text(s).SetAutoSize(ParseBool(text, s.ClassName() == TdtpTextShape::kClassName));
     }},
    {"WordWrap", [](const TdtpShape& s) { return FormatBool(Text(s).WordWrap()); },
     [](TdtpShape& s, std::string_view text) {
         Text(s).SetWordWrap(ParseBool(text, s.ClassName() == TdtpMemoShape::kClassName));
     }},
    {"ShowHint", [](const TdtpShape& s) { return FormatBool(Text(s).ShowHint()); },
     [](TdtpShape& s, std::string_view text) { Text(s).SetShowHint(ParseBool(text, false)); }},
}};

}  // namespace

void TdtpTextShape::SetText(std::string value)
{
    Change("Text", text_, value);
}

void TdtpTextShape::SetFontName(std::string value)
{
    Change("FontName", fontName_, value);
}

void TdtpTextShape::SetFontSize(double value)
{
    // A size that is non-finite, zero or negative, or above 1000 points leaves the current size
    // unchanged instead of being clamped.
    if (std::isfinite(value) && value > 0 && value <= kMaxFontSize)
        Change("FontSize", fontSize_, value);
}

void TdtpTextShape::SetFontStyle(std::uint8_t value)
{
    Change("FontStyle", fontStyle_, static_cast<std::uint8_t>(value & 15));
}

void TdtpTextShape::SetFontColor(TColor value)
{
    Change("FontColor", fontColor_, value);
}

void TdtpTextShape::SetAlignment(int value)
{
    if (value >= 0 && value <= 2)
        Change("Alignment", alignment_, value);
}

void TdtpTextShape::SetCharSpacing(double value)
{
    // NaN and infinities are ignored, and finite values are clamped, so 250 is stored as 100.
    if (std::isfinite(value))
        Change("CharSpacing", charSpacing_, std::clamp(value, -100.0, 100.0));
}

void TdtpTextShape::SetAutoSize(bool value)
{
    Change("AutoSize", autoSize_, value);
}

void TdtpTextShape::SetWordWrap(bool value)
{
    Change("WordWrap", wordWrap_, value);
}

void TdtpTextShape::SetShowHint(bool value)
{
    Change("ShowHint", showHint_, value);
}

void TdtpTextShape::CollectProperties(std::vector<const TdtpProperty*>& properties) const
{
    TdtpShape::CollectProperties(properties);
    for (const auto& property : kTextProperties)
        properties.push_back(&property);
}

void TdtpTextShape::Rebuild()
{
    FitToText();
}

void TdtpTextShape::FitToText()
{
    const TdtpDocument* document = Document();
    // Returns without measuring when sizing is off, a fit is already running, or the shape has no
    // document or measurer, so shapes filled outside a document keep their stored size.
    if (!autoSize_ || fitting_ || document == nullptr || document->Measurer() == nullptr)
        return;
    // SetWidth and SetHeight go through Change, whose Rebuild calls FitToText again; this flag
    // makes the nested call return at once. A size that already matches records nothing.
    fitting_ = true;
    // A wrapping shape is measured at its current width; otherwise 0 is passed and the measured
    // width is taken too.
    const TdtpTextExtent extent = document->Measurer()->MeasureText(*this, wordWrap_ ? Width() : 0);
    if (!wordWrap_)
        SetWidth(extent.Width);
    SetHeight(extent.Height);
    fitting_ = false;
}

}  // namespace orvane::publisher
