#include "engine/core/geometry/rotation_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvane::engine {
namespace {

constexpr double pi = std::numbers::pi;

void expectVectorNear(const TGPoint3D& actual, const TGPoint3D& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(static_cast<double>(actual.X), static_cast<double>(expected.X), tolerance);
    EXPECT_NEAR(static_cast<double>(actual.Y), static_cast<double>(expected.Y), tolerance);
    EXPECT_NEAR(static_cast<double>(actual.Z), static_cast<double>(expected.Z), tolerance);
}

void expectUpperLeftIdentity(const TGMatrix& matrix, double tolerance = 1e-12)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(matrix[row][column], row == column ? 1.0 : 0.0, tolerance) << row << "," << column;
}

TGMatrix product3x3(const TGMatrix& a, const TGMatrix& b)
{
    TGMatrix result{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int k = 0; k < 3; ++k)
                result[row][column] += a[row][k] * b[k][column];
    return result;
}

TEST(Rotation, IdentityQuaternionGivesTheIdentityMatrix)
{
    expectUpperLeftIdentity(QuaternionToMatrix(TGQuaternion{0, 0, 0, 1}));
}

TEST(Rotation, EulerAnglesStartFromAHalfTurnAboutX)
{
    // All angles 0 give a half turn about X: the globe seen from behind its north-south flip.
    const TGQuaternion zero = QuaternionFromEuler(0, 0, 0);
    EXPECT_NEAR(zero.X, 1.0, 1e-15);
    EXPECT_NEAR(zero.Y, 0.0, 1e-15);
    EXPECT_NEAR(zero.Z, 0.0, 1e-15);
    EXPECT_NEAR(zero.W, 0.0, 1e-15);

    // An X angle of 180 degrees cancels the half turn.
    const TGQuaternion cancelled = QuaternionFromEuler(180, 0, 0);
    expectUpperLeftIdentity(QuaternionToMatrix(cancelled));
}

TEST(Rotation, AxisAngleMatrixTurnsTheGlobeAboutThePolarAxis)
{
    // A quarter turn about Y (the polar axis) moves the point at longitude 0 on the equator to
    // 90 W and the point at 90 E to longitude 0: the matrix turns the globe under the viewer.
    const TGMatrix matrix = QuaternionToMatrix(QuaternionFromAxisAngle({0, 1, 0}, pi / 2));
    expectVectorNear(VectorTransform({0, 0, 1}, matrix), {-1, 0, 0});
    expectVectorNear(VectorTransform({1, 0, 0}, matrix), {0, 0, 1});
    expectVectorNear(VectorTransform({0, 1, 0}, matrix), {0, 1, 0});
}

TEST(Rotation, MatricesFromEulerAnglesAreRotationsWhoseTransposeUndoesThem)
{
    const double angles[][3] = {{0, 0, 0}, {30, 45, 60}, {-120, 10, 200}, {90, -90, 15}, {359, 1, -1}};
    for (const auto& a : angles) {
        SCOPED_TRACE(::testing::Message() << a[0] << " " << a[1] << " " << a[2]);
        const TGMatrix rotation = QuaternionToMatrix(QuaternionFromEuler(a[0], a[1], a[2]));
        TGMatrix inverse{};
        MatrixTranspose(rotation, inverse);
        expectUpperLeftIdentity(product3x3(rotation, inverse));

        const TGPoint3D point = MakeUnitVector(0.3L, -0.5L, 0.8L);
        expectVectorNear(VectorTransform(VectorTransform(point, rotation), inverse), point);
    }
}

TEST(Rotation, TransposeTouchesOnlyTheUpperLeftAndWorksInPlace)
{
    TGMatrix source{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            source[row][column] = row * 4 + column;

    TGMatrix destination{};
    destination[0][3] = destination[3][0] = destination[3][3] = 99;
    MatrixTranspose(source, destination);
    EXPECT_EQ(destination[0][1], 4);
    EXPECT_EQ(destination[1][0], 1);
    EXPECT_EQ(destination[2][0], 2);
    EXPECT_EQ(destination[0][2], 8);
    EXPECT_EQ(destination[0][3], 99);
    EXPECT_EQ(destination[3][0], 99);
    EXPECT_EQ(destination[3][3], 99);

    TGMatrix inPlace = source;
    MatrixTranspose(inPlace, inPlace);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(inPlace[row][column], source[column][row]);
    EXPECT_EQ(inPlace[0][3], source[0][3]);
}

TEST(Rotation, MatrixScaleMultipliesEveryEntry)
{
    TGMatrix matrix = QuaternionToMatrix(TGQuaternion{0, 0, 0, 1});
    MatrixScale(matrix, -2.5);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(matrix[row][column], row == column ? -2.5 : 0.0);
}

TEST(Rotation, GreatCircleStepsStayOnTheSphereAndReachTheOtherEnd)
{
    // The great-circle recipe: axis from the cross product, angle from the dot product, then one
    // matrix applied step by step. The rotation turns the globe, so walking from a to b uses the
    // axis of b x a.
    const TGPoint3D a = MakeUnitVector(1, 0.2L, 0.1L);
    const TGPoint3D b = MakeUnitVector(-0.3L, 0.6L, 0.7L);
    const double angle = std::acos(VectorDotProduct(a, b));
    const int steps = 16;
    const TGMatrix step = QuaternionToMatrix(QuaternionFromAxisAngle(VectorCrossProduct(b, a), angle / steps));
    TGPoint3D walker = a;
    for (int i = 0; i < steps; ++i) {
        walker = VectorTransform(walker, step);
        EXPECT_NEAR(VectorDotProduct(walker, walker), 1.0, 1e-12);
    }
    expectVectorNear(walker, b, 1e-9);
}

}  // namespace
}  // namespace orvane::engine
