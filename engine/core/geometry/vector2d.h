#pragma once

// Floating-point 2D vectors for screen-space work such as offsetting lines and placing arrows.

namespace orvane::engine {

struct TGPoint2D {
    long double X = 0;
    long double Y = 0;

    friend bool operator==(const TGPoint2D&, const TGPoint2D&) = default;
};

TGPoint2D MakeVector2D(long double x, long double y);
TGPoint2D Vector2DAdd(const TGPoint2D& a, const TGPoint2D& b);
TGPoint2D Vector2DSubtract(const TGPoint2D& a, const TGPoint2D& b);
TGPoint2D Vector2DScale(const TGPoint2D& vector, long double factor);

// The vector turned a quarter turn counter-clockwise: (-y, x).
TGPoint2D Vector2DPerpendicular(const TGPoint2D& vector);

long double Vector2DDotProduct(const TGPoint2D& a, const TGPoint2D& b);
long double Vector2DLength(const TGPoint2D& vector);

}  // namespace orvane::engine
