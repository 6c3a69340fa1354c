#pragma once

// Symbol fonts of the desktop the program was designed on are not found on Linux. Their codes
// are mapped here to the Unicode symbols they show, drawn with a font that has them; a code
// without a symbol keeps its code point, and Qt's font matching falls back to any font that has
// it, so a missing font never stops the drawing.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::engine {

// The font symbols are drawn with in place of a symbol font.
inline constexpr const char* kSymbolFallbackFont = "Symbola";

// Whether the face name is one of the desktop's symbol fonts ("WingDings", any case).
bool IsDesktopSymbolFont(std::string_view faceName);

// The Unicode code point of a WingDings character code (32..255); other codes stay as they are.
char32_t WingDingsToUnicode(std::int32_t code);

// The UTF-8 text of one code point; invalid code points give U+FFFD.
std::string CodePointToUtf8(char32_t codePoint);

}  // namespace orvane::engine
