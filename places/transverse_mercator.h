#pragma once

namespace orvane::places {

// A transverse Mercator projection on an ellipsoid, as the national grids define it. Latitudes
// and longitudes are on the grid's own ellipsoid: no datum is converted.
struct TGridProjection {
    double MajorAxis;        // a, metres
    double MinorAxis;        // b, metres
    double FalseEasting;     // E0, metres
    double FalseNorthing;    // N0, metres
    double ScaleFactor;      // F0 on the central meridian
    double OriginLatitude;   // φ0 of the true origin, degrees
    double OriginLongitude;  // λ0 of the true origin and the central meridian, degrees
};

// On the Airy 1830 ellipsoid.
inline constexpr TGridProjection BritishNationalGrid{6377563.396, 6356256.910, 400000, -100000, 0.9996012717, 49, -2};
// On the modified Airy ellipsoid.
inline constexpr TGridProjection IrishGrid{6377340.189, 6356034.447, 200000, 250000, 1.000035, 53.5, -8};

struct TEastNorth {
    double Easting = 0;   // metres
    double Northing = 0;  // metres
};

struct TLatLong {
    double Latitude = 0;   // degrees, north positive
    double Longitude = 0;  // degrees, east positive
};

// The meridional arc in metres from latitude phi0 to phi (both in radians).
double MeridionalArc(double phi, double phi0, double n, double bF0);

// The latitude in radians whose meridional arc equals northing - N0.
double FootpointLatitude(double bF0, double n, double phi0, double aF0, double N0, double northing);

TEastNorth LatLongToEastNorth(const TGridProjection& projection, double latitude, double longitude);
TLatLong EastNorthToLatLong(const TGridProjection& projection, double easting, double northing);

}  // namespace orvane::places
