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
// The declaration is not always true: what the first reading of the text shows decides whether
// the text is looked at again (NeedsCharsetReview), and ReviewGedcomCharset then finds the set it
// is in. Text that says it is UTF-8 keeps every UTF-8 character it holds, and only its bytes that
// are not UTF-8 are read in an 8-bit set.
//
#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // The ICU name of the set when charset is CodePage.
    std::string codePage;
    // The set as the file names it, for the user ("ANSEL", "ANSI with VERS 1250", "ANSI with LANG
    // Russian"); empty when the file names none.
    std::string declared;
    // For UTF-8 text, the 8-bit set its bytes that are not UTF-8 are read in: the set the header
    // names beside UTF-8 (a CHAR under a byte-order mark, a LANG), else windows-1252.
    GedcomCharset fallback = GedcomCharset::Windows1252;
    std::string fallbackCodePage;
};

// Looks at the start of the stream (at most the header) and leaves the stream's position where
// the scan stopped; the caller rewinds.
TGedcomEncoding DetectGedcomEncoding(std::istream& input);

GedcomCodeUnits CodeUnitsOf(GedcomCharset charset);

// The name of the set an encoding reads text in, for the user: "UTF-8", "ANSEL",
// "windows-1252", "windows-1251".
std::string CharsetName(const TGedcomEncoding& encoding);

// What decoding text in a set showed of it.
struct TGedcomDecoding {
    std::size_t unreadable = 0;     // characters the set cannot read, standing as U+FFFD
    std::size_t strays = 0;         // bytes of UTF-8 text that are not UTF-8, read in the fallback set
    std::size_t utf8Sequences = 0;  // multi-byte UTF-8 sequences in text read in an 8-bit set ...
    bool notUtf8 = false;           // ... until a byte that is not UTF-8 showed it is no UTF-8
};

// Turns the lines of one character set into UTF-8. Lines that are plain ASCII, and UTF-8 lines,
// pass through untouched, which is what nearly every line of a real file is.
class TGedcomLineDecoder {
public:
    explicit TGedcomLineDecoder(GedcomCharset charset);
    // Throws std::invalid_argument for a code page ICU cannot convert (DetectGedcomEncoding only
    // names sets it can).
    explicit TGedcomLineDecoder(const TGedcomEncoding& encoding);
    TGedcomLineDecoder(TGedcomLineDecoder&&) noexcept;
    TGedcomLineDecoder& operator=(TGedcomLineDecoder&&) noexcept;
    ~TGedcomLineDecoder();

    // The line in UTF-8, valid until the next call. Bytes the set does not define become U+FFFD;
    // bytes of UTF-8 text that are not UTF-8 are read in the encoding's fallback set.
    std::string_view decode(std::string_view line);

    // What the lines decoded so far showed.
    TGedcomDecoding Decoding() const;

private:
    std::string_view decodeUtf8(std::string_view line);

    GedcomCharset charset_;
    std::string converted_;
    TGedcomDecoding decoding_;
    std::optional<text::TCharsetConverter> converter_;
    std::unique_ptr<TGedcomLineDecoder> fallback_;  // for UTF-8 text
};

// Whether the first reading of a file leaves its set in doubt: UTF-8 text holds bytes that are
// not UTF-8, or text in an 8-bit set holds bytes that set does not define, or holds UTF-8
// characters and nothing that is not UTF-8. A text that fits its set and holds no UTF-8
// character is never second-guessed.
bool NeedsCharsetReview(const TGedcomEncoding& encoding, const TGedcomDecoding& first);

// The text of a file beyond ASCII, and how it reads as UTF-8 and in the set it was read in.
struct TGedcomTextSample {
    // The words that hold bytes above ASCII, one blank between them, as far as a megabyte: what
    // tells one set from another, without the tags and numbers every set writes alike.
    std::string words;
    // The characters the set cannot read in the whole file, and the line of the first (from 1).
    std::size_t unreadable = 0;
    std::size_t firstUnreadableLine = 0;
    // The multi-byte UTF-8 sequences, and the bytes that are not UTF-8 with the line of the first.
    std::size_t utf8Sequences = 0;
    std::size_t notUtf8 = 0;
    std::size_t firstNotUtf8Line = 0;
    // The languages the file's LANG lines name (the header's, a submitter's).
    std::vector<std::string> languages;
};

// Reads the stream from its current position to its end.
TGedcomTextSample SampleGedcomText(std::istream& input, const TGedcomEncoding& encoding);

// What to do about a file whose set is in doubt (NeedsCharsetReview), and what to tell the user.
// Text that holds UTF-8 characters and nothing else is UTF-8. Text in an 8-bit set that does not
// read in it, UTF-8 with bytes that are not UTF-8, and UTF-8 that holds no UTF-8 character at
// all, are read in the set under which most of the words beyond ASCII read as words of one
// script (text/script_words.h), among the sets the file's LANG lines name and the detector's
// guesses; the set read first stays unless another is clearly better.
struct TGedcomCharsetReview {
    std::optional<TGedcomEncoding> reread;  // read the file again in this set
    std::string warning;                    // empty: nothing to tell
};
TGedcomCharsetReview ReviewGedcomCharset(std::istream& input, const TGedcomEncoding& encoding);

}  // namespace orvane::genealogy
