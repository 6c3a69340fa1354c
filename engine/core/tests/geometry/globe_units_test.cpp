/*
 * Tests for the globe-unit helpers and for the table of unit codes. Longitudes run over
 * (-972,000,000, 972,000,000], which is 180 × 5,400,000 units per degree, and wrapping moves a
 * value by at most one turn of 1,944,000,000. Further checks cover the shorter-way longitude
 * difference, the dateline test, degree normalising, saturating rounding, unit codes read
 * case-blind, and conversion between units and globe units.
 */
#include "engine/core/base/exception.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/units.h"

#include <gtest/gtest.h>

namespace orvane::engine {
namespace {

struct LongitudeCase {
    std::int32_t input;
    std::int32_t expected;
};

TEST(GlobeUnits, WrapLongitudeTakesOneStepIntoTheHalfOpenRange)
{
    // -972,000,000 maps to +972,000,000 because the range keeps its eastern end and leaves out the
    // western one; 1,944,000,000 is one whole turn and wraps to 0.
    const LongitudeCase cases[] = {
        {972'000'000, 972'000'000},   {972'000'001, -971'999'999}, {-972'000'000, 972'000'000},
        {-971'999'999, -971'999'999}, {0, 0},                      {1'944'000'000, 0},
        {2'147'483'647, 203'483'647},  // more than a turn away: one step only, still out of range
        {-2'147'483'647, -203'483'647}};
    for (const auto& c : cases)
        EXPECT_EQ(WrapLongitude(c.input), c.expected) << c.input;
}

TEST(GlobeUnits, LongitudeDiffTakesTheShorterWayAndIsNeverZero)
{
    struct Case {
        std::int32_t from, to, expected;
    };
    // Going from 170 E to 170 W, the short way is east across 180: -918,000,000 - 918,000,000 +
    // 1,944,000,000 = 108,000,000. Equal ends give 1, not 0, and a difference of 1,944,000,001
    // wraps down to 1.
    const Case cases[] = {{918'000'000, -918'000'000, 108'000'000},
                          {-918'000'000, 918'000'000, -108'000'000},
                          {5, 5, 1},
                          {0, 972'000'000, 972'000'000},
                          {-972'000'000, 972'000'001, 1},
                          {100, -100, -200}};
    for (const auto& c : cases)
        EXPECT_EQ(LongitudeDiff(c.from, c.to), c.expected) << c.from << " to " << c.to;
}

TEST(GlobeUnits, CrossesDatelineNeedsBothEndsBeyondNinetyDegrees)
{
    // Both ends must be at least 486,000,000 (90 degrees) from 0, on opposite sides; -485,999,999
    // falls one unit short.
    EXPECT_TRUE(CrossesDateline(-486'000'000, 486'000'000));
    EXPECT_TRUE(CrossesDateline(900'000'000, -900'000'000));
    EXPECT_FALSE(CrossesDateline(-485'999'999, 900'000'000));
    EXPECT_FALSE(CrossesDateline(486'000'000, 900'000'000));
}

TEST(GlobeUnits, NormalizeDegreesAndRounding)
{
    // 180 maps to -180, so degrees use [-180, 180), the reverse of the globe-unit range, which
    // keeps its eastern end.
    EXPECT_EQ(NormalizeDegrees(180.0), -180.0);
    EXPECT_EQ(NormalizeDegrees(-180.0), -180.0);
    EXPECT_EQ(NormalizeDegrees(-190.0), 170.0);
    EXPECT_EQ(NormalizeDegrees(600.0), 240.0);  // one step only
    // Halves round to even, so 2.5 gives 2 and -3.5 gives -4; values beyond int32 saturate at its
    // limits.
    EXPECT_EQ(RoundToInt32(2.5L), 2);
    EXPECT_EQ(RoundToInt32(-3.5L), -4);
    EXPECT_EQ(RoundToInt32(1e20L), 2'147'483'647);
    EXPECT_EQ(RoundToInt32(-1e20L), -2'147'483'647 - 1);
}

TEST(Units, CodesReadBackAsTheirOwnUnitIgnoringCase)
{
    // Every unit's code must parse back to that same unit.
    for (std::size_t i = 0; i < UnitTypeCount; ++i) {
        const auto unit = static_cast<TGUnitTypes>(i);
        EXPECT_EQ(StrToUnits(UnitsToStr(unit)), unit) << UnitsToStr(unit);
    }
    EXPECT_EQ(StrToUnits("km"), guKilometer);
    EXPECT_EQ(StrToUnits("T"), guThird);
    EXPECT_EQ(StrToUnits("Pi"), guPixel);
    EXPECT_EQ(UnitsToStr(guFeet), "FT");
}

TEST(Units, UnknownCodeRaisesWithTheCode)
{
    // The empty code and a code with an inner space are unknown too, and the message ends with the
    // code exactly as given.
    for (const char* code : {"X", "", "K M", "DD"}) {
        try {
            StrToUnits(code);
            ADD_FAILURE() << "no exception for '" << code << "'";
        } catch (const EGException& error) {
            EXPECT_EQ(std::string(error.what()), std::string("StrToUnits: Unknown Unit ") + code);
        }
    }
}

TEST(Units, ConversionsRoundHalvesToEvenAndLeavePixelsAlone)
{
    EXPECT_EQ(GUToUnits(guPixel, 7.5), 7.5);
    // Pixels are not a globe measure: converting from globe units leaves the value as it is, and
    // converting to globe units gives 0.
    EXPECT_EQ(UnitsToGU(guPixel, 7.5), 0);
    EXPECT_EQ(UnitsToGU(guMeter, 1000), 48'565);
    EXPECT_EQ(UnitsToGU(guDegree, 1), 5'400'000);
    EXPECT_EQ(UnitsToGU(guHundreth, 0.5), 8);        // 7.5 rounds to 8
    EXPECT_EQ(UnitsToGU(guHundreth, 0.1), 2);        // 1.5 rounds to 2
    EXPECT_EQ(UnitsToGU(guGlobeUnit, 2.5), 2);       // a half rounds to the even neighbour
    EXPECT_EQ(UnitsToGU(guGlobeUnit, -2.5), -2);
    // 1000 degrees would be 5,400,000,000 units, beyond int32, so the result stops at the int32
    // maximum.
    EXPECT_EQ(UnitsToGU(guDegree, 1000), 2'147'483'647);  // saturates instead of overflowing
    EXPECT_DOUBLE_EQ(GUToUnits(guKilometer, 48565.06423539163), 1.0);
    // One arc minute is 5,400,000 / 60 = 90,000 units, so 180,000 units are two minutes.
    EXPECT_EQ(GUToUnits(guMinute, 180'000), 2.0);
}

}  // namespace
}  // namespace orvane::engine
