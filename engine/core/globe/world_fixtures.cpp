/*
 * Builds in-memory feature content for tests and benchmarks. MakeWorldTestContent gives a fixed
 * set of polygons, polylines and labelled city symbols, including a box across the 180 line, a
 * ring around the south pole and a ring with a second, inner ring. MakeBenchContent fills content
 * with many features from a fixed-seed generator, so each run gets the same scene.
 * GreatCircleSamples supplies points along a great circle for one test polyline.
 */
#include "engine/core/globe/world_fixtures.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/globe_vectors.h"
#include "engine/core/geometry/vector3d.h"

namespace orvane::engine {
namespace {

// Longitude comes first here, while Symbol takes latitude first.
TGPointLL Degrees(double longitude, double latitude) { return DegreesToPointLL(longitude, latitude); }

// Corners go south-west, south-east, north-east, north-west, and the first point is not repeated
// at the end.
TGPointLLList Box(double west, double south, double east, double north)
{
    return {Degrees(west, south), Degrees(east, south), Degrees(east, north), Degrees(west, north)};
}

// Each entry of rings becomes its own chain. Pen and brush share the one colour.
TGFeature Polygon(std::uint32_t id, std::vector<TGPointLLList> rings, TColor color)
{
    TGFeature feature;
    feature.Id = id;
    feature.FeatureKind = TGFeature::Kind::Polygon;
    feature.Chains = std::move(rings);
    feature.Pen.Define(color, gpsSolid, 1, guPixel);
    feature.Brush.Define(color, color, gbsSolid);
    return feature;
}

TGFeature Polyline(std::uint32_t id, TGPointLLList line, TColor color, std::int32_t width)
{
    TGFeature feature;
    feature.Id = id;
    feature.FeatureKind = TGFeature::Kind::Polyline;
    feature.Chains = {std::move(line)};
    feature.Pen.Define(color, gpsSolid, width, guPixel);
    return feature;
}

TGFeature Symbol(std::uint32_t id, double latitude, double longitude, std::string title, std::int32_t size)
{
    TGFeature feature;
    feature.Id = id;
    feature.FeatureKind = TGFeature::Kind::Symbol;
    feature.Chains = {{Degrees(longitude, latitude)}};
    feature.Pen.Define(clBlack, gpsSolid, 1, guPixel);
    feature.Brush.Define(clBlack, clBlack, gbsSolid);
    feature.SymbolSize = size;
    feature.Title = std::move(title);
    return feature;
}

}  // namespace

// Spherical linear interpolation: each point is wa·a + wb·b, with weights taken from the angle
// between the unit vectors. The dot product is clamped to [-1, 1] so rounding cannot make acos
// return NaN.
TGPointLLList GreatCircleSamples(const TGPointLL& from, const TGPointLL& to, int count)
{
    const TGPoint3D a = PointLLToUnitVector(from);
    const TGPoint3D b = PointLLToUnitVector(to);
    const long double angle = std::acos(std::clamp<long double>(VectorDotProduct(a, b), -1, 1));
    TGPointLLList points;
    // Fewer than two samples, or endpoints that are equal or opposite, return only the two
    // endpoints. In the latter case sin of the angle is near 0 and the weights would divide by it.
    if (count < 2 || !(std::sin(angle) > 1e-12))
        return {from, to};
    for (int i = 0; i < count; ++i) {
        // t runs from 0 to 1 in count-1 steps. For example, count 50 gives 0, 1/49 and so on up to
        // 1.
        const long double t = static_cast<long double>(i) / (count - 1);
        const long double wa = std::sin((1 - t) * angle) / std::sin(angle);
        const long double wb = std::sin(t * angle) / std::sin(angle);
        TGPointLL point;
        VectorToPointLL({wa * a.X + wb * b.X, wa * a.Y + wb * b.Y, wa * a.Z + wb * b.Z}, point);
        point.Height = 0;
        points.push_back(point);
    }
    // The ends are replaced by the inputs, so they keep their exact coordinates and heights while
    // the inner points get height 0.
    points.front() = from;
    points.back() = to;
    return points;
}

std::unique_ptr<TGFeatureContent> MakeWorldTestContent()
{
    auto content = std::make_unique<TGFeatureContent>();
    auto& features = content->Features();
    features.push_back(Polygon(wtSquare, {Box(-10, -10, 10, 10)}, MakeColor(255, 0, 0)));
    // With the west edge at 160 and the east edge at -160, the box crosses the 180 line.
    features.push_back(Polygon(wtDatelineBox, {Box(160, 10, -160, 30)}, MakeColor(0, 255, 0)));
    TGPointLLList cap;
    // One point every 5 degrees at 70 S, from -177.5 to 177.5: 72 points in a ring around the
    // south pole.
    for (double longitude = -177.5; longitude <= 177.5; longitude += 5)
        cap.push_back(Degrees(longitude, -70));
    features.push_back(Polygon(wtSouthCap, {cap}, MakeColor(0, 0, 255)));
    features.push_back(Polygon(wtHoledSquare, {Box(40, -10, 60, 10), Box(45, -5, 55, 5)}, MakeColor(255, 255, 0)));
    TGPointLLList parallel;
    // Longitudes 170 to 190, with those above 180 taken down by 360 to -179 through -170: 21
    // points along 50 N crossing the 180 line.
    for (int longitude = 170; longitude <= 190; ++longitude)
        parallel.push_back(Degrees(longitude > 180 ? longitude - 360 : longitude, 50));
    features.push_back(Polyline(wtParallel, parallel, MakeColor(255, 0, 255), 3));
    features.push_back(
        Polyline(wtGreatCircle, GreatCircleSamples(Degrees(-0.13, 51.5), Degrees(-74.0, 40.7), 50), clWhite, 2));
    // One title holds an embedded line break, which gives a two-line label.
    const struct {
        const char* Name;
        double Latitude, Longitude;
    } cities[] = {{"Cairo", 30.04, 31.24},    {"Tokyo", 35.68, 139.69},     {"Lima", -12.05, -77.04},
                  {"Sydney", -33.87, 151.21}, {"Reykjavik", 64.15, -21.94}, {"Nairobi\nKenya", -1.29, 36.82}};
    // City ids count up from wtFirstCity in array order.
    std::uint32_t id = wtFirstCity;
    for (const auto& city : cities)
        features.push_back(Symbol(id++, city.Latitude, city.Longitude, city.Name, 8));
    content->TitleFont().Define("Liberation Sans", clBlack, clNone, 10, guPixel, 0, 0, 255);
    return content;
}

std::unique_ptr<TGFeatureContent> MakeBenchContent(std::string_view scene)
{
    auto content = std::make_unique<TGFeatureContent>();
    auto& features = content->Features();
    // The fixed seed makes each run build the same features.
    std::mt19937 random(20261212);
    std::uniform_real_distribution<double> longitude(-175, 175);
    std::uniform_real_distribution<double> latitude(-80, 80);
    // 300 rings of 700 points each, with a radius of 3 ± 1.5 degrees in seven lobes. The centre
    // latitude is scaled by 0.8, so no point goes beyond 68.5 degrees.
    if (scene == "bench-polygons") {
        for (std::uint32_t id = 1; id <= 300; ++id) {
            const double cx = longitude(random), cy = latitude(random) * 0.8;
            TGPointLLList ring;
            for (int i = 0; i < 700; ++i) {
                const double angle = i * 2 * 3.141592653589793 / 700;
                const double radius = 3 + 1.5 * std::sin(angle * 7);
                ring.push_back(Degrees(cx + radius * std::cos(angle), cy + radius * std::sin(angle)));
            }
            // The colour bytes are the id times a constant, cut to 8 bits.
            features.push_back(Polygon(id, {ring}, MakeColor(static_cast<std::uint8_t>(id * 37), static_cast<std::uint8_t>(id * 91), static_cast<std::uint8_t>(id * 53))));
        }
    } else if (scene == "bench-lines") {
        // 100000 two-point segments, each running 0.5 degrees east and 0.3 degrees north.
        for (std::uint32_t id = 1; id <= 100'000; ++id) {
            const double x = longitude(random), y = latitude(random);
            features.push_back(Polyline(id, {Degrees(x, y), Degrees(x + 0.5, y + 0.3)}, MakeColor(200, 0, 0), 1));
        }
    } else if (scene == "bench-symbols") {
        // 10000 symbols titled P1 through P10000.
        for (std::uint32_t id = 1; id <= 10'000; ++id)
            features.push_back(Symbol(id, latitude(random), longitude(random), "P" + std::to_string(id), 6));
        content->TitleFont().Define("Liberation Sans", clBlack, clNone, 9, guPixel, 0, 0, 255);
    } else {
        // An unknown scene name answers null.
        return nullptr;
    }
    return content;
}

}  // namespace orvane::engine
