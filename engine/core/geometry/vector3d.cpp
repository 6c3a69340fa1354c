/*
 * Vector helpers for directions on the globe; the cross product and midpoint go through
 * MakeUnitVector, so they come back unit length unless nearly zero.
 */
#include "engine/core/geometry/vector3d.h"

#include <cmath>

namespace orvane::engine {

void VectorNormalize(TGPoint3D& vector)
{
    constexpr long double shortestDirection = 1e-10L;
    const long double squaredLength = vector.X * vector.X + vector.Y * vector.Y + vector.Z * vector.Z;
    // The bound is on the squared length, so vectors up to 1e-5 long are returned as they are.
    if (squaredLength <= shortestDirection)
        return;
    const long double length = std::sqrt(squaredLength);
    vector.X /= length;
    vector.Y /= length;
    vector.Z /= length;
}

TGPoint3D MakeUnitVector(long double x, long double y, long double z)
{
    TGPoint3D vector{x, y, z};
    VectorNormalize(vector);
    return vector;
}

double VectorDotProduct(const TGPoint3D& a, const TGPoint3D& b)
{
    return static_cast<double>(a.X * b.X + a.Y * b.Y + a.Z * b.Z);
}

TGPoint3D VectorCrossProduct(const TGPoint3D& a, const TGPoint3D& b)
{
    return MakeUnitVector(a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X);
}

TGPoint3D VectorMidpoint(const TGPoint3D& a, const TGPoint3D& b)
{
    // Opposite vectors sum to zero and the zero vector is returned; parallel ones give the same in
    // VectorCrossProduct.
    return MakeUnitVector(a.X + b.X, a.Y + b.Y, a.Z + b.Z);
}

}  // namespace orvane::engine
