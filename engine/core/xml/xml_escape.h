#pragma once

// Character references of the engine's XML. Every "&" is written as "&#38;", which is what lets
// XMLUnescape run its replacements one after the other over the whole text and still give back
// exactly what was escaped.

#include <string>
#include <string_view>

namespace orvane::engine {

// Escapes "&", "<" and ">" (and in attribute values also line feed, carriage return and both
// quotes) as numeric references; the result is trimmed of blanks and control characters.
std::string XMLEscape(std::string_view text, bool inAttribute);

// Trims, then replaces the named and numeric references the engine knows; any other reference
// stays as it is.
std::string XMLUnescape(std::string_view text);

}  // namespace orvane::engine
