#pragma once

// 4 x 4 matrices of which the rotations use the upper-left 3 x 3: a quaternion is turned into a
// matrix once and then applied to every point of a frame.

#include "engine/core/geometry/quaternion.h"
#include "engine/core/geometry/vector3d.h"

#include <array>

namespace orvane::engine {

// Row by row: TGMatrix[row][column].
using TGMatrix = std::array<std::array<double, 4>, 4>;

// The rotation of the quaternion in the upper-left 3 x 3; the rest of the matrix is that of the
// identity, so the result is a complete homogeneous rotation.
TGMatrix QuaternionToMatrix(const TGQuaternion& q);

// Multiplies all 16 entries by the factor.
void MatrixScale(TGMatrix& matrix, double factor);

// Writes the transposed upper-left 3 x 3 of source into destination (for a rotation, its
// inverse) and leaves the other entries of destination as they are. Source and destination may
// be the same matrix.
void MatrixTranspose(const TGMatrix& source, TGMatrix& destination);

// The vector multiplied by the upper-left 3 x 3 (each result component is the vector's dot
// product with one row), normalised.
TGPoint3D VectorTransform(const TGPoint3D& vector, const TGMatrix& matrix);

}  // namespace orvane::engine
