#include "places/great_circle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace orvane::places {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kEarthRadiusKm = 6371;
constexpr double kMilesPerKm = 0.621371192;
constexpr double kNauticalMilesPerKm = 0.539956803;
constexpr std::string_view kDegreeSign = "\xC2\xB0";

// The difference of two longitudes in -180..180 degrees. std::remainder is exact, so the same
// meridian written as 180 and -180 gives exactly 0.
double longitudeDifference(double from, double to)
{
    return std::remainder(to - from, 360.0);
}

double kilometresOf(double distance, DistanceUnits units)
{
    switch (units) {
    case DistanceUnits::Kilometres: return distance;
    case DistanceUnits::NauticalMiles: return distance / kNauticalMilesPerKm;
    case DistanceUnits::Miles: break;
    }
    return distance / kMilesPerKm;
}

// Into -180..180 as repeatedly adding or subtracting 360 would bring it, without the loop that
// never ends on huge values: from above, 180 is kept; from below, -180 is kept.
double wrappedLongitude(double longitude)
{
    if (longitude > 180) {
        const double wrapped = std::remainder(longitude, 360.0);
        return wrapped == -180 ? 180 : wrapped;
    }
    if (longitude < -180) {
        const double wrapped = std::remainder(longitude, 360.0);
        return wrapped == 180 ? -180 : wrapped;
    }
    return longitude;
}

// Into 0..360 as "subtract 360 while above 360, add 360 while below 0" would: 360 stays 360.
double normalisedBearing(double bearing)
{
    double reduced = bearing;
    if (bearing > 360) {
        reduced = std::fmod(bearing, 360.0);
        if (reduced == 0)
            reduced = 360;
    } else if (bearing < 0) {
        reduced = std::fmod(bearing, 360.0);
        if (reduced < 0)
            reduced += 360;
    }
    return reduced + 0.0;  // no "-0"
}

std::string wholeDegrees(double value)
{
    return std::to_string(static_cast<long>(std::nearbyint(value))) + std::string(kDegreeSign);
}

// The centre of the shortest span of longitudes that holds them all: the circle less its widest
// gap between neighbouring longitudes.
double centreOfShortestSpan(std::span<const double> longitudes)
{
    std::vector<double> sorted(longitudes.begin(), longitudes.end());
    std::sort(sorted.begin(), sorted.end());
    // The gap from the last longitude round to the first, across the 180-degree meridian.
    double widestGap = sorted.front() + 360.0 - sorted.back();
    double spanStart = sorted.front();
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (const double gap = sorted[i] - sorted[i - 1]; gap > widestGap) {
            widestGap = gap;
            spanStart = sorted[i];
        }
    }
    return wrappedLongitude(spanStart + (360.0 - widestGap) / 2);
}

constexpr std::array<std::string_view, 17> kCompassPoints{"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE", "S",
                                                          "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW", "N"};

}  // namespace

double GreatCircleDistance(DistanceUnits units, double latitude1, double longitude1, double latitude2,
                           double longitude2)
{
    // The haversine form: the arc cosine of a value near 1 loses about ten centimetres, so a
    // point to itself would not come out as 0.
    const double phi1 = latitude1 * kRadiansPerDegree;
    const double phi2 = latitude2 * kRadiansPerDegree;
    const double halfDPhi = (latitude2 - latitude1) * kRadiansPerDegree / 2;
    const double halfDLambda = longitudeDifference(longitude1, longitude2) * kRadiansPerDegree / 2;
    const double sinHalfDPhi = std::sin(halfDPhi);
    const double sinHalfDLambda = std::sin(halfDLambda);
    const double h = std::min(1.0, sinHalfDPhi * sinHalfDPhi + std::cos(phi1) * std::cos(phi2) * sinHalfDLambda * sinHalfDLambda);
    const double kilometres = 2 * std::asin(std::sqrt(h)) * kEarthRadiusKm;
    switch (units) {
    case DistanceUnits::Miles: return kilometres * kMilesPerKm;
    case DistanceUnits::NauticalMiles: return kilometres * kNauticalMilesPerKm;
    case DistanceUnits::Kilometres: break;
    }
    return kilometres;
}

double MeanLongitude(std::span<const double> longitudes)
{
    if (longitudes.empty())
        return 0;
    double east = 0;
    double north = 0;
    for (const double longitude : longitudes) {
        east += std::cos(longitude * kRadiansPerDegree);
        north += std::sin(longitude * kRadiansPerDegree);
    }
    // Below this length (against one per point) the sums are rounding noise: no direction.
    constexpr double kLeastResultant = 1e-9;
    if (std::hypot(east, north) < kLeastResultant * static_cast<double>(longitudes.size()))
        return centreOfShortestSpan(longitudes);
    return std::atan2(north, east) * kDegreesPerRadian;
}

double InitialBearing(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double phi1 = latitude1 * kRadiansPerDegree;
    const double phi2 = latitude2 * kRadiansPerDegree;
    const double dLambda = longitudeDifference(longitude1, longitude2) * kRadiansPerDegree;
    const double y = std::sin(dLambda) * std::cos(phi2);
    const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda);
    const double bearing = std::atan2(y, x) * kDegreesPerRadian;
    return bearing <= -180 ? 180 : bearing;  // due south is 180, never -180
}

TDistanceBox DistanceBoundingBox(double latitude, double longitude, double distance, DistanceUnits units)
{
    const double delta = std::max(0.0, kilometresOf(distance, units) / kEarthRadiusKm) * kDegreesPerRadian;
    TDistanceBox box;
    box.MinLatitude = std::max(-90.0, latitude - delta);
    box.MaxLatitude = std::min(90.0, latitude + delta);
    if (latitude + delta >= 90 || latitude - delta <= -90) {
        // A pole lies within the distance: every meridian passes through the circle.
        box.MinLongitude = -180;
        box.MaxLongitude = 180;
        return box;
    }
    // The meridians that touch the circle, about δ / cos φ away; beyond them no point is within.
    const double sinDelta = std::sin(delta * kRadiansPerDegree);
    const double cosPhi = std::cos(latitude * kRadiansPerDegree);
    const double halfWidth = std::asin(std::min(1.0, sinDelta / cosPhi)) * kDegreesPerRadian;
    box.MinLongitude = wrappedLongitude(longitude - halfWidth);
    box.MaxLongitude = wrappedLongitude(longitude + halfWidth);
    return box;
}

std::string BearingToStr(bool azimuth, double bearing)
{
    if (!std::isfinite(bearing))
        return {};
    const double b = normalisedBearing(bearing);
    if (azimuth) {
        const auto point = static_cast<std::size_t>(std::nearbyint(b / 22.5));
        return wholeDegrees(b) + " " + std::string(kCompassPoints[point]);
    }
    if (b > 270)
        return "N " + wholeDegrees(360 - b) + " W";
    if (b > 180)
        return "S " + wholeDegrees(b - 180) + " W";
    if (b > 90)
        return "S " + wholeDegrees(180 - b) + " E";
    return "N " + wholeDegrees(b) + " E";
}

}  // namespace orvane::places
