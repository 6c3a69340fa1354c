#pragma once

// Rotations of the sphere as quaternions, turned into matrices before they are applied to
// many points (see rotation_matrix.h).

#include "engine/core/geometry/vector3d.h"

namespace orvane::engine {

// X, Y and Z are the vector part, W the scalar part.
struct TGQuaternion {
    double X = 0;
    double Y = 0;
    double Z = 0;
    double W = 1;

    friend bool operator==(const TGQuaternion&, const TGQuaternion&) = default;
};

// The rotation by an angle in radians about an axis given as a unit vector.
TGQuaternion QuaternionFromAxisAngle(const TGPoint3D& axis, double angle);

// The rotation the spherical projection builds from its three rotation angles in degrees. The X
// angle is measured from a half turn, so all three angles 0 give a half turn about the X axis.
TGQuaternion QuaternionFromEuler(double xDegrees, double yDegrees, double zDegrees);

}  // namespace orvane::engine
