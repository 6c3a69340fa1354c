/*
 * Component-wise 2D vector arithmetic in long double; unlike the 3D helpers, none of these results
 * is normalised.
 */
#include "engine/core/geometry/vector2d.h"

#include "engine/core/geometry/float_math.h"

namespace orvane::engine {

TGPoint2D MakeVector2D(long double x, long double y)
{
    return {x, y};
}

TGPoint2D Vector2DAdd(const TGPoint2D& a, const TGPoint2D& b)
{
    return {a.X + b.X, a.Y + b.Y};
}

TGPoint2D Vector2DSubtract(const TGPoint2D& a, const TGPoint2D& b)
{
    return {a.X - b.X, a.Y - b.Y};
}

TGPoint2D Vector2DScale(const TGPoint2D& vector, long double factor)
{
    return {vector.X * factor, vector.Y * factor};
}

TGPoint2D Vector2DPerpendicular(const TGPoint2D& vector)
{
    // (1, 0) becomes (0, 1); the length is kept.
    return {-vector.Y, vector.X};
}

long double Vector2DDotProduct(const TGPoint2D& a, const TGPoint2D& b)
{
    // (1, 2) with (3, 4) gives 3 + 8 = 11; perpendicular vectors give zero.
    return a.X * b.X + a.Y * b.Y;
}

long double Vector2DLength(const TGPoint2D& vector)
{
    return Hypot(vector.X, vector.Y);
}

}  // namespace orvane::engine
