/*
 * Finds a label point by a best-first subdivision of square cells over the polygon's bounding box.
 * signedDistance gives a point its distance to the nearest edge of any ring, positive inside by an
 * even-odd crossing count. Each Cell records the most any point within it could reach. The queue
 * keeps splitting the most promising cell until no cell can beat the best found by more than the
 * precision. LabelPoint chooses which polygon to search by outer ring area.
 */
#include "engine/core/basemap/label_point.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace orvane::engine::basemap {
namespace {

double ringArea(const Ring& ring)
{
    // Shoelace sum over the closing edge too; abs makes the result independent of the ring's
    // winding.
    double twice = 0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        twice += (ring[j].Longitude - ring[i].Longitude) * (ring[j].Latitude + ring[i].Latitude);
    return std::abs(twice / 2);
}

double segmentDistanceSquared(const LonLat& p, const LonLat& a, const LonLat& b)
{
    double x = a.Longitude;
    double y = a.Latitude;
    double dx = b.Longitude - x;
    double dy = b.Latitude - y;
    if (dx != 0 || dy != 0) {
        // t is the projection of p onto the segment as a fraction of its length; at or below 0 the
        // nearest point stays a, above 1 it is b.
        const double t = ((p.Longitude - x) * dx + (p.Latitude - y) * dy) / (dx * dx + dy * dy);
        if (t > 1) {
            x = b.Longitude;
            y = b.Latitude;
        } else if (t > 0) {
            x += dx * t;
            y += dy * t;
        }
    }
    dx = p.Longitude - x;
    dy = p.Latitude - y;
    return dx * dx + dy * dy;
}

// Positive inside the polygon, negative outside: the distance to the nearest edge.
double signedDistance(const LonLat& p, const Polygon& polygon)
{
    bool inside = false;
    double best = std::numeric_limits<double>::infinity();
    for (const Ring& ring : polygon) {
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const LonLat& a = ring[i];
            const LonLat& b = ring[j];
            // Crossing test along a ray towards larger longitude; a hole flips the parity back, so
            // points inside holes count as outside.
            if ((a.Latitude > p.Latitude) != (b.Latitude > p.Latitude) &&
                p.Longitude < (b.Longitude - a.Longitude) * (p.Latitude - a.Latitude) / (b.Latitude - a.Latitude) + a.Longitude)
                inside = !inside;
            best = std::min(best, segmentDistanceSquared(p, a, b));
        }
    }
    return (inside ? 1 : -1) * std::sqrt(best);
}

struct Cell {
    LonLat centre;
    double half;
    double distance;
    double potential;  // the best distance any point of the cell could have
};

Cell makeCell(double x, double y, double half, const Polygon& polygon)
{
    const double distance = signedDistance({x, y}, polygon);
    // No point of a square lies farther than half its diagonal, half times √2, from the centre, so
    // the distance can grow at most by that.
    return {{x, y}, half, distance, distance + half * std::sqrt(2.0)};
}

}  // namespace

LonLat PoleOfInaccessibility(const Polygon& polygon, double precision)
{
    if (polygon.empty() || polygon.front().empty())
        return {};
    const Ring& outer = polygon.front();
    double minX = outer[0].Longitude, maxX = minX, minY = outer[0].Latitude, maxY = minY;
    for (const LonLat& p : outer) {
        minX = std::min(minX, p.Longitude);
        maxX = std::max(maxX, p.Longitude);
        minY = std::min(minY, p.Latitude);
        maxY = std::max(maxY, p.Latitude);
    }
    // Cells are squares with the shorter side of the box: a 10 by 4 degree box gives one row of
    // three cells of side 4, centred 2, 6 and 10 degrees from minX.
    const double size = std::min(maxX - minX, maxY - minY);
    // A box flat in either direction has no interior to search, so the first outer point is
    // returned.
    if (size <= 0)
        return outer.front();
    const auto lower = [](const Cell& a, const Cell& b) { return a.potential < b.potential; };
    std::priority_queue<Cell, std::vector<Cell>, decltype(lower)> queue(lower);
    const double half = size / 2;
    for (double x = minX; x < maxX; x += size)
        for (double y = minY; y < maxY; y += size)
            queue.push(makeCell(x + half, y + half, half, polygon));
    // The box centre seeds the best, so a cell must beat it to be chosen.
    Cell best = makeCell((minX + maxX) / 2, (minY + maxY) / 2, 0, polygon);
    // A bounded search: enough cells for any country or county at the given precision.
    for (int cells = 0; !queue.empty() && cells < 100000; ++cells) {
        const Cell cell = queue.top();
        queue.pop();
        if (cell.distance > best.distance)
            best = cell;
        // Cells that cannot improve on the best by more than the precision are dropped unsplit.
        if (cell.potential - best.distance <= precision)
            continue;
        const double quarter = cell.half / 2;
        for (const double dx : {-quarter, quarter})
            for (const double dy : {-quarter, quarter})
                queue.push(makeCell(cell.centre.Longitude + dx, cell.centre.Latitude + dy, quarter, polygon));
    }
    return best.centre;
}

LonLat LabelPoint(const std::vector<Polygon>& polygons)
{
    const Polygon* largest = nullptr;
    double largestArea = -1;
    for (const Polygon& polygon : polygons) {
        if (polygon.empty())
            continue;
        // Only the outer ring is measured; holes do not reduce a polygon's area here.
        const double area = ringArea(polygon.front());
        if (area > largestArea) {
            largestArea = area;
            largest = &polygon;
        }
    }
    return largest == nullptr ? LonLat{} : PoleOfInaccessibility(*largest);
}

}  // namespace orvane::engine::basemap
