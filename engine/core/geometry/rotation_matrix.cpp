/*
 * Turns a quaternion into a rotation matrix and applies it to vectors: QuaternionToMatrix builds
 * the matrix once, MatrixTranspose of it gives the inverse rotation, and VectorTransform
 * multiplies a vector by the upper-left 3 x 3 and renormalises it.
 */
#include "engine/core/geometry/rotation_matrix.h"

namespace orvane::engine {

TGMatrix QuaternionToMatrix(const TGQuaternion& q)
{
    const double xx = q.X * q.X;
    const double yy = q.Y * q.Y;
    const double zz = q.Z * q.Z;
    const double xy = q.X * q.Y;
    const double xz = q.X * q.Z;
    const double yz = q.Y * q.Z;
    const double wx = q.W * q.X;
    const double wy = q.W * q.Y;
    const double wz = q.W * q.Z;
    // The rotation of a unit quaternion; a non-unit one also scales and skews. For W = 1 and X = Y
    // = Z = 0 every product is zero and the identity comes out.
    return {{
        {1 - 2 * (yy + zz), 2 * xy + 2 * wz, 2 * xz - 2 * wy, 0},
        {2 * xy - 2 * wz, 1 - 2 * (zz + xx), 2 * yz + 2 * wx, 0},
        {2 * xz + 2 * wy, 2 * yz - 2 * wx, 1 - 2 * (yy + xx), 0},
        {0, 0, 0, 1},
    }};
}

void MatrixScale(TGMatrix& matrix, double factor)
{
    for (auto& row : matrix)
        for (double& entry : row)
            entry *= factor;
}

void MatrixTranspose(const TGMatrix& source, TGMatrix& destination)
{
    const TGMatrix original = source;  // copied first, so transposing in place works
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            destination[row][column] = original[column][row];
}

TGPoint3D VectorTransform(const TGPoint3D& vector, const TGMatrix& matrix)
{
    const auto rowTimesVector = [&](int row) {
        return vector.X * matrix[row][0] + vector.Y * matrix[row][1] + vector.Z * matrix[row][2];
    };
    // Renormalising means a positive MatrixScale factor leaves the result unchanged and a negative
    // one only reverses it; row 3 and column 3 are never read.
    return MakeUnitVector(rowTimesVector(0), rowTimesVector(1), rowTimesVector(2));
}

}  // namespace orvane::engine
