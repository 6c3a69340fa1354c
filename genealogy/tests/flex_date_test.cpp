/*
 * Tests the flexible genealogy dates: reading free text into a date of one or two parts with
 * qualifiers and a range kind, printing it in short or long form, and the calendar, ordering and
 * year-span helpers beneath them. The parse tests run once for each day order through a
 * parameterised suite, and several of them feed the printed short form back into the parser and
 * require an equal date, so parser and printer are checked as a pair. Other tests pin down what a
 * failed parse still keeps, the Julian rule up to 1752 and the Gregorian rule after it, sort keys
 * that must not overflow, and how normalisation clamps and reorders parts.
 */
#include "genealogy/flex_date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

// Which day orders a case applies to.
enum class Orders { Both, DayMonthOnly, MonthDayOnly };

// One row of the parse table: the text, the day orders it is meant for, whether the parse must
// fail, and the expected short form and range kind, which default to Single so most rows can leave
// it out.
struct ParseCase {
    const char* text;
    Orders orders;
    bool error;
    const char* shortForm;  // checked when the text parses
    TDateRangeKind range = TDateRangeKind::Single;
};

// Parameterised by the day order; each TEST_P below runs once per order given in the instantiation
// that follows the tests.
class FlexDateParse : public testing::TestWithParam<DateOrder> {};

TEST_P(FlexDateParse, ReadsAndPrintsTheDatesPeopleWrite)
{
    using enum TDateRangeKind;
    // Rows marked Both must read alike in either order, either because nothing is ambiguous
    // ("12/31/1999", where 31 can only be the day) or because both readings fail ("13/13/1999");
    // "5/1/1900" and "5/3/50" appear twice because the order alone decides them, e.g. 5/1 is 5 Jan
    // for DayMonth and 1 May for MonthDay.
    const std::vector<ParseCase> cases{
        {"", Orders::Both, false, ""},
        {"   ", Orders::Both, false, ""},
        {"ABT", Orders::Both, false, ""},
        {"abt. 5 jan 1850", Orders::Both, false, "Abt. 5 Jan 1850"},
        {"5JAN1900", Orders::Both, false, "5 Jan 1900"},
        {"SEPTEMBER 5, 1850", Orders::Both, false, "5 Sep 1850"},
        {"Sept. 5 1850", Orders::Both, false, "5 Sep 1850"},
        {"febr 1850", Orders::Both, false, "Feb 1850"},
        {"5 janvier 1850", Orders::Both, false, "5 Jan 1850"},
        {"Deceased", Orders::Both, true, ""},
        {"Married 1850", Orders::Both, true, ""},
        {"5 SEPTEMBERS 1850", Orders::Both, true, ""},
        {"28.10.1805", Orders::Both, false, "28 Oct 1805"},
        {"10.28.1805", Orders::Both, false, "28 Oct 1805"},
        {"1.2.1805", Orders::Both, false, "1 Feb 1805"},
        {"31.2.1805", Orders::Both, true, ""},
        {"13.13.1805", Orders::Both, true, ""},
        {"Tuesday 5 March 1850", Orders::Both, false, "5 Mar 1850"},
        {"est 1790", Orders::Both, false, "Est. 1790"},
        {"CALCULATED 1790", Orders::Both, false, "Calc. 1790"},
        {"BET 1850 AND 1855", Orders::Both, false, "Bet. 1850 and 1855", Between},
        {"between 1855 and 1850", Orders::Both, false, "Bet. 1850 and 1855", Between},
        {"1855-1850", Orders::Both, false, "1850 - 1855", To},
        {"FROM 1850 TO 1855", Orders::Both, false, "From 1850 - 1855", From},
        {"FROM 1850", Orders::Both, false, "1850", Single},
        {"1850 TO 1855", Orders::Both, false, "1850 - 1855", To},
        {"1850 OR 1851", Orders::Both, false, "1850 or 1851", Or},
        {"1850 until 1852", Orders::Both, false, "1850 - 1852", Until},
        {"1850 thru 1852", Orders::Both, false, "1850 - 1852", Through},
        {"AFT 1850 AND BEF 1860", Orders::Both, false, "Aft. 1850 - Bef. 1860", Through},
        {"1850 - 1850", Orders::Both, false, "1850", Single},
        {"5 - 8 MAR 1850", Orders::Both, false, "5 Mar 1850 - 8 Mar 1850", To},
        {"5-8 1850", Orders::Both, false, "May 1850 - Aug 1850", To},
        {"5/1/1900", Orders::DayMonthOnly, false, "5 Jan 1900"},
        {"5/1/1900", Orders::MonthDayOnly, false, "1 May 1900"},
        // A first number of four digits is a year in either order; a month that cannot be one
        // beside a day that can is the day; "1850-12" is a year and its month.
        {"1900-05-01", Orders::Both, false, "1 May 1900"},
        {"1900/5/1", Orders::Both, false, "1 May 1900"},
        {"1815.02.05.", Orders::Both, false, "5 Feb 1815"},
        {"1850-12", Orders::Both, false, "Dec 1850"},
        {"1711/12", Orders::Both, true, ""},
        {"12/31/1999", Orders::Both, false, "31 Dec 1999"},
        {"31-12-1999", Orders::Both, false, "31 Dec 1999"},
        {"13/13/1999", Orders::Both, true, ""},
        {"5/3/50", Orders::DayMonthOnly, false, "5 Mar 1950"},
        {"5/3/50", Orders::MonthDayOnly, false, "3 May 1950"},
        {"(28.10.1805)", Orders::Both, false, "28 Oct 1805"},
        {"44 CE", Orders::Both, false, "44 AD"},
        {"44 C.E.", Orders::Both, false, "44 AD"},
        {"5/1900", Orders::Both, false, "May 1900"},
        {"13/1900", Orders::Both, true, ""},
        {"5 1900", Orders::Both, false, "May 1900"},
        {"13 1900", Orders::Both, false, "13 ??? 1900"},
        {"JAN 10", Orders::Both, false, "10 Jan ????"},
        {"5 JAN 10", Orders::Both, false, "5 Jan 2010"},
        {"5 JAN 11", Orders::Both, false, "5 Jan 1911"},
        {"5 JAN 99", Orders::Both, false, "5 Jan 1999"},
        {"29 FEB 1600", Orders::Both, false, "29 Feb 1600"},
        {"29 FEB 1700", Orders::Both, false, "29 Feb 1700"},
        {"29 FEB 4", Orders::Both, false, "29 Feb 2004"},
        {"3000", Orders::Both, false, "3000"},
        {"31 FEB 1900", Orders::Both, true, ""},
        {"29 FEB 1900", Orders::Both, true, ""},
        {"1 2 3 4", Orders::Both, true, ""},
        {"1/2/3/4", Orders::Both, true, ""},
        {"5 JAN MAR 1900", Orders::Both, true, ""},
        {"ABT EST 1900", Orders::Both, true, ""},
        {"3001", Orders::Both, true, ""},
        {"40000", Orders::Both, true, ""},
        {"99999999999999999999999", Orders::Both, true, ""},
        {"FOO 1900", Orders::Both, true, ""},
        {"BET 1850 AND 1855 OR 1860", Orders::Both, true, ""},
        // Eras: a year before the common era is read and printed with "BC"; an era makes a
        // year literal, so a year below 100 prints with "AD" to read back the same.
        {"44 BC", Orders::Both, false, "44 BC"},
        {"15 MAR 44 B.C.", Orders::Both, false, "15 Mar 44 BC"},
        {"abt 560 bc", Orders::Both, false, "Abt. 560 BC"},
        {"5 MAY 5 BCE", Orders::Both, false, "5 May 5 BC"},
        {"10 B.C.E.", Orders::Both, false, "10 BC"},
        {"MAR 15 BC", Orders::Both, false, "Mar 15 BC"},
        {"9999 BC", Orders::Both, false, "9999 BC"},
        {"14 AD", Orders::Both, false, "14 AD"},
        {"A.D. 14", Orders::Both, false, "14 AD"},
        {"5 JAN 10 AD", Orders::Both, false, "5 Jan 10 AD"},
        {"1850 A.D.", Orders::Both, false, "1850"},
        {"BET 100 BC AND 44 BC", Orders::Both, false, "Bet. 100 BC and 44 BC", Between},
        {"44 BC - 10 AD", Orders::Both, false, "44 BC - 10 AD", To},
        {"1 - 15 MAR 44 BC", Orders::Both, false, "1 Mar 44 BC - 15 Mar 44 BC", To},
        {"BC", Orders::Both, true, ""},
        {"44 BC AD", Orders::Both, true, ""},
        {"10000 BC", Orders::Both, true, ""},
        {"0 BC", Orders::Both, true, ""},
    };
    const DateOrder order = GetParam();
    for (const auto& c : cases) {
        // Skip rows written for the other order; Both rows run every time.
        if ((c.orders == Orders::DayMonthOnly && order != DateOrder::DayMonth) ||
            (c.orders == Orders::MonthDayOnly && order != DateOrder::MonthDay))
            continue;
        SCOPED_TRACE(c.text);
        // No year reading is passed here, and the rows show the one this call uses: "5 JAN 10"
        // becomes 2010 and "5 JAN 11" becomes 1911, while FlexDateLiteralYears reads the same "5
        // JAN 10" as 10 AD.
        const ParsedFlexDate parsed = StrToFlexDate(c.text, order);
        EXPECT_EQ(parsed.error, c.error);
        // A failed row checks only the flag; what a failed parse keeps is tested in
        // FlexDatePartial.
        if (c.error)
            continue;
        // The two false arguments select the short form without a weekday; the long form with a
        // weekday is (true, true), as in FlexDateFormat.
        EXPECT_EQ(FlexDateToStr(parsed.date, false, false), c.shortForm);
        // The range kind is checked apart from the text because several kinds print alike: To,
        // Until and Through all give "1850 - 1852".
        EXPECT_EQ(parsed.date.Range, c.range);
    }
}

TEST_P(FlexDateParse, ShortFormReadsBackAsTheSameDate)
{
    // Each text covers something the printer must write back in readable form: qualifiers, ranges,
    // a missing year ("JAN 10"), eras on both sides of year 1, and "AD" on a year below 100.
    const char* texts[] = {"abt. 5 jan 1850", "BET 1850 AND 1855",    "FROM 1 MAR 1850 TO 1855", "1850 OR 1851",
                           "JAN 10",          "Bef. 12 Dec 2000",     "5 Mar 1850 - 8 Mar 1850", "15 MAR 44 BC",
                           "ABT 560 BC",      "BET 100 BC AND 44 BC", "Mar 15 BC",               "14 AD",
                           "1056 OR 1060"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const ParsedFlexDate first = StrToFlexDate(text, GetParam());
        ASSERT_FALSE(first.error);
        // The printed form must hold everything the parser needs, so the second parse gives a date
        // equal in every field to the first.
        const ParsedFlexDate second = StrToFlexDate(FlexDateToStr(first.date, false, false), GetParam());
        EXPECT_FALSE(second.error);
        EXPECT_EQ(second.date, first.date);
    }
}

// Dates in the form the program writes them are read by a shortcut; a blank in front of the
// same text sends it through the general parse, which both must agree with in every detail,
// the error flag included, for the forms taken and the near misses left to the general parse.
TEST_P(FlexDateParse, WrittenFormReadsAsTheGeneralParseReadsIt)
{
    // Each piece carries its own trailing blank so an empty piece drops out; the near misses
    // ("ABT. ", "Abt ", doubled blanks) must reach the same result whichever path reads them.
    const char* qualifiers[] = {"", "Abt. ", "Aft. ", "Bef. ", "Calc. ", "Est. ", "ABT. ", "Abt ", "Abt.  "};
    // Days include values no month has (0, 32, 100) so the shortcut cannot accept what the general
    // parse would reject.
    const char* days[] = {"", "0 ", "1 ", "05 ", "12 ", "28 ", "29 ", "30 ", "31 ", "32 ", "100 "};
    const char* months[] = {"", "Jan ", "Feb ", "feb ", "FEB ", "Apr ", "Sep ", "Dec ", "Xyz ", "March ", "Mar  "};
    // Years cover both calendar switches (1700, 1752, 1753), the range ends 3000 and 3001, a
    // leading zero, eras and a non-digit; in all 9 × 11 × 11 × 19 pieces times 2 readings make
    // 41,382 texts.
    const char* years[] = {"",     "0",    "40",   "99",   "100",   "0850",  "850",  "1600", "1700",
                           "1752", "1753", "1900", "2000", "3000",  "3001",  "10000", "44 BC", "1850 AD", "18x0"};
    for (const char* qualifier : qualifiers)
        for (const char* day : days)
            for (const char* month : months)
                for (const char* year : years)
                    for (const YearReading reading : {YearReading::Literal, YearReading::Windowed}) {
                        // For example "Abt. " + "05 " + "Feb " + "1900" gives "Abt. 05 Feb 1900".
                        const std::string text = std::string(qualifier) + day + month + year;
                        SCOPED_TRACE(text);
                        const ParsedFlexDate written = StrToFlexDate(text, GetParam(), reading);
                        const ParsedFlexDate general = StrToFlexDate(" " + text, GetParam(), reading);
                        // ASSERT rather than EXPECT, so the first disagreement ends the test
                        // instead of reporting thousands of related failures.
                        ASSERT_EQ(written.date, general.date);
                        ASSERT_EQ(written.error, general.error);
                    }
    // Every written date reads back as itself.
    for (int year : {100, 1600, 1700, 1752, 1753, 1900, 2000, 3000})
        for (std::uint8_t month = 0; month <= 12; ++month)
            for (std::uint8_t day = 0; day <= (month == 0 ? 0 : 31); ++day) {
                // The day runs to 31 in every month, including February, so invalid days are built
                // on purpose and left to NormalizeFlexDate.
                TFlexDate date;
                date.Date1 = {static_cast<std::int16_t>(year), month, day, TDateQualifier::About};
                // Normalising first makes the expected date the one a written text can stand for;
                // as FlexDateNormalize shows, a day the month lacks, like 30 Feb 1850, is cleared
                // to 0.
                NormalizeFlexDate(date);
                const std::string text = FlexDateToStr(date, false, false);
                SCOPED_TRACE(text);
                // The literal reading is used so the year is taken exactly as printed.
                EXPECT_EQ(StrToFlexDate(text, GetParam(), YearReading::Literal).date, date);
            }
}

// The name generator gives each run a readable suffix, DayMonth or MonthDay, instead of a
// parameter index.
INSTANTIATE_TEST_SUITE_P(BothDayOrders, FlexDateParse, testing::Values(DateOrder::DayMonth, DateOrder::MonthDay),
                         [](const testing::TestParamInfo<DateOrder>& info) {
                             return info.param == DateOrder::DayMonth ? "DayMonth" : "MonthDay";
                         });

TEST(FlexDateLiteralYears, AreReadAsWritten)
{
    struct Case {
        const char* text;
        const char* shortForm;
    };
    // Under the literal reading a lone number is placed by what it can be: "40" can only be a year
    // (40 AD), "10" can be a day and is printed as day 10 with no month or year, and "0999" drops
    // its leading zero.
    const Case cases[] = {
        {"5 MAY 0005", "5 May 5 AD"},   {"MAY 0005", "May 5 AD"}, {"19 AUG 14", "19 Aug 14 AD"},
        {"40", "40 AD"},                {"10", "10 ??? ????"},    {"ABT 10 AD", "Abt. 10 AD"},
        {"5 JAN 10", "5 Jan 10 AD"},    {"JAN 10", "10 Jan ????"}, {"5 1900", "May 1900"},
        {"1850", "1850"},               {"0999", "999"},          {"5 MAY 0005 B.C.", "5 May 5 BC"},
        {"BET 40 AND 0045", "Bet. 40 AD and 45 AD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedFlexDate parsed = StrToFlexDate(c.text, DateOrder::DayMonth, YearReading::Literal);
        EXPECT_FALSE(parsed.error);
        EXPECT_EQ(FlexDateToStr(parsed.date, false, false), c.shortForm);
        // The printed form reads back the same, literally and through the window alike.
        for (const YearReading years : {YearReading::Literal, YearReading::Windowed}) {
            const ParsedFlexDate again = StrToFlexDate(c.shortForm, DateOrder::DayMonth, years);
            EXPECT_FALSE(again.error);
            EXPECT_EQ(again.date, parsed.date);
        }
    }
    // 3001 is past the latest year accepted, 3000, and "5 JAN 10 20" has one number too many.
    EXPECT_TRUE(StrToFlexDate("3001", DateOrder::DayMonth, YearReading::Literal).error);
    EXPECT_TRUE(StrToFlexDate("5 JAN 10 20", DateOrder::DayMonth, YearReading::Literal).error);
}

TEST(FlexDatePartial, FailureKeepsWhatWasReadBeforeIt)
{
    // The date read before the trailing text stays in Date1 even though the whole parse is flagged
    // as an error.
    const ParsedFlexDate trailingText = StrToFlexDate("1 JAN 1700 (text)");
    EXPECT_TRUE(trailingText.error);
    EXPECT_EQ(trailingText.date.Date1, (TFlexDatePart{1700, 1, 1, TDateQualifier::None}));
    EXPECT_TRUE(FlexDatePartIsEmpty(trailingText.date.Date2));

    const ParsedFlexDate badDay = StrToFlexDate("abt 31 FEB 1900");
    EXPECT_TRUE(badDay.error);
    EXPECT_EQ(badDay.date.Date1, (TFlexDatePart{1900, 2, 31, TDateQualifier::About}));

    const ParsedFlexDate nothingRead = StrToFlexDate("FOO");
    EXPECT_TRUE(nothingRead.error);
    EXPECT_EQ(nothingRead.date.Date1, (TFlexDatePart{0, 0, 0, TDateQualifier::None}));

    // Here no part survives, yet the range kind read from "BET" is kept.
    const ParsedFlexDate badRange = StrToFlexDate("BET 1850 AND 1855 OR 1860");
    EXPECT_TRUE(badRange.error);
    EXPECT_TRUE(FlexDateIsEmpty(badRange.date));
    EXPECT_EQ(badRange.date.Range, TDateRangeKind::Between);

    // A year too large for the 16-bit field is saturated to its maximum rather than wrapped.
    const ParsedFlexDate hugeYear = StrToFlexDate("5 JAN 40000");
    EXPECT_TRUE(hugeYear.error);
    EXPECT_EQ(hugeYear.date.Date1.Year, std::numeric_limits<std::int16_t>::max());

    // When the second side of a range fails, the first side's year is kept.
    const ParsedFlexDate badSecondSide = StrToFlexDate("1850 TO FOO");
    EXPECT_TRUE(badSecondSide.error);
    EXPECT_EQ(badSecondSide.date.Date1.Year, 1850);
}

TEST(FlexDateFormat, LongFormsAndWeekdays)
{
    EXPECT_EQ(FlexDateToStr(StrToFlexDate("BET 1850 AND 1855").date, true, false), "Between 1850 and 1855");
    EXPECT_EQ(FlexDateToStr(StrToFlexDate("abt 5 mar 1850").date, true, true), "About Tuesday, 5 March 1850");
    // Weekdays are printed only from 1753: 1 Jan 1753 gets "Monday", while 31 Dec 1752 on the next
    // line gets none.
    EXPECT_EQ(FlexDateToStr(StrToFlexDate("1 jan 1753").date, true, true), "Monday, 1 January 1753");
    EXPECT_EQ(FlexDateToStr(StrToFlexDate("31 dec 1752").date, true, true), "31 December 1752");
    EXPECT_EQ(FlexDateToStr(StrToFlexDate("FROM 1850 TO 1855").date, true, false), "From 1850 to 1855");
    EXPECT_EQ(FlexDateToStr(StrToFlexDate("1850 until 1855").date, true, false), "1850 until 1855");
    EXPECT_EQ(FlexDatePartToStr(TFlexDatePart{0, 3, 5, TDateQualifier::None}, false, false), "5 Mar ????");
    EXPECT_EQ(FlexDatePartToStr(TFlexDatePart{1850, 0, 5, TDateQualifier::None}, false, false), "5 ??? 1850");
    // Years before the common era print with their era, in both forms, and without a weekday.
    EXPECT_EQ(FlexDatePartToStr(TFlexDatePart{-44, 3, 15, TDateQualifier::None}, false, false), "15 Mar 44 BC");
    EXPECT_EQ(FlexDatePartToStr(TFlexDatePart{-44, 3, 15, TDateQualifier::About}, true, true), "About 15 March 44 BC");
    EXPECT_EQ(FlexDatePartToStr(TFlexDatePart{-44, 0, 0, TDateQualifier::Before}, true, false), "Before 44 BC");
    EXPECT_EQ(FlexDatePartToStr(TFlexDatePart{14, 8, 19, TDateQualifier::None}, true, true), "19 August 14 AD");
    EXPECT_EQ(FlexYearToStr(-44), "44 BC");
    EXPECT_EQ(FlexYearToStr(99), "99 AD");
    EXPECT_EQ(FlexYearToStr(100), "100");
    // Year 0 means no year and prints as nothing.
    EXPECT_EQ(FlexYearToStr(0), "");
}

TEST(FlexDateCalendar, DaysInMonthFollowTheJulianRuleUntil1752)
{
    struct Case {
        int month, year, days;
    };
    // 1700 and 1752 are leap years by the Julian rule, 1900 is not by the Gregorian rule; months 0
    // and 13 give 31. Before the common era a year is leap when its absolute value minus one is
    // divisible by four, so -1, -5 and -45 are leap and -2 and -4 are not.
    const Case cases[] = {{2, 4, 28},    {2, 8, 29},    {2, 1600, 29}, {2, 1700, 29}, {2, 1752, 29},
                          {2, 1753, 28}, {2, 1900, 28}, {2, 2000, 29}, {2, 2023, 28}, {4, 1900, 30},
                          {11, 1, 30},   {1, 1900, 31}, {0, 1900, 31}, {13, 1900, 31},
                          // Before the common era by the Julian rule taken back: 1 BC, 5 BC, 45 BC leap.
                          {2, -1, 29},   {2, -5, 29},   {2, -45, 29},  {2, -4, 28},   {2, -2, 28}};
    for (const auto& c : cases)
        EXPECT_EQ(FlexDaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(FlexDateCalendar, WeekdaysMatchTheGregorianCalendarFrom1753)
{
    // Weekdays count from Sunday as 1, so Tuesday is 3; the 0 for 31 Dec 1752 and for 1 Jan 1
    // means no weekday is given before 1753.
    EXPECT_EQ(FlexDayOfWeek(1850, 3, 5), 3);  // a Tuesday
    EXPECT_EQ(FlexDayOfWeek(1752, 12, 31), 0);
    EXPECT_EQ(FlexDayOfWeek(1, 1, 1), 0);

    // A fixed seed makes any failing date reproducible from run to run.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> years(1753, 3000), months(1, 12), days(1, 31);
    for (int i = 0; i < 5000; ++i) {
        const int year = years(random), month = months(random);
        // The random day is capped at the month's length, so 31 in April becomes 30.
        const int day = std::min(days(random), FlexDaysInMonth(month, year));
        const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                                               std::chrono::day{unsigned(day)}};
        const std::chrono::weekday expected{std::chrono::sys_days{date}};
        // c_encoding counts Sunday as 0, so adding 1 matches the numbering shown above.
        ASSERT_EQ(FlexDayOfWeek(year, month, day), static_cast<int>(expected.c_encoding()) + 1)
            << year << "-" << month << "-" << day;
    }
}

TEST(FlexDateCalendar, JulianDaysSwitchToGregorianInOctober1582)
{
    struct Case {
        std::int32_t julianDay;
        TFlexDatePart expected;
    };
    // Consecutive day numbers 2299160 and 2299161 jump from 4 to 15 October 1582, the switch from
    // Julian to Gregorian dates.
    const Case cases[] = {
        {2299160, {1582, 10, 4, TDateQualifier::About}},
        {2299161, {1582, 10, 15, TDateQualifier::About}},
        {2451545, {2000, 1, 1, TDateQualifier::About}},
        {2415021, {1900, 1, 1, TDateQualifier::About}},
        {2378497, {1800, 1, 1, TDateQualifier::About}},
        // The reckoning's year 0 is 1 BC.
        {1721424, {1, 1, 1, TDateQualifier::About}},
        {1721423, {-1, 12, 31, TDateQualifier::About}},
        {1705426, {-44, 3, 15, TDateQualifier::About}},
    };
    for (const auto& c : cases) {
        TFlexDatePart part{0, 0, 0, TDateQualifier::About};
        JulianDayToFlexDatePart(c.julianDay, part);
        EXPECT_EQ(part, c.expected) << c.julianDay;
    }
    // Day numbers far outside any calendar stay inside the fields instead of wrapping.
    for (const std::int32_t extreme : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        TFlexDatePart part;
        JulianDayToFlexDatePart(extreme, part);
        EXPECT_LE(part.Month, 12);
        EXPECT_LE(part.Day, 31);
    }
}

TEST(FlexDateOrder, SortsEmptyFirstThenByYearMonthDayAndQualifier)
{
    // At the same year, month and day the qualifiers sort Bef., Abt., none, Bet., Aft., and a date
    // with fewer known fields sorts before a fuller one, so "Aft. 1850" precedes "Jan 1850".
    const std::vector<std::string> expected{"",          "Bef. 560 BC", "560 BC",     "44 BC",
                                            "Mar 44 BC", "15 Mar 44 BC", "10 AD",     "Bef. 1850",
                                            "Abt. 1850", "1850",         "Bet. 1850 and 1851",
                                            "Aft. 1850", "Jan 1850",     "1 Jan 1850", "1851"};
    std::vector<TFlexDate> dates;
    // The dates are pushed in reverse so that the sort has to reorder all of them.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it)
        dates.push_back(StrToFlexDate(*it).date);
    std::sort(dates.begin(), dates.end(),
              [](const TFlexDate& a, const TFlexDate& b) { return CompareFlexDates(a, b) < 0; });
    std::vector<std::string> sorted;
    for (const auto& date : dates)
        sorted.push_back(FlexDateToStr(date, false, false));
    EXPECT_EQ(sorted, expected);
}

TEST(FlexDateOrder, KeysOfUnnormalisedYearsDoNotOverflow)
{
    const TFlexDatePart earliest{std::numeric_limits<std::int16_t>::min(), 12, 31, TDateQualifier::After};
    const TFlexDatePart latest{std::numeric_limits<std::int16_t>::max(), 12, 31, TDateQualifier::After};
    // At the scale that turns 1 Jan 1850 into 185001011, year 32767 would pass the 32-bit limit of
    // 2,147,483,647, so these extremes check that the key still keeps its sign and order.
    EXPECT_LT(FlexDatePartSortKey(earliest), 0);
    EXPECT_GT(FlexDatePartSortKey(latest), 0);
    EXPECT_LT(CompareFlexDateParts(earliest, latest), 0);
    EXPECT_GT(CompareFlexDateParts(latest, earliest), 0);
    // The key reads as year 1850, month 01, day 01, then a final digit for the qualifier, here 1
    // for Before.
    EXPECT_EQ(FlexDatePartSortKey(TFlexDatePart{1850, 1, 1, TDateQualifier::Before}), 185001011);
    // An empty part sorts before every date, the earliest included.
    const TFlexDatePart empty;
    // The empty part takes the smallest 32-bit key, below the earliest real date.
    EXPECT_EQ(FlexDatePartSortKey(empty), std::numeric_limits<std::int32_t>::min());
    EXPECT_LT(FlexDatePartSortKey(empty), FlexDatePartSortKey(earliest));
    EXPECT_LT(CompareFlexDateParts(empty, earliest), 0);
    EXPECT_GT(CompareFlexDateParts(earliest, empty), 0);
    EXPECT_EQ(CompareFlexDateParts(empty, empty), 0);
}

TEST(FlexDateYears, SpanOfYearsForTheTimeSlider)
{
    struct Case {
        const char* text;
        std::int32_t first, last;
    };
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // "Aft." extends 20 years forward and "Bef." 20 years back, "Abt." stays on its year, and a
    // date without a year spans the whole 32-bit range; crossing year 0 skips it, so "AFT 20 BC"
    // ends at 1 and "BEF 10 AD" starts at -11.
    const Case cases[] = {{"AFT 1850", 1850, 1870},      {"BEF 1850", 1830, 1850},
                          {"", kMin, kMax},              {"ABT 1850", 1850, 1850},
                          {"BET 1850 AND 1855", 1850, 1855}, {"JAN 10", kMin, kMax},
                          {"AFT 1850 AND BEF 1860", 1840, 1870},
                          {"BEF 44 BC", -64, -44},       {"AFT 20 BC", -20, 1},
                          {"BEF 10 AD", -11, 10},  {"AFT 10 BC", -10, 11},
                          {"BET 100 BC AND 44 BC", -100, -44}, {"44 BC - 10 AD", -44, 10}};
    for (const auto& c : cases) {
        const FlexYearRange range = FlexDateYearRange(StrToFlexDate(c.text).date);
        EXPECT_EQ(range.firstYear, c.first) << c.text;
        EXPECT_EQ(range.lastYear, c.last) << c.text;
    }
}

TEST(FlexDateNormalize, ClampsAndMarksEmptyParts)
{
    TFlexDate date;
    // NoDate, a year past 3000 and month 13 on the first part; an invalid day on the second.
    date.Date1 = {4000, 13, 31, TDateQualifier::NoDate};
    date.Date2 = {1850, 2, 30, TDateQualifier::None};
    NormalizeFlexDate(date);
    // Month 13 became 0 and year 4000 was clamped to 3000; 30 Feb lost its day; the later part
    // then moved to Date2, NoDate became None, and the range kind became Through.
    EXPECT_EQ(date.Date1, (TFlexDatePart{1850, 2, 0, TDateQualifier::None}));
    EXPECT_EQ(date.Date2, (TFlexDatePart{3000, 0, 31, TDateQualifier::None}));
    EXPECT_EQ(date.Range, TDateRangeKind::Through);
}

}  // namespace
}  // namespace orvane::genealogy
