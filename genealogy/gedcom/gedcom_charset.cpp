#include "genealogy/gedcom/gedcom_charset.h"

#include <algorithm>
#include <array>

#include "genealogy/gedcom/gedcom_line.h"
#include "text/ansel.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace orvane::genealogy {

namespace {

// The header is short; a file whose first megabyte holds no end of it is not worth scanning on.
constexpr std::size_t HeaderScanLimit = 1 << 20;

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string NormalisedName(std::string_view declared)
{
    std::string name;
    for (const char c : declared) {
        if (c == ' ' || c == '\t' || c == '-' || c == '_')
            continue;
        name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return name;
}

struct ByteOrderMark {
    std::string_view bytes;
    GedcomCharset charset;
};

constexpr std::array<ByteOrderMark, 3> ByteOrderMarks = {{
    {"\xEF\xBB\xBF", GedcomCharset::Utf8},
    {"\xFF\xFE", GedcomCharset::Utf16LittleEndian},
    {"\xFE\xFF", GedcomCharset::Utf16BigEndian},
}};

// The CHAR value of the header, or empty when the header has none.
std::string ScanHeaderForCharset(std::istream& input)
{
    TGedcomLineReader reader(input, GedcomCodeUnits::Bytes);
    std::string_view line;
    std::size_t scanned = 0;
    bool inHeader = false;
    while (scanned < HeaderScanLimit && reader.next(line)) {
        scanned += line.size() + 1;
        const auto fields = ParseGedcomLine(line);
        if (!fields)
            continue;
        if (fields->level == 0) {
            if (inHeader || fields->tag != TagCode("HEAD"))
                break;
            inHeader = true;
        } else if (inHeader && fields->level == 1 && fields->tag == TagCode("CHAR")) {
            return std::string(fields->value);
        }
    }
    return {};
}

}  // namespace

std::optional<GedcomCharset> CharsetFromDeclaration(std::string_view declared)
{
    struct Declaration {
        std::string_view name;
        GedcomCharset charset;
    };
    static constexpr std::array<Declaration, 11> Declarations = {{
        {"UTF8", GedcomCharset::Utf8},
        {"UNICODE", GedcomCharset::Utf16LittleEndian},
        {"ANSEL", GedcomCharset::Ansel},
        {"ASCII", GedcomCharset::Ascii},
        {"ANSI", GedcomCharset::Windows1252},
        {"IBMWINDOWS", GedcomCharset::Windows1252},
        {"WINDOWS1252", GedcomCharset::Windows1252},
        {"ISO88591", GedcomCharset::Windows1252},
        {"IBMPC", GedcomCharset::Cp437},
        {"MACINTOSH", GedcomCharset::MacRoman},
        {"MACROMAN", GedcomCharset::MacRoman},
    }};
    const std::string name = NormalisedName(declared);
    for (const auto& declaration : Declarations)
        if (declaration.name == name)
            return declaration.charset;
    return std::nullopt;
}

TGedcomEncoding DetectGedcomEncoding(std::istream& input)
{
    std::array<char, 3> start{};
    input.read(start.data(), start.size());
    const std::string_view head(start.data(), static_cast<std::size_t>(input.gcount()));
    input.clear();
    input.seekg(0);

    for (const auto& mark : ByteOrderMarks)
        if (head.starts_with(mark.bytes))
            return {mark.charset, mark.bytes.size(), mark.charset == GedcomCharset::Utf8, true};

    // A zero byte beside a non-zero one can only be UTF-16: no 8-bit GEDCOM text holds zeros.
    if (head.size() >= 2 && (head[0] == '\0') != (head[1] == '\0'))
        return {head[0] == '\0' ? GedcomCharset::Utf16BigEndian : GedcomCharset::Utf16LittleEndian, 0, false, false};

    const auto declared = CharsetFromDeclaration(ScanHeaderForCharset(input));
    if (!declared)
        return {GedcomCharset::Utf8, 0, true, false};
    // An 8-bit file that calls itself Unicode can only mean UTF-8.
    if (*declared == GedcomCharset::Utf8 || *declared == GedcomCharset::Utf16LittleEndian)
        return {GedcomCharset::Utf8, 0, true, true};
    return {*declared, 0, false, false};
}

GedcomCodeUnits CodeUnitsOf(GedcomCharset charset)
{
    switch (charset) {
    case GedcomCharset::Utf16LittleEndian:
        return GedcomCodeUnits::Utf16LittleEndian;
    case GedcomCharset::Utf16BigEndian:
        return GedcomCodeUnits::Utf16BigEndian;
    default:
        return GedcomCodeUnits::Bytes;
    }
}

std::optional<std::string_view> TGedcomLineDecoder::decode(std::string_view line)
{
    if (IsAscii(line))
        return line;
    switch (charset_) {
    case GedcomCharset::Utf8:
        if (!text::IsValidUtf8(line))
            return std::nullopt;
        return line;
    case GedcomCharset::Utf16LittleEndian:
    case GedcomCharset::Utf16BigEndian:
        return line;  // already UTF-8: the line reader converted the code units
    case GedcomCharset::Ansel:
        converted_ = text::anselToUtf8(line);
        return converted_;
    case GedcomCharset::Ascii:  // files that say ASCII but hold upper bytes were written in ANSI
    case GedcomCharset::Windows1252:
        converted_ = text::codePageToUtf8(line, text::CodePage::Windows1252);
        return converted_;
    case GedcomCharset::Cp437:
        converted_ = text::codePageToUtf8(line, text::CodePage::Cp437);
        return converted_;
    case GedcomCharset::MacRoman:
        converted_ = text::codePageToUtf8(line, text::CodePage::MacRoman);
        return converted_;
    }
    return line;
}

}  // namespace orvane::genealogy
