#include "genealogy/gedcom/gedcom_date.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane::genealogy {

namespace {

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool isDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the calendar escapes ("@#DJULIAN@"); false when one names a calendar whose dates
// cannot be kept as they are written.
bool removeCalendarEscapes(std::string& text)
{
    for (std::size_t at = text.find("@#"); at != std::string::npos; at = text.find("@#", at)) {
        const std::size_t end = text.find('@', at + 2);
        if (end == std::string::npos)
            return true;  // not an escape: left to the parser
        const std::string calendar = upper(std::string_view(text).substr(at + 2, end - at - 2));
        if (calendar != "DJULIAN" && calendar != "DGREGORIAN")
            return false;
        text.replace(at, end + 1 - at, " ");
    }
    return true;
}

std::vector<std::string> splitAtBlanks(std::string_view text)
{
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t')
            ++at;
        if (at > start)
            tokens.emplace_back(text.substr(start, at - start));
    }
    return tokens;
}

std::string_view withoutTrailing(std::string_view token, std::string_view characters)
{
    while (!token.empty() && characters.find(token.back()) != std::string_view::npos)
        token.remove_suffix(1);
    return token;
}

bool isWeekday(std::string_view token)
{
    static constexpr std::array<std::string_view, 7> kWeekdays{"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                                                "THURSDAY", "FRIDAY", "SATURDAY"};
    const std::string word = upper(withoutTrailing(token, ",."));
    if (word.size() < 3)
        return false;
    return std::any_of(kWeekdays.begin(), kWeekdays.end(),
                       [&word](std::string_view day) { return day.starts_with(word); });
}

// "10th" → "10", "1st," → "1,"; anything else unchanged.
std::string withoutOrdinal(const std::string& token)
{
    const std::string_view word = withoutTrailing(token, ",.");
    if (word.size() < 3)
        return token;
    const std::string suffix = upper(word.substr(word.size() - 2));
    const std::string_view number = word.substr(0, word.size() - 2);
    if (number.size() > 2 || !isDigits(number) || (suffix != "ST" && suffix != "ND" && suffix != "RD" && suffix != "TH"))
        return token;
    return std::string(number) + token.substr(word.size());
}

bool isCirca(std::string_view token)
{
    const std::string word = upper(withoutTrailing(token, "."));
    return word == "C" || word == "CA" || word == "CIRCA";
}

// "1750/51" → "1751", the later of the two years of a dual date; empty when the token is none.
std::string laterDualYear(std::string_view token)
{
    const std::size_t slash = token.find('/');
    if (slash == std::string_view::npos)
        return {};
    const std::string_view first = token.substr(0, slash);
    const std::string_view second = token.substr(slash + 1);
    if (first.size() < 3 || first.size() > 4 || second.empty() || second.size() > first.size() || !isDigits(first) ||
        !isDigits(second))
        return {};
    const int year = std::stoi(std::string(first));
    int scale = 1;
    for (std::size_t i = 0; i < second.size(); ++i)
        scale *= 10;
    int later = year - year % scale + std::stoi(std::string(second));
    if (later <= year)
        later += scale;
    return later - year <= 1 ? std::to_string(later) : std::string();
}

// Three capitals as one number, so that a word is matched in one comparison.
constexpr std::uint32_t WordCode(std::string_view word)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(word[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(word[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(word[2])) << 16;
}

// A few three-letter words by their codes, each in its own slot of a small table: a word is
// found, or found missing, with one probe and one comparison, where a chain of comparisons
// cost a dozen branches for every date of a large file. The multiplier was chosen to spread
// the words over the slots without collisions, which the table's construction checks.
template <std::size_t Words, unsigned SlotBits, std::uint32_t Multiplier>
class WordTable {
public:
    struct Word {
        std::string_view text;
        std::uint8_t value;  // never 0, which means no word
    };

    constexpr explicit WordTable(const std::array<Word, Words>& words)
    {
        for (const Word& word : words) {
            Slot& slot = slots_[SlotOf(WordCode(word.text))];
            if (slot.value != 0)
                throw std::logic_error("two words share a slot: choose another multiplier");
            slot = {WordCode(word.text), word.value};
        }
    }

    // The value of the word at the start of `text` (three characters at least), or 0.
    constexpr std::uint8_t find(std::string_view text) const
    {
        const std::uint32_t code = WordCode(text);
        const Slot& slot = slots_[SlotOf(code)];
        return slot.code == code ? slot.value : 0;
    }

private:
    struct Slot {
        std::uint32_t code = 0;
        std::uint8_t value = 0;
    };

    static constexpr std::size_t SlotOf(std::uint32_t code) { return (code * Multiplier) >> (32 - SlotBits); }

    std::array<Slot, std::size_t{1} << SlotBits> slots_{};
};

constexpr WordTable<12, 4, 26577> Months({{{"JAN", 1},
                                           {"FEB", 2},
                                           {"MAR", 3},
                                           {"APR", 4},
                                           {"MAY", 5},
                                           {"JUN", 6},
                                           {"JUL", 7},
                                           {"AUG", 8},
                                           {"SEP", 9},
                                           {"OCT", 10},
                                           {"NOV", 11},
                                           {"DEC", 12}}});

constexpr auto QualifierValue(TDateQualifier qualifier) { return static_cast<std::uint8_t>(qualifier); }

constexpr WordTable<5, 3, 124155> Qualifiers({{{"ABT", QualifierValue(TDateQualifier::About)},
                                               {"AFT", QualifierValue(TDateQualifier::After)},
                                               {"BEF", QualifierValue(TDateQualifier::Before)},
                                               {"CAL", QualifierValue(TDateQualifier::Calculated)},
                                               {"EST", QualifierValue(TDateQualifier::Estimated)}}});

// The value of a digit character; 10 or more for any other character.
constexpr unsigned DigitValue(char c) { return static_cast<unsigned char>(c - '0'); }

// The value of a word of three or four digits, or -1.
int PlainYear(std::string_view word)
{
    const unsigned first = DigitValue(word[0]);
    const unsigned second = DigitValue(word[1]);
    const unsigned third = DigitValue(word[2]);
    if (first > 9 || second > 9 || third > 9)
        return -1;
    const auto value = static_cast<int>(first * 100 + second * 10 + third);
    if (word.size() == 3)
        return value;
    const unsigned fourth = DigitValue(word[3]);
    return fourth > 9 ? -1 : value * 10 + static_cast<int>(fourth);
}

// The value of a word of one or two digits, or -1.
int PlainDay(std::string_view word)
{
    if (word.empty() || word.size() > 2)
        return -1;
    const unsigned first = DigitValue(word[0]);
    if (first > 9)
        return -1;
    if (word.size() == 1)
        return static_cast<int>(first);
    const unsigned second = DigitValue(word[1]);
    return second > 9 ? -1 : static_cast<int>(first * 10 + second);
}

// Where the year begins in a plain date: after its last blank, which is four or five characters
// from the end for a year of three or four digits; 0 for a year alone. `npos` when the last word
// cannot be such a year.
std::size_t PlainYearStart(std::string_view text)
{
    const std::size_t size = text.size();
    if (size >= 4 && text[size - 4] == ' ')
        return size - 3;
    if (size >= 5 && text[size - 5] == ' ')
        return size - 4;
    if (size == 3 || size == 4)
        return 0;
    return std::string_view::npos;
}

}  // namespace

// Read from the end: the year is the last word, the month the three letters before it, the day
// whatever is left.
std::optional<TGedcomDate> ReadPlainGedcomDate(std::string_view text)
{
    // The longest plain date is "ABT 12 JAN 1900".
    if (text.size() > 15)
        return std::nullopt;
    TGedcomDate result;
    TFlexDatePart& part = result.Date.Date1;
    part.Qualifier = TDateQualifier::None;
    if (text.size() > 4 && text[3] == ' ') {
        if (const std::uint8_t qualifier = Qualifiers.find(text)) {
            part.Qualifier = static_cast<TDateQualifier>(qualifier);
            text.remove_prefix(4);
        }
    }
    const std::size_t yearAt = PlainYearStart(text);
    if (yearAt == std::string_view::npos)
        return std::nullopt;
    // A year below 100 would be read as a day or moved into another century.
    const int year = PlainYear(text.substr(yearAt));
    if (year < 100 || year > 3000)
        return std::nullopt;
    part.Year = static_cast<std::int16_t>(year);
    if (yearAt == 0)
        return result;
    if (yearAt < 4 || (yearAt > 4 && text[yearAt - 5] != ' '))
        return std::nullopt;
    const std::uint8_t month = Months.find(text.substr(yearAt - 4, 3));
    if (month == 0)
        return std::nullopt;
    part.Month = month;
    if (yearAt == 4)
        return result;
    const int day = PlainDay(text.substr(0, yearAt - 5));
    // Every month has 28 days: only a later day needs the calendar.
    if (day < 1 || (day > 28 && day > FlexDaysInMonth(part.Month, part.Year)))
        return std::nullopt;
    part.Day = static_cast<std::uint8_t>(day);
    return result;
}

TGedcomDate ReadGedcomDate(std::string_view text, DateOrder order)
{
    TGedcomDate result;
    ClearFlexDate(result.Date);
    std::string value(text);
    if (!removeCalendarEscapes(value)) {
        result.FullyRead = false;
        return result;
    }
    std::vector<std::string> tokens = splitAtBlanks(value);
    // An interpreted date: the date, then its phrase in parentheses, which is dropped.
    if (!tokens.empty() && upper(tokens.front()) == "INT") {
        const std::string_view afterInt = std::string_view(value).substr(value.find_first_not_of(" \t") + 3);
        tokens = splitAtBlanks(afterInt.substr(0, afterInt.find('(')));
    }
    if (!tokens.empty() && isWeekday(tokens.front()))
        tokens.erase(tokens.begin());
    std::string cleaned;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string token = withoutOrdinal(tokens[i]);
        if (isCirca(token) && i + 1 < tokens.size() && std::isdigit(static_cast<unsigned char>(tokens[i + 1][0])))
            token = "ABT";
        else if (const std::string year = laterDualYear(token); !year.empty())
            token = year;
        if (!cleaned.empty())
            cleaned += ' ';
        cleaned += token;
    }
    const ParsedFlexDate parsed = StrToFlexDate(cleaned, order);
    result.Date = parsed.date;
    result.FullyRead = !parsed.error;
    return result;
}

}  // namespace orvane::genealogy
