#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "places/great_circle.h"
#include "places/place_db.h"

namespace orvane::places {
namespace {

namespace fs = std::filesystem;

// The gazetteer built from the real data by scripts/build-placedb.sh (or named by
// ORVANE_PLACEDB); these tests skip when no build made it.
std::optional<fs::path> shippedGazetteer()
{
    if (const char* named = std::getenv("ORVANE_PLACEDB"); named != nullptr && *named != '\0')
        return fs::path(named);
    for (const char* preset : {"release", "asan", "debug"}) {
        const fs::path candidate = fs::path(ORVANE_SOURCE_DIR) / "build" / preset / "app" / "PlaceDB.dat";
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

class ShippedGazetteer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto file = shippedGazetteer();
        if (!file)
            GTEST_SKIP() << "PlaceDB.dat not built; run scripts/build-placedb.sh build/release";
        db_.emplace(*file);
    }

    std::optional<TPlaceDB> db_;
    TPlaceDBSearchResults results_;
};

TEST_F(ShippedGazetteer, GeocodesGenealogyTexts)
{
    struct Case {
        const char* text;
        double latitude;
        double longitude;
    };
    const Case cases[] = {
        {"Gainesville, Cooke, Texas, USA", 33.63, -97.13},
        {"Springfield, Sangamon, Illinois", 39.80, -89.64},
        {"Springfield, Illinois", 39.80, -89.64},
        {"London, England", 51.51, -0.13},
        {"Lodz, Poland", 51.77, 19.47},
        {"Salt Lake City, Utah", 40.76, -111.89},
        {"Ft. Wayne, Indiana", 41.13, -85.13},
        {"Toronto, Ontario, Canada", 43.70, -79.42},
    };
    for (const auto& c : cases) {
        const auto* best = db_->Search(c.text, results_, false);
        ASSERT_NE(best, nullptr) << c.text;
        EXPECT_LT(GreatCircleDistance(DistanceUnits::Kilometres, best->Latitude, best->Longitude, c.latitude, c.longitude),
                  10.0)
            << c.text << " gave " << best->GetFullName();
    }
}

TEST_F(ShippedGazetteer, FindsNoClearPlaceInTextsThatAreNoPlaces)
{
    for (const char* text : {"Died in childbirth", "Unmarried", "Unknown", "Stillborn", "Never married", "Springfield"})
        EXPECT_EQ(db_->Search(text, results_, false), nullptr) << text;
}

}  // namespace
}  // namespace orvane::places
