#include "genealogy/gedcom/gedcom_charset.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "genealogy/gedcom/gedcom_line.h"
#include "text/ansel.h"
#include "text/code_page.h"
#include "text/script_words.h"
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

HeaderDeclarations ScanHeader(std::istream& input, std::size_t markLength = 0)
{
    HeaderDeclarations found;
    TGedcomLineReader reader(input, GedcomCodeUnits::Bytes, markLength);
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

namespace {

// The encoding of an 8-bit set that a code page number names.
std::optional<TGedcomEncoding> EncodingOfCodePage(int page)
{
    auto name = text::CodePageCharsetName(page);
    if (!name)
        return std::nullopt;
    TGedcomEncoding encoding;
    encoding.charset = GedcomCharset::CodePage;
    encoding.codePage = std::move(*name);
    return encoding;
}

// The 8-bit set the header names: its CHAR when that names one ("ANSEL", "CP1251"); for a CHAR
// that says "the Windows code page" without saying which ("ANSI"), the code page of the VERS
// under it or of the header's LANG, else windows-1252; for UTF-8 or no CHAR, the code page of
// the LANG.
std::optional<TGedcomEncoding> HeaderEightBitSet(const HeaderDeclarations& header)
{
    const bool noCodePage = NamesNoCodePage(header.charset);
    if (noCodePage && !header.charsetVersion.empty()) {
        if (auto encoding = EncodingOfName(header.charsetVersion)) {
            encoding->declared = header.charset + " with VERS " + header.charsetVersion;
            return encoding;
        }
    }
    auto named = EncodingOfName(header.charset);
    if (named && !noCodePage) {
        named->declared = header.charset;
        return named;
    }
    if (const auto page = CodePageOfLanguage(header.language)) {
        if (auto encoding = EncodingOfCodePage(*page)) {
            encoding->declared = (header.charset.empty() ? "LANG " : header.charset + " with LANG ") + header.language;
            return encoding;
        }
    }
    if (named)
        named->declared = header.charset;
    return named;
}

TGedcomEncoding Utf8Encoding(std::size_t markLength, std::string declared, const HeaderDeclarations& header)
{
    TGedcomEncoding encoding;
    encoding.byteOrderMarkLength = markLength;
    encoding.declared = std::move(declared);
    if (const auto eightBit = HeaderEightBitSet(header)) {
        encoding.fallback = eightBit->charset;
        encoding.fallbackCodePage = eightBit->codePage;
    }
    return encoding;
}

}  // namespace

TGedcomEncoding DetectGedcomEncoding(std::istream& input)
{
    std::array<char, 3> start{};
    input.read(start.data(), start.size());
    const std::string_view head(start.data(), static_cast<std::size_t>(input.gcount()));
    input.clear();
    input.seekg(0);

    for (const auto& mark : ByteOrderMarks) {
        if (!head.starts_with(mark.bytes))
            continue;
        if (mark.charset != GedcomCharset::Utf8)
            return {mark.charset, mark.bytes.size(), {}, {}, GedcomCharset::Windows1252, {}};
        const HeaderDeclarations header = ScanHeader(input, mark.bytes.size());
        return Utf8Encoding(mark.bytes.size(), {}, header);
    }

    // A zero byte beside a non-zero one can only be UTF-16: no 8-bit GEDCOM text holds zeros.
    if (head.size() >= 2 && (head[0] == '\0') != (head[1] == '\0'))
        return {head[0] == '\0' ? GedcomCharset::Utf16BigEndian : GedcomCharset::Utf16LittleEndian, 0, {}, {},
                GedcomCharset::Windows1252, {}};

    const HeaderDeclarations header = ScanHeader(input);
    const auto declared = CharsetFromDeclaration(header.charset);
    // An 8-bit file that calls itself Unicode can only mean UTF-8.
    if (declared == GedcomCharset::Utf8 || declared == GedcomCharset::Utf16LittleEndian)
        return Utf8Encoding(0, header.charset, header);
    if (EncodingOfName(header.charset)) {
        if (auto encoding = HeaderEightBitSet(header))
            return *encoding;
    }
    // A file that names no set, or one no converter knows, is read as UTF-8.
    return Utf8Encoding(0, {}, header);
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

TGedcomLineDecoder::TGedcomLineDecoder(GedcomCharset charset) : TGedcomLineDecoder(TGedcomEncoding{charset, 0, {}, {}, GedcomCharset::Windows1252, {}}) {}

TGedcomLineDecoder::TGedcomLineDecoder(const TGedcomEncoding& encoding) : charset_(encoding.charset)
{
    if (charset_ == GedcomCharset::CodePage) {
        converter_ = text::TCharsetConverter::Open(encoding.codePage);
        if (!converter_)
            throw std::invalid_argument("No converter for the character set " + encoding.codePage);
    }
    if (charset_ == GedcomCharset::Utf8) {
        const GedcomCharset fallback =
            encoding.fallback == GedcomCharset::Utf8 || CodeUnitsOf(encoding.fallback) != GedcomCodeUnits::Bytes
                ? GedcomCharset::Windows1252
                : encoding.fallback;
        fallback_ = std::make_unique<TGedcomLineDecoder>(
            TGedcomEncoding{fallback, 0, encoding.fallbackCodePage, {}, GedcomCharset::Windows1252, {}});
    }
}

TGedcomLineDecoder::TGedcomLineDecoder(TGedcomLineDecoder&&) noexcept = default;
TGedcomLineDecoder& TGedcomLineDecoder::operator=(TGedcomLineDecoder&&) noexcept = default;
TGedcomLineDecoder::~TGedcomLineDecoder() = default;

TGedcomDecoding TGedcomLineDecoder::Decoding() const
{
    TGedcomDecoding decoding = decoding_;
    decoding.unreadable += converter_ ? converter_->Unreadable() : 0;
    return decoding;
}

std::string_view TGedcomLineDecoder::decodeUtf8(std::string_view line)
{
    if (text::IsValidUtf8(line))
        return line;
    // Every UTF-8 character stays; each run of bytes that are not UTF-8 is read in the fallback set.
    converted_.clear();
    std::string stray;
    const auto flushStray = [&] {
        if (stray.empty())
            return;
        decoding_.strays += stray.size();
        converted_.append(fallback_->decode(stray));
        stray.clear();
    };
    for (std::size_t position = 0; position < line.size();) {
        const std::size_t start = position;
        if (text::nextCodePoint(line, position) == text::kReplacementCharacter && position - start == 1) {
            stray += line[start];
            continue;
        }
        flushStray();
        converted_.append(line.substr(start, position - start));
    }
    flushStray();
    return converted_;
}

std::string_view TGedcomLineDecoder::decode(std::string_view line)
{
    if (IsAscii(line))
        return line;
    if (charset_ == GedcomCharset::Utf8)
        return decodeUtf8(line);
    if (charset_ == GedcomCharset::Utf16LittleEndian || charset_ == GedcomCharset::Utf16BigEndian)
        return line;  // already UTF-8: the line reader converted the code units
    // Text in an 8-bit set that holds UTF-8 characters and nothing else is UTF-8 after all; the
    // look ends at the first byte that is not UTF-8, which in a real 8-bit text comes at once.
    if (!decoding_.notUtf8) {
        const text::TUtf8Shape shape = text::Utf8ShapeOf(line);
        decoding_.utf8Sequences += shape.sequences;
        decoding_.notUtf8 = shape.invalid > 0;
    }
    switch (charset_) {
    case GedcomCharset::CodePage:
        converted_ = converter_->ToUtf8(line);
        return converted_;
    case GedcomCharset::Ansel:
        converted_ = text::anselToUtf8(line);
        decoding_.unreadable += ReplacementCharacters(converted_);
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
    case GedcomCharset::Utf8:
    case GedcomCharset::Utf16LittleEndian:
    case GedcomCharset::Utf16BigEndian:
        break;
    }
    return line;
}

bool NeedsCharsetReview(const TGedcomEncoding& encoding, const TGedcomDecoding& first)
{
    switch (CodeUnitsOf(encoding.charset)) {
    case GedcomCodeUnits::Utf16LittleEndian:
    case GedcomCodeUnits::Utf16BigEndian:
        return false;
    case GedcomCodeUnits::Bytes:
        break;
    }
    if (encoding.charset == GedcomCharset::Utf8)
        return first.strays > 0;
    return first.unreadable > 0 || (first.utf8Sequences > 0 && !first.notUtf8);
}

namespace {

// The value of a "1 LANG" line, or nothing.
std::optional<std::string_view> LanguageOfLine(std::string_view line)
{
    if (line.find("LANG") == std::string_view::npos)
        return std::nullopt;
    const auto fields = ParseGedcomLine(line);
    if (!fields || fields->level != 1 || fields->tag != TagCode("LANG") || fields->value.empty())
        return std::nullopt;
    return fields->value;
}

void AppendWordsBeyondAscii(std::string_view line, std::string& words)
{
    constexpr std::size_t LongestSample = 1 << 20;
    for (std::size_t at = 0; at < line.size() && words.size() < LongestSample;) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        const std::string_view word = line.substr(at, end - at);
        if (!IsAscii(word)) {
            if (!words.empty())
                words += ' ';
            words.append(word);
        }
        at = end + 1;
    }
}

}  // namespace

TGedcomTextSample SampleGedcomText(std::istream& input, const TGedcomEncoding& encoding)
{
    TGedcomTextSample sample;
    TGedcomLineReader reader(input, CodeUnitsOf(encoding.charset), encoding.byteOrderMarkLength);
    TGedcomLineDecoder decoder(encoding);
    std::string_view line;
    for (std::size_t lineNumber = 1; reader.next(line); ++lineNumber) {
        if (reader.lastLineAscii()) {
            if (const auto language = LanguageOfLine(line);
                language && std::ranges::find(sample.languages, *language) == sample.languages.end())
                sample.languages.emplace_back(*language);
            continue;
        }
        const TGedcomDecoding before = decoder.Decoding();
        decoder.decode(line);
        const TGedcomDecoding after = decoder.Decoding();
        if (after.unreadable + after.strays > before.unreadable + before.strays && sample.firstUnreadableLine == 0)
            sample.firstUnreadableLine = lineNumber;
        const text::TUtf8Shape shape = text::Utf8ShapeOf(line);
        sample.utf8Sequences += shape.sequences;
        sample.notUtf8 += shape.invalid;
        if (shape.invalid > 0 && sample.firstNotUtf8Line == 0)
            sample.firstNotUtf8Line = lineNumber;
        AppendWordsBeyondAscii(line, sample.words);
    }
    const TGedcomDecoding decoding = decoder.Decoding();
    sample.unreadable = decoding.unreadable + decoding.strays;
    return sample;
}

namespace {

// What the file says its set is, or the set it was taken to be when it says nothing.
std::string DeclaredSet(const TGedcomEncoding& encoding)
{
    return encoding.declared.empty() ? CharsetName(encoding) : encoding.declared;
}

TGedcomEncoding EightBit(GedcomCharset charset, std::string codePage = {})
{
    return {charset, 0, std::move(codePage), {}, GedcomCharset::Windows1252, {}};
}

// The encoding of a set by its ICU name; windows-1252 holds all of ISO-8859-1.
TGedcomEncoding EncodingOfIcuName(const std::string& name)
{
    if (name == "ISO-8859-1" || name == "windows-1252")
        return EightBit(GedcomCharset::Windows1252);
    return EightBit(GedcomCharset::CodePage, name);
}

// The Windows code page of the script an ISO 8859 part is for: Windows programs write it far
// more often, and it differs from the ISO part in a few letters ("Ά", "ś").
std::optional<std::string> WindowsSibling(std::string_view isoName)
{
    struct Sibling {
        std::string_view iso;
        std::string_view windows;
    };
    static constexpr std::array<Sibling, 8> Siblings{{{"ISO-8859-2", "windows-1250"},
                                                      {"ISO-8859-5", "windows-1251"},
                                                      {"ISO-8859-7", "windows-1253"},
                                                      {"ISO-8859-9", "windows-1254"},
                                                      {"ISO-8859-8", "windows-1255"},
                                                      {"ISO-8859-8-I", "windows-1255"},
                                                      {"ISO-8859-6", "windows-1256"},
                                                      {"ISO-8859-13", "windows-1257"}}};
    for (const Sibling& sibling : Siblings)
        if (sibling.iso == isoName)
            return std::string(sibling.windows);
    return std::nullopt;
}

// The sets a text may be in, the likeliest first: the ones the file names (its 8-bit set beside
// UTF-8, its LANG lines), the detector's guesses (each ISO 8859 part after the Windows code page
// of its script), and windows-1252. A multi-byte set the detector guesses is taken only when it
// is sure of it: such a set reads nearly any pair of upper bytes as some CJK character.
std::vector<TGedcomEncoding> CandidateSets(const TGedcomTextSample& sample, const TGedcomEncoding& encoding)
{
    constexpr int SureOfMultiByte = 50;
    std::vector<TGedcomEncoding> candidates;
    const auto add = [&](TGedcomEncoding candidate) {
        if (candidate.charset == GedcomCharset::CodePage && !text::TCharsetConverter::Open(candidate.codePage))
            return;
        const std::string name = CharsetName(candidate);
        if (std::ranges::none_of(candidates, [&](const TGedcomEncoding& known) { return CharsetName(known) == name; }))
            candidates.push_back(std::move(candidate));
    };
    if (encoding.charset == GedcomCharset::Utf8)
        add(EightBit(encoding.fallback, encoding.fallbackCodePage));
    for (const std::string& language : sample.languages)
        if (const auto page = CodePageOfLanguage(language))
            if (auto named = EncodingOfCodePage(*page))
                add(std::move(*named));
    for (const text::TCharsetGuess& guess : text::GuessCharsets(sample.words)) {
        if (guess.name == "UTF-8")
            continue;
        const auto converter = text::TCharsetConverter::Open(guess.name);
        if (!converter || (!converter->SingleByte() && guess.confidence < SureOfMultiByte))
            continue;
        if (const auto sibling = WindowsSibling(guess.name))
            add(EncodingOfIcuName(*sibling));
        add(EncodingOfIcuName(guess.name));
    }
    add(EightBit(GedcomCharset::Windows1252));
    return candidates;
}

// How the words of the sample read as words of one script when read in a set.
text::TWordsReading ReadingOf(const TGedcomTextSample& sample, const TGedcomEncoding& encoding)
{
    TGedcomLineDecoder decoder(encoding);
    return text::ReadWordsOfOneScript(decoder.decode(sample.words));
}

struct Choice {
    TGedcomEncoding encoding;
    std::size_t unreadableWords = 0;
};

// The candidate under which the fewest words fail to read, the likeliest of equals.
Choice BestOf(const std::vector<TGedcomEncoding>& candidates, const TGedcomTextSample& sample)
{
    Choice best{candidates.front(), ReadingOf(sample, candidates.front()).unreadable};
    for (std::size_t i = 1; i < candidates.size() && best.unreadableWords > 0; ++i) {
        const std::size_t unreadable = ReadingOf(sample, candidates[i]).unreadable;
        if (unreadable < best.unreadableWords)
            best = {candidates[i], unreadable};
    }
    return best;
}

// Whether a set reads the words clearly better than the one read first: that one plainly does
// not fit (half its words or more do not read), and under the other half as many or fewer fail,
// and at least two fewer. A file in its set with a few stray bytes keeps its set.
bool ClearlyBetter(const Choice& other, const text::TWordsReading& first)
{
    constexpr std::size_t FewestMore = 2;
    return first.unreadable * 2 >= first.words && other.unreadableWords * 2 <= first.unreadable &&
           first.unreadable - other.unreadableWords >= FewestMore;
}

std::string Plural(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

// Where the first of several things is, or where the only one is.
std::string WhereFirst(std::size_t count, std::size_t line)
{
    return (count == 1 ? "on line " : "the first on line ") + std::to_string(line);
}

// What the file says of its set, as a warning begins.
std::string WhatTheFileSays(const TGedcomEncoding& encoding)
{
    if (encoding.byteOrderMarkLength > 0)
        return "The file's byte-order mark says its text is UTF-8";
    if (!encoding.declared.empty())
        return "The file says its text is " + encoding.declared;
    return "The file does not say which character set its text is in";
}

TGedcomEncoding WithMarkOf(TGedcomEncoding reread, const TGedcomEncoding& first)
{
    reread.byteOrderMarkLength = first.byteOrderMarkLength;
    reread.declared = first.declared;
    return reread;
}

// The file's text is read again in another set.
TGedcomCharsetReview Reread(const TGedcomEncoding& first, const Choice& chosen, const TGedcomTextSample& sample,
                            bool byScript)
{
    TGedcomCharsetReview review;
    review.reread = WithMarkOf(chosen.encoding, first);
    review.warning = WhatTheFileSays(first) + ", but " + Plural(sample.unreadable, "character does", "characters do") +
                     " not read in " + CharsetName(first) + " (" + WhereFirst(sample.unreadable, sample.firstUnreadableLine) +
                     "); its text was read as " + CharsetName(chosen.encoding) +
                     (byScript ? ", under which its names read as words of one script." : ".");
    return review;
}

// UTF-8 text that holds bytes that are not UTF-8.
TGedcomCharsetReview ReviewUtf8(const TGedcomEncoding& encoding, const TGedcomTextSample& sample)
{
    const std::vector<TGedcomEncoding> candidates = CandidateSets(sample, encoding);
    const Choice best = BestOf(candidates, sample);
    if (sample.utf8Sequences == 0) {
        // Nothing of it is UTF-8: an 8-bit text, in the set that reads it best, else the first.
        const bool byScript = best.unreadableWords < ReadingOf(sample, candidates.front()).unreadable;
        if (encoding.declared.empty() && encoding.byteOrderMarkLength == 0 && !byScript &&
            best.encoding.charset == GedcomCharset::Windows1252)
            return {WithMarkOf(best.encoding, encoding), {}};  // nothing claimed, nothing to tell
        return Reread(encoding, best, sample, byScript);
    }
    if (ClearlyBetter(best, ReadingOf(sample, encoding)))
        return Reread(encoding, best, sample, true);
    // A UTF-8 text with a few stray bytes: every UTF-8 character stays as it was read.
    const std::string fallback = CharsetName(candidates.front());
    const std::string where = WhereFirst(sample.notUtf8, sample.firstNotUtf8Line);
    const std::string strays = sample.notUtf8 == 1 ? "1 byte" : std::to_string(sample.notUtf8) + " bytes";
    const std::string readAs = (sample.notUtf8 == 1 ? "it was read as " : "they were read as ") + fallback;
    if (encoding.declared.empty() && encoding.byteOrderMarkLength == 0)
        return {std::nullopt, WhatTheFileSays(encoding) + "; its text is UTF-8 but for " + strays + " (" + where +
                                  "), " + (sample.notUtf8 == 1 ? "which was" : "which were") + " read as " + fallback + "."};
    return {std::nullopt, WhatTheFileSays(encoding) + ", but " + strays + " of it " + (sample.notUtf8 == 1 ? "is" : "are") +
                              " not UTF-8 (" + where + "): " + readAs + ", the rest of the text as UTF-8."};
}

// Text read in an 8-bit set that does not read in it, or that is UTF-8.
TGedcomCharsetReview ReviewEightBit(const TGedcomEncoding& encoding, const TGedcomTextSample& sample)
{
    if (sample.utf8Sequences > 0 && sample.notUtf8 == 0) {
        TGedcomEncoding utf8 = WithMarkOf(EightBit(GedcomCharset::Utf8), encoding);
        utf8.fallback = encoding.charset;
        utf8.fallbackCodePage = encoding.codePage;
        return {utf8, "The file says its text is " + DeclaredSet(encoding) +
                          ", but its text is UTF-8 (its bytes beyond ASCII form UTF-8 characters and nothing else); "
                          "it was read as UTF-8."};
    }
    if (sample.unreadable == 0)
        return {};
    std::vector<TGedcomEncoding> candidates = CandidateSets(sample, encoding);
    if (sample.utf8Sequences > 0) {
        TGedcomEncoding mixed = EightBit(GedcomCharset::Utf8);
        mixed.fallback = encoding.charset;
        mixed.fallbackCodePage = encoding.codePage;
        candidates.insert(candidates.begin(), mixed);
    }
    std::erase_if(candidates, [&](const TGedcomEncoding& candidate) { return CharsetName(candidate) == CharsetName(encoding); });
    if (!candidates.empty()) {
        const Choice best = BestOf(candidates, sample);
        if (ClearlyBetter(best, ReadingOf(sample, encoding)))
            return Reread(encoding, best, sample, true);
    }
    return {std::nullopt, Plural(sample.unreadable, "character", "characters") + " of the file " +
                              (sample.unreadable == 1 ? "does" : "do") + " not read in its character set (" +
                              DeclaredSet(encoding) + ") and stand as \"\xEF\xBF\xBD\", " +
                              WhereFirst(sample.unreadable, sample.firstUnreadableLine) + "."};
}

}  // namespace

TGedcomCharsetReview ReviewGedcomCharset(std::istream& input, const TGedcomEncoding& encoding)
{
    const TGedcomTextSample sample = SampleGedcomText(input, encoding);
    if (encoding.charset == GedcomCharset::Utf8)
        return sample.notUtf8 > 0 ? ReviewUtf8(encoding, sample) : TGedcomCharsetReview{};
    return ReviewEightBit(encoding, sample);
}

}  // namespace orvane::genealogy
