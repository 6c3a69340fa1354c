#pragma once

// Genealogical dates as people write them: partial ("Mar 1850"), qualified ("Abt. 1820") or
// ranges ("Bet. 1850 and 1855"). Plain values and free functions; the only state is constant
// tables. All texts are English and fixed; only the order of day and month in all-numeric
// dates ("5/1/1900") comes from the user's locale, and the caller passes it in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::genealogy {

enum class TDateQualifier : std::uint8_t {
    None = 0,
    About = 1,
    After = 2,
    Before = 3,
    Calculated = 4,
    Estimated = 5,
    NoDate = 6,
};

enum class TDateRangeKind : std::uint8_t {
    Single = 0,
    And = 1,
    Between = 2,
    From = 3,
    Or = 4,
    Through = 5,
    To = 6,
    Until = 7,
};

// The order of day and month in the user's short date format.
enum class DateOrder : std::uint8_t { DayMonth, MonthDay };

// How a year of one or two digits is read. What a person types is read through a window of
// years ("5 JAN 10" is 2010, "5 JAN 11" 1911); files that write every year as it is (GEDCOM,
// the program's own GenDB.xml) are read literally, so that the year 40 stays the year 40, and
// a number of three or more digits ("0005") is then always a year. A year with an era ("44 BC",
// "14 AD") is always literal.
enum class YearReading : std::uint8_t { Windowed, Literal };

// One calendar date. Year 0, Month 0 and Day 0 mean unknown; a negative year is a year before
// the common era (-44 is 44 BC; there is no year 0). A part qualified NoDate is empty whatever
// its other fields hold; a default part is empty.
struct TFlexDatePart {
    std::int16_t Year = 0;
    std::uint8_t Month = 0;
    std::uint8_t Day = 0;
    TDateQualifier Qualifier = TDateQualifier::NoDate;

    friend bool operator==(const TFlexDatePart&, const TFlexDatePart&) = default;
};

// The date of an event: one part, or two joined by a range kind.
struct TFlexDate {
    TFlexDatePart Date1;
    TFlexDatePart Date2;
    TDateRangeKind Range = TDateRangeKind::Single;

    friend bool operator==(const TFlexDate&, const TFlexDate&) = default;
};

// A parse keeps what it read before a failure (importers keep such partial dates), so the
// result carries both the date and whether the text was fully understood.
struct ParsedFlexDatePart {
    TFlexDatePart part;
    bool error = false;
};

struct ParsedFlexDate {
    TFlexDate date;
    bool error = false;
};

struct FlexYearRange {
    std::int32_t firstYear;
    std::int32_t lastYear;
};

void ClearFlexDatePart(TFlexDatePart& part);
void ClearFlexDate(TFlexDate& date);
bool FlexDatePartIsEmpty(const TFlexDatePart& part);
bool FlexDateIsEmpty(const TFlexDate& date);

ParsedFlexDate StrToFlexDate(std::string_view text, DateOrder order = DateOrder::DayMonth,
                             YearReading years = YearReading::Windowed);
ParsedFlexDatePart StrToFlexDatePart(std::string_view text, DateOrder order = DateOrder::DayMonth,
                                     YearReading years = YearReading::Windowed);

// The month (1..12) a word in capitals names: a month's name or its start of at least three
// letters ("SEP", "SEPT", "SEPTEMBER"; names in other languages that begin with the English
// three letters, such as "JANVIER" or "JULI", count too); 0 for any other word, also one that
// merely begins like a month ("DECEASED", "MARRIED").
int MonthOfWord(std::string_view word);

// The range kind of a range word ("BET", "AND", "FROM", "TO", "OR", ... or any word beginning
// with one of them), given in capitals; nothing for any other word.
std::optional<TDateRangeKind> DateRangeWord(std::string_view word);

void NormalizeFlexDatePart(TFlexDatePart& part);
void NormalizeFlexDate(TFlexDate& date);

std::string FlexDatePartToStr(const TFlexDatePart& part, bool longForm, bool showWeekday);
std::string FormatDateRange(TDateRangeKind range, const std::string& text1, const std::string& text2,
                            bool longForm);
std::string FlexDateToStr(const TFlexDate& date, bool longForm, bool showWeekday);
// A year as dates print it: "1850", "44 BC" for a year before the common era, and "40 AD" for a
// year below 100, which would otherwise read back as a day or through the window of years;
// empty for 0 (no year).
std::string FlexYearToStr(int year);

// Year * 100000 + Month * 1000 + Day * 10 + the qualifier's rank within a day, negative for a
// year before the common era; the least 32-bit integer for an empty part, which sorts first.
std::int32_t FlexDatePartSortKey(const TFlexDatePart& part);
int CompareFlexDateParts(const TFlexDatePart& a, const TFlexDatePart& b);
int CompareFlexDates(const TFlexDate& a, const TFlexDate& b);

// The years a date covers; an empty date covers every year.
FlexYearRange FlexDateYearRange(const TFlexDate& date);

// Sets Year, Month and Day from a Julian day number; the qualifier is left as it is.
void JulianDayToFlexDatePart(std::int32_t julianDay, TFlexDatePart& part);

// Julian up to 1752 (a year before the common era by the proleptic Julian rule: 1 BC, 5 BC, ...
// are leap years), Gregorian from 1753.
int FlexDaysInMonth(int month, int year);
// 1 (Sunday) to 7 (Saturday), or 0 before 1753, when the Gregorian calendar had not yet been
// adopted in the English-speaking world and a weekday would mislead.
int FlexDayOfWeek(int year, int month, int day);

// Names used when showing dates.
std::string_view ShortMonthName(int month);  // "Jan".."Dec", empty outside 1..12
std::string_view LongMonthName(int month);   // "January".."December", empty outside 1..12
std::string_view WeekdayName(int weekday);   // 1 "Sunday".."Saturday" 7, empty otherwise
std::string_view QualifierName(TDateQualifier qualifier);  // "none", "about", ..., "no date"
std::string_view RangeKindName(TDateRangeKind range);      // "single", "and", ..., "until"

}  // namespace orvane::genealogy
