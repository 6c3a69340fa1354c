#pragma once

// Days counted without a break across calendars: day 1 is 1 January of the year 1 in the
// Gregorian calendar taken back before its start. Dates of the other calendars a GEDCOM file
// may write are turned into such day numbers and from there into Gregorian dates.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace orvane::genealogy {

// A Gregorian date; a negative year is a year before the common era (-1 is 1 BC: there is no
// year 0).
struct TGregorianDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;

    friend bool operator==(const TGregorianDate&, const TGregorianDate&) = default;
};

// The first and last day numbers of a date given to the day, the month or the year.
struct TDaySpan {
    std::int64_t First = 0;
    std::int64_t Last = 0;
};

std::int64_t DayNumberOfGregorianDate(const TGregorianDate& date);
TGregorianDate GregorianDateOfDayNumber(std::int64_t dayNumber);

// Division rounded down, which the calendar arithmetic needs for days and years before its
// epochs.
constexpr std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

constexpr std::int64_t FloorModulo(std::int64_t value, std::int64_t divisor)
{
    return value - divisor * FloorDivide(value, divisor);
}

// The number of a month whose GEDCOM code stands at that place (from 1) in `codes`; 0 for a
// code the calendar does not have.
inline int MonthOfCode(std::span<const std::string_view> codes, std::string_view code)
{
    const auto found = std::find(codes.begin(), codes.end(), code);
    return found == codes.end() ? 0 : static_cast<int>(found - codes.begin()) + 1;
}

}  // namespace orvane::genealogy
