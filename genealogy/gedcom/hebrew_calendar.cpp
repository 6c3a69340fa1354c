#include "genealogy/gedcom/hebrew_calendar.h"

#include <array>
#include <cstdint>

namespace orvane::genealogy {

namespace {

// The months are counted here as the calendar's own reckoning counts them, from Nisan (1) to
// Adar (12) and Adar II (13); the year begins with Tishri (7).
constexpr int Nisan = 1;
constexpr int Tishri = 7;
constexpr int Marheshvan = 8;
constexpr int Kislev = 9;
constexpr int Adar = 12;
constexpr int AdarII = 13;

// The day before the first day of the year 1 (1 Tishri 1 was 7 October 3761 BC in the Julian
// calendar).
constexpr std::int64_t Epoch = -1373427;

// The years the calculation is kept within: the years a date can hold and a margin.
constexpr int FirstYear = 1;
constexpr int LastYear = 10000;

bool isLeapYear(std::int64_t year) { return FloorModulo(7 * year + 1, 19) < 7; }

int lastMonthOf(std::int64_t year) { return isLeapYear(year) ? AdarII : Adar; }

// Days from the epoch to the molad of Tishri of the year, moved to the next day when the new
// year would fall on a Sunday, Wednesday or Friday.
std::int64_t elapsedDays(std::int64_t year)
{
    const std::int64_t monthsElapsed = FloorDivide(235 * year - 234, 19);
    // A month is 29 days, 12 hours and 793 parts (of 1080 an hour); the first molad came
    // 5 hours and 204 parts into its day.
    const std::int64_t partsElapsed = 12084 + 13753 * monthsElapsed;
    const std::int64_t days = 29 * monthsElapsed + FloorDivide(partsElapsed, 25920);
    return FloorModulo(3 * (days + 1), 7) < 3 ? days + 1 : days;
}

// The further day or two by which a new year is put off so that no year is 356 days long and no
// leap year follows with 382.
std::int64_t yearLengthCorrection(std::int64_t year)
{
    const std::int64_t before = elapsedDays(year - 1);
    const std::int64_t start = elapsedDays(year);
    const std::int64_t after = elapsedDays(year + 1);
    if (after - start == 356)
        return 2;
    if (start - before == 382)
        return 1;
    return 0;
}

std::int64_t newYear(std::int64_t year) { return Epoch + elapsedDays(year) + yearLengthCorrection(year); }

std::int64_t daysInYear(std::int64_t year) { return newYear(year + 1) - newYear(year); }

int lastDayOfMonth(int month, std::int64_t year)
{
    const std::int64_t days = daysInYear(year);
    const bool longMarheshvan = days == 355 || days == 385;
    const bool shortKislev = days == 353 || days == 383;
    if (month == 2 || month == 4 || month == 6 || month == 10 || month == AdarII)
        return 29;
    if ((month == Adar && !isLeapYear(year)) || (month == Marheshvan && !longMarheshvan) ||
        (month == Kislev && shortKislev))
        return 29;
    return 30;
}

std::int64_t dayNumber(std::int64_t year, int month, int day)
{
    std::int64_t days = newYear(year) + day - 1;
    if (month < Tishri) {
        for (int m = Tishri; m <= lastMonthOf(year); ++m)
            days += lastDayOfMonth(m, year);
        for (int m = Nisan; m < month; ++m)
            days += lastDayOfMonth(m, year);
    } else {
        for (int m = Tishri; m < month; ++m)
            days += lastDayOfMonth(m, year);
    }
    return days;
}

// The GEDCOM order of the months, from Tishri, in the calendar's own numbers.
constexpr std::array<int, 14> ReckonedMonth{0, 7, 8, 9, 10, 11, 12, 13, 1, 2, 3, 4, 5, 6};

}  // namespace

int HebrewMonthOfCode(std::string_view code)
{
    constexpr std::array<std::string_view, 13> Codes{"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                                     "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
    return MonthOfCode(Codes, code);
}

std::optional<TDaySpan> HebrewDateSpan(int year, int month, int day)
{
    if (year < FirstYear || year > LastYear || month < 0 || month > 13 || day < 0)
        return std::nullopt;
    if (month == 0) {
        if (day != 0)
            return std::nullopt;
        return TDaySpan{newYear(year), newYear(year + 1) - 1};
    }
    const int reckoned = ReckonedMonth[static_cast<std::size_t>(month)];
    if (reckoned == AdarII && !isLeapYear(year))
        return std::nullopt;
    const int lastDay = lastDayOfMonth(reckoned, year);
    if (day > lastDay)
        return std::nullopt;
    if (day == 0)
        return TDaySpan{dayNumber(year, reckoned, 1), dayNumber(year, reckoned, lastDay)};
    const std::int64_t number = dayNumber(year, reckoned, day);
    return TDaySpan{number, number};
}

}  // namespace orvane::genealogy
