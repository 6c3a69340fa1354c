#pragma once

// Globe units: every angle, position and distance inside the engine is a 32-bit signed integer
// count of 1/5,400,000 of a degree of arc. Longitudes wrap by one turn of 1,944,000,000.

#include <cstdint>

namespace orvane::engine {

inline constexpr std::int32_t GUPerArcSecond = 1'500;
inline constexpr std::int32_t GUPerArcMinute = 90'000;  // also one nautical mile
inline constexpr std::int32_t GUPerDegree = 5'400'000;
inline constexpr std::int32_t GU90Degrees = 486'000'000;
inline constexpr std::int32_t GU180Degrees = 972'000'000;
inline constexpr std::int32_t GU360Degrees = 1'944'000'000;

// 972,000,000 / pi.
inline constexpr long double GUPerRadian = 309'397'209.37064453L;
// The radius of the globe sphere on which 3D points lie.
inline constexpr long double GUEarthRadius = 309'754'584.54206382L;

// One step of wrapping into -971,999,999 .. 972,000,000: a value more than a turn away stays
// out of range, because callers only ever step across the meridian once.
std::int32_t WrapLongitude(std::int32_t longitude);

// The signed eastward difference from one longitude to another along the shorter way. Never 0,
// so callers may divide by it.
std::int32_t LongitudeDiff(std::int32_t from, std::int32_t to);

// Whether the segment between two longitudes is taken across the 180-degree meridian: one end at
// or west of 90 W and the other at or east of 90 E.
bool CrossesDateline(std::int32_t longitude1, std::int32_t longitude2);

// One step of wrapping an angle in degrees into -180 .. below 180.
double NormalizeDegrees(double degrees);

double FloatClamp(double value, double min, double max);
std::int32_t IntClamp(std::int32_t value, std::int32_t min, std::int32_t max);
double FloatMin(double a, double b);
double FloatMax(double a, double b);
std::int32_t IntMin(std::int32_t a, std::int32_t b);
std::int32_t IntMax(std::int32_t a, std::int32_t b);

// The nearest int32 to a floating-point value, halves to even; values beyond the int32 range
// saturate (and NaN gives 0) instead of invoking undefined conversion.
std::int32_t RoundToInt32(long double value);

// Narrows a wide intermediate result to int32, saturating at the range's ends. Inline: every
// projected point passes through it.
inline std::int32_t SaturateToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

}  // namespace orvane::engine
