#include "genealogy/gedcom/gedcom_charset.h"

#include <algorithm>
#include <array>
#include <stdexcept>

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

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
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

// What the header says of its character set: the CHAR value, the VERS line under it and the
// header's LANG.
struct HeaderDeclarations {
    std::string charset;
    std::string charsetVersion;
    std::string language;
};

HeaderDeclarations ScanHeader(std::istream& input)
{
    HeaderDeclarations found;
    TGedcomLineReader reader(input, GedcomCodeUnits::Bytes);
    std::string_view line;
    std::size_t scanned = 0;
    bool inHeader = false;
    bool inCharset = false;
    while (scanned < HeaderScanLimit && reader.next(line)) {
        scanned += line.size() + 1;
        const auto fields = ParseGedcomLine(line);
        if (!fields)
            continue;
        if (fields->level == 0) {
            if (inHeader || fields->tag != TagCode("HEAD"))
                break;
            inHeader = true;
        } else if (inHeader && fields->level == 1) {
            inCharset = false;
            if (fields->tag == TagCode("CHAR") && found.charset.empty()) {
                found.charset = std::string(fields->value);
                inCharset = true;
            } else if (fields->tag == TagCode("LANG") && found.language.empty()) {
                found.language = std::string(fields->value);
            }
        } else if (inCharset && fields->level == 2 && fields->tag == TagCode("VERS") && found.charsetVersion.empty()) {
            found.charsetVersion = std::string(fields->value);
        }
    }
    return found;
}

// CHAR values that say "the Windows code page" without saying which: the code page is then
// looked for in the VERS line under CHAR and in the header's LANG.
bool NamesNoCodePage(std::string_view declared)
{
    const std::string name = NormalisedName(declared);
    return name == "ANSI" || name == "IBMWINDOWS" || name == "ASCII";
}

// The encoding of a set a declaration names, the built-in sets first.
std::optional<TGedcomEncoding> EncodingOfName(std::string_view name)
{
    if (const auto charset = CharsetFromDeclaration(name)) {
        if (*charset == GedcomCharset::Utf8 || *charset == GedcomCharset::Utf16LittleEndian)
            return std::nullopt;  // no code page
        TGedcomEncoding encoding;
        encoding.charset = *charset;
        return encoding;
    }
    if (auto codePage = CodePageOfDeclaration(name)) {
        TGedcomEncoding encoding;
        encoding.charset = GedcomCharset::CodePage;
        encoding.codePage = std::move(*codePage);
        return encoding;
    }
    return std::nullopt;
}

// Invalid UTF-8 counted as the readers of UTF-8 count it: each byte that begins no well-formed
// sequence is one character lost.
std::size_t InvalidUtf8Characters(std::string_view text)
{
    std::size_t invalid = 0;
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        if (text::nextCodePoint(text, position) == text::kReplacementCharacter &&
            text.substr(start, position - start) != "\xEF\xBF\xBD")
            ++invalid;
    }
    return invalid;
}

std::size_t ReplacementCharacters(std::string_view utf8)
{
    std::size_t count = 0;
    for (std::size_t at = utf8.find("\xEF\xBF\xBD"); at != std::string_view::npos; at = utf8.find("\xEF\xBF\xBD", at + 3))
        ++count;
    return count;
}

}  // namespace

std::optional<GedcomCharset> CharsetFromDeclaration(std::string_view declared)
{
    struct Declaration {
        std::string_view name;
        GedcomCharset charset;
    };
    static constexpr std::array<Declaration, 17> Declarations = {{
        {"UTF8", GedcomCharset::Utf8},
        {"UNICODE", GedcomCharset::Utf16LittleEndian},
        {"ANSEL", GedcomCharset::Ansel},
        {"ASCII", GedcomCharset::Ascii},
        {"ANSI", GedcomCharset::Windows1252},
        {"IBMWINDOWS", GedcomCharset::Windows1252},
        {"WINDOWS1252", GedcomCharset::Windows1252},
        {"ISO88591", GedcomCharset::Windows1252},
        {"CP1252", GedcomCharset::Windows1252},
        {"WIN1252", GedcomCharset::Windows1252},
        {"1252", GedcomCharset::Windows1252},
        {"CP437", GedcomCharset::Cp437},
        {"437", GedcomCharset::Cp437},
        {"10000", GedcomCharset::MacRoman},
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
            return {mark.charset, mark.bytes.size(), mark.charset == GedcomCharset::Utf8, true, {}, {}};

    // A zero byte beside a non-zero one can only be UTF-16: no 8-bit GEDCOM text holds zeros.
    if (head.size() >= 2 && (head[0] == '\0') != (head[1] == '\0'))
        return {head[0] == '\0' ? GedcomCharset::Utf16BigEndian : GedcomCharset::Utf16LittleEndian, 0, false, false, {}, {}};

    const HeaderDeclarations header = ScanHeader(input);
    TGedcomEncoding guessed{GedcomCharset::Utf8, 0, true, false, {}, header.charset};
    const auto declared = CharsetFromDeclaration(header.charset);
    // An 8-bit file that calls itself Unicode can only mean UTF-8.
    if (declared == GedcomCharset::Utf8 || declared == GedcomCharset::Utf16LittleEndian)
        return {GedcomCharset::Utf8, 0, true, true, {}, header.charset};
    if (declared && NamesNoCodePage(header.charset)) {
        if (!header.charsetVersion.empty()) {
            if (auto encoding = EncodingOfName(header.charsetVersion)) {
                encoding->declared = header.charset + " with VERS " + header.charsetVersion;
                return *encoding;
            }
        }
        if (const auto page = CodePageOfLanguage(header.language)) {
            if (auto name = text::CodePageCharsetName(*page)) {
                TGedcomEncoding encoding{GedcomCharset::CodePage, 0, false, false, std::move(*name), {}};
                encoding.declared = header.charset + " with LANG " + header.language;
                return encoding;
            }
        }
    }
    if (header.charset.empty())
        return guessed;
    if (auto encoding = EncodingOfName(header.charset)) {
        encoding->declared = header.charset;
        return *encoding;
    }
    return guessed;  // a set no converter knows
}

std::optional<int> CodePageOfLanguage(std::string_view language)
{
    struct Language {
        std::string_view name;
        int codePage;
    };
    // GEDCOM's language names (and a few common spellings of them) whose texts a Windows code
    // page other than 1252 holds.
    static constexpr std::array<Language, 34> Languages = {{
        {"RUSSIAN", 1251},     {"UKRAINIAN", 1251},   {"BELORUSIAN", 1251}, {"BELARUSIAN", 1251},
        {"BULGARIAN", 1251},   {"MACEDONIAN", 1251},  {"SERB", 1251},       {"SERBIAN", 1251},
        {"CHURCHSLAVIC", 1251}, {"POLISH", 1250},     {"CZECH", 1250},      {"SLOVAK", 1250},
        {"SLOVENE", 1250},     {"SLOVENIAN", 1250},   {"HUNGARIAN", 1250},  {"ROMANIAN", 1250},
        {"CROATIAN", 1250},    {"SERBOCROA", 1250},   {"ALBANIAN", 1250},   {"WENDIC", 1250},
        {"GREEK", 1253},       {"TURKISH", 1254},     {"HEBREW", 1255},     {"YIDDISH", 1255},
        {"ARABIC", 1256},      {"PERSIAN", 1256},     {"URDU", 1256},       {"ESTONIAN", 1257},
        {"LATVIAN", 1257},     {"LITHUANIAN", 1257},  {"VIETNAMESE", 1258}, {"THAI", 874},
        {"JAPANESE", 932},     {"KOREAN", 949},
    }};
    const std::string name = NormalisedName(language);
    for (const Language& entry : Languages)
        if (entry.name == name)
            return entry.codePage;
    return std::nullopt;
}

std::optional<std::string> CodePageOfDeclaration(std::string_view declared)
{
    const std::string name = NormalisedName(declared);
    if (name.empty() || name.size() > 32)
        return std::nullopt;
    // A code page by its number, alone or after the words files put before it.
    for (const std::string_view prefix : {"WINDOWS", "MSWIN", "WIN", "CP", "IBM", "MS", ""}) {
        if (!name.starts_with(prefix))
            continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        if (!digits.empty() && digits.size() <= 5 && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
            return text::CodePageCharsetName(std::stoi(std::string(digits)));
    }
    if (name.starts_with("ISO8859") && name.size() > 7) {
        const std::string part = "ISO-8859-" + name.substr(7);
        return text::TCharsetConverter::Open(part) ? std::optional(part) : std::nullopt;
    }
    // Any other name ICU knows for a set ("KOI8-R", "Shift_JIS", "Big5"), as the file writes it.
    const std::string written(Trimmed(declared));
    return text::TCharsetConverter::Open(written) ? std::optional(written) : std::nullopt;
}

std::string CharsetName(const TGedcomEncoding& encoding)
{
    switch (encoding.charset) {
    case GedcomCharset::Utf8: return "UTF-8";
    case GedcomCharset::Utf16LittleEndian: return "UTF-16LE";
    case GedcomCharset::Utf16BigEndian: return "UTF-16BE";
    case GedcomCharset::Ansel: return "ANSEL";
    case GedcomCharset::Ascii:
    case GedcomCharset::Windows1252: return "windows-1252";
    case GedcomCharset::Cp437: return "IBM437";
    case GedcomCharset::MacRoman: return "macintosh";
    case GedcomCharset::CodePage: return encoding.codePage;
    }
    return encoding.codePage;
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

TGedcomLineDecoder::TGedcomLineDecoder(const TGedcomEncoding& encoding) : charset_(encoding.charset)
{
    if (charset_ == GedcomCharset::CodePage) {
        converter_ = text::TCharsetConverter::Open(encoding.codePage);
        if (!converter_)
            throw std::invalid_argument("No converter for the character set " + encoding.codePage);
    }
}

std::size_t TGedcomLineDecoder::Unreadable() const
{
    return unreadable_ + (converter_ ? converter_->Unreadable() : 0);
}

std::optional<std::string_view> TGedcomLineDecoder::decode(std::string_view line)
{
    if (IsAscii(line))
        return line;
    switch (charset_) {
    case GedcomCharset::Utf8:
        if (!text::IsValidUtf8(line)) {
            unreadable_ += InvalidUtf8Characters(line);
            return std::nullopt;
        }
        return line;
    case GedcomCharset::CodePage:
        if (!converter_)
            return line;  // made from a bare charset: never so for CodePage
        converted_ = converter_->ToUtf8(line);
        return converted_;
    case GedcomCharset::Utf16LittleEndian:
    case GedcomCharset::Utf16BigEndian:
        return line;  // already UTF-8: the line reader converted the code units
    case GedcomCharset::Ansel:
        converted_ = text::anselToUtf8(line);
        unreadable_ += ReplacementCharacters(converted_);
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

TGedcomTextSample SampleGedcomText(std::istream& input, const TGedcomEncoding& encoding)
{
    constexpr std::size_t LongestSample = 1 << 20;
    TGedcomTextSample sample;
    TGedcomLineReader reader(input, CodeUnitsOf(encoding.charset), encoding.byteOrderMarkLength);
    TGedcomLineDecoder decoder(encoding);
    std::string_view line;
    for (std::size_t lineNumber = 1; reader.next(line); ++lineNumber) {
        if (reader.lastLineAscii())
            continue;
        const std::size_t before = decoder.Unreadable();
        decoder.decode(line);
        if (decoder.Unreadable() > before && sample.firstUnreadableLine == 0)
            sample.firstUnreadableLine = lineNumber;
        for (std::size_t at = 0; at < line.size() && sample.words.size() < LongestSample;) {
            const std::size_t end = std::min(line.find(' ', at), line.size());
            const std::string_view word = line.substr(at, end - at);
            if (!IsAscii(word)) {
                if (!sample.words.empty())
                    sample.words += ' ';
                sample.words.append(word);
            }
            at = end + 1;
        }
    }
    sample.unreadable = decoder.Unreadable();
    return sample;
}

std::optional<TGedcomEncoding> BetterGedcomEncoding(const TGedcomTextSample& sample, const TGedcomEncoding& encoding)
{
    // ICU's confidence in a Cyrillic or Greek code page rarely passes 30 even for a long text
    // of names, while its guesses that follow stay near 5; a Latin text gives 60 and more to
    // its set and half of that to its neighbours. Sure means a first guess that passes 20 and
    // is at least twice the second.
    constexpr int SureConfidence = 20;
    constexpr int SureMargin = 2;
    if (sample.words.empty())
        return std::nullopt;
    const std::vector<text::TCharsetGuess> guesses = text::GuessCharsets(sample.words);
    if (guesses.empty())
        return std::nullopt;
    const int runnerUp = guesses.size() > 1 ? guesses[1].confidence : 0;
    if (guesses[0].confidence < SureConfidence || guesses[0].confidence < SureMargin * runnerUp)
        return std::nullopt;
    const std::string& name = guesses[0].name;
    TGedcomEncoding better;
    better.declared = encoding.declared;
    if (name == "UTF-8") {
        better.charset = GedcomCharset::Utf8;
    } else if (name == "ISO-8859-1" || name == "windows-1252") {
        better.charset = GedcomCharset::Windows1252;  // windows-1252 holds all of ISO-8859-1
    } else {
        better.charset = GedcomCharset::CodePage;
        better.codePage = name;
    }
    if (CharsetName(better) == CharsetName(encoding))
        return std::nullopt;
    TGedcomLineDecoder decoder(better);
    if (!decoder.decode(sample.words) || decoder.Unreadable() > 0)
        return std::nullopt;
    return better;
}

}  // namespace orvane::genealogy
