#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "places/great_circle.h"
#include "places/place_db.h"
#include "testing/built_data.h"

namespace orvane::places {
namespace {

namespace fs = std::filesystem;

// The gazetteer built from the real data by scripts/build-placedb.sh (or named by
// ORVANE_PLACEDB); these tests skip when no build made it.
std::optional<fs::path> shippedGazetteer()
{
    if (const char* named = std::getenv("ORVANE_PLACEDB"); named != nullptr && *named != '\0')
        return fs::path(named);
    return built_data::BuiltDataFile("PlaceDB.dat");
}

class ShippedGazetteer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto file = shippedGazetteer();
        if (!file)
            GTEST_SKIP() << "PlaceDB.dat not built; run scripts/build-data.sh BUILD";
        db_.emplace(*file);
    }

    std::optional<TPlaceDB> db_;
    TPlaceDBSearchResults results_;
};

// Place texts as genealogy files write them, each with the place a reader means: its name
// and where it lies. A division counts from its stored position, which the builder takes from
// the place it is named after or else the mean of its places; the greater distance allowed for
// a division leaves room for that mean.
TEST_F(ShippedGazetteer, GeocodesGenealogyTexts)
{
    struct Case {
        const char* text;
        const char* name;  // the first name of the best match
        double latitude;
        double longitude;
        double kilometres = 10.0;
    };
    const Case cases[] = {
        // Full chains and chains with levels left out.
        {"Gainesville, Cooke, Texas, USA", "Gainesville", 33.63, -97.13},
        {"Springfield, Sangamon, Illinois", "Springfield", 39.80, -89.64},
        {"Springfield, Illinois", "Springfield", 39.80, -89.64},
        {"London, England", "London", 51.51, -0.13},
        {"Salt Lake City, Utah", "Salt Lake City", 40.76, -111.89},
        {"Ft. Wayne, Indiana", "Fort Wayne", 41.13, -85.13},
        {"Toronto, Ontario, Canada", "Toronto", 43.70, -79.42},
        {"Nevada, Story, Iowa, USA", "Nevada", 42.02, -93.45},
        // The state's postal code, Canadian and Australian abbreviations, "Co." and "County".
        {"Nevada, Story Co., IA, USA", "Nevada", 42.02, -93.45},
        {"Ames, Story County, IA, USA", "Ames", 42.03, -93.62},
        {"Gainesville, Cooke County, TX, USA", "Gainesville", 33.63, -97.13},
        {"Springfield, IL", "Springfield", 39.80, -89.64},
        {"Toronto, ON", "Toronto", 43.70, -79.42},
        {"Montréal, QC, Canada", "Montréal", 45.51, -73.59},
        {"Hobart, TAS, Australia", "Hobart", -42.88, 147.33},
        {"New Orleans, Orleans Parish, LA", "New Orleans", 29.95, -90.07},
        {"Tipperary, Co. Tipperary, Ireland", "Tipperary", 52.47, -8.16},
        // Divisions written with and without their word.
        {"Story County, Iowa", "Story County", 42.04, -93.47, 15.0},
        {"Story Co., Iowa, USA", "Story County", 42.04, -93.47, 15.0},
        {"Kodiak Island Borough, Alaska", "Kodiak Island Borough", 57.55, -153.6, 120.0},
        {"Kodiak Island, Alaska", "Kodiak Island Borough", 57.55, -153.6, 120.0},
        // Exonyms and the countries' own names.
        {"Munich, Bavaria, Germany", "Munich", 48.14, 11.58},
        {"München, Bayern, Deutschland", "Munich", 48.14, 11.58},
        {"Köln, Deutschland", "Köln", 50.94, 6.96},
        {"Cologne, Germany", "Köln", 50.94, 6.96},
        {"Warszawa, Polska", "Warsaw", 52.23, 21.01},
        {"Firenze, Italia", "Florence", 43.77, 11.25},
        {"Lisboa, Portugal", "Lisbon", 38.72, -9.14},
        {"Den Haag, Nederland", "The Hague", 52.08, 4.30},
        {"Wien, Österreich", "Vienna", 48.21, 16.37},
        // A place named like the division above it: the place.
        {"Paris, France", "Paris", 48.85, 2.35},
        {"New York, New York, USA", "New York City", 40.71, -74.01},
        {"Story City, Iowa", "Story City", 42.19, -93.60},
        {"Recife, Pernambuco, Brazil", "Recife", -8.05, -34.88},
        {"Phoenix, USA", "Phoenix", 33.45, -112.07},
        // A first-level division named like its capital stands at the capital, and the two are
        // one answer: the capital.
        {"Salzburg, Austria", "Salzburg", 47.80, 13.04},
        {"Québec, Canada", "Québec", 46.81, -71.21},
        {"Lodz, Poland", "Łódź", 51.77, 19.47},
    };
    for (const auto& c : cases) {
        const auto* best = db_->Search(c.text, results_, false);
        ASSERT_NE(best, nullptr) << c.text;
        EXPECT_EQ(best->Names[0], c.name) << c.text << " gave " << best->GetFullName();
        EXPECT_LT(GreatCircleDistance(DistanceUnits::Kilometres, best->Latitude, best->Longitude, c.latitude, c.longitude),
                  c.kilometres)
            << c.text << " gave " << best->GetFullName();
    }
}

// Buildings, streets and the US county forms, written for this test as genealogies hold them.
// Each names a place a reader would find, or leaves the choice to the user: a building named
// after a town elsewhere ("St. Mary's Hospital" in Paddington is not on St Mary's in the Isles
// of Scilly) is never taken as that town.
TEST_F(ShippedGazetteer, TakesNoTownNamedOnlyLikeABuilding)
{
    struct Case {
        const char* text;
        std::optional<std::pair<double, double>> place;  // where the best match must lie; none for no best match
    };
    const Case cases[] = {
        {"St. Marys Hosp., Paddington, England", std::nullopt},
        {"Portland Hosp.,, England", std::nullopt},
        {"3 Belgrave Sq.,, England", std::nullopt},
        {"Barnwell Church,, England", std::nullopt},
        {"Belgian Suite, Buckingham, Palace, England", std::nullopt},
        {"12 Portland St., England", std::nullopt},
        {"Westminster Abbey, England", std::nullopt},
        // A town that a later part names holds the building.
        {"Kensington, Palace, London, England", std::pair{51.50, -0.19}},
        {"St. Mary's Church, Oxford, England", std::pair{51.75, -1.26}},
        {"Holy Trinity Church, Stratford-upon-Avon, Warwickshire, England", std::pair{52.19, -1.71}},
        {"12 High St., Bath, England", std::pair{51.38, -2.36}},
        {"Bethel Cemetery, Springfield, Sangamon, Illinois", std::pair{39.80, -89.64}},
        // Names that hold a building word are names all the same.
        {"Church Stretton, Shropshire, England", std::pair{52.54, -2.80}},
        {"Castle Douglas, Scotland", std::pair{54.94, -3.93}},
        // The United States: county and state written in every usual way.
        {"San Francisco, San Francisco Co., CA", std::pair{37.77, -122.42}},
        {"San Francisco, San Francisco, CA", std::pair{37.77, -122.42}},
        {"San Francisco, San Francisco County, California, USA", std::pair{37.77, -122.42}},
        {"San Francisco, CA, USA", std::pair{37.77, -122.42}},
        {"Ames, Story, IA", std::pair{42.03, -93.62}},
        {"Ames, Story Co., IA", std::pair{42.03, -93.62}},
        {"Ames, Story County, Iowa, USA", std::pair{42.03, -93.62}},
        {"Ames, IA, USA", std::pair{42.03, -93.62}},
        {"Gainesville, Cooke Co., TX", std::pair{33.63, -97.13}},
        {"Denver, Denver Co., CO", std::pair{39.74, -104.98}},
    };
    for (const auto& c : cases) {
        const auto* best = db_->Search(c.text, results_, false);
        if (!c.place) {
            EXPECT_EQ(best, nullptr) << c.text << " gave " << best->GetFullName();
            continue;
        }
        ASSERT_NE(best, nullptr) << c.text;
        EXPECT_LT(GreatCircleDistance(DistanceUnits::Kilometres, best->Latitude, best->Longitude, c.place->first,
                                      c.place->second),
                  10.0)
            << c.text << " gave " << best->GetFullName();
    }
}

TEST_F(ShippedGazetteer, FindsNoClearPlaceInTextsThatAreNoPlaces)
{
    for (const char* text : {"Died in childbirth", "Unmarried", "Unknown", "Stillborn", "Never married", "Springfield",
                             "John Smith", "Mary Ann Jones", "at sea", "At Sea", "Labourer", "Blacksmith", "Shoemaker"})
        EXPECT_EQ(db_->Search(text, results_, false), nullptr) << text;
}

}  // namespace
}  // namespace orvane::places
