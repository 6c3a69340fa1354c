#include "engine/core/geometry/globe_vectors.h"

#include <cmath>

#include "engine/core/geometry/float_math.h"
#include "engine/core/geometry/globe_units.h"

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
    // In double precision (far finer than a globe unit), with the very operations the spherical
    // projection uses for points it has no cached vector of: a point then projects to the same
    // pixel whether or not its store cached it.
    constexpr double perRadian = static_cast<double>(GUPerRadian);
    const double radius = static_cast<double>(GUEarthRadius) + static_cast<double>(height);
    const double lon = static_cast<double>(longitude) / perRadian;
    const double lat = static_cast<double>(latitude) / perRadian;
    const double sinLongitude = std::sin(lon), cosLongitude = std::cos(lon);
    const double sinLatitude = std::sin(lat), cosLatitude = std::cos(lat);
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
