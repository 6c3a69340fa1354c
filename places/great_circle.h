#pragma once

#include <span>
#include <string>

namespace orvane::places {

// The user's preference DistanceUnits.
enum class DistanceUnits : unsigned char {
    Miles = 0,
    Kilometres = 1,
    NauticalMiles = 2,
};

// On a sphere of radius 6,371 km. Coordinates in decimal degrees, north and east positive.
// A point to itself is exactly 0, also across the 180-degree meridian.
double GreatCircleDistance(DistanceUnits units, double latitude1, double longitude1, double latitude2,
                           double longitude2);

// The initial great-circle bearing from point 1 to point 2 in degrees, above -180 and at most 180,
// 0 north and 90 east; 0 for two equal points.
double InitialBearing(double latitude1, double longitude1, double latitude2, double longitude2);

// The mean of longitudes in degrees taken round the circle, from -180 to 180: points at 179.5 and
// -179.5 average to 180, not to 0. When the points balance out round the globe (no mean
// direction), the centre of the shortest span of longitudes that holds them all. 0 for none.
double MeanLongitude(std::span<const double> longitudes);

// A box that holds every point within `distance` of a point: the pre-filter of nearby searches.
// MinLongitude is the west edge and MaxLongitude the east edge; the west edge is greater than the
// east edge when the box crosses the 180-degree meridian. When a pole lies within the distance the
// box reaches it and takes all longitudes (-180 to 180).
struct TDistanceBox {
    double MinLatitude = 0;
    double MaxLatitude = 0;
    double MinLongitude = 0;
    double MaxLongitude = 0;
};
TDistanceBox DistanceBoundingBox(double latitude, double longitude, double distance, DistanceUnits units);

// The text of a bearing in degrees: as an azimuth with its compass point ("45° NE") or as a
// quadrant bearing ("N 60° W"). Any finite bearing is brought into 0..360 first (360 stays 360);
// one that is not finite has no text and gives "".
std::string BearingToStr(bool azimuth, double bearing);

}  // namespace orvane::places
