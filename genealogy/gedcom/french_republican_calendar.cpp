#include "genealogy/gedcom/french_republican_calendar.h"

#include <array>
#include <cstdint>

namespace orvane::genealogy {

namespace {

constexpr int ComplementaryDays = 13;

// The calendar's years reach the last year a date can hold (3000) and a little beyond.
constexpr int LastYear = 1300;

// The years III, VII, XI and XV were sextile, as the autumn equinox fell; from the year XX on,
// the rule proposed for the calendar's future (every fourth year, but not a hundredth unless
// it is a four-hundredth) takes over, where it agrees with the equinox.
bool isSextile(int year)
{
    if (year < 20)
        return year == 3 || year == 7 || year == 11 || year == 15;
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int64_t firstDayOfYear(int year)
{
    static const std::int64_t epoch = DayNumberOfGregorianDate({1792, 9, 22});
    std::int64_t day = epoch;
    for (int before = 1; before < year; ++before)
        day += isSextile(before) ? 366 : 365;
    return day;
}

int daysInMonth(int year, int month)
{
    if (month != ComplementaryDays)
        return 30;
    return isSextile(year) ? 6 : 5;
}

}  // namespace

int FrenchRepublicanMonthOfCode(std::string_view code)
{
    constexpr std::array<std::string_view, 13> Codes{"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                                     "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};
    return MonthOfCode(Codes, code);
}

std::optional<TDaySpan> FrenchRepublicanDateSpan(int year, int month, int day)
{
    if (year < 1 || year > LastYear || month < 0 || month > ComplementaryDays || day < 0)
        return std::nullopt;
    const std::int64_t start = firstDayOfYear(year);
    if (month == 0) {
        if (day != 0)
            return std::nullopt;
        return TDaySpan{start, start + (isSextile(year) ? 366 : 365) - 1};
    }
    const int lastDay = daysInMonth(year, month);
    if (day > lastDay)
        return std::nullopt;
    const std::int64_t monthStart = start + 30 * std::int64_t{month - 1};
    if (day == 0)
        return TDaySpan{monthStart, monthStart + lastDay - 1};
    return TDaySpan{monthStart + day - 1, monthStart + day - 1};
}

}  // namespace orvane::genealogy
