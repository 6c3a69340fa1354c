/*
 * Converts between calendar dates and times and the day-count doubles described in the header,
 * using std::chrono day arithmetic measured from 30 December 1899. Encoding and decoding work on
 * their own; LocalDateTimeFromUnixTime turns the C library's broken-down local time into a value
 * through EncodeDateTime.
 */
#include "atlas/core/util/date_time.h"

#include <chrono>
#include <algorithm>
#include <cmath>

namespace orvane::atlas {

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)}
                        / std::chrono::day{static_cast<unsigned>(day)}};
    constexpr sys_days kDayZero{std::chrono::year{1899} / December / 30};
    // Whole days between the date and day zero: 31 December 1899 gives 1 and 29 December 1899
    // gives -1.
    const double days = static_cast<double>((date - kDayZero).count());
    const double fraction = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86'400'000.0;
    // Before day zero the time of day is subtracted, so 29 December 1899 06:00 is -1 - 0.25 =
    // -1.25, not -0.75.
    return days < 0 ? days - fraction : days + fraction;
}

CivilDate DecodeDate(double dateTime)
{
    using namespace std::chrono;
    // About the years -9999 and 9999.
    if (!std::isfinite(dateTime) || dateTime < -4'346'000 || dateTime > 2'958'466)
        return {};
    constexpr sys_days kDayZero{std::chrono::year{1899} / December / 30};
    // trunc rounds toward zero, so -1.25 keeps its day -1, 29 December, as EncodeDateTime wrote
    // it.
    const year_month_day date{kDayZero + days{static_cast<long>(std::trunc(dateTime))}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

CivilTime DecodeTime(double dateTime)
{
    if (!std::isfinite(dateTime))
        return {};
    // fabs gives negative values the same time of day as positive ones: -1.25 leaves 0.25,
    // 21,600,000 ms, 06:00.
    const double fraction = std::fabs(dateTime - std::trunc(dateTime));
    constexpr long kLastMillisecond = 86'399'999;
    // A fraction a hair below 1 would round to 86,400,000 ms, hour 24; the cap keeps it at
    // 23:59:59.999.
    const long total = std::min(static_cast<long>(std::nearbyint(fraction * 86'400'000.0)), kLastMillisecond);
    return {static_cast<int>(total / 3'600'000), static_cast<int>(total / 60'000 % 60),
            static_cast<int>(total / 1000 % 60), static_cast<int>(total % 1000)};
}

bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    using namespace std::chrono;
    // The ranges are checked first because month and day are cast to unsigned below; date.ok()
    // then rejects days the month lacks, such as 30 February.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    return date.ok() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           millisecond >= 0 && millisecond < 1000;
}

double LocalDateTimeFromUnixTime(std::time_t time)
{
    std::tm local{};
    // Outside the convertible range the result is 0, day zero at midnight.
    if (localtime_r(&time, &local) == nullptr)
        return 0;
    // tm_year counts from 1900 and tm_mon from 0; milliseconds stay 0.
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec);
}

}  // namespace orvane::atlas
