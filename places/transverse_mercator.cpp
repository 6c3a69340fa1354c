/*
 * Converts between latitude and longitude and the easting and northing of a transverse Mercator
 * grid on an ellipsoid. Both directions build an Ellipsoid of scaled axes and shape numbers from
 * the projection, and a Curvature of the radii at one latitude. The forward direction adds the
 * meridional arc to series in the longitude's offset from the central meridian. The inverse first
 * iterates FootpointLatitude until the arc matches the northing, then applies series in the
 * easting's offset from the false easting. Angles are radians inside and degrees at the public
 * functions.
 */
#include "places/transverse_mercator.h"

#include <cmath>

namespace orvane::places {
namespace {

// Fixed conversion factors; every function here works in radians internally and hands back
// degrees.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// The foot-point iteration gains about two digits a step and converges in a few steps; the bound
// only stops it on values so far off the earth that rounding never lets it settle.
constexpr int kMostFootpointSteps = 64;

// The scaled axes and the shape numbers that every formula of one projection uses.
struct Ellipsoid {
    // Both axes are multiplied by the central scale factor first, so every length the formulas
    // give is already at grid scale.
    explicit Ellipsoid(const TGridProjection& projection)
        : aF0(projection.MajorAxis * projection.ScaleFactor),
          bF0(projection.MinorAxis * projection.ScaleFactor),
          e2((aF0 * aF0 - bF0 * bF0) / (aF0 * aF0)),
          n((aF0 - bF0) / (aF0 + bF0)),
          phi0(projection.OriginLatitude * kRadiansPerDegree),
          lambda0(projection.OriginLongitude * kRadiansPerDegree)
    {
    }

    // The fields are initialised in declaration order, so e2 and n can read aF0 and bF0 only
    // because those two are declared first.
    double aF0;
    double bF0;
    double e2;
    double n;
    double phi0;
    double lambda0;
};

// The radii of curvature at a latitude: ν across the meridian, ρ along it, and η² = ν/ρ - 1.
struct Curvature {
    // With denominator 1 - e² sin²φ, ν = aF0/√denominator and ρ = ν(1 - e²)/denominator; at the
    // equator sinφ is 0, so ν = aF0 and η² = e²/(1 - e²).
    Curvature(const Ellipsoid& ellipsoid, double phi)
    {
        const double sinPhi = std::sin(phi);
        const double denominator = 1 - ellipsoid.e2 * sinPhi * sinPhi;
        nu = ellipsoid.aF0 / std::sqrt(denominator);
        rho = nu * (1 - ellipsoid.e2) / denominator;
        eta2 = nu / rho - 1;
    }

    double nu;
    double rho;
    double eta2;
};

}  // namespace

// A series in n up to n³ over the difference and sum of the two latitudes. Every term carries the
// difference or a sine of a multiple of it, so the arc is 0 when phi equals phi0.
double MeridionalArc(double phi, double phi0, double n, double bF0)
{
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double difference = phi - phi0;
    const double sum = phi + phi0;
    return bF0 * ((1 + n + 5.0 / 4 * n2 + 5.0 / 4 * n3) * difference -
                  (3 * n + 3 * n2 + 21.0 / 8 * n3) * std::sin(difference) * std::cos(sum) +
                  (15.0 / 8 * n2 + 15.0 / 8 * n3) * std::sin(2 * difference) * std::cos(2 * sum) -
                  35.0 / 24 * n3 * std::sin(3 * difference) * std::cos(3 * sum));
}

double FootpointLatitude(double bF0, double n, double phi0, double aF0, double N0, double northing)
{
    // The first guess treats the arc as aF0 times the angle from phi0, ignoring the ellipsoid's
    // shape.
    double phi = (northing - N0) / aF0 + phi0;
    double arc = MeridionalArc(phi, phi0, n, bF0);
    double next = phi + (northing - N0 - arc) / aF0;
    // Each step adds the northing still unmatched divided by aF0. If the first guess already lies
    // within the tolerance, the loop never runs and the once-corrected latitude computed above is
    // returned.
    for (int step = 0; step < kMostFootpointSteps && std::fabs(northing - N0 - arc) > 0.00001; ++step) {
        next = phi + (northing - N0 - arc) / aF0;
        arc = MeridionalArc(next, phi0, n, bF0);
        phi = next;
    }
    return next;
}

TEastNorth LatLongToEastNorth(const TGridProjection& projection, double latitude, double longitude)
{
    const Ellipsoid ellipsoid(projection);
    const double phi = latitude * kRadiansPerDegree;
    // The longitude is measured from the central meridian, and the odd powers of this offset give
    // the easting.
    const double dLambda = longitude * kRadiansPerDegree - ellipsoid.lambda0;
    const Curvature at(ellipsoid, phi);
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double cos3 = cosPhi * cosPhi * cosPhi;
    const double cos5 = cos3 * cosPhi * cosPhi;
    const double tan2 = std::tan(phi) * std::tan(phi);
    const double tan4 = tan2 * tan2;

    // Example: at the true origin of BritishNationalGrid (49°N, 2°W) the arc and dLambda are both
    // 0, so the result is exactly (400000, -100000).
    const double I = MeridionalArc(phi, ellipsoid.phi0, ellipsoid.n, ellipsoid.bF0) + projection.FalseNorthing;
    const double II = at.nu / 2 * sinPhi * cosPhi;
    const double III = at.nu / 24 * sinPhi * cos3 * (5 - tan2 + 9 * at.eta2);
    const double IIIA = at.nu / 720 * sinPhi * cos5 * (61 - 58 * tan2 + tan4);
    const double IV = at.nu * cosPhi;
    const double V = at.nu / 6 * cos3 * (at.nu / at.rho - tan2);
    const double VI = at.nu / 120 * cos5 * (5 - 18 * tan2 + tan4 + 14 * at.eta2 - 58 * tan2 * at.eta2);

    const double l2 = dLambda * dLambda;
    return {projection.FalseEasting + IV * dLambda + V * l2 * dLambda + VI * l2 * l2 * dLambda,
            I + II * l2 + III * l2 * l2 + IIIA * l2 * l2 * l2};
}

TLatLong EastNorthToLatLong(const TGridProjection& projection, double easting, double northing)
{
    const Ellipsoid ellipsoid(projection);
    // The footpoint is the latitude on the central meridian at this northing, and the series below
    // correct it for the distance east or west.
    const double phi = FootpointLatitude(ellipsoid.bF0, ellipsoid.n, ellipsoid.phi0, ellipsoid.aF0,
                                         projection.FalseNorthing, northing);
    const Curvature at(ellipsoid, phi);
    const double tanPhi = std::tan(phi);
    const double tan2 = tanPhi * tanPhi;
    const double tan4 = tan2 * tan2;
    const double tan6 = tan4 * tan2;
    const double secPhi = 1 / std::cos(phi);
    const double nu = at.nu;
    const double nu3 = nu * nu * nu;
    const double nu5 = nu3 * nu * nu;
    const double nu7 = nu5 * nu * nu;

    const double VII = tanPhi / (2 * at.rho * nu);
    const double VIII = tanPhi / (24 * at.rho * nu3) * (5 + 3 * tan2 + at.eta2 - 9 * tan2 * at.eta2);
    const double IX = tanPhi / (720 * at.rho * nu5) * (61 + 90 * tan2 + 45 * tan4);
    const double X = secPhi / nu;
    const double XI = secPhi / (6 * nu3) * (nu / at.rho + 2 * tan2);
    const double XII = secPhi / (120 * nu5) * (5 + 28 * tan2 + 24 * tan4);
    const double XIIA = secPhi / (5040 * nu7) * (61 + 662 * tan2 + 1320 * tan4 + 720 * tan6);

    // When easting equals FalseEasting, dE is 0, so the latitude is the footpoint and the
    // longitude is the central meridian.
    const double dE = easting - projection.FalseEasting;
    const double dE2 = dE * dE;
    const double latitude = phi - VII * dE2 + VIII * dE2 * dE2 - IX * dE2 * dE2 * dE2;
    const double longitude = ellipsoid.lambda0 + X * dE - XI * dE2 * dE + XII * dE2 * dE2 * dE - XIIA * dE2 * dE2 * dE2 * dE;
    return {latitude * kDegreesPerRadian, longitude * kDegreesPerRadian};
}

}  // namespace orvane::places
