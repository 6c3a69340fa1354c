#include "engine/core/geometry/vector2d.h"
#include "engine/core/geometry/vector3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane::engine {
namespace {

TEST(Vector3D, NormalizeLeavesVectorsWithoutADirectionAlone)
{
    TGPoint3D zero{};
    VectorNormalize(zero);
    EXPECT_EQ(zero, (TGPoint3D{0, 0, 0}));

    TGPoint3D tiny{1e-6L, 0, 0};  // squared length 1e-12: below the limit
    VectorNormalize(tiny);
    EXPECT_EQ(tiny, (TGPoint3D{1e-6L, 0, 0}));

    TGPoint3D justLongEnough{0, 2e-5L, 0};  // squared length 4e-10
    VectorNormalize(justLongEnough);
    EXPECT_NEAR(static_cast<double>(justLongEnough.Y), 1.0, 1e-15);

    const TGPoint3D scaled = MakeUnitVector(0, -3, 4);
    EXPECT_NEAR(static_cast<double>(scaled.Y), -0.6, 1e-15);
    EXPECT_NEAR(static_cast<double>(scaled.Z), 0.8, 1e-15);
}

TEST(Vector3D, CrossProductIsTheNormalisedRightHandedAxis)
{
    const TGPoint3D axis = VectorCrossProduct({2, 0, 0}, {0, 0, 3});  // X x Z = -Y
    EXPECT_NEAR(static_cast<double>(axis.X), 0.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(axis.Y), -1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(axis.Z), 0.0, 1e-15);

    // Parallel vectors have no axis: the zero vector stays zero instead of becoming NaN.
    EXPECT_EQ(VectorCrossProduct({1, 1, 0}, {2, 2, 0}), (TGPoint3D{0, 0, 0}));
}

TEST(Vector3D, DotProductAndMidpoint)
{
    EXPECT_EQ(VectorDotProduct({1, 2, 3}, {4, -5, 6}), 12.0);
    const TGPoint3D middle = VectorMidpoint({1, 0, 0}, {0, 0, 1});
    EXPECT_NEAR(static_cast<double>(middle.X), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(static_cast<double>(middle.Z), std::sqrt(0.5), 1e-15);
    // Opposite points have no midpoint on the sphere; the result stays the zero vector.
    EXPECT_EQ(VectorMidpoint({0, 1, 0}, {0, -1, 0}), (TGPoint3D{0, 0, 0}));
}

TEST(Vector2D, Arithmetic)
{
    const TGPoint2D a = MakeVector2D(3, 4);
    const TGPoint2D b = MakeVector2D(-1, 2);
    EXPECT_EQ(Vector2DAdd(a, b), (TGPoint2D{2, 6}));
    EXPECT_EQ(Vector2DSubtract(a, b), (TGPoint2D{4, 2}));
    EXPECT_EQ(Vector2DScale(a, -0.5L), (TGPoint2D{-1.5L, -2}));
    EXPECT_EQ(Vector2DPerpendicular(a), (TGPoint2D{-4, 3}));
    EXPECT_EQ(Vector2DDotProduct(a, Vector2DPerpendicular(a)), 0);
    EXPECT_EQ(Vector2DDotProduct(a, b), 5);
    EXPECT_NEAR(static_cast<double>(Vector2DLength(a)), 5.0, 1e-15);
}

}  // namespace
}  // namespace orvane::engine
