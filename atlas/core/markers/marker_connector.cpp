/*
 * Builds and hit-tests one connecting line. Places and their points are kept side by side in the
 * order they are added, and the rectangle and hit test are worked out from the points alone,
 * allowing for the 180-degree meridian.
 */
#include "atlas/core/markers/marker_connector.h"

#include <algorithm>
#include <limits>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/mer.h"

namespace orvane::atlas {
namespace {

// Just inside the 180-degree meridian, where a crossing segment is split.
constexpr std::int32_t kMeridianEdge = engine::GU180Degrees - 1;

}  // namespace

TMarkerConnector::TMarkerConnector(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID)
    : TMarkerObject(marker, layer, presenterID)
{
}

engine::TGRef<TMarkerConnector> TMarkerConnector::Create(TOVMarker* marker, engine::TGLayer* layer,
                                                         std::int32_t presenterID)
{
    // The layer's object source takes its own reference, so the line stays in the layer after the
    // returned reference goes.
    auto connector = engine::MakeInterfaced<TMarkerConnector>(marker, layer, presenterID);
    AddToLayer(*connector, layer);
    return connector;
}

void TMarkerConnector::AddPlace(const TMarkerPlace& place)
{
    // places_ and points_ grow together, so index i of each is the same place.
    places_.push_back(place);
    points_.push_back(PointOfPlace(place));
}

engine::TGMER TMarkerConnector::GetMER()
{
    if (points_.empty())
        return {};
    // Bounds are kept in 64 bits so that max - min + 1 cannot overflow before it is clamped to
    // INT32_MAX.
    std::int64_t minLongitude = std::numeric_limits<std::int32_t>::max();
    std::int64_t maxLongitude = std::numeric_limits<std::int32_t>::min();
    std::int64_t minLatitude = minLongitude;
    std::int64_t maxLatitude = maxLongitude;
    std::int64_t minEast = -1;  // the smallest longitude >= 0, -1 for none
    std::int64_t maxWest = 1;   // the largest longitude < 0, 1 for none
    for (const engine::TGPointLL& point : points_) {
        minLongitude = std::min<std::int64_t>(minLongitude, point.Longitude);
        maxLongitude = std::max<std::int64_t>(maxLongitude, point.Longitude);
        minLatitude = std::min<std::int64_t>(minLatitude, point.Latitude);
        maxLatitude = std::max<std::int64_t>(maxLatitude, point.Latitude);
        if (point.Longitude >= 0 && (minEast < 0 || point.Longitude < minEast))
            minEast = point.Longitude;
        if (point.Longitude < 0 && (maxWest > 0 || point.Longitude > maxWest))
            maxWest = point.Longitude;
    }
    const auto height = static_cast<std::int32_t>(std::min<std::int64_t>(maxLatitude - minLatitude + 1, INT32_MAX));
    const auto direct = [&] {
        return engine::MakeMER(static_cast<std::int32_t>(minLongitude), static_cast<std::int32_t>(minLatitude),
                               static_cast<std::int32_t>(std::min<std::int64_t>(maxLongitude - minLongitude + 1, INT32_MAX)),
                               height);
    };
    // When all the points lie on one side of the 0 meridian, the direct rectangle is the only
    // choice.
    if (minEast < 0 || maxWest > 0)
        return direct();
    // across is the width going east from the smallest eastern longitude, over 180 degrees, to the
    // largest western one. In degrees for short: points at 170 and -170 give a direct width of
    // 340, but across = (-170 + 180) + 180 - 170 = 20. The rectangle then starts at 170 and is 20
    // degrees plus one unit wide, reaching past 180.
    const double across = (static_cast<double>(maxWest) + engine::GU180Degrees) + engine::GU180Degrees -
                          static_cast<double>(minEast);
    if (across >= static_cast<double>(maxLongitude - minLongitude))
        return direct();
    return engine::MakeMER(static_cast<std::int32_t>(minEast), static_cast<std::int32_t>(minLatitude),
                           engine::RoundToInt32(across) + 1, height);
}

bool TMarkerConnector::PointInObject(const engine::TGPointLL& point, std::int32_t tolerance)
{
    // The check against the grown rectangle turns most points away cheaply, and turns away all of
    // them while the line is hidden. A line of one point has no segment and never hits.
    if (PointInMER(point, tolerance) == 0 || points_.empty())
        return false;
    const double reach = tolerance;
    for (std::size_t at = 1; at < points_.size(); ++at) {
        const engine::TGPointLL& previous = points_[at - 1];
        const engine::TGPointLL& next = points_[at];
        if (engine::CrossesDateline(previous.Longitude, next.Longitude)) {
            // A crossing segment is tested as two pieces, each ending at the meridian on its own
            // side, at the latitude where the straight line meets it. From 170 at latitude 10 to
            // -170 at latitude 20, the crossing lies 10 of the 20 degrees along, so at latitude
            // 15.
            const std::int32_t edge = previous.Longitude >= 0 ? kMeridianEdge : -kMeridianEdge;
            const std::int32_t span = engine::LongitudeDiff(previous.Longitude, next.Longitude);  // never 0
            const std::int32_t latitude =
                previous.Latitude +
                engine::RoundToInt32(static_cast<long double>(edge - previous.Longitude) / span *
                                     (static_cast<long double>(next.Latitude) - previous.Latitude));
            if (engine::PointNearSegment(point, {edge, latitude, 0}, previous, reach) ||
                engine::PointNearSegment(point, {-edge, latitude, 0}, next, reach))
                return true;
        } else if (engine::PointNearSegment(point, previous, next, reach)) {
            return true;
        }
    }
    return false;
}

void TMarkerConnector::Detach()
{
    // Only the places go; the points stay, so the rectangle and the hit test still answer after
    // the set lets go.
    TMarkerObject::Detach();
    places_.clear();
}

}  // namespace orvane::atlas
