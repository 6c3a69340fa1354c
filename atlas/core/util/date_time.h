#pragma once

// Date-time values as the program stores them: a double counting days since 30 December 1899
// (day 0), the time of day as the fraction. Days before day 0 are negative and their time of day
// counts away from zero, so 29 December 1899 06:00 is -1.25.
// The engine's data links (TGDataLink::GetDateTime) and the genealogy import's record of the
// imported file's date use this form.

#include <ctime>

namespace orvane::atlas {

// The value of a calendar date and time of day (proleptic Gregorian calendar). Fields are not
// checked: callers pass a valid date, hours 0-23, minutes and seconds 0-59, milliseconds 0-999.
double EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int millisecond = 0);

struct CivilDate {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
};

// The calendar date of a date-time value (its whole days; the time of day is dropped). Values
// beyond the years -9999 to 9999, and values that are not numbers, give 30 December 1899.
CivilDate DecodeDate(double dateTime);

struct CivilTime {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// The time of day of a date-time value, to the nearest millisecond (never rounded up into the
// next day); midnight for values that are not numbers.
CivilTime DecodeTime(double dateTime);

// Whether the parts name a real calendar date of the years 1 to 9999 and a time of day.
bool IsValidDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                     int millisecond = 0);

// A moment of the system clock as the local wall-clock date-time of this machine's time zone, to
// the whole second; 0 when the moment lies outside what the C library can convert.
double LocalDateTimeFromUnixTime(std::time_t time);

}  // namespace orvane::atlas
