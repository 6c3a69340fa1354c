#include "places/place_text.h"

#include "places/letter_fold.h"
#include "text/utf8.h"

#include <array>
#include <optional>
#include <utility>

namespace orvane::places {
namespace {

bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string trimmed(std::string_view piece)
{
    while (!piece.empty() && isBlankOrControl(piece.front()))
        piece.remove_prefix(1);
    while (!piece.empty() && isBlankOrControl(piece.back()))
        piece.remove_suffix(1);
    return std::string(piece);
}

// The plain letters of the Latin-1 letters U+00C0 to U+00FF; the empty ones (× and ÷) drop.
// The sharp s becomes "B", as the gazetteer's index was built.
constexpr std::array<std::string_view, 64> kLatin1Letters{
    "A", "A",  "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // C0
    "TH", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "B", // D0
    "A", "A",  "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // E0
    "TH", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "Y", // F0
};

// What one character contributes to the current word; a blank ends the word.
std::string_view pieceOf(char32_t c)
{
    static constexpr std::string_view kUpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (c >= U'A' && c <= U'Z')
        return kUpperLetters.substr(c - U'A', 1);
    if (c >= U'a' && c <= U'z')
        return kUpperLetters.substr(c - U'a', 1);
    if (c == U' ' || c == U'-' || c == U'/')
        return " ";
    if (c == U'&')
        return "&";
    if (c >= 0xC0 && c <= 0xFF)
        return kLatin1Letters[c - 0xC0];
    return {};
}

std::optional<std::string_view> longFormOf(std::string_view word)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kLongForms{{
        {"ST", "SAINT"}, {"FT", "FORT"}, {"MT", "MOUNT"}, {"N", "NORTH"}, {"S", "SOUTH"},
        {"E", "EAST"}, {"W", "WEST"}, {"&", "AND"}, {"TWP", "TOWNSHIP"},
    }};
    for (const auto& [shortForm, longForm] : kLongForms) {
        if (word == shortForm)
            return longForm;
    }
    return std::nullopt;
}

// Builds the normalised text word by word. A word is complete at a blank or at the last character;
// a word that an unclosed "(" interrupts is completed when the text ends, so "London(England"
// keeps LONDON rather than losing the whole place.
class PlaceTextNormalizer {
public:
    void add(std::string_view piece) { word_ += piece; }

    void completeWord(bool atLastCharacter)
    {
        if (!atLastCharacter)
            onlyWord_ = false;
        if (const auto longForm = longFormOf(word_))
            word_ = *longForm;
        else if (isDroppedWord(atLastCharacter))
            word_.clear();
        if (!word_.empty()) {
            if (!output_.empty())
                output_ += ' ';
            output_ += word_;
            word_.clear();
        }
    }

    std::string result() && { return std::move(output_); }

private:
    bool isDroppedWord(bool atLastCharacter) const
    {
        if (atLastCharacter && !onlyWord_ && isTrailingNoise())
            return true;
        if (!onlyWord_ && output_.empty() && isLeadingNoise())
            return true;
        return word_ == "THE";
    }

    // "Salt Lake City" is SALT LAKE, but "Ban Co" and "East Parish" are names of their own.
    bool isTrailingNoise() const
    {
        return word_ == "CITY" || word_ == "COUNTY" || (word_ == "CO" && output_ != "BAN") ||
               (word_ == "PARISH" && output_ != "EAST");
    }

    bool isLeadingNoise() const
    {
        for (const std::string_view noise : {"PROB", "PROBABLY", "MAYBE", "OF", "FROM", "NEAR", "THE"}) {
            if (word_ == noise)
                return true;
        }
        return false;
    }

    std::string output_;
    std::string word_;
    bool onlyWord_ = true;
};

}  // namespace

std::vector<std::string> SplitText(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == separator) {
            pieces.push_back(trimmed(text.substr(start, index - start)));
            start = index + 1;
        } else if (index + 1 == text.size()) {
            pieces.push_back(trimmed(text.substr(start)));
        }
    }
    return pieces;
}

std::string PlainLetters(std::string_view text)
{
    std::string plain;
    for (const char32_t c : FoldBeyondLatin1(text::decodeUtf8(text)))
        plain += pieceOf(c);
    return plain;
}

std::string NormalizePlaceText(std::string_view text)
{
    // Letters beyond Latin-1 become plain letters first; those of Latin-1 follow the table above.
    const std::u32string characters = FoldBeyondLatin1(text::decodeUtf8(text));
    PlaceTextNormalizer normalizer;
    bool skipping = false;
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const char32_t c = characters[index];
        if (c == U'(')
            skipping = true;
        else if (c == U')')
            skipping = false;
        if (skipping)
            continue;
        const std::string_view piece = pieceOf(c);
        const bool atLastCharacter = index + 1 == characters.size();
        if (piece != " ")
            normalizer.add(piece);
        if (piece == " " || atLastCharacter)
            normalizer.completeWord(atLastCharacter);
    }
    if (skipping)
        normalizer.completeWord(true);
    return std::move(normalizer).result();
}

}  // namespace orvane::places
