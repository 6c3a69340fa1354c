/*
 * Reads a GEDCOM date whose words may carry calendar marks, which are two-character words built by
 * CalendarMark from the calendars that CalendarOfEscape names. ReadCalendarDate splits the words
 * at range words into at most two sides and notes the calendar in force on each. Gregorian and
 * Julian sides go to StrToFlexDatePart. Hebrew and French Republican sides are read by
 * readSpanDate into the Gregorian days they cover, and partOf tells those days back as Gregorian
 * parts. A lone date of such a calendar goes through setAlone, which may turn it into a range;
 * Roman and unknown calendars are refused.
 */
#include "genealogy/gedcom/gedcom_calendar_date.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "genealogy/gedcom/day_numbers.h"
#include "genealogy/gedcom/french_republican_calendar.h"
#include "genealogy/gedcom/gedcom_date.h"
#include "genealogy/gedcom/hebrew_calendar.h"

namespace orvane::genealogy {

namespace {

// The years a date holds.
constexpr int EarliestYear = -9999;
// partOf turns down a converted date whose Gregorian year falls outside EarliestYear..LatestYear.
constexpr int LatestYear = 3000;

// The word in capitals without the points and commas that follow abbreviations.
std::string upperWord(std::string_view word)
{
    // "Abt." becomes "ABT" and "VEND," becomes "VEND"; only ASCII letters change case.
    while (!word.empty() && (word.back() == '.' || word.back() == ','))
        word.remove_suffix(1);
    std::string out(word);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool isNumber(std::string_view word)
{
    // At most six digits, so std::stoi in readSpanDate cannot overflow an int. A longer run of
    // digits is treated as a month word and fails there.
    return !word.empty() && word.size() <= 6 && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<TDateQualifier> qualifierOf(std::string_view word)
{
    // Only the first three letters count, so "ABT", "ABOUT", "BEFORE" and "CALC" are all read.
    // Words shorter than three letters are no qualifier.
    if (word.size() < 3)
        return std::nullopt;
    const std::string_view start = word.substr(0, 3);
    if (start == "ABT" || start == "ABO")
        return TDateQualifier::About;
    if (start == "AFT")
        return TDateQualifier::After;
    if (start == "BEF")
        return TDateQualifier::Before;
    if (start == "CAL")
        return TDateQualifier::Calculated;
    if (start == "EST")
        return TDateQualifier::Estimated;
    return std::nullopt;
}

enum class Precision : std::uint8_t { Year, Month, Day };

// The words of one side of a date, in the calendar of the last mark before them.
struct Side {
    // Set from the calendar in force at each word added, so the one in force at the side's last
    // word wins.
    TGedcomCalendar calendar = TGedcomCalendar::Gregorian;
    std::vector<std::string> words;
};

// A date of another calendar as the Gregorian days it covers.
struct SpanDate {
    TDateQualifier qualifier = TDateQualifier::None;
    TDaySpan span;
    Precision precision = Precision::Year;
    bool dayDropped = false;  // a day the month does not have ("30 ELL"): the month stands
};

// Hebrew words are looked up whole. French words are looked up by their first four letters, so
// "BRUM" and "BRUMAIRE" both give 2, and a word under four letters gives 0.
int monthOf(TGedcomCalendar calendar, std::string_view word)
{
    if (calendar == TGedcomCalendar::Hebrew)
        return HebrewMonthOfCode(word);
    // The months' names begin with their codes ("VENDEMIAIRE").
    return word.size() >= 4 ? FrenchRepublicanMonthOfCode(word.substr(0, 4)) : 0;
}

// "[qualifier] [[day] month] year", the only form a date of these calendars takes.
std::optional<SpanDate> readSpanDate(const Side& side)
{
    SpanDate date;
    bool qualified = false;
    int month = 0;
    // At most two numbers (day and year); a third one fails the date.
    std::array<int, 2> numbers{};
    std::size_t numberCount = 0;
    // How many numbers came before the month, which tells a day from a year.
    std::size_t numbersBeforeMonth = 0;
    for (const std::string& raw : side.words) {
        const std::string word = upperWord(raw);
        if (word.empty())
            continue;
        if (isNumber(word)) {
            if (numberCount == numbers.size())
                return std::nullopt;
            numbers[numberCount++] = std::stoi(word);
        } else if (const auto qualifier = qualifierOf(word); qualifier && numberCount == 0 && month == 0) {
            if (qualified)
                return std::nullopt;
            date.qualifier = *qualifier;
            qualified = true;
        } else {
            const int found = monthOf(side.calendar, word);
            if (found == 0 || month != 0)
                return std::nullopt;
            month = found;
            numbersBeforeMonth = numberCount;
        }
    }
    int year = 0;
    int day = 0;
    // The accepted forms are year alone ("5"), month and year ("BRUM 5"), and day, month and year
    // ("3 BRUM 5"). "BRUM 3 5" or two bare numbers fail.
    if (month == 0 && numberCount == 1) {
        year = numbers[0];
    } else if (month != 0 && numberCount == numbersBeforeMonth + 1 && numbersBeforeMonth <= 1) {
        year = numbers[numberCount - 1];
        day = numbersBeforeMonth == 1 ? numbers[0] : 0;
        // A written day 0 is refused, since 0 means the whole month to the span functions.
        if (numbersBeforeMonth == 1 && day == 0)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    const auto spanOf = [&side, year, month](int dayOfMonth) {
        return side.calendar == TGedcomCalendar::Hebrew ? HebrewDateSpan(year, month, dayOfMonth)
                                                        : FrenchRepublicanDateSpan(year, month, dayOfMonth);
    };
    auto span = spanOf(day);
    // A day the month lacks falls back to the whole month. "6 COMP 5" reads as the five
    // complementary days of the year 5, which is not sextile.
    if (!span && day != 0 && (span = spanOf(0))) {
        day = 0;
        date.dayDropped = true;
    }
    if (!span)
        return std::nullopt;
    date.span = *span;
    date.precision = day != 0 ? Precision::Day : (month != 0 ? Precision::Month : Precision::Year);
    return date;
}

// The Gregorian date of a day, told as far as the precision goes.
std::optional<TFlexDatePart> partOf(std::int64_t dayNumber, Precision precision, TDateQualifier qualifier)
{
    const TGregorianDate date = GregorianDateOfDayNumber(dayNumber);
    if (date.Year < EarliestYear || date.Year > LatestYear)
        return std::nullopt;
    TFlexDatePart part;
    part.Year = static_cast<std::int16_t>(date.Year);
    // Parts finer than the precision stay 0, so a month-precise date keeps no day.
    part.Month = precision == Precision::Year ? 0 : static_cast<std::uint8_t>(date.Month);
    part.Day = precision == Precision::Day ? static_cast<std::uint8_t>(date.Day) : 0;
    part.Qualifier = qualifier;
    return part;
}

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty())
            text += ' ';
        text += word;
    }
    return text;
}

// A date of another calendar standing alone: one Gregorian date when its days fall within one
// Gregorian month or year, else the range between its ends, or the end its qualifier names.
bool setAlone(const SpanDate& date, TFlexDate& out)
{
    // The month VEND of the year 1 covers 22 September to 21 October 1792. At month precision its
    // ends are September and October 1792, which differ, so it becomes a range, or one end for
    // Before and After.
    const auto first = partOf(date.span.First, date.precision, date.qualifier);
    const auto last = partOf(date.span.Last, date.precision, date.qualifier);
    if (!first || !last)
        return false;
    if (*first == *last) {
        out.Date1 = *first;
        return true;
    }
    switch (date.qualifier) {
    case TDateQualifier::Before:
        out.Date1 = *first;
        return true;
    case TDateQualifier::After:
        out.Date1 = *last;
        return true;
    case TDateQualifier::None:
    case TDateQualifier::NoDate:
        out.Date1 = *first;
        out.Date2 = *last;
        out.Range = TDateRangeKind::Between;
        return true;
    default: {
        // Other qualifiers, such as About, take the middle day. For that month this is 22
        // September plus 14 days, 6 October, told as October 1792.
        const auto middle = partOf(date.span.First + (date.span.Last - date.span.First) / 2, date.precision, date.qualifier);
        if (!middle)
            return false;
        out.Date1 = *middle;
        return true;
    }
    }
}

}  // namespace

TGedcomCalendar CalendarOfEscape(std::string_view name)
{
    const std::string word = upperWord(name);
    // Names are compared after upperWord, so case and trailing points do not matter; any other
    // name gives Unknown.
    if (word == "DGREGORIAN")
        return TGedcomCalendar::Gregorian;
    if (word == "DJULIAN")
        return TGedcomCalendar::Julian;
    if (word == "DHEBREW")
        return TGedcomCalendar::Hebrew;
    if (word == "DFRENCH R")
        return TGedcomCalendar::FrenchRepublican;
    if (word == "DROMAN")
        return TGedcomCalendar::Roman;
    return TGedcomCalendar::Unknown;
}

// The mark is '@' followed by the calendar's enumerator value as a character; CalendarOfMark
// reverses it.
std::string CalendarMark(TGedcomCalendar calendar) { return {'@', static_cast<char>(calendar)}; }

std::optional<TGedcomCalendar> CalendarOfMark(std::string_view word)
{
    if (word.size() != 2 || word[0] != '@')
        return std::nullopt;
    // Unknown is recognised too, so its date is refused later instead of being read as plain
    // words.
    for (const TGedcomCalendar calendar :
         {TGedcomCalendar::Gregorian, TGedcomCalendar::Julian, TGedcomCalendar::Hebrew,
          TGedcomCalendar::FrenchRepublican, TGedcomCalendar::Roman, TGedcomCalendar::Unknown})
        if (word[1] == static_cast<char>(calendar))
            return calendar;
    return std::nullopt;
}

std::optional<TGedcomDate> ReadCalendarDate(const std::vector<std::string>& words, DateOrder order)
{
    // The sides of a range, split at its words as the flexible date parser splits them.
    // An escape stands before the date it is for ("BET @#DHEBREW@ 5700 AND @#DHEBREW@ 5710");
    // one before the first range word is taken for every side that names none.
    std::array<Side, 2> sides;
    // wholeDate is a mark met before any range word and before any word of side one, and it
    // applies to both sides. A mark after the opening range word holds only until the second side
    // starts.
    TGedcomCalendar wholeDate = TGedcomCalendar::Gregorian;
    TGedcomCalendar calendar = wholeDate;
    TDateRangeKind range = TDateRangeKind::Single;
    bool rangeWordSeen = false;
    bool secondSide = false;
    for (const std::string& word : words) {
        if (const auto mark = CalendarOfMark(word)) {
            calendar = *mark;
            if (!rangeWordSeen && sides[0].words.empty())
                wholeDate = *mark;
            continue;
        }
        if (const auto kind = DateRangeWord(upperWord(word))) {
            if (secondSide)
                return std::nullopt;
            rangeWordSeen = true;
            // The first range word fixes the kind. An opening Between or From keeps side one, and
            // any other kind starts side two and resets the calendar to wholeDate. A range word
            // met on side two fails the date.
            if (range == TDateRangeKind::Single || range == TDateRangeKind::Between || range == TDateRangeKind::From) {
                if (range == TDateRangeKind::Single)
                    range = *kind;
                if (*kind != TDateRangeKind::Between && *kind != TDateRangeKind::From) {
                    secondSide = true;
                    calendar = wholeDate;
                }
            }
            continue;
        }
        Side& side = sides[secondSide ? 1 : 0];
        side.words.push_back(word);
        side.calendar = calendar;
    }

    TFlexDate date;
    date.Range = range;
    // Turned false when a Hebrew or French day was dropped for a month that lacks it.
    bool fullyRead = true;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const Side& side = sides[i];
        if (side.words.empty())
            continue;
        TFlexDatePart& part = i == 0 ? date.Date1 : date.Date2;
        switch (side.calendar) {
        case TGedcomCalendar::Gregorian:
        case TGedcomCalendar::Julian: {
            // The joined words are parsed as written, with YearReading::Literal.
            const ParsedFlexDatePart parsed = StrToFlexDatePart(joined(side.words), order, YearReading::Literal);
            if (parsed.error)
                return std::nullopt;
            part = parsed.part;
            break;
        }
        case TGedcomCalendar::Hebrew:
        case TGedcomCalendar::FrenchRepublican: {
            const auto spanDate = readSpanDate(side);
            if (!spanDate)
                return std::nullopt;
            fullyRead = fullyRead && !spanDate->dayDropped;
            // A lone date writes Date1, and for a range also Date2 and Range, through setAlone
            // rather than through part.
            if (range == TDateRangeKind::Single) {
                if (!setAlone(*spanDate, date))
                    return std::nullopt;
                break;
            }
            // In a range, side one takes the first day of its span and side two the last, so both
            // sides are covered whole. "BET VEND 1 AND BRUM 1" runs from September 1792 to
            // November 1792.
            const auto end = partOf(i == 0 ? spanDate->span.First : spanDate->span.Last, spanDate->precision,
                                    spanDate->qualifier);
            if (!end)
                return std::nullopt;
            part = *end;
            break;
        }
        case TGedcomCalendar::Roman:
        case TGedcomCalendar::Unknown:
            return std::nullopt;
        }
    }
    TakeLoneDayAsYear(date);
    // fullyRead tells the caller whether every written day was kept.
    return TGedcomDate{date, fullyRead};
}

}  // namespace orvane::genealogy
