#pragma once

// Colour values of the engine. A colour is 0x00BBGGRR when given by its red, green and blue
// bytes, 0xFF0000nn for the desktop's display colour number nn, clNone for no colour and
// clDefault for the default colour. Pixels use another layout; see the bitmap for those.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane::engine {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clMaroon = 0x00000080;
inline constexpr TColor clGreen = 0x00008000;
inline constexpr TColor clNavy = 0x00800000;
inline constexpr TColor clGray = 0x00808080;
inline constexpr TColor clSilver = 0x00C0C0C0;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clLime = 0x0000FF00;
inline constexpr TColor clYellow = 0x0000FFFF;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clFuchsia = 0x00FF00FF;
inline constexpr TColor clAqua = 0x00FFFF00;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// A text that is neither a colour name nor an integer; the message names the text.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr TColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 | static_cast<TColor>(blue) << 16;
}
constexpr std::uint8_t RedOf(TColor color) { return static_cast<std::uint8_t>(color & 0xFF); }
constexpr std::uint8_t GreenOf(TColor color) { return static_cast<std::uint8_t>((color >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(TColor color) { return static_cast<std::uint8_t>((color >> 16) & 0xFF); }

// Display colours are looked up by the drawing layer, which knows the desktop's palette.
constexpr bool IsSystemColor(TColor color) { return (color & 0xFF000000u) == 0xFF000000u; }
constexpr unsigned SystemColorIndex(TColor color) { return color & 0xFFu; }

// The engine's XML form: the colour's name when it has one, else "$" and eight upper-case
// hexadecimal digits.
std::string ColorToString(TColor color);

// Reads a colour name (any case), a decimal integer or "$" and hexadecimal digits. Anything
// else throws EConvertError with "'<text>' is not a valid integer value".
TColor StringToColor(std::string_view text);

// The name of a colour in the names table, if it has one (the first name with that value).
std::optional<std::string_view> ColorName(TColor color);

}  // namespace orvane::engine
