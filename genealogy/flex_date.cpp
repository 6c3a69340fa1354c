#include "genealogy/flex_date.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

namespace orvane::genealogy {
namespace {

constexpr std::array<std::string_view, 12> kShortMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kLongMonths{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> kShortQualifierPrefixes{"",      "Abt. ", "Aft. ", "Bef. ",
                                                                  "Calc. ", "Est. ", ""};
constexpr std::array<std::string_view, 7> kLongQualifierPrefixes{
    "", "About ", "After ", "Before ", "Calculated ", "Estimated ", ""};

// Where each qualifier sorts within one day: "before" first, "after" last.
constexpr std::array<std::int32_t, 7> kQualifierRank{5, 2, 9, 1, 3, 4, 0};

constexpr std::int32_t kLatestYear = 3000;
// The earliest year before the common era that a date holds (9999 BC).
constexpr std::int32_t kEarliestYear = -9999;
// The key of an empty part, below every date's.
constexpr std::int64_t kEmptySortKey = std::numeric_limits<std::int32_t>::min();

enum class KeywordKind : std::uint8_t { Weekday = 0, Month = 1, Qualifier = 2, Range = 3 };

struct TKeyPair {
    std::string_view keyword;
    KeywordKind kind;
    std::uint8_t value;
};

constexpr std::array<TKeyPair, 9> kRangeWords{{
    {"AND", KeywordKind::Range, 1},
    {"BET", KeywordKind::Range, 2},
    {"BTW", KeywordKind::Range, 2},
    {"FRO", KeywordKind::Range, 3},
    {"FRM", KeywordKind::Range, 3},
    {"OR", KeywordKind::Range, 4},
    {"THR", KeywordKind::Range, 5},
    {"TO", KeywordKind::Range, 6},
    {"UNT", KeywordKind::Range, 7},
}};

// Searched in this order: the first keyword a token begins with wins.
constexpr std::array<TKeyPair, 25> kDateWords{{
    {"SUN", KeywordKind::Weekday, 0},   {"MON", KeywordKind::Weekday, 0},
    {"TUE", KeywordKind::Weekday, 0},   {"WED", KeywordKind::Weekday, 0},
    {"THU", KeywordKind::Weekday, 0},   {"FRI", KeywordKind::Weekday, 0},
    {"SAT", KeywordKind::Weekday, 0},   {"JAN", KeywordKind::Month, 1},
    {"FEB", KeywordKind::Month, 2},     {"MAR", KeywordKind::Month, 3},
    {"APR", KeywordKind::Month, 4},     {"MAY", KeywordKind::Month, 5},
    {"JUN", KeywordKind::Month, 6},     {"JUL", KeywordKind::Month, 7},
    {"AUG", KeywordKind::Month, 8},     {"SEP", KeywordKind::Month, 9},
    {"OCT", KeywordKind::Month, 10},    {"NOV", KeywordKind::Month, 11},
    {"DEC", KeywordKind::Month, 12},    {"ABO", KeywordKind::Qualifier, 1},
    {"ABT", KeywordKind::Qualifier, 1}, {"AFT", KeywordKind::Qualifier, 2},
    {"BEF", KeywordKind::Qualifier, 3}, {"CAL", KeywordKind::Qualifier, 4},
    {"EST", KeywordKind::Qualifier, 5},
}};

// The names a month is written with: the English name and the names other languages write that
// begin with the same three letters, which the readers have always taken for that month. A word
// is a month when it is one of these names or its start of at least three letters ("SEPT",
// "FEBR", "JANV"), never a longer word that merely begins like one ("DECEASED", "MARRIED").
constexpr std::array<std::array<std::string_view, 5>, 12> kMonthNames{{
    {"JANUARY", "JANUAR", "JANUARI", "JANVIER", ""},
    {"FEBRUARY", "FEBRUAR", "FEBRUARI", "FEBRERO", "FEBBRAIO"},
    {"MARCH", "MARS", "MARZO", "MARTS", ""},
    {"APRIL", "APRILE", "", "", ""},
    {"MAY", "MAI", "MAYO", "MAIO", ""},
    {"JUNE", "JUNI", "JUNIO", "", ""},
    {"JULY", "JULI", "JULIO", "", ""},
    {"AUGUST", "AUGUSTI", "AUGUSTUS", "", ""},
    {"SEPTEMBER", "SEPTEMBRE", "SEPTIEMBRE", "", ""},
    {"OCTOBER", "OCTOBRE", "OCTUBRE", "", ""},
    {"NOVEMBER", "NOVEMBRE", "NOVIEMBRE", "", ""},
    {"DECEMBER", "DECEMBRE", "", "", ""},
}};

// Compared in line: keywords are two or three letters, and every word of every date is tried
// against a whole table, so a library call per keyword would cost more than the comparison.
bool beginsWith(std::string_view token, std::string_view keyword)
{
    if (token.size() < keyword.size())
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (token[i] != keyword[i])
            return false;
    return true;
}

template <std::size_t N>
const TKeyPair* findKeyword(const std::array<TKeyPair, N>& table, std::string_view token)
{
    for (const auto& row : table)
        if (beginsWith(token, row.keyword))
            return &row;
    return nullptr;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char toUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Strips leading and trailing blanks in place, so that a short date never leaves the string's
// own small buffer.
void trimBlanksInPlace(std::string& text)
{
    const auto last = text.find_last_not_of(' ');
    if (last == std::string::npos) {
        text.clear();
        return;
    }
    text.resize(last + 1);
    text.erase(0, text.find_first_not_of(' '));
}

// "B C", "B C E", "A D" and "C E", what "B.C.", "B.C.E.", "A.D." and "C.E." become once their
// points are blanks, as the one word of their era.
void joinSpelledEras(std::string& text)
{
    if (text.find("B C") == std::string::npos && text.find("A D") == std::string::npos &&
        text.find("C E") == std::string::npos)
        return;  // the common case, which needs no copy
    std::string out;
    out.reserve(text.size());
    std::string_view rest = text;
    const auto takeWord = [&rest](std::string_view word) {
        if (rest == word || rest.starts_with(std::string(word) + ' ')) {
            rest.remove_prefix(std::min(rest.size(), word.size() + 1));
            return true;
        }
        return false;
    };
    while (!rest.empty()) {
        if (takeWord("B C E") || takeWord("B C")) {
            out += "BC ";
        } else if (takeWord("A D")) {
            out += "AD ";
        } else if (takeWord("C E")) {
            out += "CE ";
        } else {
            const auto blank = rest.find(' ');
            out.append(rest.substr(0, blank == std::string_view::npos ? rest.size() : blank + 1));
            rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
        }
    }
    text = std::move(out);
}

// Keeps blanks, "-", "/", digits and letters (upper-cased); anything else separates words.
// Letters and digits that touch are pulled apart ("5JAN1900" reads as "5 JAN 1900"); an era
// spelled with points ("B.C.") becomes one word.
std::string cleanDateText(std::string_view text)
{
    std::string out;
    char previous = ' ';
    for (const char raw : text) {
        const bool kept = raw == ' ' || raw == '-' || raw == '/' || isDigit(raw) || isAsciiLetter(raw);
        const char c = kept ? toUpperAscii(raw) : ' ';
        if ((isAsciiLetter(previous) && isDigit(c)) || (isDigit(previous) && isAsciiLetter(c)))
            out.push_back(' ');
        out.push_back(c);
        previous = c;
    }
    trimBlanksInPlace(out);
    joinSpelledEras(out);
    trimBlanksInPlace(out);
    return out;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    auto found = text.find(from);
    if (found == std::string::npos)
        return;  // the common case, which needs no copy
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    for (; found != std::string::npos; found = text.find(from, position)) {
        out.append(text, position, found - position);
        out.append(to);
        position = found + from.size();
    }
    out.append(text, position);
    text = std::move(out);
}

// The words of a text, separated by one or more blanks, read one at a time so that a parse
// needs no list of them.
class WordReader {
public:
    explicit WordReader(std::string_view text) : rest_(text) {}

    bool next(std::string_view& word)
    {
        const auto start = rest_.find_first_not_of(' ');
        if (start == std::string_view::npos)
            return false;
        const auto end = std::min(rest_.find(' ', start), rest_.size());
        word = rest_.substr(start, end - start);
        rest_.remove_prefix(end);
        return true;
    }

private:
    std::string_view rest_;
};

// A decimal number of any length; larger values saturate, which is enough to reject them.
std::optional<std::int64_t> readNumber(std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t kCeiling = 1'000'000'000'000LL;
    for (const char c : token) {
        if (!isDigit(c))
            return std::nullopt;
        value = std::min(kCeiling, value * 10 + (c - '0'));
    }
    return value;
}

std::int16_t saturateYear(std::int64_t year)
{
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(
        year, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

void appendWord(std::string& text, std::string_view word)
{
    if (!text.empty())
        text.push_back(' ');
    text.append(word);
}

// The sides of a range, each still clean as cleanDateText left it, with every "-" read as "/".
struct RangeSplit {
    std::string text1;
    std::string text2;
    TDateRangeKind range = TDateRangeKind::Single;
    bool error = false;
};

// The month's name in capitals, as the word pass reads it.
void appendMonthWord(std::string& out, std::int64_t month)
{
    for (const char c : kShortMonths[static_cast<std::size_t>(month - 1)])
        out.push_back(toUpperAscii(c));
}

// "1850-12", a year and a month as ISO 8601 writes them, is one date and not a range: it becomes
// "DEC 1850". A year and a number beyond the months ("1850-55") stays a range, and a year and
// month with a slash ("1711/12") stay the dual year they are.
void spellYearMonths(std::string& text)
{
    for (std::size_t dash = text.find('-'); dash != std::string::npos; dash = text.find('-', dash + 1)) {
        const bool wordStart = dash == 4 || (dash > 4 && text[dash - 5] == ' ');
        const bool wordEnd = dash + 3 == text.size() || (dash + 3 < text.size() && text[dash + 3] == ' ');
        if (!wordStart || !wordEnd)
            continue;
        const std::string year = text.substr(dash - 4, 4);
        const auto month = readNumber(std::string_view(text).substr(dash + 1, 2));
        if (!readNumber(year) || !month || *month < 1 || *month > 12)
            continue;
        std::string spelled;
        appendMonthWord(spelled, *month);
        text.replace(dash - 4, 7, spelled + ' ' + year);
    }
}

RangeSplit splitDateRange(std::string_view text)
{
    RangeSplit split;
    std::string s = cleanDateText(text);
    spellYearMonths(s);
    if (std::count(s.begin(), s.end(), '-') == 1)
        replaceAll(s, "-", " TO ");
    trimBlanksInPlace(s);
    // Blanks only matter around the dashes that remain: the words are split at any run of them.
    if (s.find('-') != std::string::npos) {
        replaceAll(s, "  ", " ");
        replaceAll(s, " - ", " TO ");
        std::replace(s.begin(), s.end(), '-', '/');
    }

    bool secondSide = false;
    WordReader words(s);
    for (std::string_view token; words.next(token);) {
        const TKeyPair* word = findKeyword(kRangeWords, token);
        if (word == nullptr) {
            appendWord(secondSide ? split.text2 : split.text1, token);
            continue;
        }
        if (secondSide) {
            split.error = true;
            return split;
        }
        const auto value = static_cast<TDateRangeKind>(word->value);
        if (split.range == TDateRangeKind::Single || split.range == TDateRangeKind::Between ||
            split.range == TDateRangeKind::From) {
            if (split.range == TDateRangeKind::Single)
                split.range = value;
            if (value != TDateRangeKind::Between && value != TDateRangeKind::From)
                secondSide = true;
        }
    }
    return split;
}

// A year written with one or two digits in an all-numeric date ("5/3/50", "5.3.50", "11/88") is
// read through the window of years, whatever the reading of years: nobody writes the year 50 so.
std::string windowedYearText(std::string_view year)
{
    const auto value = readNumber(year);
    if (year.size() > 2 || !value || *value == 0)
        return std::string(year);
    return std::to_string(*value <= 10 ? *value + 2000 : *value + 1900);
}

// The three numbers of an all-numeric date ("5/3/1850", "1850-03-05", "28.10.1805") as
// "D MON Y". A first number of four digits is a year, and the date is year, month, day in any
// order of the user's. Otherwise day and month come in the order given, and a month that cannot
// be one (above 12) beside a day that can be one is the day: "13/05/1850" is 13 May 1850 in
// either order. Nothing when no month can be read.
std::optional<std::string> spellThreeNumbers(std::string_view first, std::string_view second, std::string_view third,
                                             bool monthFirst)
{
    const auto a = readNumber(first);
    const auto b = readNumber(second);
    if (!a || !b || !readNumber(third))
        return std::nullopt;
    std::string spelled;
    if (first.size() == 4) {
        if (*b < 1 || *b > 12)
            return std::nullopt;
        spelled = std::string(third) + ' ';
        appendMonthWord(spelled, *b);
        return spelled + ' ' + std::string(first);
    }
    std::int64_t day = monthFirst ? *b : *a;
    std::int64_t month = monthFirst ? *a : *b;
    if (month > 12 && day <= 12)
        std::swap(day, month);
    if (month < 1 || month > 12)
        return std::nullopt;
    spelled = std::to_string(day) + ' ';
    appendMonthWord(spelled, month);
    return spelled + ' ' + windowedYearText(third);
}

// All-numeric dates ("5/1/1900", "1900/05/01", "5/1900") get their month written as a word, so that the word pass below reads them like any other date. Returns false when no
// month can be read.
bool spellNumericMonth(std::string_view token, DateOrder order, std::string& out)
{
    const auto slashes = std::count(token.begin(), token.end(), '/');
    const bool numeric = std::all_of(token.begin(), token.end(), [](char c) { return c == '/' || isDigit(c); });
    if (!numeric || slashes < 1 || slashes > 2) {
        out.append(token);
        return true;
    }
    const auto slash = token.find('/');
    const std::string_view first = token.substr(0, slash);
    const std::string_view rest = token.substr(slash + 1);
    if (slashes == 2) {
        const auto second = rest.find('/');
        const auto spelled =
            spellThreeNumbers(first, rest.substr(0, second), rest.substr(second + 1), order == DateOrder::MonthDay);
        if (spelled)
            out.append(*spelled);
        return spelled.has_value();
    }
    const auto month = readNumber(first);
    if (!month || *month < 1 || *month > 12)
        return false;
    appendMonthWord(out, *month);
    out.push_back(' ');
    out.append(windowedYearText(rest));
    return true;
}

bool hasMonth(const TFlexDatePart& part) { return part.Month >= 1 && part.Month <= 12; }

std::size_t qualifierIndex(TDateQualifier qualifier)
{
    const auto index = static_cast<std::size_t>(qualifier);
    return index < 7 ? index : 0;
}

void shareMissingParts(TFlexDatePart& date1, TFlexDatePart& date2)
{
    if (date1.Day > 0 && date1.Month == 0 && date1.Year == 0 && date2.Month > 0 && date2.Day == 0) {
        date1.Month = date1.Day;
        date1.Day = 0;
        date1.Year = date2.Year;
    }
    if (date1.Day > 0 && date2.Day > 0) {
        if (date1.Month == 0)
            date1.Month = date2.Month;
        else if (date2.Month == 0)
            date2.Month = date1.Month;
    }
    if (date1.Month > 0 && date2.Month > 0) {
        if (date1.Year == 0 && date2.Year != 0)
            date1.Year = date2.Year;
        else if (date2.Year == 0 && date1.Year != 0)
            date2.Year = date1.Year;
    }
}

// Narrows a 64-bit difference or key to the 32-bit range: unnormalised parts from importers
// may hold any 16-bit year, whose key or key difference does not fit 32 bits.
std::int32_t saturate32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Every date's key lies above the empty part's, whatever year an importer left in it.
std::int64_t wideSortKey(const TFlexDatePart& part)
{
    if (FlexDatePartIsEmpty(part))
        return kEmptySortKey;
    const std::int64_t key = std::int64_t{part.Year} * 100000 + std::int64_t{part.Month} * 1000 +
                             std::int64_t{part.Day} * 10 + kQualifierRank[qualifierIndex(part.Qualifier)];
    return std::clamp<std::int64_t>(key, kEmptySortKey + 1, std::numeric_limits<std::int32_t>::max());
}

// Whether a year is a leap year of the Julian calendar. Before the common era the calendar
// is taken back by its own rule: there is no year 0, so 1 BC, 5 BC, 9 BC ... are leap years.
bool isJulianLeapYear(int year) { return year < 0 ? (-year - 1) % 4 == 0 : year % 4 == 0; }

enum class Era : std::uint8_t { Unstated, BeforeCommonEra, CommonEra };

std::optional<Era> eraWord(std::string_view token)
{
    if (token == "BC" || token == "BCE")
        return Era::BeforeCommonEra;
    if (token == "AD" || token == "CE")
        return Era::CommonEra;
    return std::nullopt;
}

// "28.10.1805": the countries that write a date with points write the day first, so it is read
// day first whatever the user's order, and month first only when the second number cannot be a
// month ("10.28.1805"); "1815.02.05." is year, month and day, as Hungarian files write it. The
// word, also in brackets ("(28.10.1805)"), becomes "28 OCT 1805"; nothing for any other word.
std::optional<std::string> spellDottedDate(std::string_view word)
{
    while (!word.empty() && (word.front() == '(' || word.front() == '['))
        word.remove_prefix(1);
    while (!word.empty() && (word.back() == ')' || word.back() == ']' || word.back() == ','))
        word.remove_suffix(1);
    if (word.ends_with('.'))
        word.remove_suffix(1);
    const auto first = word.find('.');
    const bool yearFirst = first == 4;
    if (first == std::string_view::npos || first == 0 || (first > 2 && !yearFirst))
        return std::nullopt;
    const auto second = word.find('.', first + 1);
    if (second == std::string_view::npos || second == first + 1 || second - first - 1 > 2)
        return std::nullopt;
    const std::string_view third = word.substr(second + 1);
    if (third.empty() || third.size() > (yearFirst ? 2 : 4))
        return std::nullopt;
    return spellThreeNumbers(word.substr(0, first), word.substr(first + 1, second - first - 1), third, false);
}

// The text with each dotted date spelled out; nothing when it holds none.
std::optional<std::string> spellDottedDates(std::string_view text)
{
    if (text.find('.') == std::string_view::npos)
        return std::nullopt;  // the common case, which needs no copy
    std::string out;
    bool changed = false;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        if (const auto spelled = spellDottedDate(word)) {
            out += *spelled;
            changed = true;
        } else {
            out.append(word);
        }
        if (end >= text.size())
            break;
        out.push_back(' ');
        at = end + 1;
    }
    if (!changed)
        return std::nullopt;
    return out;
}

}  // namespace

void ClearFlexDatePart(TFlexDatePart& part) { part = TFlexDatePart{}; }

void ClearFlexDate(TFlexDate& date) { date = TFlexDate{}; }

bool FlexDatePartIsEmpty(const TFlexDatePart& part) { return part.Qualifier == TDateQualifier::NoDate; }

bool FlexDateIsEmpty(const TFlexDate& date)
{
    return FlexDatePartIsEmpty(date.Date1) && FlexDatePartIsEmpty(date.Date2);
}

int FlexDaysInMonth(int month, int year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2: {
        // The English-speaking world kept the Julian calendar until 1752. The year 4 was no
        // leap year: the leap years of the early Julian calendar had been suspended then.
        const bool leap = year <= 1752 ? (isJulianLeapYear(year) && year != 4)
                                       : ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0);
        return leap ? 29 : 28;
    }
    default:
        return 31;
    }
}

int FlexDayOfWeek(int year, int month, int day)
{
    if (year < 1753)
        return 0;
    // Zeller's congruence with March as the first month of the year.
    const int m = (month + 9) % 12 + 1;
    if (m > 10)
        --year;
    const int c = year / 100;
    const int y = year % 100;
    const int r = ((13 * m - 1) / 5 + 1 + y + y / 4 + c / 4 + 5 * c) % 7;
    return (r + day + 6) % 7 + 1;
}

void NormalizeFlexDatePart(TFlexDatePart& part)
{
    part.Year = static_cast<std::int16_t>(std::clamp<std::int32_t>(part.Year, kEarliestYear, kLatestYear));
    if (!hasMonth(part))
        part.Month = 0;
    if (part.Day > FlexDaysInMonth(part.Month, part.Year))
        part.Day = 0;
    if (part.Year == 0 && part.Month == 0 && part.Day == 0)
        part.Qualifier = TDateQualifier::NoDate;
    else if (part.Qualifier == TDateQualifier::NoDate)
        part.Qualifier = TDateQualifier::None;
}

void NormalizeFlexDate(TFlexDate& date)
{
    NormalizeFlexDatePart(date.Date1);
    NormalizeFlexDatePart(date.Date2);
    if (date.Date2.Year == date.Date1.Year && date.Date2.Month == date.Date1.Month &&
        date.Date2.Day == date.Date1.Day)
        ClearFlexDatePart(date.Date2);
    if (FlexDatePartIsEmpty(date.Date2)) {
        date.Range = TDateRangeKind::Single;
    } else {
        if (FlexDatePartSortKey(date.Date1) > FlexDatePartSortKey(date.Date2))
            std::swap(date.Date1, date.Date2);
        if (date.Range == TDateRangeKind::Single)
            date.Range = TDateRangeKind::Through;
    }
    if (date.Range == TDateRangeKind::And && date.Date1.Qualifier == TDateQualifier::After &&
        date.Date2.Qualifier == TDateQualifier::Before)
        date.Range = TDateRangeKind::Through;
}

namespace {

// Reads one date part from text as cleanDateText leaves it, with every "-" already turned into
// "/". The two sides of a range come out of the range split in that form, so they are read
// without being cleaned a second time.
ParsedFlexDatePart parseCleanDatePart(std::string_view s, DateOrder order, YearReading years)
{
    ParsedFlexDatePart result;
    TFlexDatePart& part = result.part;
    if (s.empty())
        return result;
    part.Qualifier = TDateQualifier::None;

    std::string spelled;
    WordReader numericWords(s);
    for (std::string_view token; numericWords.next(token);) {
        if (!spelled.empty())
            spelled.push_back(' ');
        if (!spellNumericMonth(token, order, spelled)) {
            result.error = true;
            return result;
        }
    }
    std::replace(spelled.begin(), spelled.end(), '/', ' ');

    const bool literal = years == YearReading::Literal;
    bool dayTaken = false;
    bool yearTaken = false;
    bool monthTaken = false;
    bool qualifierTaken = false;
    Era era = Era::Unstated;
    std::int64_t year = 0;
    const auto signedYear = [&] { return era == Era::BeforeCommonEra ? -year : year; };
    const auto fail = [&] {
        part.Year = saturateYear(signedYear());
        result.error = true;
        return result;
    };
    WordReader words(spelled);
    for (std::string_view token; words.next(token);) {
        if (const auto number = readNumber(token)) {
            // A file that writes its years in full writes a day in one or two digits.
            const bool dayLike = *number <= 31 && !(literal && token.size() > 2);
            if (!dayTaken && dayLike) {
                part.Day = static_cast<std::uint8_t>(*number);
                dayTaken = true;
            } else if (!yearTaken) {
                year = *number;
                yearTaken = true;
            } else {
                return fail();
            }
            continue;
        }
        if (const auto named = eraWord(token)) {
            if (era != Era::Unstated)
                return fail();
            era = *named;
            continue;
        }
        const TKeyPair* word = findKeyword(kDateWords, token);
        if (word != nullptr && word->kind == KeywordKind::Month) {
            // A month is told by its whole word, not by its first letters alone.
            word = nullptr;
            if (const int month = MonthOfWord(token)) {
                if (monthTaken)
                    return fail();
                part.Month = static_cast<std::uint8_t>(month);
                monthTaken = true;
                continue;
            }
        }
        if (word == nullptr)
            return fail();
        if (word->kind == KeywordKind::Qualifier) {
            if (qualifierTaken)
                return fail();
            part.Qualifier = static_cast<TDateQualifier>(word->value);
            qualifierTaken = true;
        }
    }

    // An era names the year before it ("MAR 15 BC" is March of 15 BC).
    if (dayTaken && !yearTaken && era != Era::Unstated) {
        year = part.Day;
        part.Day = 0;
        yearTaken = true;
    }
    if (era != Era::Unstated && year == 0) {
        result.error = true;  // an era without a year
        return result;
    }
    if (part.Day >= 1 && part.Day <= 12 && part.Month == 0 && year != 0) {
        part.Month = part.Day;
        part.Day = 0;
    }
    if (!literal && era == Era::Unstated) {
        if (year >= 1 && year <= 10)
            year += 2000;
        else if (year >= 11 && year <= 99)
            year += 1900;
    }
    part.Year = saturateYear(signedYear());
    const std::int64_t latest = era == Era::BeforeCommonEra ? -kEarliestYear : kLatestYear;
    if (part.Day > FlexDaysInMonth(part.Month, part.Year) || year > latest) {
        result.error = true;
        return result;
    }
    NormalizeFlexDatePart(part);
    return result;
}

// A number of one to `digits` digits without a leading zero; 0 for anything else.
int readPlainNumber(std::string_view token, std::size_t digits)
{
    if (token.empty() || token.size() > digits || token.front() == '0')
        return 0;
    int value = 0;
    for (const char c : token) {
        if (!isDigit(c))
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The month of a three-letter month name in any case; 0 for anything else.
std::uint8_t readMonthName(std::string_view token)
{
    if (token.size() != 3)
        return 0;
    const std::array<char, 3> upper{toUpperAscii(token[0]), toUpperAscii(token[1]), toUpperAscii(token[2])};
    for (std::uint8_t month = 1; month <= 12; ++month) {
        const std::string_view name = kShortMonths[month - 1];
        if (upper[0] == toUpperAscii(name[0]) && upper[1] == toUpperAscii(name[1]) &&
            upper[2] == toUpperAscii(name[2]))
            return month;
    }
    return 0;
}

// A single date in the form the program writes it ("Abt. 12 Mar 1850", "Mar 1850", "1850"),
// which nearly every date of an atlas file is in, read without the general parse. Anything else
// (other spellings, ranges, a year below 100 or beyond the latest, a day the month lacks) gives
// nothing and is left to the general parse, which reads this form to the same date.
std::optional<TFlexDate> readWrittenDate(std::string_view text)
{
    TFlexDatePart part;
    part.Qualifier = TDateQualifier::None;
    for (std::size_t qualifier = 1; qualifier <= 5; ++qualifier) {
        if (text.starts_with(kShortQualifierPrefixes[qualifier])) {
            part.Qualifier = static_cast<TDateQualifier>(qualifier);
            text.remove_prefix(kShortQualifierPrefixes[qualifier].size());
            break;
        }
    }
    std::array<std::string_view, 3> tokens;
    std::size_t count = 0;
    while (true) {
        if (count == tokens.size())
            return std::nullopt;
        const auto blank = text.find(' ');
        tokens[count++] = text.substr(0, blank);
        if (blank == std::string_view::npos)
            break;
        text.remove_prefix(blank + 1);
    }
    const int year = readPlainNumber(tokens[count - 1], 4);
    if (year < 100 || year > kLatestYear)
        return std::nullopt;
    part.Year = static_cast<std::int16_t>(year);
    if (count >= 2) {
        part.Month = readMonthName(tokens[count - 2]);
        if (part.Month == 0)
            return std::nullopt;
    }
    if (count == 3) {
        const int day = readPlainNumber(tokens[0], 2);
        if (day < 1 || day > FlexDaysInMonth(part.Month, year))
            return std::nullopt;
        part.Day = static_cast<std::uint8_t>(day);
    }
    TFlexDate date;
    date.Date1 = part;
    return date;
}

}  // namespace

int MonthOfWord(std::string_view word)
{
    if (word.size() < 3)
        return 0;
    for (std::size_t month = 0; month < kMonthNames.size(); ++month)
        for (const std::string_view name : kMonthNames[month])
            if (!name.empty() && word.size() <= name.size() && beginsWith(name, word))
                return static_cast<int>(month) + 1;
    return 0;
}

ParsedFlexDatePart StrToFlexDatePart(std::string_view text, DateOrder order, YearReading years)
{
    const std::optional<std::string> dotted = spellDottedDates(text);
    if (dotted)
        text = *dotted;
    std::string s = cleanDateText(text);
    spellYearMonths(s);
    std::replace(s.begin(), s.end(), '-', '/');
    return parseCleanDatePart(s, order, years);
}

std::optional<TDateRangeKind> DateRangeWord(std::string_view word)
{
    if (const TKeyPair* found = findKeyword(kRangeWords, word))
        return static_cast<TDateRangeKind>(found->value);
    return std::nullopt;
}

ParsedFlexDate StrToFlexDate(std::string_view text, DateOrder order, YearReading years)
{
    ParsedFlexDate result;
    if (const std::optional<TFlexDate> written = readWrittenDate(text)) {
        result.date = *written;
        return result;
    }
    TFlexDate& date = result.date;
    const std::optional<std::string> dotted = spellDottedDates(text);
    if (dotted)
        text = *dotted;
    const RangeSplit split = splitDateRange(text);
    date.Range = split.range;
    if (split.error) {
        result.error = true;
        return result;
    }
    if (!split.text1.empty()) {
        auto parsed = parseCleanDatePart(split.text1, order, years);
        date.Date1 = parsed.part;
        if (parsed.error) {
            result.error = true;
            return result;
        }
    }
    if (!split.text2.empty()) {
        auto parsed = parseCleanDatePart(split.text2, order, years);
        date.Date2 = parsed.part;
        if (parsed.error) {
            result.error = true;
            return result;
        }
    }
    shareMissingParts(date.Date1, date.Date2);
    NormalizeFlexDate(date);
    return result;
}

std::string FlexDatePartToStr(const TFlexDatePart& part, bool longForm, bool showWeekday)
{
    if (FlexDatePartIsEmpty(part))
        return {};
    std::string text;
    if (part.Day > 0)
        text = std::to_string(part.Day);
    if (part.Day > 0 && !hasMonth(part))
        text += " ???";
    if (hasMonth(part))
        appendWord(text, longForm ? LongMonthName(part.Month) : ShortMonthName(part.Month));
    if ((part.Day > 0 || hasMonth(part)) && part.Year == 0)
        appendWord(text, "????");
    if (part.Year != 0)
        appendWord(text, FlexYearToStr(part.Year));
    if (showWeekday && part.Year != 0 && part.Month != 0 && part.Day != 0) {
        const int weekday = FlexDayOfWeek(part.Year, part.Month, part.Day);
        if (weekday != 0)
            text = std::string(WeekdayName(weekday)) + ", " + text;
    }
    const auto index = qualifierIndex(part.Qualifier);
    return std::string(longForm ? kLongQualifierPrefixes[index] : kShortQualifierPrefixes[index]) + text;
}

std::string FormatDateRange(TDateRangeKind range, const std::string& text1, const std::string& text2,
                            bool longForm)
{
    if (text2.empty())
        return text1;
    switch (range) {
    case TDateRangeKind::And:
        return text1 + " and " + text2;
    case TDateRangeKind::Between:
        return (longForm ? "Between " : "Bet. ") + text1 + " and " + text2;
    case TDateRangeKind::From:
        return "From " + text1 + (longForm ? " to " : " - ") + text2;
    case TDateRangeKind::Or:
        return text1 + " or " + text2;
    case TDateRangeKind::Through:
        return text1 + (longForm ? " through " : " - ") + text2;
    case TDateRangeKind::To:
        return text1 + (longForm ? " to " : " - ") + text2;
    case TDateRangeKind::Until:
        return text1 + (longForm ? " until " : " - ") + text2;
    case TDateRangeKind::Single:
        break;
    }
    return text1;
}

std::string FlexDateToStr(const TFlexDate& date, bool longForm, bool showWeekday)
{
    return FormatDateRange(date.Range, FlexDatePartToStr(date.Date1, longForm, showWeekday),
                           FlexDatePartToStr(date.Date2, longForm, showWeekday), longForm);
}

std::string FlexYearToStr(int year)
{
    if (year < 0)
        return std::to_string(-static_cast<std::int64_t>(year)) + " BC";
    if (year > 0 && year < 100)
        return std::to_string(year) + " AD";
    return year == 0 ? std::string() : std::to_string(year);
}

std::int32_t FlexDatePartSortKey(const TFlexDatePart& part) { return saturate32(wideSortKey(part)); }

int CompareFlexDateParts(const TFlexDatePart& a, const TFlexDatePart& b)
{
    return saturate32(wideSortKey(a) - wideSortKey(b));
}

int CompareFlexDates(const TFlexDate& a, const TFlexDate& b)
{
    if (const int first = CompareFlexDateParts(a.Date1, b.Date1); first != 0)
        return first;
    if (const int second = CompareFlexDateParts(a.Date2, b.Date2); second != 0)
        return second;
    return static_cast<int>(a.Range) - static_cast<int>(b.Range);
}

FlexYearRange FlexDateYearRange(const TFlexDate& date)
{
    constexpr auto kOpenStart = std::numeric_limits<std::int32_t>::min();
    constexpr auto kOpenEnd = std::numeric_limits<std::int32_t>::max();
    FlexYearRange range{kOpenStart, kOpenEnd};
    const auto contribute = [&](std::int32_t year) {
        range.firstYear = range.firstYear == kOpenStart ? year : std::min(range.firstYear, year);
        range.lastYear = range.lastYear == kOpenEnd ? year : std::max(range.lastYear, year);
    };
    // Twenty years on from a year, or back: there is no year 0, so twenty years after 20 BC is
    // 1 AD and twenty years before 10 AD is 11 BC.
    const auto yearsOn = [](std::int32_t year, std::int32_t years) {
        const std::int32_t reached = year + years;
        if (year < 0 && reached >= 0)
            return reached + 1;
        if (year > 0 && reached <= 0)
            return reached - 1;
        return reached;
    };
    // A part without a year adds nothing; one with a year adds every year it gives.
    const auto contributePart = [&](const TFlexDatePart& part) {
        if (FlexDatePartIsEmpty(part) || part.Year == 0)
            return;
        const std::int32_t year = part.Year;
        if (part.Qualifier == TDateQualifier::After) {
            contribute(year);
            contribute(yearsOn(year, 20));
        } else if (part.Qualifier == TDateQualifier::Before) {
            contribute(yearsOn(year, -20));
            contribute(year);
        } else {
            contribute(year);
        }
    };
    contributePart(date.Date1);
    if (date.Range != TDateRangeKind::Single)
        contributePart(date.Date2);
    return range;
}

void JulianDayToFlexDatePart(std::int32_t julianDay, TFlexDatePart& part)
{
    // 64-bit and double arithmetic: day numbers near the 32-bit limits must not overflow.
    std::int64_t a = julianDay;
    if (julianDay > 2299160) {
        const auto alpha = static_cast<std::int64_t>(std::trunc((julianDay - 1867216.25) / 36524.25));
        a = std::int64_t{julianDay} + 1 + alpha - alpha / 4;
    }
    const std::int64_t b = a + 1524;
    const auto c = static_cast<std::int64_t>(std::trunc((static_cast<double>(b) - 122.1) / 365.25));
    const auto d = static_cast<std::int64_t>(std::trunc(365.25 * static_cast<double>(c)));
    const auto e = static_cast<std::int64_t>(std::trunc(static_cast<double>(b - d) / 30.6001));
    const std::int64_t day = b - d - static_cast<std::int64_t>(std::trunc(30.6001 * static_cast<double>(e)));
    const std::int64_t month = e <= 13 ? e - 1 : e - 13;
    const std::int64_t astronomicalYear = month > 2 ? c - 4716 : c - 4715;
    // The reckoning counts a year 0, which dates call 1 BC.
    const std::int64_t year = astronomicalYear <= 0 ? astronomicalYear - 1 : astronomicalYear;
    part.Day = static_cast<std::uint8_t>(std::clamp<std::int64_t>(day, 0, 31));
    part.Month = static_cast<std::uint8_t>(std::clamp<std::int64_t>(month, 0, 12));
    part.Year = saturateYear(year);
}

std::string_view ShortMonthName(int month)
{
    return month >= 1 && month <= 12 ? kShortMonths[static_cast<std::size_t>(month - 1)] : std::string_view{};
}

std::string_view LongMonthName(int month)
{
    return month >= 1 && month <= 12 ? kLongMonths[static_cast<std::size_t>(month - 1)] : std::string_view{};
}

std::string_view WeekdayName(int weekday)
{
    return weekday >= 1 && weekday <= 7 ? kWeekdays[static_cast<std::size_t>(weekday - 1)] : std::string_view{};
}

std::string_view QualifierName(TDateQualifier qualifier)
{
    constexpr std::array<std::string_view, 7> names{"none",       "about",     "after",  "before",
                                                    "calculated", "estimated", "no date"};
    const auto index = static_cast<std::size_t>(qualifier);
    return index < names.size() ? names[index] : std::string_view{"none"};
}

std::string_view RangeKindName(TDateRangeKind range)
{
    constexpr std::array<std::string_view, 8> names{"single", "and",     "between", "from",
                                                    "or",     "through", "to",      "until"};
    const auto index = static_cast<std::size_t>(range);
    return index < names.size() ? names[index] : std::string_view{"single"};
}

}  // namespace orvane::genealogy
