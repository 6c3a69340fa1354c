/*
 * Converts colours to and from the engine's XML text. Writing looks the value up in the names
 * table and falls back to "$" and eight hexadecimal digits. Reading tries the names in any case
 * first, then the integer forms, and throws EConvertError when neither matches.
 */
#include "engine/core/drawing/color.h"

#include "engine/core/base/ascii_text.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace orvane::engine {
namespace {

struct NamedColor {
    std::string_view name;
    TColor value;
};

// Order matters: a value written out takes the first name that has it.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000},
    {"clOlive", 0x00008080}, {"clNavy", 0x00800000}, {"clPurple", 0x00800080},
    {"clTeal", 0x00808000}, {"clGray", 0x00808080}, {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF}, {"clLime", 0x0000FF00}, {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000}, {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF}, {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0}, {"clActiveBorder", 0xFF00000A},
    {"clActiveCaption", 0xFF000002}, {"clAppWorkSpace", 0xFF00000C},
    {"clBackground", 0xFF000001}, {"clBtnFace", 0xFF00000F}, {"clBtnHighlight", 0xFF000014},
    {"clBtnShadow", 0xFF000010}, {"clBtnText", 0xFF000012}, {"clCaptionText", 0xFF000009},
    {"clDefault", 0x20000000}, {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C}, {"clGrayText", 0xFF000011},
    {"clHighlight", 0xFF00000D}, {"clHighlightText", 0xFF00000E}, {"clHotLight", 0xFF00001A},
    {"clInactiveBorder", 0xFF00000B}, {"clInactiveCaption", 0xFF000003},
    {"clInactiveCaptionText", 0xFF000013}, {"clInfoBk", 0xFF000018},
    {"clInfoText", 0xFF000017}, {"clMenu", 0xFF000004}, {"clMenuBar", 0xFF00001E},
    {"clMenuHighlight", 0xFF00001D}, {"clMenuText", 0xFF000007}, {"clNone", 0x1FFFFFFF},
    {"clScrollBar", 0xFF000000}, {"cl3DDkShadow", 0xFF000015}, {"cl3DLight", 0xFF000016},
    {"clWindow", 0xFF000005}, {"clWindowFrame", 0xFF000006},
};

[[noreturn]] void ThrowNotAnInteger(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

// The integer forms the colour text accepts: leading blanks, a sign, then decimal digits
// (within 32 bits signed) or "$" / "0x" and at most eight hexadecimal digits.
std::optional<TColor> ParseColorInteger(std::string_view text)
{
    std::size_t at = 0;
    // Only spaces are skipped, not tabs.
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    int base = 10;
    if (at < text.size() && text[at] == '$') {
        base = 16;
        ++at;
    } else if (text.size() - at > 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    const std::string_view digits = text.substr(at);
    // "$" or a bare sign leaves no digits; at most eight hexadecimal digits keep the value within
    // 32 bits.
    if (digits.empty() || (base == 16 && digits.size() > 8))
        return std::nullopt;
    std::uint64_t magnitude = 0;
    // from_chars sees no sign or prefix here, and any trailing character rejects the text.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    if (base == 10) {
        // A negative value may reach one more than a positive one: "-2147483648" is accepted,
        // "2147483648" is not.
        const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
        if (magnitude > limit)
            return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // A negative value wraps as two's complement: "-1" and "-$1" both give 0xFFFFFFFF.
    return negative ? static_cast<TColor>(0u - bits) : static_cast<TColor>(bits);
}

}  // namespace

std::optional<std::string_view> ColorName(TColor color)
{
    for (const NamedColor& entry : kNamedColors)
        if (entry.value == color)
            return entry.name;
    return std::nullopt;
}

std::string ColorToString(TColor color)
{
    if (const auto name = ColorName(color))
        return std::string(*name);
    char text[16];
    // Example: 0x00123456 has no name and is written "$00123456"; sixteen bytes hold the "$",
    // eight digits and the terminator.
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
    return text;
}

TColor StringToColor(std::string_view text)
{
    // Names are tried first, so a name is never read as a number.
    for (const NamedColor& entry : kNamedColors)
        if (EqualsIgnoringAsciiCase(entry.name, text))
            return entry.value;
    if (const auto value = ParseColorInteger(text))
        return *value;
    // Reached only when the text is neither a name nor an accepted integer.
    ThrowNotAnInteger(text);
}

}  // namespace orvane::engine
