// The geometry of one chain: its rectangle, centroid and hit tests. Points are read through
// GetPoint so that the same code serves stores with and without heights.

#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/point_store.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvane::engine {
namespace {

// Computed in long double, like the centroid sums.
constexpr long double pi = std::numbers::pi_v<long double>;

// The chain's extremes, with the longitudes on either side of 0 kept apart so that a chain that
// straddles the 180-degree meridian can be told from one that straddles Greenwich.
struct Extent {
    // Each extreme starts at the far end of the int32 range, so the first point replaces it.
    std::int32_t minLongitude = std::numeric_limits<std::int32_t>::max();
    std::int32_t maxLongitude = std::numeric_limits<std::int32_t>::min();
    std::int32_t minLatitude = std::numeric_limits<std::int32_t>::max();
    std::int32_t maxLatitude = std::numeric_limits<std::int32_t>::min();
    // The smallest longitude at or east of 0 and the largest west of 0. These are the two ends of
    // the gap a rectangle across the 180-degree meridian leaves open.
    std::int32_t minNonNegative = std::numeric_limits<std::int32_t>::max();
    std::int32_t maxNegative = std::numeric_limits<std::int32_t>::min();
    bool anyNonNegative = false;
    bool anyNegative = false;

    void take(const TGPointLL& point)
    {
        minLongitude = std::min(minLongitude, point.Longitude);
        maxLongitude = std::max(maxLongitude, point.Longitude);
        minLatitude = std::min(minLatitude, point.Latitude);
        maxLatitude = std::max(maxLatitude, point.Latitude);
        if (point.Longitude >= 0) {
            anyNonNegative = true;
            minNonNegative = std::min(minNonNegative, point.Longitude);
        } else {
            anyNegative = true;
            maxNegative = std::max(maxNegative, point.Longitude);
        }
    }
};

// Spans are inclusive of both ends, so points at 10 and 20 give 11. The result saturates at the
// int32 limit.
std::int32_t spanPlusOne(std::int64_t span)
{
    return SaturateToInt32(span + 1);
}

// This is true for the rectangles GetMER builds for a chain that wraps past 180 degrees.
bool crossesMeridian(const TGMER& mer)
{
    return MERRight(mer) > GU180Degrees;
}

}  // namespace

bool TGPointStore::AnyPointInMER(const TGMER& mer) const
{
    const std::int32_t count = Count();
    for (std::int32_t i = 0; i < count; ++i)
        if (MERContainsPoint(mer, GetPoint(i)))
            return true;
    return false;
}

TGMER TGPointStore::GetMER() const
{
    const std::int32_t count = Count();
    if (count == 0)
        return {};
    Extent extent;
    for (std::int32_t i = 0; i < count; ++i)
        extent.take(GetPoint(i));

    TGMER mer;
    mer.Bottom = extent.minLatitude;
    mer.Height = spanPlusOne(static_cast<std::int64_t>(extent.maxLatitude) - extent.minLatitude);
    const std::int64_t directSpan = static_cast<std::int64_t>(extent.maxLongitude) - extent.minLongitude;
    // For example, with longitudes 170 and -170 degrees the direct span is 340 degrees, but the
    // wrapping span is -170 + 360 - 170 = 20 degrees. The rectangle then starts at 170 degrees and
    // is 20 degrees wide, plus one unit.
    if (extent.anyNonNegative && extent.anyNegative) {
        const std::int64_t wrappingSpan =
            static_cast<std::int64_t>(extent.maxNegative) + GU360Degrees - extent.minNonNegative;
        if (wrappingSpan < directSpan) {
            mer.Left = extent.minNonNegative;
            mer.Width = spanPlusOne(wrappingSpan);
            return mer;
        }
    }
    mer.Left = extent.minLongitude;
    mer.Width = spanPlusOne(directSpan);
    return mer;
}

// One point is its own centroid. Two points give their midpoint, with the sum taken in 64 bits and
// halved toward zero. From three points on, the shoelace formula is applied in radians.
PointStoreCentroid TGPointStore::Centroid() const
{
    const std::int32_t count = Count();
    if (count == 0)
        return {};
    if (count == 1) {
        const TGPointLL only = GetPoint(0);
        return {{only.Longitude, only.Latitude, 0}, 0};
    }
    if (count == 2) {
        const TGPointLL a = GetPoint(0);
        const TGPointLL b = GetPoint(1);
        const auto half = [](std::int64_t sum) { return static_cast<std::int32_t>(sum / 2); };
        return {{half(static_cast<std::int64_t>(a.Longitude) + b.Longitude),
                 half(static_cast<std::int64_t>(a.Latitude) + b.Latitude), 0},
                0};
    }

    // A shape across the 180-degree meridian is moved to one side of it, so that its western
    // vertices do not pull the centroid round the world.
    const bool crossing = crossesMeridian(GetMER());
    const auto vertex = [&](std::int32_t k) {
        const TGPointLL point = GetPoint(k == count ? 0 : k);
        long double x = point.Longitude / GUPerRadian;
        // Vertices at or west of -90 degrees are moved by 2π, so -179 degrees becomes 181 degrees.
        if (crossing && x <= -pi / 2)
            x += 2 * pi;
        return std::pair{x, point.Latitude / GUPerRadian};
    };

    long double sum = 0;
    long double cx = 0;
    long double cy = 0;
    auto [x0, y0] = vertex(0);
    for (std::int32_t k = 1; k <= count; ++k) {
        const auto [x1, y1] = vertex(k);
        // Each edge adds its cross product. The sum is twice the signed area, and the centroid is
        // the sum of c*(x0+x1) divided by 3 * sum.
        const long double c = x0 * y1 - x1 * y0;
        sum += c;
        cx += c * (x0 + x1);
        cy += c * (y0 + y1);
        x0 = x1;
        y0 = y1;
    }
    // When the area is zero, the division is skipped.
    if (sum != 0) {
        cx /= 3 * sum;
        // The shifted result is brought back west of π.
        if (cx >= pi)
            cx -= 2 * pi;
        cy /= 3 * sum;
        if (cy < -pi / 2)
            cy += pi / 2;
    }
    return {{RoundToInt32(cx * GUPerRadian), RoundToInt32(cy * GUPerRadian), 0}, sum / 2};
}

bool TGPointStore::PointInPolygon(std::int32_t x, std::int32_t y, MERLocation side) const
{
    if (side == MERLocation::Outside)
        return false;
    const std::int32_t count = Count();
    if (count == 0)
        return false;

    // In a shape that crosses the 180-degree meridian only the half the point lies in is tested.
    const auto taken = [side](std::int32_t longitude) {
        switch (side) {
        case MERLocation::EasternPart:
            return longitude >= 0;
        case MERLocation::WesternPart:
            return longitude <= 0;
        default:
            return true;
        }
    };
    const bool halfShape = side == MERLocation::EasternPart || side == MERLocation::WesternPart;

    // The ring is closed by starting from the last vertex of the tested half. In a half shape,
    // vertices on longitude 0 are skipped for this. If no vertex qualifies, the start is the first
    // point.
    TGPointLL previous = GetPoint(0);
    for (std::int32_t k = count - 1; k >= 0; --k) {
        const TGPointLL candidate = GetPoint(k);
        if (taken(candidate.Longitude) && !(halfShape && candidate.Longitude == 0)) {
            previous = candidate;
            break;
        }
    }

    bool inside = false;
    for (std::int32_t k = 0; k < count; ++k) {
        const TGPointLL vertex = GetPoint(k);
        if (!taken(vertex.Longitude))
            continue;
        // The half-open test counts a vertex that lies exactly on the line y only once. Horizontal
        // edges never count.
        const bool spansY = (y >= vertex.Latitude && y < previous.Latitude)
            || (y >= previous.Latitude && y < vertex.Latitude);
        if (spansY) {
            // Wide enough that damaged coordinates cannot overflow; the division is rounded to
            // nearest like the rest of the engine.
            const long double crossing = vertex.Longitude
                + std::nearbyint(static_cast<long double>(previous.Longitude - static_cast<std::int64_t>(vertex.Longitude))
                                 * (static_cast<std::int64_t>(y) - vertex.Latitude)
                                 / (static_cast<std::int64_t>(previous.Latitude) - vertex.Latitude));
            // The point is inside when an odd number of edges cross the line y east of x.
            if (x < crossing)
                inside = !inside;
        }
        previous = vertex;
    }
    return inside;
}

// The result is the index of the segment's end point, so the first segment gives 1.
std::int32_t TGPointStore::HitTestSegment(std::int32_t x, std::int32_t y, double tolerance, bool closed) const
{
    const std::int32_t count = Count();
    if (count == 0)
        return -1;
    const TGPointLL target{x, y, 0};
    for (std::int32_t i = 1; i < count; ++i) {
        const TGPointLL previous = GetPoint(i - 1);
        const TGPointLL current = GetPoint(i);
        if (CrossesDateline(previous.Longitude, current.Longitude)) {
            // Split at the meridian: each half is tested on its own side of it.
            const std::int32_t edge = previous.Longitude < 0 ? -(GU180Degrees - 1) : GU180Degrees - 1;
            const long double fraction = static_cast<long double>(static_cast<std::int64_t>(edge) - previous.Longitude)
                / LongitudeDiff(previous.Longitude, current.Longitude);
            const std::int32_t edgeLatitude = RoundToInt32(
                previous.Latitude + std::nearbyint(fraction * (static_cast<std::int64_t>(current.Latitude) - previous.Latitude)));
            if (PointNearSegment(target, previous, {edge, edgeLatitude, 0}, tolerance)
                || PointNearSegment(target, current, {-edge, edgeLatitude, 0}, tolerance))
                return i;
        } else if (PointNearSegment(target, current, previous, tolerance)) {
            return i;
        }
    }
    // With a single point no segment is tested except, when closed, the point against itself.
    if (closed && PointNearSegment(target, GetPoint(0), GetPoint(count - 1), tolerance))
        return count;
    return -1;
}

}  // namespace orvane::engine
