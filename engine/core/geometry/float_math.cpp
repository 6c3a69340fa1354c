/*
 * Long-double math helpers. ArcSin and ArcCos return the ends of their ranges where the input has
 * been pushed just past the domain. Hypot scales by the larger magnitude, and Power sends whole
 * int32 exponents to IntPower's repeated squaring.
 */
#include "engine/core/geometry/float_math.h"

#include <cmath>
#include <limits>

namespace orvane::engine {

long double Sign(long double x)
{
    return x >= 0 ? 1.0L : -1.0L;
}

SineCosine SinCos(long double angle)
{
    // Double precision is far finer than a globe unit (about 3 cm) and several times faster
    // than the extended functions, which the projections call for every point of every frame.
    const auto radians = static_cast<double>(angle);
    return {std::sin(radians), std::cos(radians)};
}

long double Tan(long double angle)
{
    return std::tan(angle);
}

long double ArcTan2(long double y, long double x)
{
    return std::atan2(y, x);
}

long double ArcSin(long double x)
{
    constexpr long double quarterTurn = 1.57079632679489661923132169163975144L;
    if (std::fabs(x) >= 1)
        return Sign(x) * quarterTurn;
    // Inside (-1, 1), the arctangent of x over sqrt(1 - x²) equals the arcsine.
    return ArcTan2(x, std::sqrt(1 - x * x));
}

long double ArcCos(long double x)
{
    constexpr long double halfTurn = 3.14159265358979323846264338327950288L;
    const long double rest = 1 - x * x;
    if (rest > 0)
        return ArcTan2(std::sqrt(rest), x);
    // Example: x = 1.0000001 gives a negative rest, so 0 is returned instead of NaN.
    return x >= 0 ? 0.0L : halfTurn;
}

long double Hypot(long double x, long double y)
{
    x = std::fabs(x);
    y = std::fabs(y);
    const long double larger = x >= y ? x : y;
    const long double smaller = x >= y ? y : x;
    // A zero smaller value avoids 0/0 when both are zero, and an infinite larger value would make
    // the ratio NaN. Example: (3, 4) gives 4 × sqrt(1 + 0.5625) = 5.
    if (smaller == 0 || std::isinf(larger))
        return larger;
    const long double ratio = smaller / larger;
    return larger * std::sqrt(1 + ratio * ratio);
}

long double IntPower(long double base, std::int32_t exponent)
{
    // The magnitude in 64 bits: the most negative int32 has no positive counterpart.
    const auto wide = static_cast<std::int64_t>(exponent);
    auto remaining = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
    long double result = 1;
    long double square = base;
    while (remaining != 0) {
        // Example: base 2 with exponent -3 gives a remaining count of 3, which multiplies in 2 and
        // then 4 for a result of 8, returned as 1/8.
        if (remaining & 1U)
            result *= square;
        square *= square;
        remaining >>= 1U;
    }
    return exponent < 0 ? 1 / result : result;
}

long double Power(long double base, long double exponent)
{
    // An exponent of 0 gives 1 for any base, including 0. A zero base with a positive exponent
    // gives 0 without taking log(0).
    if (exponent == 0)
        return 1;
    if (base == 0 && exponent > 0)
        return 0;
    const bool whole = std::trunc(exponent) == exponent;
    const bool inInt32 = exponent >= std::numeric_limits<std::int32_t>::min()
        && exponent <= std::numeric_limits<std::int32_t>::max();
    if (whole && inInt32)
        return IntPower(base, static_cast<std::int32_t>(exponent));
    return std::exp(exponent * std::log(base));
}

}  // namespace orvane::engine
