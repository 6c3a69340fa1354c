/*
 * Parses a TopoJSON topology into features whose polygons are rings of longitude and latitude.
 * readTransform and readArcs decode the shared arc list once, undoing quantisation and optionally
 * thinning each arc. readRing and readPolygon stitch rings from arc indexes, recording every arc a
 * feature uses. ReadTopoJSON reads the Polygon and MultiPolygon geometries of one named object,
 * and Neighbours uses the recorded arcs to find features sharing a border. Errors, the JSON
 * library's included, are raised as EGException prefixed "ReadTopoJSON: ".
 */
#include "engine/core/basemap/topojson.h"

#include "engine/core/base/exception.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace orvane::engine::basemap {
namespace {

using nlohmann::json;

[[noreturn]] void bad(const std::string& what) { throw EGException("ReadTopoJSON: " + what); }

struct Transform {
    bool quantised = false;
    double scaleX = 1, scaleY = 1, translateX = 0, translateY = 0;
};

Transform readTransform(const json& topology)
{
    Transform transform;
    const auto found = topology.find("transform");
    // Without a transform the arc positions are plain coordinates, and the defaults leave them
    // unchanged.
    if (found == topology.end())
        return transform;
    const json& scale = found->at("scale");
    const json& translate = found->at("translate");
    transform.quantised = true;
    transform.scaleX = scale.at(0).get<double>();
    transform.scaleY = scale.at(1).get<double>();
    transform.translateX = translate.at(0).get<double>();
    transform.translateY = translate.at(1).get<double>();
    return transform;
}

double distanceSquared(const LonLat& p, const LonLat& a, const LonLat& b)
{
    double dx = b.Longitude - a.Longitude;
    double dy = b.Latitude - a.Latitude;
    double x = a.Longitude;
    double y = a.Latitude;
    if (dx != 0 || dy != 0) {
        // t, clamped to 0..1, keeps the nearest point on the segment between a and b.
        const double t = std::clamp(((p.Longitude - x) * dx + (p.Latitude - y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        x += dx * t;
        y += dy * t;
    }
    dx = p.Longitude - x;
    dy = p.Latitude - y;
    return dx * dx + dy * dy;
}

std::vector<LonLat> thinned(const std::vector<LonLat>& points, double tolerance)
{
    if (points.size() <= 2 || tolerance <= 0)
        return points;
    // Douglas–Peucker simplification: within each span the point farthest from the chord is kept
    // while it lies beyond the tolerance, and the span is split there.
    std::vector<bool> keep(points.size(), false);
    // Ends are always kept, so arcs still meet at their shared points after thinning.
    keep.front() = keep.back() = true;
    // An explicit stack of spans, so that long arcs need no deep recursion.
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, points.size() - 1}};
    // Squared distances are compared with the squared tolerance, avoiding square roots.
    const double limit = tolerance * tolerance;
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double worst = 0;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d = distanceSquared(points[i], points[first], points[last]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        // A span whose points all lie within the tolerance keeps none of its interior points.
        if (worst > limit) {
            keep[at] = true;
            spans.emplace_back(first, at);
            spans.emplace_back(at, last);
        }
    }
    std::vector<LonLat> result;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            result.push_back(points[i]);
    return result;
}

std::vector<std::vector<LonLat>> readArcs(const json& topology, const Transform& transform, double simplify)
{
    std::vector<std::vector<LonLat>> arcs;
    const json& list = topology.at("arcs");
    if (!list.is_array())
        bad("\"arcs\" is not a list");
    arcs.reserve(list.size());
    for (const json& arc : list) {
        if (!arc.is_array())
            bad("an arc is not a list");
        std::vector<LonLat> points;
        points.reserve(arc.size());
        double x = 0;
        double y = 0;
        for (const json& position : arc) {
            if (!position.is_array() || position.size() < 2)
                bad("an arc position has no two numbers");
            const double px = position[0].get<double>();
            const double py = position[1].get<double>();
            if (transform.quantised) {
                // Quantised positions are deltas from the previous one: with scale 0.1 and
                // translate -180, deltas 10 then 5 give x 10 and 15, so longitudes -179 and
                // -178.5.
                x += px;
                y += py;
                points.push_back({x * transform.scaleX + transform.translateX, y * transform.scaleY + transform.translateY});
            } else {
                points.push_back({px, py});
            }
        }
        // Thinning each arc once gives every ring using it, on both sides of a border, the same
        // simplified line.
        arcs.push_back(thinned(points, simplify));
    }
    return arcs;
}

Ring readRing(const json& indexes, const std::vector<std::vector<LonLat>>& arcs, std::set<std::int32_t>& used)
{
    if (!indexes.is_array())
        bad("a ring is not a list of arcs");
    Ring ring;
    for (const json& value : indexes) {
        const std::int64_t index = value.get<std::int64_t>();
        const bool reversed = index < 0;
        // A negative index names arc ~index reversed: -1 is arc 0 backwards, -3 is arc 2.
        const std::int64_t arc = reversed ? ~index : index;
        if (arc < 0 || arc >= static_cast<std::int64_t>(arcs.size()))
            bad("arc " + std::to_string(index) + " is out of range");
        // The arc is recorded even if it adds no points, since Neighbours relies on shared arc
        // ids.
        used.insert(static_cast<std::int32_t>(arc));
        std::vector<LonLat> points = arcs[static_cast<std::size_t>(arc)];
        if (reversed)
            std::reverse(points.begin(), points.end());
        // Consecutive arcs share their meeting point.
        const std::size_t skip = ring.empty() ? 0 : 1;
        if (points.size() > skip)
            ring.insert(ring.end(), points.begin() + static_cast<std::ptrdiff_t>(skip), points.end());
    }
    // A ring is closed explicitly when its arcs do not end at the starting point.
    if (!ring.empty() && !(ring.front() == ring.back()))
        ring.push_back(ring.front());
    return ring;
}

Polygon readPolygon(const json& rings, const std::vector<std::vector<LonLat>>& arcs, std::set<std::int32_t>& used)
{
    if (!rings.is_array())
        bad("a polygon is not a list of rings");
    Polygon polygon;
    for (const json& ring : rings) {
        Ring points = readRing(ring, arcs, used);
        // Four points is the least a closed ring has, a triangle plus its repeated first point;
        // thinning can leave shorter rings, and they are dropped.
        if (points.size() >= 4)
            polygon.push_back(std::move(points));
    }
    return polygon;
}

std::string textOf(const json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<std::int64_t>());
    // Ids or names of other JSON types, such as floats or null, become empty strings.
    return {};
}

}  // namespace

std::vector<Feature> ReadTopoJSON(std::string_view text, const std::string& objectName, double simplify)
{
    try {
        const json topology = json::parse(text.begin(), text.end());
        if (!topology.is_object() || topology.value("type", "") != "Topology")
            bad("not a topology");
        const Transform transform = readTransform(topology);
        const auto arcs = readArcs(topology, transform, simplify);
        const json& objects = topology.at("objects");
        const auto object = objects.find(objectName);
        if (object == objects.end())
            bad("no object \"" + objectName + "\"");
        std::vector<Feature> features;
        for (const json& geometry : object->at("geometries")) {
            const std::string type = geometry.value("type", "");
            // Other geometry types are skipped and yield no feature.
            if (type != "Polygon" && type != "MultiPolygon")
                continue;
            Feature feature;
            if (const auto id = geometry.find("id"); id != geometry.end())
                feature.Id = textOf(*id);
            if (const auto properties = geometry.find("properties"); properties != geometry.end() && properties->is_object())
                if (const auto name = properties->find("name"); name != properties->end())
                    feature.Name = textOf(*name);
            const json& list = geometry.at("arcs");
            if (type == "Polygon") {
                feature.Polygons.push_back(readPolygon(list, arcs, feature.Arcs));
            } else {
                if (!list.is_array())
                    bad("a multipolygon is not a list of polygons");
                for (const json& polygon : list)
                    feature.Polygons.push_back(readPolygon(polygon, arcs, feature.Arcs));
            }
            // Polygons whose rings were all dropped are removed, but the feature stays even with
            // none left, keeping its id and name.
            std::erase_if(feature.Polygons, [](const Polygon& polygon) { return polygon.empty(); });
            features.push_back(std::move(feature));
        }
        return features;
    } catch (const json::exception& error) {
        // JSON parse and lookup errors, such as a missing "arcs" or "objects" key, become
        // EGException too.
        bad(error.what());
    }
}

std::vector<std::vector<std::size_t>> Neighbours(const std::vector<Feature>& features)
{
    std::map<std::int32_t, std::vector<std::size_t>> users;
    // Maps each arc id to the features using it; features meeting only at a point share no arc and
    // are not neighbours.
    for (std::size_t i = 0; i < features.size(); ++i)
        for (const std::int32_t arc : features[i].Arcs)
            users[arc].push_back(i);
    std::vector<std::set<std::size_t>> sets(features.size());
    for (const auto& [arc, list] : users)
        for (const std::size_t a : list)
            for (const std::size_t b : list)
                if (a != b)
                    sets[a].insert(b);
    std::vector<std::vector<std::size_t>> neighbours;
    neighbours.reserve(sets.size());
    for (const auto& set : sets)
        neighbours.emplace_back(set.begin(), set.end());
    return neighbours;
}

}  // namespace orvane::engine::basemap
