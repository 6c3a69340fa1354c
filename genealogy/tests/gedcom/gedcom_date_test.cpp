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
        // Calendar escapes: Julian and Gregorian dates as written; Hebrew and French
        // Republican ones as the Gregorian dates they are; Roman and unknown ones no date.
        DateCase{"@#DJULIAN@ 24 APR 1727", "24 Apr 1727", true},
        DateCase{"@#DGREGORIAN@ 1 MAY 1800", "1 May 1800", true},
        DateCase{"BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710", "Bet. 1700 and 1710", true},
        DateCase{"@#DHEBREW@ 1 TSH 5600", "9 Sep 1839", true}, DateCase{"@#DFRENCH R@ 1 VEND 8", "23 Sep 1799", true},
        DateCase{"@#dfrench r@ 18 brum 8", "9 Nov 1799", true},
        DateCase{"ABT @#DHEBREW@ 14 ADS 5784", "Abt. 24 Mar 2024", true},
        DateCase{"@#DHEBREW@ NSN 5784", "Bet. Apr 2024 and May 2024", true},
        DateCase{"@#DHEBREW@ 5784", "Bet. 2023 and 2024", true},
        DateCase{"BEF @#DHEBREW@ 5784", "Bef. 2023", true}, DateCase{"AFT @#DHEBREW@ 5784", "Aft. 2024", true},
        DateCase{"ABT @#DHEBREW@ 5784", "Abt. 2024", true},
        DateCase{"@#DFRENCH R@ COMP 2", "Sep 1794", true},
        DateCase{"FROM @#DFRENCH R@ 2 TO @#DFRENCH R@ 3", "From 1793 - 1795", true},
        DateCase{"BET @#DFRENCH R@ 1 VEND 8 AND 1 JAN 1800", "Bet. 23 Sep 1799 and 1 Jan 1800", true},
        DateCase{"@#DHEBREW@ BET 5700 AND 5710", "Bet. 1939 and 1950", true},
        DateCase{"@#DHEBREW@ 1 TSH 1", "7 Sep 3761 BC", true},
        DateCase{"@#DHEBREW@ 30 KSL 5784", "Bet. Nov 2023 and Dec 2023", false},
        DateCase{"@#DHEBREW@ 1 ADS 5783", "", false}, DateCase{"@#DFRENCH R@ 6 COMP 2", "Sep 1794", false},
        DateCase{"@#DFRENCH R@ 1 JAN 8", "", false},
        DateCase{"@#DHEBREW@ TSH", "", false},
        DateCase{"@#DROMAN@ 5 AUG 753", "", false}, DateCase{"@#DUNKNOWN@ 1850", "", false},
        // Years as written, whatever their digits, and years before the common era.
        DateCase{"5 MAY 0005", "5 May 5 AD", true}, DateCase{"@#DJULIAN@ 19 AUG 14", "19 Aug 14 AD", true},
        DateCase{"40", "40 AD", true}, DateCase{"ABT 10", "Abt. 10 AD", true}, DateCase{"JAN 10", "10 Jan ????", true},
        DateCase{"@#DJULIAN@ 15 MAR 44 BC", "15 Mar 44 BC", true}, DateCase{"ABT 560 BC", "Abt. 560 BC", true},
        DateCase{"5 MAY 0005 B.C.", "5 May 5 BC", true}, DateCase{"1 JAN 10 B.C.E.", "1 Jan 10 BC", true},
        DateCase{"14 A.D.", "14 AD", true},
        // Interpreted dates lose their phrase.
        DateCase{"INT 1850 (from the census)", "1850", true},
        DateCase{"INT ABT 5 MAR 1850 (his age at death)", "Abt. 5 Mar 1850", true},
        DateCase{"INT 1850", "1850", true},
        // Dual years: the later year, today's reckoning of January to March.
        DateCase{"5 MAR 1750/51", "5 Mar 1751", true}, DateCase{"12 FEB 1699/00", "12 Feb 1700", true},
        DateCase{"1 JAN 1720/1721", "1 Jan 1721", true},
        // Slash pairs that are not adjacent: one or the other.
        DateCase{"1056/1060", "1056 or 1060", true}, DateCase{"935/950", "935 or 950", true},
        DateCase{"1763/65", "1763 or 1765", true}, DateCase{"1647/16", "1647 or 1716", true},
        DateCase{"5 MAR 1750/53", "5 Mar 1750 or 5 Mar 1753", true},
        DateCase{"ABT 1763/65", "Abt. 1763 or Abt. 1765", true},
        DateCase{"8/9 JUL 1457", "8 Jul 1457 or 9 Jul 1457", true},
        DateCase{"BET 1763/65 AND 1770", "Bet. 1763 and 1770", false},
        // Dashes between numbers are ranges.
        DateCase{"1\xE2\x80\x93" "3 July 1035", "1 Jul 1035 - 3 Jul 1035", true},
        DateCase{"1850 \xE2\x80\x94 1855", "1850 - 1855", true},
        // Dates inside phrases: the longest run of words that reads as a date with a year.
        DateCase{"WILL PROVED 19 MAY 1725", "19 May 1725", false},
        DateCase{"soon bef. 4 March 1304", "Bef. 4 Mar 1304", false},
        DateCase{"Abt 1850 (probably 1851)", "Abt. 1850", false},
        DateCase{"bapt. 8/9 JUL 1457", "8 Jul 1457 or 9 Jul 1457", false},
        DateCase{"FOO 1900", "1900", false},
        // Circa.
        DateCase{"c. 1850", "Abt. 1850", true}, DateCase{"ca. 1850", "Abt. 1850", true},
        DateCase{"circa 1850", "Abt. 1850", true}, DateCase{"Circa 5 Mar 1850", "Abt. 5 Mar 1850", true},
        // The parser's own forms and edge cases stay as they are; without a year, no date.
        DateCase{"ABT 1760", "Abt. 1760", true}, DateCase{"BET 1850 AND 1855", "Bet. 1850 and 1855", true},
        DateCase{"1 JAN 1700 (text)", "1 Jan 1700", false}, DateCase{"", "", true},
        DateCase{"(unknown)", "", false}, DateCase{"UNKNOWN", "", false}, DateCase{"5 MAY (text)", "", false},
        // Dual years on both sides of a range.
        DateCase{"BET 5 APR 1712/13 AND 28 SEP 1714/15", "Bet. 5 Apr 1713 and 28 Sep 1715", true},
        DateCase{"FROM 1699/00 TO 1701/02", "From 1700 - 1702", true},
        // A second year of one or two digits is the first later year ending in them.
        DateCase{"1125 (or '30)", "1125 or 1130", true}, DateCase{"978 or 83", "978 or 983", true},
        DateCase{"BET OCT 1671 AND 74", "Bet. Oct 1671 and 1674", true},
        DateCase{"1850-55", "1850 - 1855", true}, DateCase{"BET 10 AND 20", "Bet. 10 AD and 20 AD", true},
        // ... also after a spaced dash, with any qualifier and with the dash glued to either year;
        // a short number that is not the last word is a day.
        DateCase{"1850 - 55", "1850 - 1855", true}, DateCase{"ABT 1850 - 5", "Abt. 1850 - 1855", true},
        DateCase{"BEF 1850 - 5", "Bef. 1850 - 1855", true}, DateCase{"1850 -55", "1850 - 1855", true},
        DateCase{"1850- 55", "1850 - 1855", true}, DateCase{"1850 \xE2\x80\x93 55", "1850 - 1855", true},
        DateCase{"FROM 1850 TO 55", "From 1850 - 1855", true}, DateCase{"1850 TO 05", "1850 - 1905", true},
        DateCase{"1 JAN 1850 - 5 FEB 1851", "1 Jan 1850 - 5 Feb 1851", true},
        DateCase{"1850 - 1855", "1850 - 1855", true},
        // A year after "or" shorter than the year before it lies in that year's century, with or
        // without apostrophe, brackets and question mark.
        DateCase{"1444 (or '24)", "1424 or 1444", true}, DateCase{"1317 (or '12)", "1312 or 1317", true},
        DateCase{"abt. 1694 (or '86)", "1686 or Abt. 1694", true}, DateCase{"1181 or 72", "1172 or 1181", true},
        DateCase{"1181  or 72", "1172 or 1181", true}, DateCase{"434 or 21", "421 or 434", true},
        DateCase{"1402 (or '08?)", "1402 or 1408", true}, DateCase{"1402 (or 08?)", "1402 or 1408", true},
        DateCase{"1402 or '08", "1402 or 1408", true}, DateCase{"1402 OR 8", "1402 or 1408", true},
        DateCase{"abt. 770 (or '35?)", "735 or Abt. 770", true}, DateCase{"1699 or 00", "1600 or 1699", true},
        DateCase{"BEF 1402 (or '08?)", "Bef. 1402 or 1408", true},
        // After a year before the common era the second year has its own era, as written.
        DateCase{"BET 100 B.C. AND 50", "Bet. 100 BC and 50 AD", true},
        DateCase{"BET 500 BC AND 20", "Bet. 500 BC and 20 AD", true},
        DateCase{"FROM 300 BC TO 10", "From 300 BC - 10 AD", true}, DateCase{"100 BC - 50", "100 BC - 50 AD", true},
        DateCase{"BET 100 B.C. AND 50 B.C.", "Bet. 100 BC and 50 BC", true},
        DateCase{"44 BC or 43", "44 BC or 43 AD", true},
        // Year first: a year and a month, or year, month and day, with any separator.
        DateCase{"1850-12", "Dec 1850", true}, DateCase{"ABT 1850-12", "Abt. Dec 1850", true},
        DateCase{"1850-01", "Jan 1850", true}, DateCase{"1850-13", "1850 - 1913", true},
        DateCase{"1850-03-05", "5 Mar 1850", true}, DateCase{"1850/03/05", "5 Mar 1850", true},
        DateCase{"1905-05-10", "10 May 1905", true}, DateCase{"1850-3-5", "5 Mar 1850", true},
        DateCase{"1815.02.05.", "5 Feb 1815", true}, DateCase{"1815.2.5", "5 Feb 1815", true},
        DateCase{"BEF 1850-03-05", "Bef. 5 Mar 1850", true},
        // Years lost to a glued circa, an era of the common era, brackets, a leading word or "&".
        DateCase{"c.1850", "Abt. 1850", true}, DateCase{"C1850", "Abt. 1850", true},
        DateCase{"c1850", "Abt. 1850", true}, DateCase{"ca.1850", "Abt. 1850", true},
        DateCase{"circa1850", "Abt. 1850", true}, DateCase{"C.1850", "Abt. 1850", true},
        DateCase{"c.5 MAR 1850", "Abt. 5 Mar 1850", true},
        DateCase{"44 CE", "44 AD", true}, DateCase{"44 C.E.", "44 AD", true}, DateCase{"ABT 44 ce", "Abt. 44 AD", true},
        DateCase{"BET 10 BCE AND 44 CE", "Bet. 10 BC and 44 AD", true},
        DateCase{"(28.10.1805)", "28 Oct 1805", true}, DateCase{"[28.10.1805]", "28 Oct 1805", true},
        DateCase{"(1850)", "1850", true}, DateCase{"(ABT 5 MAR 1850)", "Abt. 5 Mar 1850", true},
        DateCase{"on Bef. 969", "Bef. 969", true}, DateCase{"on 5 MAR 1850", "5 Mar 1850", true},
        DateCase{"in 1850", "1850", true},
        DateCase{"between 1014 &1020", "Bet. 1014 and 1020", true},
        DateCase{"BET 1014 & 1020", "Bet. 1014 and 1020", true}, DateCase{"BET 1014&1020", "Bet. 1014 and 1020", true},
        DateCase{"between 1014 & 20", "Bet. 1014 and 1020", true},
        // Nothing invented: an ordinal is a day only beside a month, and only with its own suffix.
        DateCase{"11st", "", false}, DateCase{"11th", "", false}, DateCase{"21st", "", false},
        DateCase{"11st March 1850", "Mar 1850", false}, DateCase{"11th March 1850", "11 Mar 1850", true},
        DateCase{"22nd May 1850", "22 May 1850", true}, DateCase{"3rd May 1850", "3 May 1850", true},
        // A text of more dates than one date holds: the span between the earliest and the
        // latest, each as its piece reads; brackets are a phrase, and only plain years count.
        DateCase{"1195\xE2\x80\x93" "1226 or 1233", "Bet. 1195 and 1233", false},
        DateCase{"1067     or 1010? - 1080?", "Bet. 1010 and 1080", false},
        DateCase{"abt. 1023     or ? - 1032", "Bet. Abt. 1023 and 1032", false},
        DateCase{"by 1588     or ? - by 1567", "Bet. 1567 and 1588", false},
        DateCase{"abt. 692 BC     or ? - 1543? BC", "Bet. 1543 BC and Abt. 692 BC", false},
        DateCase{"aft. 499 ?522", "Bet. Aft. 499 and 522", false},
        DateCase{"1210 \xE2\x80\x93 31 March or 3 May 1295", "Bet. 1210 and 3 May 1295", false},
        DateCase{"1307 (or '50) Gloucester     Shrops. 1282 - by 1344", "Bet. 1282 and 1344", false},
        DateCase{"Age 45 or 46", "", false}, DateCase{"Room 101 or 102", "", false},
        DateCase{"About 14447 to 52", "", false},
        // An interpreted date with nothing before its phrase is the phrase's date.
        DateCase{"INT (1850)", "1850", true}, DateCase{"INT (ABT 5 MAR 1850)", "Abt. 5 Mar 1850", true},
        DateCase{"int (1850?)", "1850", true}, DateCase{"INT (unknown)", "", false},
        // Hebrew month codes without their escape, and a day the month lacks: the month stands.
        DateCase{"2 TVT 5758", "31 Dec 1997", true}, DateCase{"INT 2 TVT 5758 (interpreted Hebrew date)", "31 Dec 1997", true},
        DateCase{"FROM 25 SVN 5757 TO 26 IYR 5757", "From 2 Jun 1997 - 30 Jun 1997", true},
        DateCase{"BET @#DHEBREW@ 1 NSN 5700 AND @#DHEBREW@ 30 ELL 5700", "Bet. 9 Apr 1940 and Oct 1940", false},
        // A month is its name or a start of it, never a word that merely begins like one.
        DateCase{"Deceased", "", false}, DateCase{"Married", "", false},
        DateCase{"Married 1850", "1850", false}, DateCase{"Sept. 5, 1850", "5 Sep 1850", true},
        DateCase{"Febr 1850", "Feb 1850", true}, DateCase{"5 Juli 1850", "5 Jul 1850", true},
        DateCase{"5 septembre 1850", "5 Sep 1850", true},
        // Inside a phrase a number is a year only with four digits, an era or a month beside it.
        DateCase{"Age 45", "", false}, DateCase{"Died aged 80 in 1850", "1850", false},
        DateCase{"Room 101", "", false}, DateCase{"CLEARED 11/88", "", false},
        DateCase{"45 years old", "", false}, DateCase{"buried 3 MAR 725", "3 Mar 725", false},
        DateCase{"about 60 BC, or so", "Abt. 60 BC", false},
        // Dotted dates are day first, month first only when the second number is no month.
        DateCase{"28.10.1805", "28 Oct 1805", true}, DateCase{"10.28.1805", "28 Oct 1805", true},
        DateCase{"1.2.1805", "1 Feb 1805", true}, DateCase{"ABT 28.10.1805", "Abt. 28 Oct 1805", true},
        // A minus before the year at the start of a side is before the common era.
        DateCase{"BET -025 AND 029", "Bet. 25 BC and 29 AD", true}, DateCase{"ABT -500", "Abt. 500 BC", true},
        DateCase{"1850 -1855", "1850 - 1855", true},
        // French Republican month codes without their escape.
        DateCase{"11 NIVO 0006", "31 Dec 1797", true}, DateCase{"ABT 18 BRUM 8", "Abt. 9 Nov 1799", true},
        DateCase{"BET 1 VEND 8 AND 1 JAN 1800", "Bet. 23 Sep 1799 and 1 Jan 1800", true},
        // A day the explicit Gregorian calendar lacks is dropped; the Julian reading keeps it.
        DateCase{"@#DGREGORIAN@ 29 FEB 1700", "Feb 1700", false}, DateCase{"29 FEB 1700", "29 Feb 1700", true},
        DateCase{"@#DGREGORIAN@ 29 FEB 1600", "29 Feb 1600", true},
        DateCase{"@#DJULIAN@ 29 FEB 1700", "29 Feb 1700", true},
        // A year later than any date holds is no year, in a phrase or not.
        DateCase{"Aft. Jan 19200", "", false}, DateCase{"12 MAR 3001", "", false}),
    case_names::Numbered([](const DateCase& c) { return c.text; }));

struct OrderCase {
    const char* text;
    const char* dayFirst;    // as read with the day first
    const char* monthFirst;  // as read with the month first
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class GedcomNumericDates : public ::testing::TestWithParam<OrderCase> {};

TEST_P(GedcomNumericDates, FollowTheOrderGivenWhereTheyCan)
{
    const OrderCase& c = GetParam();
    EXPECT_EQ(FlexDateToStr(ReadGedcomDate(c.text, DateOrder::DayMonth).Date, false, false), c.dayFirst);
    EXPECT_EQ(FlexDateToStr(ReadGedcomDate(c.text, DateOrder::MonthDay).Date, false, false), c.monthFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GedcomNumericDates,
    ::testing::Values(
        OrderCase{"5/1/1900", "5 Jan 1900", "1 May 1900"}, OrderCase{"5-1-1900", "5 Jan 1900", "1 May 1900"},
        // A month that cannot be one beside a day that can is the day, with slashes, dashes or points.
        OrderCase{"05/13/1850", "13 May 1850", "13 May 1850"}, OrderCase{"13/05/1850", "13 May 1850", "13 May 1850"},
        OrderCase{"05-13-1850", "13 May 1850", "13 May 1850"}, OrderCase{"13-05-1850", "13 May 1850", "13 May 1850"},
        OrderCase{"ABT 13/5/1850", "Abt. 13 May 1850", "Abt. 13 May 1850"},
        OrderCase{"13.05.1850", "13 May 1850", "13 May 1850"}, OrderCase{"13/13/1850", "", ""},
        // A year of two digits in an all-numeric date goes through the window of years.
        OrderCase{"5/3/50", "5 Mar 1950", "3 May 1950"}, OrderCase{"5-3-50", "5 Mar 1950", "3 May 1950"},
        OrderCase{"5.3.50", "5 Mar 1950", "5 Mar 1950"}, OrderCase{"25/12/99", "25 Dec 1999", "25 Dec 1999"},
        OrderCase{"1/2/05", "1 Feb 2005", "2 Jan 2005"}, OrderCase{"11/88", "Nov 1988", "Nov 1988"},
        // A first number of four digits is the year, whatever the order.
        OrderCase{"1850-03-05", "5 Mar 1850", "5 Mar 1850"}, OrderCase{"1850/03/05", "5 Mar 1850", "5 Mar 1850"},
        OrderCase{"1905-05-10", "10 May 1905", "10 May 1905"}, OrderCase{"1815.02.05.", "5 Feb 1815", "5 Feb 1815"},
        OrderCase{"1850-12", "Dec 1850", "Dec 1850"}),
    case_names::Numbered([](const OrderCase& c) { return c.text; }));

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
