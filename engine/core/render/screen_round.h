#pragma once

// Rounding of projected coordinates to pixels: halves to even, saturated into 32 bits (NaN
// gives 0). It runs for every point of every chain, so it stays in double precision, where the
// processor rounds in one instruction.

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane::engine {

// RoundToPixel for a value the caller knows to be a number well inside 32 bits: one
// instruction, nothing to check.
inline std::int32_t RoundInRangeToPixel(double value)
{
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(value));
#else
    return static_cast<std::int32_t>(std::lrint(value));
#endif
}

inline std::int32_t RoundToPixel(double value)
{
    if (std::isnan(value))
        return 0;
    if (!(value < 2147483647.5))
        return INT32_MAX;
    if (!(value > -2147483648.5))
        return INT32_MIN;
    // The conversion instruction rounds as lrint does (to nearest, halves to even) but stays
    // inline: the library call cannot be, as it may have to set errno.
    return RoundInRangeToPixel(value);
}

}  // namespace orvane::engine
