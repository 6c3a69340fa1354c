#pragma once

// What the XML declaration at the start of a document says about its encoding. The XML parser
// recognises byte-order marks and the Unicode encodings itself; the program's own XML files are
// declared "windows-1252", which the parser does not know, so their readers convert them first.

#include <string>
#include <string_view>

namespace orvane::text {

// The encoding named in the declaration the bytes start with, in ASCII lower case; empty when
// the bytes start with no declaration or it names no encoding.
std::string declaredXmlEncoding(std::string_view bytes);

// Whether text in the named encoding (lower case) reads correctly as windows-1252: windows-1252
// itself, its printable subset Latin-1, and ASCII.
bool isWindows1252Compatible(std::string_view encoding);

}  // namespace orvane::text
