#pragma once

// The French Republican calendar: years from 22 September 1792, each of twelve months of 30
// days and five complementary days (the sansculottides), six in a sextile year.

#include <optional>
#include <string_view>

#include "genealogy/gedcom/day_numbers.h"

namespace orvane::genealogy {

// The months by their GEDCOM codes: VEND 1, BRUM 2, FRIM 3, NIVO 4, PLUV 5, VENT 6, GERM 7,
// FLOR 8, PRAI 9, MESS 10, THER 11, FRUC 12, and COMP 13 for the complementary days. 0 for any
// other word.
int FrenchRepublicanMonthOfCode(std::string_view code);

// The days of a date of the year (from 1), the month (1..13 as above; 0 for the whole year) and
// the day (0 for the whole month). Nothing for a month or day that the year does not have.
std::optional<TDaySpan> FrenchRepublicanDateSpan(int year, int month, int day);

}  // namespace orvane::genealogy
