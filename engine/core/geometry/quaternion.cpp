/*
 * Builds rotation quaternions from an axis and an angle, or from the spherical projection's three
 * angles in degrees, in both cases from sines and cosines of half angles.
 */
#include "engine/core/geometry/quaternion.h"

#include <cmath>
#include <numbers>

namespace orvane::engine {

TGQuaternion QuaternionFromAxisAngle(const TGPoint3D& axis, double angle)
{
    // For a unit axis X and an angle of π, the result is (1, 0, 0, 0).
    const double sine = std::sin(angle / 2);
    return {static_cast<double>(axis.X * sine), static_cast<double>(axis.Y * sine),
            static_cast<double>(axis.Z * sine), std::cos(angle / 2)};
}

TGQuaternion QuaternionFromEuler(double xDegrees, double yDegrees, double zDegrees)
{
    constexpr double radiansPerDegree = std::numbers::pi / 180;
    // An X angle of 0 gives a half angle of π/2, so with all three angles at 0 the result is (1,
    // 0, 0, 0).
    const double hx = (std::numbers::pi - xDegrees * radiansPerDegree) / 2;
    const double hy = yDegrees * radiansPerDegree / 2;
    const double hz = zDegrees * radiansPerDegree / 2;

    // e, f, g and h are products of the sines and cosines of the X and Y half angles. The return
    // value combines them with the Z half angle.
    const double e = std::sin(hx) * std::cos(hy);
    const double f = std::cos(hx) * std::sin(hy);
    const double g = std::cos(hx) * std::cos(hy);
    const double h = std::sin(hx) * std::sin(hy);
    const double sz = std::sin(hz);
    const double cz = std::cos(hz);
    return {cz * e - sz * f, sz * e + cz * f, sz * g - cz * h, cz * g + sz * h};
}

}  // namespace orvane::engine
