#include "places/great_circle.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <tuple>
#include <vector>

namespace orvane::places {
namespace {

constexpr auto kKm = DistanceUnits::Kilometres;

TEST(GreatCircleDistance, KnownDistancesInEveryUnit)
{
    EXPECT_NEAR(GreatCircleDistance(kKm, 0, 0, 0, 1), 111.19492664, 1e-8);
    EXPECT_NEAR(GreatCircleDistance(DistanceUnits::Miles, 0, 0, 0, 1), 111.19492664 * 0.621371192, 1e-8);
    EXPECT_NEAR(GreatCircleDistance(DistanceUnits::NauticalMiles, 0, 0, 0, 1), 111.19492664 * 0.539956803, 1e-8);
    EXPECT_NEAR(GreatCircleDistance(kKm, 10, 20, 11, 20), 111.19492664, 1e-8);
    EXPECT_NEAR(GreatCircleDistance(kKm, 51.5074, -0.1278, 48.8566, 2.3522), 343.556, 0.0005);
    EXPECT_NEAR(GreatCircleDistance(kKm, 0, 0, 0, 180), 6371 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(GreatCircleDistance(kKm, 10, 179.5, 10, -179.5), GreatCircleDistance(kKm, 10, -0.5, 10, 0.5), 1e-9);
}

TEST(GreatCircleDistance, APointToItselfIsExactlyZero)
{
    std::mt19937_64 random(20261212);
    std::uniform_real_distribution<double> latitudes(-90, 90);
    std::uniform_real_distribution<double> longitudes(-180, 180);
    for (int i = 0; i < 10000; ++i) {
        const double latitude = i == 0 ? 10 : latitudes(random);
        const double longitude = longitudes(random);
        for (const auto units : {DistanceUnits::Miles, DistanceUnits::Kilometres, DistanceUnits::NauticalMiles})
            ASSERT_EQ(GreatCircleDistance(units, latitude, longitude, latitude, longitude), 0) << latitude << " " << longitude;
        ASSERT_EQ(GreatCircleDistance(kKm, latitude, 180, latitude, -180), 0) << latitude;
    }
}

TEST(InitialBearing, PointsTheWayToTheSecondPoint)
{
    EXPECT_NEAR(InitialBearing(51.5074, -0.1278, 48.8566, 2.3522), 148.12, 0.005);
    EXPECT_EQ(InitialBearing(10, 20, 11, 20), 0);
    EXPECT_EQ(InitialBearing(11, 20, 10, 20), 180);
    EXPECT_NEAR(InitialBearing(0, 0, 0, 1), 90, 1e-12);
    EXPECT_NEAR(InitialBearing(0, 0, 0, -1), -90, 1e-12);
    EXPECT_EQ(InitialBearing(5, 6, 5, 6), 0);
    EXPECT_EQ(InitialBearing(5, 180, 5, -180), 0);
    EXPECT_EQ(InitialBearing(10, 180, 9, -180), 180);
    EXPECT_NEAR(InitialBearing(0, 179.5, 0, -179.5), 90, 1e-12);
}

bool longitudeInside(double longitude, const TDistanceBox& box, double slack)
{
    if (box.MinLongitude <= box.MaxLongitude)
        return longitude >= box.MinLongitude - slack && longitude <= box.MaxLongitude + slack;
    return longitude >= box.MinLongitude - slack || longitude <= box.MaxLongitude + slack;
}

// The point at a distance and bearing from a centre, on the same sphere.
std::pair<double, double> destination(double latitude, double longitude, double bearing, double kilometres)
{
    const double rad = std::numbers::pi / 180;
    const double delta = kilometres / 6371;
    const double phi = latitude * rad;
    const double theta = bearing * rad;
    const double phi2 = std::asin(std::sin(phi) * std::cos(delta) + std::cos(phi) * std::sin(delta) * std::cos(theta));
    const double lambda2 = longitude * rad + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi),
                                                        std::cos(delta) - std::sin(phi) * std::sin(phi2));
    return {phi2 / rad, std::remainder(lambda2 / rad, 360.0)};
}

TEST(DistanceBoundingBox, HoldsEveryPointWithinTheRadius)
{
    std::mt19937_64 random(8);
    std::uniform_real_distribution<double> unit(0, 1);
    constexpr double kSlack = 1e-9;
    for (int centre = 0; centre < 1000; ++centre) {
        // Every fifth centre lies near a pole, every seventh on the 180-degree meridian.
        double latitude = centre % 5 == 0 ? (unit(random) < 0.5 ? -1 : 1) * (80 + 10 * unit(random)) : -90 + 180 * unit(random);
        double longitude = centre % 7 == 0 ? (centre % 2 == 0 ? 180 : -180) : -180 + 360 * unit(random);
        const double radius = centre % 11 == 0 ? 0 : 2000 * unit(random) * unit(random);
        if (centre == 1)
            latitude = 89, longitude = 0;
        const TDistanceBox box = DistanceBoundingBox(latitude, longitude, radius, kKm);
        ASSERT_LE(box.MinLatitude, box.MaxLatitude);
        for (int sample = 0; sample < 2000; ++sample) {
            // Half the candidates anywhere near the centre's band, half inside the circle up to its rim.
            double pointLatitude = 0;
            double pointLongitude = 0;
            if (sample % 2 == 0) {
                const double band = radius / 111.0 * 2 + 1;
                pointLatitude = std::clamp(latitude - band + 2 * band * unit(random), -90.0, 90.0);
                pointLongitude = -180 + 360 * unit(random);
            } else {
                std::tie(pointLatitude, pointLongitude) =
                    destination(latitude, longitude, 360 * unit(random), radius * std::sqrt(unit(random)));
            }
            if (GreatCircleDistance(kKm, latitude, longitude, pointLatitude, pointLongitude) > radius)
                continue;
            ASSERT_GE(pointLatitude, box.MinLatitude - kSlack) << latitude << " " << longitude << " r " << radius;
            ASSERT_LE(pointLatitude, box.MaxLatitude + kSlack) << latitude << " " << longitude << " r " << radius;
            ASSERT_TRUE(longitudeInside(pointLongitude, box, kSlack))
                << latitude << " " << longitude << " r " << radius << ": " << pointLatitude << " " << pointLongitude
                << " outside " << box.MinLongitude << ".." << box.MaxLongitude;
        }
    }
}

TEST(DistanceBoundingBox, EdgesOfKnownBoxes)
{
    const TDistanceBox dateLine = DistanceBoundingBox(0, 179.9, 50, kKm);
    EXPECT_GT(dateLine.MinLongitude, dateLine.MaxLongitude);
    EXPECT_LT(dateLine.MinLongitude, 180);
    EXPECT_NEAR(dateLine.MaxLongitude, -179.65, 0.001);

    const TDistanceBox polar = DistanceBoundingBox(89, 10, 300, kKm);
    EXPECT_EQ(polar.MaxLatitude, 90);
    EXPECT_EQ(polar.MinLongitude, -180);
    EXPECT_EQ(polar.MaxLongitude, 180);
    EXPECT_NEAR(polar.MinLatitude, 89 - 300 / 6371.0 * 180 / std::numbers::pi, 1e-9);

    // At 51.5 degrees the box must be about δ / cos φ wide each way, not δ cos φ.
    const double delta = 100 / 6371.0 * 180 / std::numbers::pi;
    const TDistanceBox london = DistanceBoundingBox(51.5, 0, 100, kKm);
    EXPECT_NEAR(london.MaxLongitude, delta / std::cos(51.5 * std::numbers::pi / 180), 0.01);
    EXPECT_NEAR(london.MinLongitude, -london.MaxLongitude, 1e-12);
    EXPECT_NEAR(london.MaxLatitude - london.MinLatitude, 2 * delta, 1e-12);

    // The units convert before the box is made: 100 km in miles and nautical miles.
    const TDistanceBox inMiles = DistanceBoundingBox(51.5, 0, 100 * 0.621371192, DistanceUnits::Miles);
    const TDistanceBox inNautical = DistanceBoundingBox(51.5, 0, 100 * 0.539956803, DistanceUnits::NauticalMiles);
    EXPECT_NEAR(inMiles.MaxLongitude, london.MaxLongitude, 1e-12);
    EXPECT_NEAR(inNautical.MaxLatitude, london.MaxLatitude, 1e-12);

    const TDistanceBox point = DistanceBoundingBox(-33.9, 151.2, 0, kKm);
    EXPECT_EQ(point.MinLatitude, -33.9);
    EXPECT_EQ(point.MaxLatitude, -33.9);
    EXPECT_EQ(point.MinLongitude, 151.2);
    EXPECT_EQ(point.MaxLongitude, 151.2);

    const TDistanceBox everything = DistanceBoundingBox(0, 0, std::numeric_limits<double>::infinity(), kKm);
    EXPECT_EQ(everything.MinLatitude, -90);
    EXPECT_EQ(everything.MaxLongitude, 180);
}

// The distance between two longitudes round the circle, so that 180 and -180 are one.
double longitudeGap(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

TEST(MeanLongitude, AveragesRoundTheCircle)
{
    struct Case {
        std::vector<double> longitudes;
        double mean;
    };
    const Case cases[] = {
        {{10, 20}, 15},
        {{-75, -73, -74}, -74},
        {{42}, 42},
        // Across the 180-degree meridian the mean lies among the places, not on the far side.
        {{179.5, -179.5}, 180},
        {{178.4, 179.3, -178.8}, 179.633},
        {{170, -170, -175}, -178.317},
        // Balanced round the globe there is no mean direction: the centre of the shortest span.
        {{0, 90, 180, -90}, 45},
        {{0, 120, -120}, 0},
        {{}, 0},
    };
    for (const Case& c : cases)
        EXPECT_LT(longitudeGap(MeanLongitude(c.longitudes), c.mean), 0.01) << ::testing::PrintToString(c.longitudes);
    for (const std::vector<double>& longitudes : {std::vector<double>{179.9, 179.95}, std::vector<double>{-179.9, 180}}) {
        const double mean = MeanLongitude(longitudes);
        EXPECT_GE(mean, -180);
        EXPECT_LE(mean, 180);
    }
}

struct BearingCase {
    bool azimuth;
    double bearing;
    std::string_view text;
};

// "Azimuth 45" or "Quadrant 200.5".
std::string Describe(const BearingCase& c) { return (c.azimuth ? "Azimuth " : "Quadrant ") + case_names::Number(c.bearing); }

void PrintTo(const BearingCase& c, std::ostream* os) { *os << Describe(c); }

class BearingText : public testing::TestWithParam<BearingCase> {};

TEST_P(BearingText, NamesTheDirection)
{
    EXPECT_EQ(BearingToStr(GetParam().azimuth, GetParam().bearing), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BearingText,
    testing::Values(BearingCase{true, 45, "45\xC2\xB0 NE"}, BearingCase{true, 11.25, "11\xC2\xB0 N"},
                    BearingCase{true, 33.75, "34\xC2\xB0 NE"}, BearingCase{true, 350, "350\xC2\xB0 N"},
                    BearingCase{true, -90, "270\xC2\xB0 W"}, BearingCase{true, 360, "360\xC2\xB0 N"},
                    BearingCase{true, 720, "360\xC2\xB0 N"}, BearingCase{true, -0.0, "0\xC2\xB0 N"},
                    BearingCase{true, -720, "0\xC2\xB0 N"}, BearingCase{true, 148.12, "148\xC2\xB0 SSE"},
                    BearingCase{true, 1e20, "280\xC2\xB0 W"}, BearingCase{false, 1e20, "N 80\xC2\xB0 W"},
                    BearingCase{false, -1e20, "N 80\xC2\xB0 E"}, BearingCase{false, 90, "N 90\xC2\xB0 E"},
                    BearingCase{false, 180, "S 0\xC2\xB0 E"}, BearingCase{false, 270, "S 90\xC2\xB0 W"},
                    BearingCase{false, 360, "N 0\xC2\xB0 W"}, BearingCase{false, 300, "N 60\xC2\xB0 W"},
                    BearingCase{false, 135, "S 45\xC2\xB0 E"}, BearingCase{false, 200.5, "S 20\xC2\xB0 W"},
                    BearingCase{true, std::numeric_limits<double>::infinity(), ""},
                    BearingCase{false, -std::numeric_limits<double>::infinity(), ""},
                    BearingCase{true, std::nan(""), ""}),
    case_names::Numbered([](const BearingCase& c) { return Describe(c); }));

}  // namespace
}  // namespace orvane::places
