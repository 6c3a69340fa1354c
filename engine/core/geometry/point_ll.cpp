/*
 * Builds, converts, prints and parses globe points, and tests whether a point lies near a segment.
 * The make functions wrap the longitude once, the degree conversion rounds and clamps, and the
 * text form is a list of comma-separated integers.
 */
#include "engine/core/geometry/point_ll.h"

#include "engine/core/base/comma_list.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/base/number_text.h"

#include <cmath>

namespace orvane::engine {

TGPointLL MakePointLL(std::int32_t longitude, std::int32_t latitude) { return {WrapLongitude(longitude), latitude, 0}; }

TGPointLL MakePointLLH(std::int32_t longitude, std::int32_t latitude, std::int32_t height)
{
    return {WrapLongitude(longitude), latitude, height};
}

TGPointLL DegreesToPointLL(double longitude, double latitude)
{
    // Example: 1.5 degrees times 5,400,000 gives 8,100,000. Values beyond the int32 range saturate
    // before they are clamped.
    const std::int32_t lon = RoundToInt32(static_cast<long double>(longitude) * GUPerDegree);
    const std::int32_t lat = RoundToInt32(static_cast<long double>(latitude) * GUPerDegree);
    // The clamp keeps both ends strictly inside, so 180 becomes 971,999,999 and -90 becomes
    // -485,999,999.
    return {IntClamp(lon, -(GU180Degrees - 1), GU180Degrees - 1), IntClamp(lat, -(GU90Degrees - 1), GU90Degrees - 1),
            0};
}

TGDegreesLLH PointLLToDegrees(const TGPointLL& point)
{
    constexpr double perDegree = GUPerDegree;
    // The height is divided by the same per-degree factor as the angles.
    return {point.Longitude / perDegree, point.Latitude / perDegree, point.Height / perDegree};
}

TGTriangle MakeTriangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
                        std::int32_t y3)
{
    return {x1, y1, x2, y2, x3, y3};
}

std::string PointLLToStr(const TGPointLL& point)
{
    std::string text = std::to_string(point.Longitude) + "," + std::to_string(point.Latitude);
    if (point.Height != 0)
        text.append(1, ',').append(std::to_string(point.Height));
    return text;
}

TGPointLL StrToPointLL(std::string_view text)
{
    const auto items = SplitCommaList(text);
    const auto item = [&](std::size_t index) {
        // An item that is absent or cannot be parsed gives 0. Example: "10,20" gives height 0, and
        // "10,x,5" gives latitude 0.
        return index < items.size() ? StrToInt32(items[index]).value_or(0) : 0;
    };
    return {item(0), item(1), item(2)};
}

bool PointNearSegment(const TGPointLL& point, const TGPointLL& start, const TGPointLL& end, double tolerance)
{
    // Differences of int32 values fit a double exactly.
    const double dx = static_cast<double>(end.Longitude) - start.Longitude;
    const double dy = static_cast<double>(end.Latitude) - start.Latitude;
    const double lengthSquared = dx * dx + dy * dy;
    // A segment of zero length is rejected here, before it could divide by zero below.
    if (lengthSquared == 0.0)
        return false;
    const double px = static_cast<double>(point.Longitude) - start.Longitude;
    const double py = static_cast<double>(point.Latitude) - start.Latitude;
    // along is the foot of the perpendicular as a fraction of the segment. It is 0 at start and 1
    // at end, and both ends count.
    const double along = (px * dx + py * dy) / lengthSquared;
    if (along < 0.0 || along > 1.0)
        return false;
    // The magnitude of the cross product divided by the segment length is the perpendicular
    // distance. Example: a segment from (0, 0) to (10, 0) and the point (5, 3) give distance 3.
    const double distance = std::fabs(px * dy - py * dx) / std::sqrt(lengthSquared);
    return distance <= tolerance;
}

}  // namespace orvane::engine
