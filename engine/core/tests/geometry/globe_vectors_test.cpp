/*
 * Tests for conversion between globe points and 3D vectors. Longitude 0 on the equator lies on +Z,
 * 90 E on +X and the north pole on +Y. The unit vector ignores height, while the 3D point lies at
 * the earth radius plus the height. Reading a vector back truncates to whole units and sets the
 * height to 0, and it keeps the caller's longitude when the vector's Z is zero.
 */
#include "engine/core/geometry/globe_vectors.h"

#include "engine/core/geometry/globe_units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane::engine {
namespace {

struct UnitVectorCase {
    const char* name;
    TGPointLL point;
    TGPoint3D expected;
};

TEST(GlobeVectors, AxesOfTheGlobe)
{
    // The south-pole row has a nonzero longitude and a height, and neither may move the unit
    // vector there.
    const UnitVectorCase cases[] = {
        {"longitude 0 on the equator", {0, 0, 0}, {0, 0, 1}},
        {"90 E on the equator", {486'000'000, 0, 0}, {1, 0, 0}},
        {"90 W on the equator", {-486'000'000, 0, 0}, {-1, 0, 0}},
        {"180 on the equator", {972'000'000, 0, 0}, {0, 0, -1}},
        {"north pole", {0, 486'000'000, 0}, {0, 1, 0}},
        {"south pole, with a height", {123, -486'000'000, 5'000'000}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TGPoint3D unit = PointLLToUnitVector(c.point);
        EXPECT_NEAR(static_cast<double>(unit.X), static_cast<double>(c.expected.X), 1e-15);
        EXPECT_NEAR(static_cast<double>(unit.Y), static_cast<double>(c.expected.Y), 1e-15);
        EXPECT_NEAR(static_cast<double>(unit.Z), static_cast<double>(c.expected.Z), 1e-15);
    }
}

TEST(GlobeVectors, HeightRaisesThePointAboveTheSphere)
{
    const TGPoint3D onSphere = PointLLToPoint3D({0, 0, 0});
    EXPECT_NEAR(static_cast<double>(onSphere.Z), static_cast<double>(GUEarthRadius), 1e-6);
    // Latitude 486,000,000 is 90 degrees north, so the height adds straight onto Y.
    const TGPoint3D raised = LLHToPoint3D(0, 486'000'000, 1'000'000);
    EXPECT_NEAR(static_cast<double>(raised.Y), static_cast<double>(GUEarthRadius) + 1'000'000, 1e-6);
    EXPECT_NEAR(static_cast<double>(raised.Z), 0.0, 1e-6);
}

TEST(GlobeVectors, VectorToPointLLTruncatesAndKeepsTheCallersLongitudeOnZeroZ)
{
    TGPointLL point{77, 88, 99};
    VectorToPointLL({0, 0, 1}, point);
    // Z is nonzero here, so all three of the caller's values are replaced: longitude from the
    // vector, latitude from it and height 0.
    EXPECT_EQ(point, (TGPointLL{0, 0, 0}));

    point = {123'456, 0, 7};
    VectorToPointLL({0, 1, 0}, point);
    EXPECT_EQ(point.Longitude, 123'456);
    // A quarter turn in globe units, truncated: 485,999,999 or 486,000,000 depending on the
    // precision of the intermediate product.
    EXPECT_NEAR(point.Latitude, 486'000'000, 1);
    EXPECT_EQ(point.Height, 0);

    point = {5, 5, 5};
    VectorToPointLL({-1, 0, 0}, point);  // 90 W, but Z is 0: the longitude stays
    // From the old point only the longitude survives; latitude and height become 0.
    EXPECT_EQ(point, (TGPointLL{5, 0, 0}));
}

TEST(GlobeVectors, VectorsReadBackToTheirPointsWithinTruncation)
{
    // The points lie near both ends of the ranges and one unit either side of zero, and each
    // coordinate must come back within the one unit that truncation allows.
    const TGPointLL points[] = {
        {1'000, 2'000, 0},           {-5'400'000, 27'000'000, 0}, {900'000'000, -400'000'000, 0},
        {-971'000'000, 485'000'000, 0}, {300'000'000, -1, 0},     {-1, 1, 0},
    };
    for (const auto& original : points) {
        SCOPED_TRACE(PointLLToStr(original));
        TGPointLL readBack{};
        VectorToPointLL(PointLLToUnitVector(original), readBack);
        EXPECT_LE(std::abs(readBack.Longitude - original.Longitude), 1);
        EXPECT_LE(std::abs(readBack.Latitude - original.Latitude), 1);
    }
}

TEST(GlobeVectors, DamagedVectorGivesAPointNotUndefinedBehaviour)
{
    TGPointLL point{1, 2, 3};
    VectorToPointLL({std::nanl(""), std::nanl(""), std::nanl("")}, point);
    // NaN components give the origin with height 0, replacing all of the caller's values.
    EXPECT_EQ(point, (TGPointLL{0, 0, 0}));
}

TEST(GlobeVectors, PointLLToVector2D)
{
    // The 2D vector is longitude then latitude as long doubles, with the height left out.
    EXPECT_EQ(PointLLToVector2D({-972'000'000, 486'000'000, 9}), (TGPoint2D{-972'000'000.0L, 486'000'000.0L}));
}

}  // namespace
}  // namespace orvane::engine
