/*
 * Folds place-name text so that spellings with and without accents can be compared. Characters
 * above U+00FF are taken apart by utf8proc compatibility decomposition with marks stripped. Each
 * resulting piece is kept only as an upper-case ASCII letter, a blank or a hyphen, or else looked
 * up in a table of letters that decomposition leaves whole. Separately, text is case-folded and
 * composed by utf8proc and split into words. MeetsOnlyFolded compares the words of two texts as
 * written and then again after each word passes through PlainLetters, and it answers true only
 * when the second comparison succeeds and the first fails.
 */
#include "places/letter_fold.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

#include "places/place_text.h"
#include "text/utf8.h"

namespace orvane::places {

namespace {

// The letters whose stroke, bar or hook is part of the letter, so that decomposing leaves them
// whole, with the plain letters they are written as without it.
constexpr std::array<std::pair<char32_t, std::u32string_view>, 58> kUndecomposedLetters{{
    {0x0110, U"D"},  {0x0111, U"D"},  {0x0126, U"H"},  {0x0127, U"H"},  {0x0131, U"I"},  {0x0138, U"K"},
    {0x0141, U"L"},  {0x0142, U"L"},  {0x014A, U"N"},  {0x014B, U"N"},  {0x0152, U"OE"}, {0x0153, U"OE"},
    {0x0166, U"T"},  {0x0167, U"T"},  {0x0180, U"B"},  {0x0181, U"B"},  {0x0187, U"C"},  {0x0188, U"C"},
    {0x0189, U"D"},  {0x018A, U"D"},  {0x018F, U"A"},  {0x0191, U"F"},  {0x0192, U"F"},  {0x0193, U"G"},
    {0x0197, U"I"},  {0x0198, U"K"},  {0x0199, U"K"},  {0x019A, U"L"},  {0x019D, U"N"},  {0x019F, U"O"},
    {0x01A4, U"P"},  {0x01A5, U"P"},  {0x01AB, U"T"},  {0x01AC, U"T"},  {0x01AD, U"T"},  {0x01AE, U"T"},
    {0x01B2, U"V"},  {0x01B3, U"Y"},  {0x01B4, U"Y"},  {0x01B5, U"Z"},  {0x01B6, U"Z"},  {0x01E4, U"G"},
    {0x01E5, U"G"},  {0x023B, U"C"},  {0x023C, U"C"},  {0x023D, U"L"},  {0x0246, U"E"},  {0x0247, U"E"},
    {0x024C, U"R"},  {0x024D, U"R"},  {0x024E, U"Y"},  {0x024F, U"Y"},  {0x0253, U"B"},  {0x0256, U"D"},
    {0x0257, U"D"},  {0x0259, U"A"},  {0x0268, U"I"},  {0x1E9E, U"B"},
}};

std::u32string_view undecomposedLetter(char32_t c)
{
    // lower_bound needs the table sorted by code point; an entry out of order would make lookups
    // for it and its neighbours miss.
    const auto it = std::lower_bound(kUndecomposedLetters.begin(), kUndecomposedLetters.end(), c,
                                     [](const auto& entry, char32_t wanted) { return entry.first < wanted; });
    // A character not in the table gives an empty view, so callers append nothing for it.
    return it != kUndecomposedLetters.end() && it->first == c ? it->second : std::u32string_view{};
}

// What one decomposed character adds: an ASCII letter in upper case, a blank or a hyphen as
// they are, a letter of the table above by its plain letters, nothing otherwise.
void appendPlain(std::u32string& out, char32_t c)
{
    // Lower-case ASCII is raised by a fixed offset, for example 'd' becomes 'D'.
    if (c >= U'a' && c <= U'z')
        out += static_cast<char32_t>(c - U'a' + U'A');
    else if ((c >= U'A' && c <= U'Z') || c == U' ' || c == U'-')
        out += c;
    else
        out += undecomposedLetter(c);
}

void appendFolded(std::u32string& out, char32_t c)
{
    // Compatibility decomposition takes ligatures and letter-like signs apart ("ǆ", "ﬁ"),
    // stripping marks takes the accents off, lumping turns the many spaces and dashes into one.
    constexpr auto kOptions =
        static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_STRIPMARK | UTF8PROC_LUMP);
    // utf8proc_decompose_char returns the number of code points the decomposition needs, which may
    // be more than these 32 slots.
    std::array<utf8proc_int32_t, 32> decomposed{};
    int boundClass = 0;
    const utf8proc_ssize_t count = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), decomposed.data(),
                                                           static_cast<utf8proc_ssize_t>(decomposed.size()),
                                                           kOptions, &boundClass);
    // A negative count is an error, and a count above the buffer size means the buffer was too
    // small. Both fall back to the table for the original character, which adds its plain letters
    // if it is listed and nothing otherwise.
    if (count <= 0 || count > static_cast<utf8proc_ssize_t>(decomposed.size())) {
        out += undecomposedLetter(c);
        return;
    }
    // For example U+01C6 decomposes to d and z with its caron stripped, and appendPlain turns
    // these into "DZ"; pieces from other scripts add nothing.
    for (utf8proc_ssize_t i = 0; i < count; ++i)
        appendPlain(out, static_cast<char32_t>(decomposed[static_cast<std::size_t>(i)]));
}

bool isWordCharacter(char32_t c)
{
    // Letters of every kind, the three mark categories and decimal digits make words. Punctuation
    // such as the hyphen in "Saint-Étienne" splits it into "saint" and "étienne".
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
        return true;
    default:
        return false;
    }
}

// Lower case and composed, so that "Å" and "A" with a combining ring are one letter.
std::u32string caseFolded(std::string_view text)
{
    // The text is decoded and encoded again before mapping; anything utf8proc_map still rejects
    // gives a negative length and an empty result below.
    const std::string wellFormed = text::encodeUtf8(text::decodeUtf8(text));
    utf8proc_uint8_t* mapped = nullptr;
    const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
    const utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(wellFormed.data()),
                                                 static_cast<utf8proc_ssize_t>(wellFormed.size()), &mapped, options);
    // utf8proc_map allocates its output with malloc. Ownership is taken before the length check,
    // so the buffer is freed on the error path too.
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
    if (length < 0)
        return {};
    return text::decodeUtf8(std::string_view(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length)));
}

// Parenthesised text is removed with its brackets, and nesting is counted: "Paris (Texas)" gives
// "Paris ". A stray ")" at depth 0 is dropped and cannot drive the depth negative, so "a)b(c"
// gives "ab".
std::string withoutParentheses(std::string_view text)
{
    std::string out;
    int depth = 0;
    for (const char c : text) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            depth = std::max(depth - 1, 0);
        else if (depth == 0)
            out += c;
    }
    return out;
}

bool allIn(const std::vector<std::u32string>& words, const std::vector<std::u32string>& among)
{
    // An empty `words` gives true. Each word is searched linearly in `among`, and duplicates need
    // only one match.
    return std::all_of(words.begin(), words.end(), [&among](const std::u32string& word) {
        return std::find(among.begin(), among.end(), word) != among.end();
    });
}

std::vector<std::u32string> foldedWords(const std::vector<std::u32string>& words)
{
    std::vector<std::u32string> folded;
    folded.reserve(words.size());
    // Each word goes out as UTF-8 through PlainLetters and back, keeping one entry per word in the
    // same order.
    for (const std::u32string& word : words)
        folded.push_back(text::decodeUtf8(PlainLetters(text::encodeUtf8(word))));
    return folded;
}

}  // namespace

std::vector<std::u32string> WrittenWords(std::string_view text)
{
    std::vector<std::u32string> words;
    std::u32string word;
    for (const char32_t c : caseFolded(text)) {
        if (isWordCharacter(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    // The last word has no separator after it and is pushed here.
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

bool MeetsOnlyFolded(std::string_view written, std::string_view name)
{
    // Plain ASCII on both sides leaves nothing to fold: most names, and the search asks of each.
    const auto plain = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // Two pure-ASCII texts give false at once, without any case folding or splitting.
    if (plain(written) && plain(name))
        return false;
    const std::vector<std::u32string> writtenWords = WrittenWords(withoutParentheses(written));
    const std::vector<std::u32string> nameWords = WrittenWords(name);
    // A written text with no words, for example only parentheses or punctuation, gives false. So
    // does one whose words all appear literally in the name, since folding was not needed to meet
    // it.
    if (writtenWords.empty() || allIn(writtenWords, nameWords))
        return false;
    return allIn(foldedWords(writtenWords), foldedWords(nameWords));
}

std::u32string FoldBeyondLatin1(std::u32string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    // Characters up to U+00FF are copied unchanged. Each character above it may add several (œ
    // gives "OE") or none.
    for (const char32_t c : text) {
        if (c <= 0xFF)
            out += c;
        else
            appendFolded(out, c);
    }
    return out;
}

}  // namespace orvane::places
