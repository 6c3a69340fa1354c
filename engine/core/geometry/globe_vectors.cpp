#include "engine/core/geometry/globe_vectors.h"

#include "engine/core/geometry/float_math.h"
#include "engine/core/geometry/globe_units.h"

#include <cmath>

namespace orvane::engine {
namespace {

// Truncates an angle in globe units. The angles come from ArcSin and ArcTan2 and so lie well
// inside the int32 range; only a NaN from a damaged vector needs a guard.
std::int32_t truncateAngle(long double globeUnits)
{
    if (std::isnan(globeUnits))
        return 0;
    return static_cast<std::int32_t>(std::trunc(globeUnits));
}

}  // namespace

TGPoint3D LLHToPoint3D(long double longitude, long double latitude, long double height)
{
    const long double radius = GUEarthRadius + height;
    const auto [sinLongitude, cosLongitude] = SinCos(longitude / GUPerRadian);
    const auto [sinLatitude, cosLatitude] = SinCos(latitude / GUPerRadian);
    return {radius * cosLatitude * sinLongitude, radius * sinLatitude, radius * cosLatitude * cosLongitude};
}

TGPoint3D PointLLToPoint3D(const TGPointLL& point)
{
    return LLHToPoint3D(point.Longitude, point.Latitude, point.Height);
}

TGPoint3D PointLLToUnitVector(const TGPointLL& point)
{
    TGPoint3D vector = PointLLToPoint3D(point);
    VectorNormalize(vector);
    return vector;
}

void VectorToPointLL(const TGPoint3D& vector, TGPointLL& point)
{
    point.Latitude = truncateAngle(ArcSin(vector.Y) * GUPerRadian);
    if (vector.Z != 0)
        point.Longitude = truncateAngle(ArcTan2(vector.X, vector.Z) * GUPerRadian);
    point.Height = 0;
}

TGPoint2D PointLLToVector2D(const TGPointLL& point)
{
    return {static_cast<long double>(point.Longitude), static_cast<long double>(point.Latitude)};
}

}  // namespace orvane::engine
