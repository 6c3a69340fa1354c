#pragma once

// The Hebrew calendar: its years of 12 or 13 months (7 leap years in every 19), each begun on
// the day of the new moon (the molad) as the calendar reckons it, put off by its postponement
// rules so that the year never starts on a Sunday, Wednesday or Friday and has a length the
// calendar allows.

#include <optional>
#include <string_view>

#include "genealogy/gedcom/day_numbers.h"

namespace orvane::genealogy {

// The months in the order of the year from Tishri, by their GEDCOM codes: TSH 1, CSH 2, KSL 3,
// TVT 4, SHV 5, ADR 6 (Adar, or Adar I in a leap year), ADS 7 (Adar II, only in a leap year),
// NSN 8, IYR 9, SVN 10, TMZ 11, AAV 12, ELL 13. 0 for any other word.
int HebrewMonthOfCode(std::string_view code);

// The days of a Hebrew date of the year (from 1, the year of creation), the month (1..13 as
// above; 0 for the whole year) and the day (0 for the whole month). Nothing for a month or day
// that the year does not have.
std::optional<TDaySpan> HebrewDateSpan(int year, int month, int day);

}  // namespace orvane::genealogy
