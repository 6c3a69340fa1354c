/*
 * Converts Gregorian dates to day numbers (1 January of year 1 is day 1) and back. Years are made
 * astronomical first, so 1 BC becomes year 0. dayNumber adds whole years and a month offset, and
 * the reverse path finds the year through 400-, 100-, 4- and 1-year cycles before the month and
 * day.
 */
#include "genealogy/gedcom/day_numbers.h"

namespace orvane::genealogy {

namespace {

// Years counted with a year 0 (1 BC), as the arithmetic wants them.
std::int64_t astronomicalYear(int year) { return year < 0 ? std::int64_t{year} + 1 : year; }
// Back to era years: 0 becomes -1 (1 BC) and -4 becomes -5.
int eraYear(std::int64_t year) { return static_cast<int>(year <= 0 ? year - 1 : year); }

bool isGregorianLeapYear(std::int64_t year)
{
    return FloorModulo(year, 4) == 0 && (FloorModulo(year, 100) != 0 || FloorModulo(year, 400) == 0);
}

std::int64_t dayNumber(std::int64_t year, std::int64_t month, std::int64_t day)
{
    const std::int64_t before = year - 1;
    // FloorDivide(367 * month - 362, 12) counts February as 30 days, so from March on 2 days (1 in
    // a leap year) are taken back. For 1 March of year 1 this gives 0 + 61 - 2 + 1 = 60.
    const std::int64_t monthCorrection = month <= 2 ? 0 : (isGregorianLeapYear(year) ? -1 : -2);
    return 365 * before + FloorDivide(before, 4) - FloorDivide(before, 100) + FloorDivide(before, 400) +
           FloorDivide(367 * month - 362, 12) + monthCorrection + day;
}

std::int64_t yearOfDayNumber(std::int64_t dayNumber)
{
    const std::int64_t d0 = dayNumber - 1;
    const std::int64_t n400 = FloorDivide(d0, 146097);
    const std::int64_t d1 = FloorModulo(d0, 146097);
    const std::int64_t n100 = FloorDivide(d1, 36524);
    const std::int64_t d2 = FloorModulo(d1, 36524);
    const std::int64_t n4 = FloorDivide(d2, 1461);
    const std::int64_t d3 = FloorModulo(d2, 1461);
    const std::int64_t n1 = FloorDivide(d3, 365);
    const std::int64_t year = 400 * n400 + 100 * n100 + 4 * n4 + n1;
    // The last day of a leap year ends a four-year or four-hundred-year cycle.
    return (n100 == 4 || n1 == 4) ? year : year + 1;
}

}  // namespace

std::int64_t DayNumberOfGregorianDate(const TGregorianDate& date)
{
    return dayNumber(astronomicalYear(date.Year), date.Month, date.Day);
}

TGregorianDate GregorianDateOfDayNumber(std::int64_t number)
{
    const std::int64_t year = yearOfDayNumber(number);
    const std::int64_t priorDays = number - dayNumber(year, 1, 1);
    const std::int64_t correction = number < dayNumber(year, 3, 1) ? 0 : (isGregorianLeapYear(year) ? 1 : 2);
    // For 1 March of year 1, priorDays 59 plus correction 2 gives (12 * 61 + 373) / 367 = 3.
    const std::int64_t month = FloorDivide(12 * (priorDays + correction) + 373, 367);
    const std::int64_t day = number - dayNumber(year, month, 1) + 1;
    return {eraYear(year), static_cast<int>(month), static_cast<int>(day)};
}

}  // namespace orvane::genealogy
