/*
 * Cuts chains of globe points where they cross a flat map's edge meridian, half a turn from the
 * central meridian, and rebuilds closed chains into rings. EdgeQuadrant puts each longitude in
 * quadrant -1, 0 or 1 (2 exactly on the edge), and a segment crosses when it goes straight between
 * opposite signs. SplitAtMapEdge starts a new part at each crossing with an interpolated point;
 * ClosedRingsFromParts joins a closed chain's parts into rings, walking over a pole when they
 * cannot close alone. CrossesMapEdge runs the same test without building parts.
 */
#include "engine/core/globe/edge_split.h"

#include <cstdlib>

#include "engine/core/geometry/globe_units.h"

namespace orvane::engine {
namespace {

constexpr std::int32_t kQuadrantWidth = GU90Degrees;
// Arc-minute steps along the edge keep the closing walk smooth on every flat projection.
constexpr std::int32_t kPoleWalkStep = GUPerArcMinute;
// 485,999,999 is one globe unit short of 90 degrees (5,400,000 units a degree); the regular walk
// stops one arc minute, 90,000 units, below that.
constexpr std::int32_t kLastWalkLatitude = 485'909'999;
constexpr std::int32_t kPoleLatitude = 485'999'999;

bool CrossesEdge(std::int32_t fromQuadrant, std::int32_t toQuadrant)
{
    // Quadrant 2 counts as positive, so a point exactly on the edge sides with quadrant 1; steps
    // to or from quadrant 0 never cross.
    return (fromQuadrant > 0 && toQuadrant < 0) || (fromQuadrant < 0 && toQuadrant > 0);
}

// The latitude where the segment from `previous` to `point` meets the edge, by the longitude
// distances along the segment's shorter way.
std::int32_t CrossingLatitude(const TGPointLL& previous, const TGPointLL& point, std::int32_t edge)
{
    const long double toEdge = std::abs(static_cast<long double>(LongitudeDiff(previous.Longitude, edge)));
    const long double whole = std::abs(static_cast<long double>(LongitudeDiff(previous.Longitude, point.Longitude)));
    // With the edge at 180 degrees, from 170 degrees latitude 10 to -170 degrees latitude 20 the
    // fraction is 10/20, giving latitude 15; a zero longitude distance keeps the previous
    // latitude.
    const long double fraction = whole > 0 ? toEdge / whole : 0;
    return RoundToInt32(previous.Latitude +
                        fraction * (static_cast<long double>(point.Latitude) - previous.Latitude));
}

void Append(TGPointLLList& ring, const TGPointLLList& part) { ring.insert(ring.end(), part.begin(), part.end()); }

// The walk from a crossing along the edge to the pole and back on the other side, ending at the
// latitude where it started.
void AppendPoleWalk(TGPointLLList& ring, std::int32_t fromLongitude, std::int32_t toLongitude,
                    std::int32_t latitude, TGPoleSide pole)
{
    const std::int32_t sign = pole == TGPoleSide::South ? -1 : 1;
    // Walking towards the pole: latitude x sign grows.
    std::int64_t walked = std::int64_t{latitude} * sign;
    // From 485,800,000 north this adds 485,800,000 and 485,890,000, then both pole-latitude
    // points; the way back steps down and ends exactly at the start latitude.
    for (; walked <= kLastWalkLatitude; walked += kPoleWalkStep)
        ring.push_back({fromLongitude, static_cast<std::int32_t>(walked * sign), 0});
    ring.push_back({fromLongitude, kPoleLatitude * sign, 0});
    ring.push_back({toLongitude, kPoleLatitude * sign, 0});
    const std::int64_t end = std::int64_t{latitude} * sign;
    for (std::int64_t back = kPoleLatitude; back > end; back -= kPoleWalkStep)
        ring.push_back({toLongitude, static_cast<std::int32_t>(back * sign), 0});
    ring.push_back({toLongitude, latitude, 0});
}

}  // namespace

std::int32_t MapEdgeLongitude(std::int32_t centralMeridian)
{
    return WrapLongitude(SaturateToInt32(std::int64_t{centralMeridian} + GU180Degrees));
}

std::int32_t EdgeQuadrant(std::int32_t longitude, std::int32_t centralMeridian)
{
    const std::int64_t relative = std::int64_t{longitude} - centralMeridian;
    std::int64_t wrapped = relative;
    if (wrapped > GU180Degrees)
        wrapped -= GU360Degrees;
    else if (wrapped <= -GU180Degrees)
        wrapped += GU360Degrees;
    // Truncation toward zero: with central meridian 0, 45 degrees gives 0, 100 degrees 1, -100
    // degrees -1 and exactly 180 degrees 2.
    return static_cast<std::int32_t>(wrapped / kQuadrantWidth);
}

bool CrossesMapEdge(std::span<const TGPointLL> points, bool closed, std::int32_t centralMeridian)
{
    if (points.size() < 2)
        return false;
    // A closed chain starts from its last point so its closing segment is tested; an open one
    // tests from its second point.
    std::int32_t previous = EdgeQuadrant((closed ? points.back() : points.front()).Longitude, centralMeridian);
    for (std::size_t i = closed ? 0 : 1; i < points.size(); ++i) {
        const std::int32_t quadrant = EdgeQuadrant(points[i].Longitude, centralMeridian);
        if (CrossesEdge(previous, quadrant))
            return true;
        previous = quadrant;
    }
    return false;
}

std::vector<TGPointLLList> SplitAtMapEdge(std::span<const TGPointLL> points, bool closed,
                                          std::int32_t centralMeridian)
{
    // Empty input still returns one empty part.
    std::vector<TGPointLLList> parts(1);
    if (points.empty())
        return parts;
    const std::int32_t edge = MapEdgeLongitude(centralMeridian);
    parts.front().reserve(points.size());
    std::size_t first = 0;
    TGPointLL previous = points.front();
    if (closed) {
        previous = points.back();
    } else {
        parts.back().push_back(previous);
        first = 1;
    }
    std::int32_t previousQuadrant = EdgeQuadrant(previous.Longitude, centralMeridian);
    for (std::size_t i = first; i < points.size(); ++i) {
        const TGPointLL& point = points[i];
        const std::int32_t quadrant = EdgeQuadrant(point.Longitude, centralMeridian);
        if (CrossesEdge(previousQuadrant, quadrant)) {
            const std::int32_t latitude = CrossingLatitude(previous, point, edge);
            // Twice the old quadrant: from quadrant -1, edge + 2 lies on the old side and edge - 2
            // on the new; from a point exactly on the edge (quadrant 2) the offsets are four
            // units.
            const std::int32_t inside = 2 * previousQuadrant;
            parts.back().push_back({WrapLongitude(SaturateToInt32(std::int64_t{edge} - inside)), latitude, 0});
            parts.emplace_back();
            parts.back().push_back({WrapLongitude(SaturateToInt32(std::int64_t{edge} + inside)), latitude, 0});
        }
        parts.back().push_back(point);
        previous = point;
        previousQuadrant = quadrant;
    }
    return parts;
}

TGPoleSide EnclosedPole(std::span<const TGPointLLList> parts)
{
    long double sum = 0;
    for (const TGPointLLList& part : parts)
        for (const TGPointLL& point : part)
            sum += point.Latitude;
    // Decided by the sign of the summed latitudes: points at 10, 10 and -30 degrees sum negative
    // and give the south, as does a zero sum.
    return sum > 0 ? TGPoleSide::North : TGPoleSide::South;
}

std::vector<TGPointLLList> ClosedRingsFromParts(std::span<const TGPointLLList> parts)
{
    std::vector<TGPointLLList> rings;
    if (parts.empty())
        return rings;
    TGPointLLList even;
    TGPointLLList odd;
    for (std::size_t i = 0; i < parts.size(); i += 2)
        Append(even, parts[i]);
    for (std::size_t i = 1; i < parts.size(); i += 2)
        Append(odd, parts[i]);
    // An odd part count means an even number of crossings: with three parts, parts 0 and 2 lie on
    // the starting side and form one ring, part 1 the other.
    if (parts.size() % 2 == 1) {
        rings.push_back(std::move(even));
        if (!odd.empty())
            rings.push_back(std::move(odd));
        return rings;
    }
    // An odd number of crossings: the ring goes round a pole. The last even part ends on one
    // side of the edge, the next part starts at the same latitude on the other side.
    const TGPointLLList& lastEven = parts[parts.size() - 2];
    const TGPointLLList& nextOdd = parts[parts.size() - 1];
    if (!lastEven.empty() && !nextOdd.empty()) {
        const TGPointLL& from = lastEven.back();
        AppendPoleWalk(even, from.Longitude, nextOdd.front().Longitude, from.Latitude, EnclosedPole(parts));
    }
    Append(even, odd);
    rings.push_back(std::move(even));
    return rings;
}

}  // namespace orvane::engine
