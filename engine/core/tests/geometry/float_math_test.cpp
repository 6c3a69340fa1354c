/*
 * Tests for the extended-precision math helpers at the edges of their inputs. They check a sign
 * that is never zero, and inverse sine and cosine that clamp arguments outside [-1, 1] to the
 * nearest edge instead of failing. They also check a full-quadrant arctangent, a hypotenuse that
 * cannot overflow, and general and integer powers at the extreme int32 exponents. Most results are
 * compared through double with a tolerance of 1e-15.
 */
#include "engine/core/geometry/float_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace orvane::engine {
namespace {

constexpr long double pi = std::numbers::pi_v<long double>;
// This is used only for the IntPower check, which scales it by 1e4 because of the 10,000-fold
// product.
constexpr long double tolerance = 1e-15L;

TEST(FloatMath, SignIsNeverZero)
{
    // Both zeros count as positive, so a caller multiplying by Sign never gets 0.
    EXPECT_EQ(Sign(0.0L), 1);
    EXPECT_EQ(Sign(-0.0L), 1);
    EXPECT_EQ(Sign(1e-300L), 1);
    EXPECT_EQ(Sign(-1e-300L), -1);
}

// This is one row of the table-driven test; the function is held as a pointer so ArcSin and ArcCos
// share one loop.
struct InverseTrigCase {
    const char* name;
    long double (*function)(long double);
    long double argument;
    long double expected;
};

TEST(FloatMath, InverseTrigonometryStaysFiniteAtAndBeyondTheDomainEdges)
{
    // Rows at ±1.5 and ±2 lie outside [-1, 1], and their expected results equal those at the
    // nearest edge, so out-of-range input is clamped, not turned into NaN.
    const InverseTrigCase cases[] = {
        {"ArcSin 1.5", ArcSin, 1.5L, pi / 2},
        {"ArcSin -1.5", ArcSin, -1.5L, -pi / 2},
        {"ArcSin 1", ArcSin, 1.0L, pi / 2},
        {"ArcSin -1", ArcSin, -1.0L, -pi / 2},
        {"ArcSin 0.5", ArcSin, 0.5L, pi / 6},
        {"ArcSin 0", ArcSin, 0.0L, 0},
        {"ArcCos -2", ArcCos, -2.0L, pi},
        {"ArcCos -1", ArcCos, -1.0L, pi},
        {"ArcCos 1", ArcCos, 1.0L, 0},
        {"ArcCos 2", ArcCos, 2.0L, 0},
        {"ArcCos 0.5", ArcCos, 0.5L, pi / 3},
        {"ArcCos 0", ArcCos, 0.0L, pi / 2},
    };
    for (const auto& c : cases) {
        // Names the failing row, since every row shares this loop body.
        SCOPED_TRACE(c.name);
        const long double result = c.function(c.argument);
        // Checks for NaN or infinity by itself, apart from the closeness check.
        EXPECT_TRUE(std::isfinite(result));
        EXPECT_NEAR(static_cast<double>(result), static_cast<double>(c.expected), 1e-15);
    }
}

TEST(FloatMath, ArcTan2CoversAllFourQuadrants)
{
    // The arguments are (y, x): (1, -1) lies in the second quadrant at 3π/4 and (-1, -1) in the
    // third at -3π/4.
    EXPECT_NEAR(static_cast<double>(ArcTan2(1, 1)), static_cast<double>(pi / 4), 1e-15);
    EXPECT_NEAR(static_cast<double>(ArcTan2(1, -1)), static_cast<double>(3 * pi / 4), 1e-15);
    EXPECT_NEAR(static_cast<double>(ArcTan2(-1, -1)), static_cast<double>(-3 * pi / 4), 1e-15);
    EXPECT_NEAR(static_cast<double>(ArcTan2(-1, 1)), static_cast<double>(-pi / 4), 1e-15);
}

TEST(FloatMath, SinCosGivesBothValuesOfOneAngle)
{
    // One call gives both values of the same angle as a pair.
    const auto [sine, cosine] = SinCos(pi / 6);
    EXPECT_NEAR(static_cast<double>(sine), 0.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(cosine), std::sqrt(3.0) / 2, 1e-15);
    EXPECT_NEAR(static_cast<double>(Tan(pi / 4)), 1.0, 1e-15);
}

TEST(FloatMath, HypotScalesByTheLargerMagnitude)
{
    // Both zero gives exactly 0, and a single zero argument gives the magnitude of the other,
    // whatever its sign.
    EXPECT_EQ(Hypot(0, 0), 0);
    EXPECT_EQ(Hypot(-7, 0), 7);
    EXPECT_EQ(Hypot(0, -7), 7);
    EXPECT_NEAR(static_cast<double>(Hypot(3, -4)), 5.0, 1e-15);
    // Squaring either value would overflow even extended precision.
    const long double huge = std::numeric_limits<long double>::max() / 4;
    // With equal legs the ratio is √2 whatever their size.
    EXPECT_NEAR(static_cast<double>(Hypot(huge, huge) / huge), std::sqrt(2.0), 1e-15);
    // Infinite legs give infinity rather than NaN.
    EXPECT_EQ(Hypot(std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::infinity()),
              std::numeric_limits<long double>::infinity());
}

struct PowerCase {
    long double base;
    long double exponent;
    long double expected;
};

TEST(FloatMath, PowerTakesTheWholeExponentPathWhereItCan)
{
    // The rows cover 0^0 = 1, negative whole exponents as reciprocals, and negative bases whose
    // sign follows an odd or even exponent. Fractional exponents appear only on non-negative
    // bases, such as 9^0.5 = 3 and 4^-0.5 = 0.5.
    const PowerCase cases[] = {
        {0, 0, 1},        {2, -1, 0.5L},  {0, 3, 0},       {0, 0.5L, 0},   {2, 10, 1024},
        {-2, 3, -8},      {-2, 2, 4},     {-2, -2, 0.25L}, {9, 0.5L, 3},   {7, 1, 7},
        {1.5L, 0, 1},     {2, 0.0L, 1},   {10, -3, 1e-3L}, {4, -0.5L, 0.5L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Power(" << static_cast<double>(c.base) << ", "
                                          << static_cast<double>(c.exponent) << ")");
        EXPECT_NEAR(static_cast<double>(Power(c.base, c.exponent)), static_cast<double>(c.expected), 1e-15);
    }
    // A negative base with a fractional exponent has no real result and gives NaN.
    EXPECT_TRUE(std::isnan(Power(-2, 0.5L)));
}

TEST(FloatMath, IntPowerHandlesTheExtremeExponents)
{
    EXPECT_EQ(IntPower(5, 0), 1);
    // The int32 minimum has no positive counterpart in int32, yet bases 1 and -1 must still work.
    // The minimum is even, so -1 gives 1; the maximum is odd, so -1 gives -1.
    EXPECT_EQ(IntPower(1, std::numeric_limits<std::int32_t>::min()), 1);
    EXPECT_EQ(IntPower(-1, std::numeric_limits<std::int32_t>::min()), 1);
    EXPECT_EQ(IntPower(-1, std::numeric_limits<std::int32_t>::max()), -1);
    // 2 to a hugely negative power underflows to 0.
    EXPECT_EQ(IntPower(2, std::numeric_limits<std::int32_t>::min()), 0);
    EXPECT_EQ(IntPower(0.5L, -3), 8);
    // 1.0001^10000 is close to e, and the result is compared as a ratio to exp(n · log b), so the
    // error of 10,000 multiplications must stay within 1e-11.
    EXPECT_NEAR(static_cast<double>(IntPower(1.0001L, 10000) / std::exp(10000 * std::log(1.0001L))), 1.0,
                static_cast<double>(tolerance) * 1e4);
}

}  // namespace
}  // namespace orvane::engine
