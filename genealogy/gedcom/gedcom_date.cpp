#include "genealogy/gedcom/gedcom_date.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "genealogy/gedcom/gedcom_calendar_date.h"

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

// Puts a word of its own in the place of each calendar escape ("@#DJULIAN@", "@#DFRENCH R@"),
// which may hold a blank; see CalendarMark.
std::string markCalendarEscapes(std::string_view text)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find("@#"); at != std::string_view::npos; at = text.find("@#", from)) {
        const std::size_t end = text.find('@', at + 2);
        if (end == std::string_view::npos)
            break;  // not an escape: left to the parser
        out.append(text.substr(from, at - from));
        out += ' ' + CalendarMark(CalendarOfEscape(text.substr(at + 2, end - at - 2))) + ' ';
        from = end + 1;
    }
    out.append(text.substr(from));
    return out;
}

// An en or em dash between two numbers ("1-3 July 1035" written with an en dash) as the "-" of a
// range; any other stays as it is.
std::string withDashesBetweenNumbers(std::string_view text)
{
    static constexpr std::array<std::string_view, 2> Dashes{"\xE2\x80\x93", "\xE2\x80\x94"};
    std::string out(text);
    for (const std::string_view dash : Dashes) {
        for (std::size_t at = out.find(dash); at != std::string::npos; at = out.find(dash, at + 1)) {
            const std::size_t before = out.find_last_not_of(' ', at == 0 ? std::string::npos : at - 1);
            const std::size_t after = out.find_first_not_of(' ', at + dash.size());
            const auto digitAt = [&out](std::size_t i) { return i < out.size() && out[i] >= '0' && out[i] <= '9'; };
            if (at > 0 && digitAt(before) && digitAt(after))
                out.replace(at, dash.size(), "-");
        }
    }
    return out;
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

// Two numbers joined by "/" where a file means one or the other: two years ("1056/1060",
// "1763/65") or two days of one month ("8/9 JUL 1457").
struct SlashPair {
    std::size_t word = 0;  // the word that holds them
    std::string first;
    std::string second;
    bool dualYear = false;  // a year and the next one: the later year alone
};

bool isMonthWord(std::string_view word);

std::optional<SlashPair> findSlashPair(const std::vector<std::string>& words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = withoutTrailing(words[i], ",.;");
        const std::size_t slash = word.find('/');
        if (slash == std::string_view::npos)
            continue;
        const std::string_view first = word.substr(0, slash);
        const std::string_view second = word.substr(slash + 1);
        if (!isDigits(first) || !isDigits(second) || first.size() > 4 || second.size() > 4)
            continue;
        if (first.size() >= 3) {
            // A second number shorter than the first stands for the first later year that
            // ends in its digits: 1763/65 is 1765, 1647/16 is 1716, 1699/00 is 1700.
            const int year = std::stoi(std::string(first));
            int later = std::stoi(std::string(second));
            if (second.size() < first.size()) {
                int scale = 1;
                for (std::size_t digit = 0; digit < second.size(); ++digit)
                    scale *= 10;
                later += year - year % scale;
                if (later <= year)
                    later += scale;
            }
            return SlashPair{i, std::string(first), std::to_string(later), later == year + 1};
        }
        if (second.size() <= 2 && i + 1 < words.size() && isMonthWord(words[i + 1]))
            return SlashPair{i, std::string(first), std::string(second), false};
    }
    return std::nullopt;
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

namespace {

bool isMonthWord(std::string_view word)
{
    const std::string letters = upper(withoutTrailing(word, ",."));
    return letters.size() >= 3 && Months.find(letters) != 0;
}

bool hasYear(const TFlexDate& date) { return date.Date1.Year != 0 || date.Date2.Year != 0; }

void takeLoneDayAsYear(TFlexDatePart& part)
{
    if (!FlexDatePartIsEmpty(part) && part.Day != 0 && part.Month == 0 && part.Year == 0) {
        part.Year = part.Day;
        part.Day = 0;
    }
}

}  // namespace

void TakeLoneDayAsYear(TFlexDate& date)
{
    takeLoneDayAsYear(date.Date1);
    takeLoneDayAsYear(date.Date2);
    NormalizeFlexDate(date);
}

namespace {

std::string joined(const std::vector<std::string>& words, std::size_t first, std::size_t count)
{
    std::string text;
    for (std::size_t i = first; i < first + count; ++i) {
        if (!text.empty())
            text += ' ';
        text += words[i];
    }
    return text;
}

// A phrase around a date ("WILL PROVED 19 MAY 1725", "soon bef. 4 March 1304"): the longest
// run of words that reads as a date with a year, the first of equal length. The search is kept
// to the first words of a long text, which is not a date written with a few words around it.
std::optional<TFlexDate> dateInPhrase(const std::vector<std::string>& words, DateOrder order)
{
    constexpr std::size_t MostWords = 16;
    constexpr std::size_t LongestRun = 10;
    const std::size_t count = std::min(words.size(), MostWords);
    for (std::size_t length = std::min(count, LongestRun); length > 0; --length) {
        for (std::size_t first = 0; first + length <= count; ++first) {
            const ParsedFlexDate parsed = StrToFlexDate(joined(words, first, length), order, YearReading::Literal);
            if (!parsed.error && hasYear(parsed.date))
                return parsed.date;
        }
    }
    return std::nullopt;
}

// Whether a date prints as a text that reads back as the program's own files read it; a date the
// parser gave up on may hold a year later than any date holds (the year as far as it was read).
bool readsBack(const TFlexDate& date, DateOrder order)
{
    return !StrToFlexDate(FlexDateToStr(date, false, false), order, YearReading::Literal).error;
}

// The words of a date without calendar escapes, as the flexible date parser reads them with
// every year as written; a date inside a phrase when the whole does not read. A text that does
// not read keeps what was read before the word the parser stopped at, when that holds a year,
// and no date otherwise.
TGedcomDate readWords(const std::vector<std::string>& words, DateOrder order)
{
    ParsedFlexDate parsed = StrToFlexDate(joined(words, 0, words.size()), order, YearReading::Literal);
    if (!parsed.error) {
        TakeLoneDayAsYear(parsed.date);
        return {parsed.date, true};
    }
    TGedcomDate result{{}, false};
    if (const auto found = dateInPhrase(words, order))
        result.Date = *found;
    else if (hasYear(parsed.date) && readsBack(parsed.date, order))
        result.Date = parsed.date;
    return result;
}

// Two dates a slash pair gives, joined by "or"; the first alone, not read in full, when
// either is a range of its own.
TGedcomDate readSlashPair(std::vector<std::string> words, const SlashPair& pair, DateOrder order)
{
    words[pair.word] = pair.first;
    const TGedcomDate first = readWords(words, order);
    words[pair.word] = pair.second;
    const TGedcomDate second = readWords(words, order);
    if (first.Date.Range != TDateRangeKind::Single || second.Date.Range != TDateRangeKind::Single ||
        FlexDateIsEmpty(first.Date) || FlexDateIsEmpty(second.Date))
        return {first.Date, false};
    TGedcomDate result{first.Date, first.FullyRead && second.FullyRead};
    result.Date.Date2 = second.Date.Date1;
    result.Date.Range = TDateRangeKind::Or;
    NormalizeFlexDate(result.Date);
    return result;
}

}  // namespace

TGedcomDate ReadGedcomDate(std::string_view text, DateOrder order)
{
    const std::string value = markCalendarEscapes(withDashesBetweenNumbers(text));
    std::vector<std::string> tokens = splitAtBlanks(value);
    // An interpreted date: the date, then its phrase in parentheses, which is dropped.
    if (!tokens.empty() && upper(tokens.front()) == "INT") {
        const std::string_view afterInt = std::string_view(value).substr(value.find_first_not_of(" \t") + 3);
        tokens = splitAtBlanks(afterInt.substr(0, afterInt.find('(')));
    }
    if (!tokens.empty() && isWeekday(tokens.front()))
        tokens.erase(tokens.begin());
    bool otherCalendar = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string& token = tokens[i];
        if (const auto calendar = CalendarOfMark(token)) {
            if (*calendar == TGedcomCalendar::Roman || *calendar == TGedcomCalendar::Unknown)
                return {{}, false};  // no arithmetic is known for it: no date
            otherCalendar = otherCalendar || *calendar == TGedcomCalendar::Hebrew ||
                            *calendar == TGedcomCalendar::FrenchRepublican;
            continue;
        }
        token = withoutOrdinal(token);
        if (isCirca(token) && i + 1 < tokens.size() && std::isdigit(static_cast<unsigned char>(tokens[i + 1][0])))
            token = "ABT";
    }
    if (otherCalendar) {
        const auto date = ReadCalendarDate(tokens, order);
        return date ? TGedcomDate{*date, true} : TGedcomDate{{}, false};
    }
    std::erase_if(tokens, [](const std::string& token) { return CalendarOfMark(token).has_value(); });
    if (const auto pair = findSlashPair(tokens)) {
        if (!pair->dualYear)
            return readSlashPair(std::move(tokens), *pair, order);
        tokens[pair->word] = pair->second;
    }
    return readWords(tokens, order);
}

}  // namespace orvane::genealogy
