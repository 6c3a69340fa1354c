#pragma once

// The date of a GEDCOM DATE line. The flexible date parser reads the common forms, with every
// year as written ("5 MAY 0005" is the year 5, "40" the year 40, "ABT 560 B.C." 560 BC); this
// brings the other
// forms real files carry to it first, so that their year is not lost:
//
//   - a calendar escape: "@#DJULIAN@ 24 APR 1727" and "@#DGREGORIAN@ ..." keep their numbers as
//     written; Hebrew and French Republican dates, also without their escape ("2 TVT 5758"),
//     become the Gregorian dates they are; the Roman calendar and unknown ones give no date;
//   - an interpreted date with its phrase, "INT 1850 (from the census)", reads as 1850, and
//     "INT (1850)" as the date of its phrase;
//   - a dual year, "5 MAR 1750/51", reads as the later year (1751), the year in today's
//     reckoning of a date in January to March; two years that are not adjacent, "1056/1060" or
//     "1763/65" (1763 or 1765), and two days, "8/9 JUL 1457", read as one date or the other;
//   - an en or em dash between two numbers is the dash of a range ("1-3 July 1035"), and "&" is
//     "and";
//   - a year written with its last digits: after "or" in the century of the year before it
//     ("1444 (or '24)" is 1424), at the end of a range the next year ending in them ("1850 - 55"
//     is 1855), but after a year before the common era as written ("BET 100 B.C. AND 50");
//   - a leading weekday and its comma, "Friday, 10th June 1921", an ordinal day beside a month
//     ("10th June"), and a leading "on" or "in";
//   - "c.", "ca." and "circa" for about, also glued to the year ("c.1850", "C1850");
//   - a date inside a phrase, "WILL PROVED 19 MAY 1725": the longest run of words that reads as
//     a date with a year;
//   - a text of more dates than one date holds ("1195-1226 or 1233"): the span between the
//     earliest and the latest, not read in full.
//
// All-numeric dates are read by the flexible date parser: a first number of four digits is the
// year ("1850-03-05", "1815.02.05."), "1850-12" is a year and its month, a month that cannot be
// one beside a day that can is the day ("13/05/1850" in either order), and a year of two digits
// goes through the window of years ("5/3/50" is 1950).
//
// A text that still does not read keeps what was read before the word the parser stopped at
// when that holds a year, and no date otherwise.

#include <optional>
#include <string_view>

#include "genealogy/flex_date.h"

namespace orvane::genealogy {

struct TGedcomDate {
    TFlexDate Date;
    bool FullyRead = true;  // false when part of the text was not understood, or its calendar
};

TGedcomDate ReadGedcomDate(std::string_view text, DateOrder order);

// A number alone on a side of a date is its year in GEDCOM ("10", "ABT 10", "BET 10 AND 20"),
// where the flexible date parser reads a day of an unknown month and year.
void TakeLoneDayAsYear(TFlexDate& date);

// The date of a text in the form that nearly every date of nearly every file takes, read without
// the general parser: "[ABT |AFT |BEF |CAL |EST ][[D ]MON ]YEAR" in capitals with single blanks,
// a day of one or two digits that the month has, a month of three letters and a year of three
// or four digits from 100 to 3000. Nothing for any other text. What it reads, ReadGedcomDate
// reads the same, in either order of day and month.
std::optional<TGedcomDate> ReadPlainGedcomDate(std::string_view text);

}  // namespace orvane::genealogy
