#pragma once

// Text shapes: TdtpTextShape (a text that sizes itself to its content by default) and
// TdtpMemoShape (a text box of fixed width whose lines wrap). Both keep the text, the font
// (name, size in points, style bits, colour), the alignment, the spacing between characters in
// millimetres, automatic sizing, word wrap and whether the editor shows the hint
// "Double-click to Edit" over them.

#include <cstdint>
#include <string>

#include "publisher/core/dtp_shape.h"

namespace orvane::publisher {

// Alignment values as stored: left 0, right 1, centred 2.
enum TdtpAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

inline constexpr std::string_view kEditHint = "Double-click to Edit";
inline constexpr double kMaxFontSize = 1000;  // points

class TdtpTextShape : public TdtpShape {
public:
    static constexpr std::string_view kClassName = "TdtpTextShape";
    TdtpTextShape() = default;
    std::string_view ClassName() const override { return kClassName; }

    const std::string& Text() const { return text_; }
    const std::string& FontName() const { return fontName_; }
    double FontSize() const { return fontSize_; }
    std::uint8_t FontStyle() const { return fontStyle_; }  // bold 1, italic 2, underline 4, strikeout 8
    TColor FontColor() const { return fontColor_; }
    int Alignment() const { return alignment_; }
    double CharSpacing() const { return charSpacing_; }
    bool AutoSize() const { return autoSize_; }
    bool WordWrap() const { return wordWrap_; }
    bool ShowHint() const { return showHint_; }

    void SetText(std::string value);
    void SetFontName(std::string value);
    void SetFontSize(double value);
    void SetFontStyle(std::uint8_t value);
    void SetFontColor(TColor value);
    void SetAlignment(int value);
    void SetCharSpacing(double value);
    void SetAutoSize(bool value);
    void SetWordWrap(bool value);
    void SetShowHint(bool value);

    // The font size in millimetres (points x 25.4 / 72).
    double FontSizeMm() const { return fontSize_ * 25.4 / 72; }

    bool AcceptsEffects() const override { return true; }

    // With automatic sizing on and a measurer at hand, takes the size of the text (a wrapping
    // shape keeps its width and takes the height).
    void FitToText();

protected:
    void CollectProperties(std::vector<const TdtpProperty*>& properties) const override;
    void Rebuild() override;

private:
    std::string text_;
    std::string fontName_ = "Arial";
    double fontSize_ = 12;
    std::uint8_t fontStyle_ = 0;
    TColor fontColor_ = engine::clBlack;
    int alignment_ = taLeftJustify;
    double charSpacing_ = 0;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool showHint_ = false;
    bool fitting_ = false;

    friend class TdtpMemoShape;
};

class TdtpMemoShape : public TdtpTextShape {
public:
    static constexpr std::string_view kClassName = "TdtpMemoShape";
    TdtpMemoShape()
    {
        autoSize_ = false;
        wordWrap_ = true;
    }
    std::string_view ClassName() const override { return kClassName; }
};

}  // namespace orvane::publisher
