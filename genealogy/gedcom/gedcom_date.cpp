#include "genealogy/gedcom/gedcom_date.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "genealogy/gedcom/french_republican_calendar.h"
#include "genealogy/gedcom/gedcom_calendar_date.h"
#include "genealogy/gedcom/hebrew_calendar.h"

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

// The suffix English writes after a day: "st" after 1, 21 and 31, "nd" after 2 and 22, "rd"
// after 3 and 23, "th" after every other day.
std::string_view OrdinalSuffix(int day)
{
    if (day % 100 >= 11 && day % 100 <= 13)
        return "TH";
    switch (day % 10) {
    case 1: return "ST";
    case 2: return "ND";
    case 3: return "RD";
    default: return "TH";
    }
}

// "10th" → "10", "1st," → "1,"; anything else, "11st" too, unchanged.
std::string withoutOrdinal(const std::string& token)
{
    const std::string_view word = withoutTrailing(token, ",.");
    if (word.size() < 3)
        return token;
    const std::string suffix = upper(word.substr(word.size() - 2));
    const std::string_view number = word.substr(0, word.size() - 2);
    if (number.size() > 2 || !isDigits(number) || suffix != OrdinalSuffix(std::stoi(std::string(number))))
        return token;
    return std::string(number) + token.substr(word.size());
}

bool isCirca(std::string_view token)
{
    const std::string word = upper(withoutTrailing(token, "."));
    return word == "C" || word == "CA" || word == "CIRCA";
}

// The year glued to a circa ("c.1850", "C1850", "ca.1850", "circa1850"); empty for any other word.
std::string_view yearAfterCirca(std::string_view token)
{
    const std::string word = upper(token);
    for (const std::string_view circa : {"CIRCA", "CA", "C"}) {
        if (!word.starts_with(circa))
            continue;
        std::string_view year = token.substr(circa.size());
        if (year.starts_with('.'))
            year.remove_prefix(1);
        if (isDigits(year) && year.size() <= 4)
            return year;
    }
    return {};
}

// 10 to the power of the number of digits: what a year's last digits count up to.
int ScaleOf(std::string_view digits)
{
    int scale = 1;
    for (std::size_t digit = 0; digit < digits.size(); ++digit)
        scale *= 10;
    return scale;
}

// The first year after `year` whose last digits are `digits` (one or two, or three for a year of
// four): 1763 and "65" give 1765, 1699 and "00" give 1700, 1125 and "5" give 1135.
int LaterYearEndingIn(int year, std::string_view digits)
{
    const int scale = ScaleOf(digits);
    int later = std::stoi(std::string(digits)) + year - year % scale;
    if (later <= year)
        later += scale;
    return later;
}

// The year whose last digits `digits` replace: 1444 and "24" give 1424, 434 and "21" give 421.
int YearInSameCentury(int year, std::string_view digits)
{
    return year - year % ScaleOf(digits) + std::stoi(std::string(digits));
}

// A word without the brackets, quotes, points and question marks around it: "(or" is "or",
// "'30)" is "30", "'08?)" is "08".
std::string_view bareWord(std::string_view word)
{
    while (!word.empty() && (word.front() == '(' || word.front() == '\'' || word.front() == '"' || word.front() == '?'))
        word.remove_prefix(1);
    return withoutTrailing(word, ",.;:)'\"?");
}

// The range kind a word of a date names ("BET", "and", "(or"), nothing for any other word.
std::optional<TDateRangeKind> rangeWordOf(std::string_view word)
{
    const std::string letters = upper(bareWord(word));
    if (letters.empty() || !std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return std::nullopt;
    return DateRangeWord(letters);
}

// Whether a range word ends the first side of a range and begins the second ("AND", "OR",
// "TO"), as opposed to one that opens a range ("BET", "FROM").
bool beginsSecondSide(TDateRangeKind kind) { return kind != TDateRangeKind::Between && kind != TDateRangeKind::From; }

// Two numbers joined by "/" where a file means one or the other: two years ("1056/1060",
// "1763/65") or two days of one month ("8/9 JUL 1457").
struct SlashPair {
    std::size_t word = 0;  // the word that holds them
    std::string first;
    std::string second;
    bool dualYear = false;  // a year and the next one: the later year alone
};

bool isMonthWord(std::string_view word);

// The slash pair in one word, if it holds one.
std::optional<SlashPair> slashPairAt(const std::vector<std::string>& words, std::size_t i)
{
    const std::string_view word = withoutTrailing(words[i], ",.;");
    const std::size_t slash = word.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view first = word.substr(0, slash);
    const std::string_view second = word.substr(slash + 1);
    if (!isDigits(first) || !isDigits(second) || first.size() > 4 || second.size() > 4)
        return std::nullopt;
    if (first.size() >= 3) {
        // A second number shorter than the first stands for the first later year that ends in
        // its digits: 1763/65 is 1765, 1647/16 is 1716, 1699/00 is 1700.
        const int year = std::stoi(std::string(first));
        const int later = second.size() < first.size() ? LaterYearEndingIn(year, second) : std::stoi(std::string(second));
        return SlashPair{i, std::string(first), std::to_string(later), later == year + 1};
    }
    if (second.size() <= 2 && i + 1 < words.size() && isMonthWord(words[i + 1]))
        return SlashPair{i, std::string(first), std::string(second), false};
    return std::nullopt;
}

// Every dual year ("1712/13") becomes its later year, on both sides of a range alike.
void resolveDualYears(std::vector<std::string>& words)
{
    for (std::size_t i = 0; i < words.size(); ++i)
        if (const auto pair = slashPairAt(words, i); pair && pair->dualYear)
            words[i] = pair->second;
}

// The first slash pair that means one date or another.
std::optional<SlashPair> findSlashPair(const std::vector<std::string>& words)
{
    for (std::size_t i = 0; i < words.size(); ++i)
        if (const auto pair = slashPairAt(words, i))
            return pair;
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

bool isMonthWord(std::string_view word) { return MonthOfWord(upper(withoutTrailing(word, ",."))) != 0; }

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

// A word that ends in a year of four digits: "1850", "1850,", "28.10.1805", "5/1/1900".
bool endsInFourDigitYear(std::string_view word)
{
    word = bareWord(word);
    std::size_t digits = 0;
    while (digits < word.size() && DigitValue(word[word.size() - 1 - digits]) <= 9)
        ++digits;
    if (digits != 4)
        return false;
    return digits == word.size() || std::string_view("./-").find(word[word.size() - 5]) != std::string_view::npos;
}

bool isEraWord(std::string_view word)
{
    std::string letters = upper(bareWord(word));
    std::erase(letters, '.');
    return letters == "BC" || letters == "BCE" || letters == "AD" || letters == "CE";
}

// What makes a number inside a phrase a year: four digits, an era or a month name beside it.
// "Age 45", "Room 101" and "CLEARED 11/88" hold none of them.
struct YearEvidence {
    bool fourDigits = false;
    bool any = false;
};

YearEvidence yearEvidence(const std::vector<std::string>& words, std::size_t first, std::size_t count)
{
    YearEvidence evidence;
    for (std::size_t i = first; i < first + count; ++i) {
        if (endsInFourDigitYear(words[i]))
            evidence.fourDigits = true;
        else if (isEraWord(words[i]) || MonthOfWord(upper(bareWord(words[i]))) != 0)
            evidence.any = true;
    }
    evidence.any = evidence.any || evidence.fourDigits;
    return evidence;
}

// A phrase around a date ("WILL PROVED 19 MAY 1725", "soon bef. 4 March 1304"): the longest
// run of words that reads as a date with a year, the first of equal length; a run whose year is
// written with four digits wins over any other. Inside a phrase a number is a year only with
// four digits, an era or a month name beside it, so "Died aged 80 in 1850" is 1850 and "Age 45"
// no date. The search is kept to the first words of a long text, which is not a date written
// with a few words around it.
std::optional<TFlexDate> dateInPhrase(const std::vector<std::string>& words, DateOrder order)
{
    constexpr std::size_t MostWords = 16;
    constexpr std::size_t LongestRun = 10;
    const std::size_t count = std::min(words.size(), MostWords);
    std::optional<TFlexDate> withoutFourDigits;
    for (std::size_t length = std::min(count, LongestRun); length > 0; --length) {
        for (std::size_t first = 0; first + length <= count; ++first) {
            const YearEvidence evidence = yearEvidence(words, first, length);
            if (!evidence.any || (!evidence.fourDigits && withoutFourDigits))
                continue;
            const ParsedFlexDate parsed = StrToFlexDate(joined(words, first, length), order, YearReading::Literal);
            // A run that begins with "or" or "to" has lost the date before it.
            if (parsed.error || !hasYear(parsed.date) || FlexDatePartIsEmpty(parsed.date.Date1))
                continue;
            if (evidence.fourDigits)
                return parsed.date;
            withoutFourDigits = parsed.date;
        }
    }
    return withoutFourDigits;
}

// Whether a date prints as a text that reads back as the program's own files read it; a date the
// parser gave up on may hold a year later than any date holds (the year as far as it was read).
bool readsBack(const TFlexDate& date, DateOrder order)
{
    return !StrToFlexDate(FlexDateToStr(date, false, false), order, YearReading::Literal).error;
}

// A word that is plainly a year on its own: three or four digits ("1850", "1010?", "?522").
bool isYearWord(std::string_view word)
{
    const std::string_view bare = bareWord(word);
    return isDigits(bare) && bare.size() >= 3 && bare.size() <= 4;
}

// The words of a text cut where one of the dates it writes ends: at range words, dashes, a "?"
// before a number ("abt. 1023 or ? - 1032", "aft. 499 ?522"), a dash inside a word
// ("1195-1226") and a second year ("1307 Gloucester 1282"). Words in brackets are a phrase
// and left out.
std::vector<std::vector<std::string>> datePieces(const std::vector<std::string>& words)
{
    std::vector<std::vector<std::string>> pieces(1);
    bool pieceHasYear = false;
    bool inBrackets = false;
    const auto cut = [&] {
        if (!pieces.back().empty())
            pieces.emplace_back();
        pieceHasYear = false;
    };
    for (const std::string& word : words) {
        const bool opens = word.starts_with('(');
        const bool closes = word.find(')') != std::string::npos;
        if (opens || inBrackets) {
            inBrackets = !closes;
            continue;
        }
        if (word == "-" || rangeWordOf(word) || word.starts_with('?'))
            cut();
        std::string_view rest = bareWord(word);
        if (rest.empty() || rangeWordOf(word))
            continue;
        for (std::size_t dash = rest.find('-'); dash != std::string_view::npos; dash = rest.find('-')) {
            if (!rest.substr(0, dash).empty())
                pieces.back().emplace_back(rest.substr(0, dash));
            cut();
            rest.remove_prefix(dash + 1);
        }
        if (rest.empty())
            continue;
        if (isYearWord(rest) && pieceHasYear)
            cut();
        pieceHasYear = pieceHasYear || isYearWord(rest);
        pieces.back().emplace_back(word.front() == '?' ? rest : std::string_view(word));
    }
    return pieces;
}

// A text that writes more dates than one date holds ("1195-1226 or 1233", "1067 or 1010? -
// 1080?", "1210 - 31 March or 3 May 1295"): the span between the earliest and the latest of
// them, each as its piece reads. Only a year that is plainly one counts (three digits or more,
// or an era beside it). Nothing when fewer than two pieces hold one.
std::optional<TFlexDate> spanOfDates(const std::vector<std::string>& words, DateOrder order)
{
    std::vector<TFlexDatePart> dates;
    for (const std::vector<std::string>& piece : datePieces(words)) {
        if (piece.empty())
            continue;
        ParsedFlexDate parsed = StrToFlexDate(joined(piece, 0, piece.size()), order, YearReading::Literal);
        if (parsed.error)
            parsed.date = dateInPhrase(piece, order).value_or(TFlexDate{});
        const TFlexDatePart& date = parsed.date.Date1;
        const bool plainYear = std::abs(date.Year) >= 100 || std::any_of(piece.begin(), piece.end(), isEraWord);
        if (!FlexDatePartIsEmpty(date) && date.Year != 0 && plainYear && parsed.date.Range == TDateRangeKind::Single)
            dates.push_back(date);
    }
    if (dates.size() < 2)
        return std::nullopt;
    const auto [earliest, latest] = std::minmax_element(
        dates.begin(), dates.end(), [](const TFlexDatePart& a, const TFlexDatePart& b) { return CompareFlexDateParts(a, b) < 0; });
    TFlexDate span{*earliest, *latest, TDateRangeKind::Between};
    NormalizeFlexDate(span);
    return span;
}

// Whether a date shows every year of another: as one of its own, or inside its range.
bool showsYearsOf(const TFlexDate& date, const TFlexDate& other)
{
    const bool range = date.Range != TDateRangeKind::Single && date.Range != TDateRangeKind::Or;
    const auto shows = [&](const TFlexDatePart& part) {
        if (FlexDatePartIsEmpty(part) || part.Year == 0)
            return true;
        if (range)
            return date.Date1.Year <= part.Year && part.Year <= date.Date2.Year;
        return part.Year == date.Date1.Year || (!FlexDatePartIsEmpty(date.Date2) && part.Year == date.Date2.Year);
    };
    return shows(other.Date1) && shows(other.Date2);
}

// The words of a date without calendar escapes, as the flexible date parser reads them with
// every year as written; a date inside a phrase when the whole does not read. A text that does
// not read keeps what was read before the word the parser stopped at, when that holds a year
// that the words show to be one, and no date otherwise.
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
    else if (hasYear(parsed.date) && yearEvidence(words, 0, words.size()).any && readsBack(parsed.date, order))
        result.Date = parsed.date;
    if (const auto span = spanOfDates(words, order); span && !showsYearsOf(result.Date, *span))
        result.Date = *span;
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

// Where each side of a range begins: the first word, and the word after each range word.
std::vector<std::size_t> sideStarts(const std::vector<std::string>& words)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < words.size(); ++i)
        if (rangeWordOf(words[i]))
            starts.push_back(i + 1);
    return starts;
}

bool isQualifierWord(std::string_view word)
{
    const std::string letters = upper(bareWord(word));
    return letters.size() >= 3 && (Qualifiers.find(letters) != 0 || letters.starts_with("ABO"));
}

// "-025" at the start of a side, the minus directly before the digits, as one web site writes
// a year before the common era: "BET -025 AND 029" is between 25 BC and 29 AD. A minus between
// two numbers ("1850 -1855") is left to be a range.
void readNegativeYears(std::vector<std::string>& words)
{
    const std::vector<std::size_t> starts = sideStarts(words);
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        std::size_t i = *start;
        while (i < words.size() && isQualifierWord(words[i]))
            ++i;  // "ABT -500"
        if (i >= words.size())
            continue;
        const std::string_view word = withoutTrailing(words[i], ",.;");
        if (word.size() >= 2 && word[0] == '-' && isDigits(word.substr(1))) {
            words[i] = std::string(word.substr(1));
            words.insert(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, "BC");
        }
    }
}

// "&" is "and" ("between 1014 &1020"); a dash glued to one of two numbers is a dash of its own
// ("1850 -55", "1850- 55"), so that the words of a range stand apart. A minus that begins a side
// ("BET -025 AND 029") is left to readNegativeYears.
void separateJoiningWords(std::vector<std::string>& words)
{
    std::vector<std::string> separated;
    separated.reserve(words.size() + 2);
    for (const std::string& word : words) {
        std::string_view rest = word;
        for (std::size_t amp = rest.find('&'); amp != std::string_view::npos; amp = rest.find('&')) {
            if (amp > 0)
                separated.emplace_back(rest.substr(0, amp));
            separated.emplace_back("AND");
            rest.remove_prefix(amp + 1);
        }
        if (rest.empty())
            continue;
        const bool afterNumber = !separated.empty() && !separated.back().empty() && std::isdigit(static_cast<unsigned char>(separated.back().back()));
        const bool leadingDash = rest.size() > 1 && rest.front() == '-' && isDigits(rest.substr(1)) && afterNumber;
        const bool trailingDash = rest.size() > 1 && rest.back() == '-' && isDigits(rest.substr(0, rest.size() - 1));
        if (leadingDash) {
            separated.emplace_back("-");
            separated.emplace_back(rest.substr(1));
        } else if (trailingDash) {
            separated.emplace_back(rest.substr(0, rest.size() - 1));
            separated.emplace_back("-");
        } else {
            separated.emplace_back(rest);
        }
    }
    words = std::move(separated);
}

// The year of a word of three or four digits ("1850", "(1850?"), or 0.
int fullYearOf(std::string_view word)
{
    const std::string_view bare = bareWord(word);
    return isDigits(bare) && bare.size() >= 3 && bare.size() <= 4 ? std::stoi(std::string(bare)) : 0;
}

// A year written with its last one or two digits only, after the year before it. After "or" it
// is an alternative in that year's century ("1444 (or '24)" is 1424, "1181 or 72" 1172); as the
// end of a range, after a dash, "and" or "to" ("1850 - 55", "BET OCT 1671 AND 74"), it is the
// first later year that ends in those digits. A number with an apostrophe ("'24") is such a year
// wherever it stands; a bare one only as the last word. After a year before the common era the
// second year has its own era, as GEDCOM writes each year with its own: "BET 100 B.C. AND 50"
// ends in the year 50.
void expandShortYears(std::vector<std::string>& words)
{
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string_view digits = bareWord(words[i]);
        const bool apostrophe = words[i].find('\'') != std::string::npos;
        if (!isDigits(digits) || digits.size() > 2 || (!apostrophe && i + 1 != words.size()))
            continue;
        const auto kind = words[i - 1] == "-" ? std::optional(TDateRangeKind::To) : rangeWordOf(words[i - 1]);
        if (!kind || !beginsSecondSide(*kind))
            continue;
        for (std::size_t before = i - 1; before-- > 0;) {
            if (isEraWord(words[before]) || rangeWordOf(words[before]))
                break;
            if (const int year = fullYearOf(words[before])) {
                const bool closesBracket = words[i].find(')') != std::string::npos;
                words[i] = std::to_string(*kind == TDateRangeKind::Or ? YearInSameCentury(year, digits)
                                                                      : LaterYearEndingIn(year, digits)) +
                           (closesBracket ? ")" : "");
                break;
            }
        }
    }
}

// "1850-55", a range in one word, is read as "1850 - 1855"; "1850-12" is left as the year and
// month it is.
void expandShortRangeEnds(std::vector<std::string>& words)
{
    for (std::string& word : words) {
        const std::string_view bare = bareWord(word);
        const std::size_t dash = bare.find('-');
        if (dash == std::string_view::npos || bare.find('-', dash + 1) != std::string_view::npos)
            continue;
        const std::string_view first = bare.substr(0, dash);
        const std::string_view second = bare.substr(dash + 1);
        const bool yearAndMonth = first.size() == 4 && second.size() == 2 && second >= "01" && second <= "12";
        if (fullYearOf(first) && isDigits(second) && second.size() <= 2 && !yearAndMonth)
            word = std::string(first) + "-" + std::to_string(LaterYearEndingIn(std::stoi(std::string(first)), second));
    }
}

// The calendar a month code names that only a French Republican ("NIVO") or a Hebrew ("TVT")
// date writes; nothing for any other word.
std::optional<TGedcomCalendar> calendarOfMonthCode(std::string_view word)
{
    const std::string letters = upper(bareWord(word));
    if (letters.size() == 4 && FrenchRepublicanMonthOfCode(letters) != 0)
        return TGedcomCalendar::FrenchRepublican;
    if (letters.size() == 3 && HebrewMonthOfCode(letters) != 0)
        return TGedcomCalendar::Hebrew;
    return std::nullopt;
}

// A French Republican or Hebrew month code without its calendar escape ("11 NIVO 0006",
// "2 TVT 5758"): the side that holds one is read in that calendar, the others as Gregorian
// dates. False when no word is one.
bool markCalendarSides(std::vector<std::string>& words)
{
    if (std::none_of(words.begin(), words.end(), [](const std::string& word) { return calendarOfMonthCode(word); }))
        return false;
    std::vector<std::size_t> starts = sideStarts(words);
    starts.push_back(words.size() + 1);
    for (std::size_t side = starts.size() - 1; side-- > 0;) {
        const std::size_t begin = starts[side];
        const std::size_t end = std::min(starts[side + 1] - 1, words.size());
        TGedcomCalendar calendar = TGedcomCalendar::Gregorian;
        for (std::size_t i = begin; i < end; ++i)
            if (const auto named = calendarOfMonthCode(words[i]))
                calendar = *named;
        words.insert(words.begin() + static_cast<std::ptrdiff_t>(begin), CalendarMark(calendar));
    }
    return true;
}

bool isGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A date the escape says is Gregorian holds no day that calendar lacks: 29 February 1700 was a
// day of the Julian calendar only. Such a day is dropped (the month and year stay) and the date
// was not read in full.
void dropDaysGregorianLacks(TGedcomDate& date)
{
    for (TFlexDatePart* part : {&date.Date.Date1, &date.Date.Date2}) {
        if (!FlexDatePartIsEmpty(*part) && part->Month == 2 && part->Day == 29 && part->Year != 0 &&
            !isGregorianLeapYear(part->Year < 0 ? part->Year + 1 : part->Year)) {
            part->Day = 0;
            date.FullyRead = false;
        }
    }
    NormalizeFlexDate(date.Date);
}

// The words of an interpreted date ("INT 1850 (from the census)"): the date before its phrase,
// which is dropped, or the phrase itself when nothing stands before it ("INT (1850)").
std::vector<std::string> interpretedDateWords(std::string_view value)
{
    const std::string_view afterInt = value.substr(value.find_first_not_of(" \t") + 3);
    const std::size_t open = afterInt.find('(');
    std::vector<std::string> words = splitAtBlanks(afterInt.substr(0, open));
    if (words.empty() && open != std::string_view::npos) {
        const std::string_view phrase = afterInt.substr(open + 1);
        words = splitAtBlanks(phrase.substr(0, phrase.find(')')));
    }
    return words;
}

// The words that come before a date without being part of it: a weekday ("Friday, 10th June
// 1921") and "on" or "in" ("on Bef. 969").
void dropLeadingWords(std::vector<std::string>& words)
{
    if (!words.empty() && isWeekday(words.front()))
        words.erase(words.begin());
    if (words.size() > 1 && (upper(words.front()) == "ON" || upper(words.front()) == "IN"))
        words.erase(words.begin());
}

// "c.1850" and "C1850" as "ABT 1850"; "c. 1850" and "circa 1850" likewise.
void readCirca(std::vector<std::string>& words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (const std::string_view year = yearAfterCirca(words[i]); !year.empty()) {
            words[i] = std::string(year);
            words.insert(words.begin() + static_cast<std::ptrdiff_t>(i), "ABT");
            ++i;
        } else if (isCirca(words[i]) && i + 1 < words.size() && std::isdigit(static_cast<unsigned char>(words[i + 1][0]))) {
            words[i] = "ABT";
        }
    }
}

}  // namespace

TGedcomDate ReadGedcomDate(std::string_view text, DateOrder order)
{
    const std::string value = markCalendarEscapes(withDashesBetweenNumbers(text));
    std::vector<std::string> tokens = splitAtBlanks(value);
    if (!tokens.empty() && upper(tokens.front()) == "INT")
        tokens = interpretedDateWords(value);
    dropLeadingWords(tokens);
    readCirca(tokens);
    // A day is written with its ordinal ("10th June") only beside a month: "11th" alone is no date.
    const bool monthNamed = std::any_of(tokens.begin(), tokens.end(), [](const std::string& token) { return isMonthWord(token); });
    bool otherCalendar = false;
    bool escaped = false;
    bool gregorian = false;
    bool julian = false;
    for (std::string& token : tokens) {
        if (const auto calendar = CalendarOfMark(token)) {
            if (*calendar == TGedcomCalendar::Roman || *calendar == TGedcomCalendar::Unknown)
                return {{}, false};  // no arithmetic is known for it: no date
            escaped = true;
            gregorian = gregorian || *calendar == TGedcomCalendar::Gregorian;
            julian = julian || *calendar == TGedcomCalendar::Julian;
            otherCalendar = otherCalendar || *calendar == TGedcomCalendar::Hebrew ||
                            *calendar == TGedcomCalendar::FrenchRepublican;
            continue;
        }
        if (monthNamed)
            token = withoutOrdinal(token);
    }
    if (!escaped) {
        std::vector<std::string> marked = tokens;
        if (markCalendarSides(marked))
            if (const auto date = ReadCalendarDate(marked, order))
                return *date;
    }
    if (otherCalendar)
        return ReadCalendarDate(tokens, order).value_or(TGedcomDate{{}, false});
    std::erase_if(tokens, [](const std::string& token) { return CalendarOfMark(token).has_value(); });
    separateJoiningWords(tokens);
    readNegativeYears(tokens);
    resolveDualYears(tokens);
    expandShortRangeEnds(tokens);
    expandShortYears(tokens);
    TGedcomDate date =
        findSlashPair(tokens) ? readSlashPair(tokens, *findSlashPair(tokens), order) : readWords(tokens, order);
    if (gregorian && !julian)
        dropDaysGregorianLacks(date);
    return date;
}

}  // namespace orvane::genealogy
