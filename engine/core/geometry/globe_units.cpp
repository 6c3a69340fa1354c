/*
 * Globe-unit integer helpers for wrapping longitudes, taking differences and testing for the
 * dateline. Also degree normalization, clamps, minima and maxima, and rounding to int32 that
 * saturates.
 */
#include "engine/core/geometry/globe_units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::engine {

std::int32_t WrapLongitude(std::int32_t longitude)
{
    // Only one wrap is applied, giving (-180°, 180°] for inputs within one turn of that range, and
    // -180° becomes +180°. The negative branch adds in int64 so it cannot overflow.
    if (longitude > GU180Degrees)
        return longitude - GU360Degrees;
    if (longitude < -(GU180Degrees - 1))
        return static_cast<std::int32_t>(std::int64_t{longitude} + GU360Degrees);
    return longitude;
}

std::int32_t LongitudeDiff(std::int32_t from, std::int32_t to)
{
    // This is the shorter signed way round: from 170° to -170°, -340° becomes +20°.
    std::int64_t diff = std::int64_t{to} - from;
    if (diff > GU180Degrees)
        diff -= GU360Degrees;
    else if (diff < -std::int64_t{GU180Degrees})
        diff += GU360Degrees;
    // Equal longitudes give 1, not 0.
    if (diff == 0)
        return 1;
    return SaturateToInt32(diff);
}

bool CrossesDateline(std::int32_t longitude1, std::int32_t longitude2)
{
    // Integer division truncates toward zero, so longitudes under 90° from the prime meridian give
    // quarter 0. Only a pair with one longitude at or past +90° and the other at or past -90°
    // counts.
    const std::int32_t quarter1 = longitude1 / GU90Degrees;
    const std::int32_t quarter2 = longitude2 / GU90Degrees;
    return (quarter1 < 0 && quarter2 > 0) || (quarter1 > 0 && quarter2 < 0);
}

double NormalizeDegrees(double degrees)
{
    // One step into [-180, 180): 190 gives -170, and 180 itself gives -180.
    if (degrees >= 180.0)
        return degrees - 360.0;
    if (degrees < -180.0)
        return degrees + 360.0;
    return degrees;
}

double FloatClamp(double value, double min, double max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

std::int32_t IntClamp(std::int32_t value, std::int32_t min, std::int32_t max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

double FloatMin(double a, double b) { return a < b ? a : b; }
double FloatMax(double a, double b) { return a > b ? a : b; }
std::int32_t IntMin(std::int32_t a, std::int32_t b) { return std::min(a, b); }
std::int32_t IntMax(std::int32_t a, std::int32_t b) { return std::max(a, b); }

std::int32_t RoundToInt32(long double value)
{
    if (std::isnan(value))
        return 0;
    // nearbyint follows the current rounding mode, which by default rounds halves to even, so 2.5
    // gives 2. Values at or past the int32 limits saturate.
    const long double rounded = std::nearbyint(value);
    if (rounded >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= static_cast<long double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

}  // namespace orvane::engine
