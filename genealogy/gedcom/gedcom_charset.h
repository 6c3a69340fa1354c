#pragma once

// Which character set a GEDCOM file is written in, and turning its lines into UTF-8.
//
// A byte-order mark wins. Otherwise UTF-16 is recognised from the first two bytes (the file's
// "0" with a zero byte beside it), because the CHAR line of such a file is itself UTF-16. Then
// the header's CHAR line decides; the parser does not load it, so the header is scanned for it
// first. A file that declares nothing, or something unknown, is read as UTF-8 when all its
// bytes are valid UTF-8 and as windows-1252 otherwise.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "genealogy/gedcom/gedcom_line_reader.h"

namespace orvane::genealogy {

enum class GedcomCharset {
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Ansel,
    Ascii,
    Windows1252,
    Cp437,
    MacRoman,
};

// The character set a CHAR value names, ignoring case, blanks, hyphens and underscores
// ("UTF-8", "utf8", "IBM WINDOWS", "ISO-8859-1"); nothing for an unknown name. "UNICODE" names
// UTF-16, whose byte order the bytes themselves tell.
std::optional<GedcomCharset> CharsetFromDeclaration(std::string_view declared);

struct TGedcomEncoding {
    GedcomCharset charset = GedcomCharset::Utf8;
    std::size_t byteOrderMarkLength = 0;
    // UTF-8 that only a mark, a declaration or a guess promises: text that turns out not to be
    // UTF-8 is read again as windows-1252.
    bool utf8MayFallBack = false;
    // Whether the file itself claimed UTF-8 (a mark or a declaration), so that falling back
    // deserves a warning.
    bool utf8Claimed = false;
};

// Looks at the start of the stream (at most the header) and leaves the stream's position where
// the scan stopped; the caller rewinds.
TGedcomEncoding DetectGedcomEncoding(std::istream& input);

GedcomCodeUnits CodeUnitsOf(GedcomCharset charset);

// Turns the lines of one character set into UTF-8. Lines that are plain ASCII, and UTF-8 lines,
// pass through untouched, which is what nearly every line of a real file is.
class TGedcomLineDecoder {
public:
    explicit TGedcomLineDecoder(GedcomCharset charset) : charset_(charset) {}

    // The line in UTF-8, valid until the next call; nothing when the charset is UTF-8 and the
    // line is not valid UTF-8.
    std::optional<std::string_view> decode(std::string_view line);

private:
    GedcomCharset charset_;
    std::string converted_;
};

}  // namespace orvane::genealogy
