#pragma once

// Floating-point functions on extended precision with a defined result at the edges of their
// domains, where the plain library functions would give NaN: the projections and the great-circle
// code feed them values that rounding pushes just past 1 or just below 0.

#include <cstdint>

namespace orvane::engine {

// 1 for zero and positive values, -1 otherwise: never 0, so it can scale a quarter turn.
long double Sign(long double x);

struct SineCosine {
    long double sine;
    long double cosine;
};

// Both values of one angle in radians in one call.
SineCosine SinCos(long double angle);

long double Tan(long double angle);

// The angle of the vector (x, y) in -pi .. pi.
long double ArcTan2(long double y, long double x);

// A quarter turn with the sign of x for abs(x) >= 1, so rounding just past the poles stays finite.
long double ArcSin(long double x);

// 0 or pi once 1 - x squared is no longer positive.
long double ArcCos(long double x);

// The length of (x, y), scaled by the larger magnitude so that large values do not overflow.
long double Hypot(long double x, long double y);

// Base raised to a whole exponent by repeated squaring; the reciprocal for a negative exponent.
long double IntPower(long double base, std::int32_t exponent);

// Whole exponents within the int32 range go through IntPower, so negative bases work for them;
// any other exponent uses exp(exponent x ln(base)), which has no real value for a negative base
// (NaN).
long double Power(long double base, long double exponent);

}  // namespace orvane::engine
