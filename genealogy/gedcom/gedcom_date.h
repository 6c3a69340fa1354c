#pragma once

// The date of a GEDCOM DATE line. The flexible date parser reads the common forms; this brings
// the other forms real files carry to them first, so that their year is not lost:
//
//   - a calendar escape: "@#DJULIAN@ 24 APR 1727" and "@#DGREGORIAN@ ..." keep their numbers as
//     written; French Republican, Hebrew and other calendars give no date;
//   - an interpreted date with its phrase, "INT 1850 (from the census)", reads as 1850;
//   - a dual year, "5 MAR 1750/51", reads as the later year (1751), the year in today's
//     reckoning of a date in January to March;
//   - a leading weekday and its comma, "Friday, 10th June 1921", and an ordinal day ("10th");
//   - "c.", "ca." and "circa" for about.
//
// Anything else goes to the parser as it stands, which keeps what it read before a word it did
// not understand.

#include <optional>
#include <string_view>

#include "genealogy/flex_date.h"

namespace orvane::genealogy {

struct TGedcomDate {
    TFlexDate Date;
    bool FullyRead = true;  // false when part of the text was not understood, or its calendar
};

TGedcomDate ReadGedcomDate(std::string_view text, DateOrder order);

// The date of a text in the form that nearly every date of nearly every file takes, read without
// the general parser: "[ABT |AFT |BEF |CAL |EST ][[D ]MON ]YEAR" in capitals with single blanks,
// a day of one or two digits that the month has, a month of three letters and a year of three
// or four digits from 100 to 3000. Nothing for any other text. What it reads, ReadGedcomDate
// reads the same, in either order of day and month.
std::optional<TGedcomDate> ReadPlainGedcomDate(std::string_view text);

}  // namespace orvane::genealogy
