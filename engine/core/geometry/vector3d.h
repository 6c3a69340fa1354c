#pragma once

// Floating-point 3D vectors for the spherical projection, great circles and the image warp.
// The globe's axes: Y points to the north pole, Z to longitude 0 on the equator and X to
// longitude 90 E on the equator.

#include <vector>

namespace orvane::engine {

struct TGPoint3D {
    long double X = 0;
    long double Y = 0;
    long double Z = 0;

    friend bool operator==(const TGPoint3D&, const TGPoint3D&) = default;
};

// The 3D cache of a point store: one vector per point.
using TGPoint3DArray = std::vector<TGPoint3D>;

// Divides the vector by its length in place. A vector whose squared length is at most 1e-10
// has no usable direction and is left as it is, so a zero vector never turns into NaN.
void VectorNormalize(TGPoint3D& vector);

// (x, y, z) normalised with VectorNormalize.
TGPoint3D MakeUnitVector(long double x, long double y, long double z);

double VectorDotProduct(const TGPoint3D& a, const TGPoint3D& b);

// The cross product a x b, normalised: the axis of the rotation that carries a towards b.
TGPoint3D VectorCrossProduct(const TGPoint3D& a, const TGPoint3D& b);

// a + b normalised: halfway between two unit vectors on the sphere.
TGPoint3D VectorMidpoint(const TGPoint3D& a, const TGPoint3D& b);

}  // namespace orvane::engine
