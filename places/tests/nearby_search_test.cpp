#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "places/great_circle.h"
#include "places/place_db.h"
#include "places/place_db_writer.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::places {
namespace {

std::set<std::uint32_t> offsetsOf(const TPlaceDBSearchResults& results)
{
    std::set<std::uint32_t> offsets;
    for (std::size_t i = 0; i < results.Count(); ++i)
        offsets.insert(results.Items(i).Offset);
    return offsets;
}

TEST(NearbySearch, ARadiusOfZeroYieldsEveryPlaceAtThePoint)
{
    const TPlaceDB db(testing::syntheticGazetteer());
    TPlaceDBSearchResults results;
    db.FindNearby(DistanceUnits::Kilometres, results, 10.0, -89.64371, 0.0);
    ASSERT_EQ(results.Count(), 2u);  // both places on the point, not only the first
    EXPECT_EQ(results.Items(0).Names[0], "Twin East");
    EXPECT_EQ(results.Items(1).Names[0], "Twin West");
    EXPECT_EQ(results.Items(0).Score, 0.0f);
    EXPECT_EQ(results.Items(0).Quality, 0.0f);
}

TEST(NearbySearch, ListsNearestFirstWithDistanceAndBearing)
{
    const TPlaceDB db(testing::syntheticGazetteer());
    TPlaceDBSearchResults results;
    db.FindNearby(DistanceUnits::Kilometres, results, 39.80172, -89.64371, 30.0);
    ASSERT_EQ(results.Count(), 3u);
    EXPECT_EQ(results.Items(0).Names[0], "Springfield");
    EXPECT_EQ(results.Items(0).Score, 0.0f);
    EXPECT_EQ(results.Items(1).Names[0], "Sangamon County");
    EXPECT_EQ(results.Items(2).Names[0], "Chatham");
    const double chatham = GreatCircleDistance(DistanceUnits::Kilometres, 39.80172, -89.64371, 39.67, -89.70);
    EXPECT_FLOAT_EQ(results.Items(2).Score, static_cast<float>(chatham));
    EXPECT_GT(std::abs(results.Items(2).Quality), 90.0f);  // south-west

    // A place at exactly the distance stays.
    db.FindNearby(DistanceUnits::Kilometres, results, 39.80172, -89.64371, chatham);
    EXPECT_EQ(results.Count(), 3u);
    db.FindNearby(DistanceUnits::Kilometres, results, 39.80172, -89.64371, chatham * 0.999);
    EXPECT_EQ(results.Count(), 2u);
}

TEST(NearbySearch, BoxesAcrossThe180DegreeMeridian)
{
    TPlaceDBWriter writer;
    for (const double longitude : {179.4, 179.6, 180.0, -180.0, -179.6, -179.4, 0.0})
        writer.AddPlace("P", 0.0, longitude, 4);
    const TPlaceDB db(writer.Build(20260101));
    TPlaceDBSearchResults results;
    db.FindInBox(results, -1, 1, 179.5, -179.5);
    EXPECT_EQ(results.Count(), 4u);
    db.FindInBox(results, -1, 1, 179.7, 179.9);  // nothing between
    EXPECT_EQ(results.Count(), 0u);
    db.FindInBox(results, -1, 1, -170, -160);  // East above every longitude's range: none
    EXPECT_EQ(results.Count(), 0u);
    db.FindInBox(results, -1, 1, 170, -179.9);
    EXPECT_EQ(results.Count(), 4u);
    db.FindInBox(results, -1, 1, 179.5, 179.45);  // the second range reaches up to the first
    EXPECT_EQ(results.Count(), 7u);
}

// The index scan must find exactly what a scan of every place finds with the same distance.
TEST(NearbySearch, AgreesWithABruteForceScan)
{
    std::mt19937 random(20261212);
    std::uniform_real_distribution<double> latitude(-89.0, 89.0);
    std::uniform_real_distribution<double> longitude(-180.0, 180.0);
    std::uniform_real_distribution<double> radius(0.0, 3000.0);
    TPlaceDBWriter writer;
    for (int i = 0; i < 2000; ++i)
        writer.AddPlace("P", latitude(random), longitude(random), 4);
    const TPlaceDB db(writer.Build(20260101));
    struct Stored {
        std::uint32_t offset;
        double latitude, longitude;
    };
    std::vector<Stored> stored;
    for (std::uint32_t i = 0; i < db.PlaceCount(); ++i) {
        const auto place = db.ReadPlace(db.CoordinateEntry(i));
        stored.push_back({place->Offset, place->Latitude, place->Longitude});
    }
    TPlaceDBSearchResults results;
    for (int query = 0; query < 1000; ++query) {
        const double lat = latitude(random);
        const double lon = longitude(random);
        const double distance = radius(random);
        db.FindNearby(DistanceUnits::Kilometres, results, lat, lon, distance);
        std::set<std::uint32_t> expected;
        for (const Stored& place : stored) {
            if (GreatCircleDistance(DistanceUnits::Kilometres, lat, lon, place.latitude, place.longitude) <= distance)
                expected.insert(place.offset);
        }
        ASSERT_EQ(offsetsOf(results), expected) << "query " << query << " at " << lat << ", " << lon;
        for (std::size_t i = 1; i < results.Count(); ++i)
            ASSERT_LE(results.Items(i - 1).Score, results.Items(i).Score);
    }
}

}  // namespace
}  // namespace orvane::places
