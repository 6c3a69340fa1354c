#pragma once

// Which character set a GEDCOM file is written in, and turning its lines into UTF-8.
//
// A byte-order mark wins. Otherwise UTF-16 is recognised from the first two bytes (the file's
// "0" with a zero byte beside it), because the CHAR line of such a file is itself UTF-16. Then
// the header's CHAR line decides; the parser does not load it, so the header is scanned for it
// first. Real files name a code page other than windows-1252 in three ways, all read: a CHAR
// value that names one ("WINDOWS-1251", "CP1251", "ISO-8859-2"), a VERS line under "CHAR ANSI"
// ("2 VERS 1250"), and, where CHAR ANSI names none, the header's LANG ("1 LANG Russian" is
// windows-1251). A file that declares nothing, or something unknown, is read as UTF-8 when all
// its bytes are valid UTF-8 and as windows-1252 otherwise.
//
// The declaration is not always true: the parser checks that the text fits the set it reads it
// in (gedcom_parser.h), and asks ICU's detector about a text that does not.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "genealogy/gedcom/gedcom_line_reader.h"
#include "text/icu_charset.h"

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
    CodePage,  // another set, converted by ICU (TGedcomEncoding::codePage names it)
};

// The character set a CHAR value names, ignoring case, blanks, hyphens and underscores
// ("UTF-8", "utf8", "IBM WINDOWS", "ISO-8859-1"); nothing for an unknown name. "UNICODE" names
// UTF-16, whose byte order the bytes themselves tell.
std::optional<GedcomCharset> CharsetFromDeclaration(std::string_view declared);

// The code page a language's texts were written in under Windows' "ANSI" (the LANG values of
// GEDCOM: "Russian" 1251, "Polish" 1250, "Greek" 1253 ...); nothing for a language of western
// Europe, which windows-1252 holds, and for an unknown one.
std::optional<int> CodePageOfLanguage(std::string_view language);

// The ICU name of the set a CHAR value or a VERS number names when it is neither one of the
// sets above nor UTF-16: "WINDOWS-1251", "CP1251", "1251", "ISO-8859-5", "KOI8-R". Nothing for a
// name no converter knows or a set that does not keep ASCII.
std::optional<std::string> CodePageOfDeclaration(std::string_view declared);

struct TGedcomEncoding {
    GedcomCharset charset = GedcomCharset::Utf8;
    std::size_t byteOrderMarkLength = 0;
    // UTF-8 that only a mark, a declaration or a guess promises: text that turns out not to be
    // UTF-8 is read again in the set ICU's detector names when it is sure, else as windows-1252.
    bool utf8MayFallBack = false;
    // Whether the file itself claimed UTF-8 (a mark or a declaration), so that falling back
    // deserves a warning.
    bool utf8Claimed = false;
    // The ICU name of the set when charset is CodePage.
    std::string codePage;
    // The set as the file names it, for the user ("ANSEL", "ANSI with VERS 1250", "ANSI with LANG
    // Russian"); empty when the file names none.
    std::string declared;
};

// Looks at the start of the stream (at most the header) and leaves the stream's position where
// the scan stopped; the caller rewinds.
TGedcomEncoding DetectGedcomEncoding(std::istream& input);

GedcomCodeUnits CodeUnitsOf(GedcomCharset charset);

// The name of the set an encoding reads text in, for the user: "UTF-8", "ANSEL",
// "windows-1252", "windows-1251".
std::string CharsetName(const TGedcomEncoding& encoding);

// Turns the lines of one character set into UTF-8. Lines that are plain ASCII, and UTF-8 lines,
// pass through untouched, which is what nearly every line of a real file is.
class TGedcomLineDecoder {
public:
    explicit TGedcomLineDecoder(GedcomCharset charset) : charset_(charset) {}
    // Throws std::invalid_argument for a code page ICU cannot convert (DetectGedcomEncoding only
    // names sets it can).
    explicit TGedcomLineDecoder(const TGedcomEncoding& encoding);

    // The line in UTF-8, valid until the next call; nothing when the charset is UTF-8 and the
    // line is not valid UTF-8. Bytes the set does not define become U+FFFD.
    std::optional<std::string_view> decode(std::string_view line);

    // The characters of every line decoded so far that the set could not read: bytes ANSEL or a
    // code page leaves undefined, bytes of a line that is not the UTF-8 it should be.
    std::size_t Unreadable() const;

private:
    GedcomCharset charset_;
    std::string converted_;
    std::size_t unreadable_ = 0;
    std::optional<text::TCharsetConverter> converter_;
};

// The text of a file beyond ASCII, and how much of it the file's set cannot read.
struct TGedcomTextSample {
    // The words that hold bytes above ASCII, one blank between them, as far as a megabyte: what
    // tells one set from another, without the tags and numbers every set writes alike.
    std::string words;
    // The characters the set cannot read in the whole file, and the line of the first (from 1).
    std::size_t unreadable = 0;
    std::size_t firstUnreadableLine = 0;
};

// Reads the stream from its current position to its end.
TGedcomTextSample SampleGedcomText(std::istream& input, const TGedcomEncoding& encoding);

// The set the sampled text is in, when `encoding` does not fit it: the guess of ICU's detector,
// taken only when the detector is sure of it and it reads every character of the sample, and
// never the set the text already failed in. Nothing otherwise.
std::optional<TGedcomEncoding> BetterGedcomEncoding(const TGedcomTextSample& sample, const TGedcomEncoding& encoding);

}  // namespace orvane::genealogy
