#include "genealogy/gedcom/gedcom_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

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

// Every combination of words near the plain form: qualifiers, days and months as files write
// them, right and wrong, and years on both sides of every limit the general reading has.
std::vector<std::string> NearlyPlainDates()
{
    const std::vector<std::string> qualifiers{"", "ABT ", "AFT ", "BEF ", "CAL ", "EST ", "abt ", "Abt. ",
                                              "INT ", "c. ", "BET ", "FROM ", "TO ", "WFT "};
    const std::vector<std::string> days{"", "0 ", "00 ", "1 ", "01 ", "9 ", "12 ", "13 ", "28 ", "29 ",
                                        "30 ", "31 ", "32 ", "99 ", "1st ", "1  ", "001 "};
    const std::vector<std::string> months{"", "JAN ", "FEB ", "MAR ", "APR ", "JUN ", "SEP ", "DEC ", "jan ",
                                          "Feb ", "JUNE ", "SEPT ", "XYZ ", "MON ", "1/", "JAN-"};
    const std::vector<std::string> years{"0",    "5",    "10",   "11",   "31",   "32",   "99",   "099",
                                         "100",  "0999", "999",  "1000", "1600", "1700", "1752", "1753",
                                         "1900", "2000", "2999", "3000", "3001", "9999", "01900", "1750/51",
                                         "1900 ", "1900?", "1900 AND 1910", "1900-1910", "19OO"};
    std::vector<std::string> texts;
    for (const std::string& qualifier : qualifiers)
        for (const std::string& day : days)
            for (const std::string& month : months)
                for (const std::string& year : years)
                    texts.push_back(qualifier + day + month + year);
    return texts;
}

TEST(GedcomPlainDates, AreReadAsTheGeneralReadingReadsThem)
{
    int read = 0;
    for (const std::string& text : NearlyPlainDates()) {
        const std::optional<TGedcomDate> plain = ReadPlainGedcomDate(text);
        if (!plain)
            continue;
        ++read;
        for (const DateOrder order : {DateOrder::DayMonth, DateOrder::MonthDay}) {
            const TGedcomDate general = ReadGedcomDate(text, order);
            EXPECT_EQ(plain->Date, general.Date) << '"' << text << '"';
            EXPECT_TRUE(general.FullyRead) << '"' << text << '"';
            EXPECT_TRUE(plain->FullyRead) << '"' << text << '"';
        }
    }
    // Every plain one among them is read: 6 qualifiers (none included) x 12 years x (the year
    // alone, 7 months alone, 57 days of 9 in those months, once more in the 6 leap years).
    EXPECT_EQ(read, 6 * (12 * (1 + 7 + 57) + 6));
    for (const char* text : {"25 MAR 2019", "1 JAN 100", "31 DEC 3000", "29 FEB 1700", "ABT 1850", "EST MAY 1901",
                             "BEF 9 NOV 1999", "AFT 2000", "CAL 30 APR 1900"})
        EXPECT_TRUE(ReadPlainGedcomDate(text).has_value()) << text;
}

}  // namespace
}  // namespace orvane::genealogy
