#pragma once

// Reading TopoJSON topologies: quantised, delta-encoded arcs shared between the polygons of a
// layer, with "~i" (written -i - 1) meaning arc i walked backwards. Each polygon or multipolygon
// geometry becomes a feature with its rings in degrees and the arcs it uses, from which the
// neighbours of each feature follow.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::engine::basemap {

struct LonLat {
    double Longitude = 0;
    double Latitude = 0;
    friend bool operator==(const LonLat&, const LonLat&) = default;
};

// A closed ring: its first point is repeated at its end.
using Ring = std::vector<LonLat>;
// The outer ring first, then its holes.
using Polygon = std::vector<Ring>;

struct Feature {
    std::string Id;
    std::string Name;
    std::vector<Polygon> Polygons;
    std::set<std::int32_t> Arcs;  // arc numbers used, direction ignored
};

// Raises EGException for text that is not a topology this reader understands (an object that is
// missing, arcs out of range, counts beyond the input); geometries other than polygons and
// multipolygons are skipped.
// With `simplify` above 0 each arc is thinned (Douglas-Peucker, ends kept) to within that many
// degrees; since neighbours share their arcs, they keep a common border.
std::vector<Feature> ReadTopoJSON(std::string_view text, const std::string& objectName, double simplify = 0);

// For each feature, the features it shares an arc with.
std::vector<std::vector<std::size_t>> Neighbours(const std::vector<Feature>& features);

}  // namespace orvane::engine::basemap
