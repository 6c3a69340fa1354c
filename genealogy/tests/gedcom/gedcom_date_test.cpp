#include "genealogy/gedcom/gedcom_date.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "testing/case_names.h"

namespace orvane::genealogy {
namespace {

struct DateCase {
    const char* text;
    const char* printed;  // FlexDateToStr, short form
    bool fullyRead;
};

void PrintTo(const DateCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class GedcomDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(GedcomDates, KeepTheirYear)
{
    const DateCase& c = GetParam();
    const TGedcomDate date = ReadGedcomDate(c.text, DateOrder::DayMonth);
    EXPECT_EQ(FlexDateToStr(date.Date, false, false), c.printed) << c.text;
    EXPECT_EQ(date.FullyRead, c.fullyRead) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GedcomDates,
    ::testing::Values(
        // Weekdays and ordinal days, as other programs write them.
        DateCase{"Friday, 10th June 1921", "10 Jun 1921", true},
        DateCase{"Friday, 20th November 1992", "20 Nov 1992", true},
        DateCase{"Sun 1st Jan 1899", "1 Jan 1899", true}, DateCase{"2nd March 1850", "2 Mar 1850", true},
        DateCase{"23rd Oct 1901", "23 Oct 1901", true},
        // Calendar escapes: Julian and Gregorian dates as written; the others no date.
        DateCase{"@#DJULIAN@ 24 APR 1727", "24 Apr 1727", true},
        DateCase{"@#DGREGORIAN@ 1 MAY 1800", "1 May 1800", true},
        DateCase{"BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710", "Bet. 1700 and 1710", true},
        DateCase{"@#DHEBREW@ 1 TSH 5600", "", false}, DateCase{"@#DFRENCH R@ 1 VEND 8", "", false},
        // Interpreted dates lose their phrase.
        DateCase{"INT 1850 (from the census)", "1850", true},
        DateCase{"INT ABT 5 MAR 1850 (his age at death)", "Abt. 5 Mar 1850", true},
        DateCase{"INT 1850", "1850", true},
        // Dual years: the later year, today's reckoning of January to March.
        DateCase{"5 MAR 1750/51", "5 Mar 1751", true}, DateCase{"12 FEB 1699/00", "12 Feb 1700", true},
        DateCase{"1 JAN 1720/1721", "1 Jan 1721", true},
        // Circa.
        DateCase{"c. 1850", "Abt. 1850", true}, DateCase{"ca. 1850", "Abt. 1850", true},
        DateCase{"circa 1850", "Abt. 1850", true}, DateCase{"Circa 5 Mar 1850", "Abt. 5 Mar 1850", true},
        // The parser's own forms and edge cases stay as they are.
        DateCase{"ABT 1760", "Abt. 1760", true}, DateCase{"BET 1850 AND 1855", "Bet. 1850 and 1855", true},
        DateCase{"1 JAN 1700 (text)", "1 Jan 1700", false}, DateCase{"", "", true},
        DateCase{"5 MAR 1750/53", "", false}, DateCase{"(unknown)", "", false},
        DateCase{"FOO 1900", "", false}),
    case_names::Numbered([](const DateCase& c) { return c.text; }));

TEST(GedcomDateOrder, AllNumericDatesFollowTheOrderGiven)
{
    EXPECT_EQ(FlexDateToStr(ReadGedcomDate("5/1/1900", DateOrder::DayMonth).Date, false, false), "5 Jan 1900");
    EXPECT_EQ(FlexDateToStr(ReadGedcomDate("5/1/1900", DateOrder::MonthDay).Date, false, false), "1 May 1900");
}

}  // namespace
}  // namespace orvane::genealogy
