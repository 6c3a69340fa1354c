#pragma once

// GEDCOM DATE values written in another calendar than the Gregorian or Julian one, behind a
// calendar escape ("@#DHEBREW@ 1 TSH 5784", "@#DFRENCH R@ 18 BRUM 8"), as the Gregorian dates
// they are. A date given to the month or the year covers days of two Gregorian months or
// years: it becomes the range between them, or, when qualified, the end its qualifier points
// to ("before" the first, "after" the last, "about" the middle); in a range, the first side
// takes its first day and the second side its last.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "genealogy/flex_date.h"
#include "genealogy/gedcom/gedcom_date.h"

namespace orvane::genealogy {

enum class TGedcomCalendar : char {
    Gregorian = 'G',
    Julian = 'J',
    Hebrew = 'H',
    FrenchRepublican = 'F',
    Roman = 'R',
    Unknown = 'U',
};

// The calendar an escape names ("DHEBREW", "DFRENCH R", in any case), Unknown for any other.
TGedcomCalendar CalendarOfEscape(std::string_view name);

// The word that stands for an escape among the words of a date: "@" and the calendar's letter.
std::string CalendarMark(TGedcomCalendar calendar);
// The calendar of such a word; nothing for any other word.
std::optional<TGedcomCalendar> CalendarOfMark(std::string_view word);

// The date of words of which some are calendar marks; each mark holds for the words after it.
// Gregorian and Julian sides are read as written; Hebrew and French Republican ones are turned
// into Gregorian dates. A day its month does not have ("30 ELL") is dropped and the month kept,
// and the date is then not fully read. Nothing when a side cannot be read, names a month its
// calendar does not have, or falls outside the years a date holds.
std::optional<TGedcomDate> ReadCalendarDate(const std::vector<std::string>& words, DateOrder order);

}  // namespace orvane::genealogy
