#pragma once

// Globe points as 3D and 2D vectors: the bridge between integer globe units and the
// floating-point maths of the spherical projection and great circles.

#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/vector2d.h"
#include "engine/core/geometry/vector3d.h"

namespace orvane::engine {

// The point at a longitude, latitude and height in (floating-point) globe units, on a sphere of
// radius GUEarthRadius + height.
TGPoint3D LLHToPoint3D(long double longitude, long double latitude, long double height);

TGPoint3D PointLLToPoint3D(const TGPointLL& point);

// The unit vector from the centre of the globe through the point.
TGPoint3D PointLLToUnitVector(const TGPointLL& point);

// The globe point of a unit vector, angles truncated toward zero and height 0. The longitude is
// written only when vector.Z is not 0: callers walking a great circle pass in the previous point,
// so a vector exactly on the 90-degree meridians keeps the longitude it came from.
void VectorToPointLL(const TGPoint3D& vector, TGPointLL& point);

// (longitude, latitude) as floating-point values.
TGPoint2D PointLLToVector2D(const TGPointLL& point);

}  // namespace orvane::engine
