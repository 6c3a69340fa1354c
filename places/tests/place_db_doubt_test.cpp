#include <gtest/gtest.h>

#include <string>

#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::places {
namespace {

// What the name search tells geocoding of its best match, over the gazetteer made for tests: the
// best match itself stays the one the rules choose, and shows where the user is asked; only
// geocoding's right to take it without asking depends on the doubt.
TEST(PlaceDBDoubts, GeocodingTakesOnlyABestMatchItIsSureOf)
{
    struct Case {
        const char* text;
        const char* best;  // full name; empty for no best match
        TPlaceDBDoubt doubt;
    };
    constexpr const char* kSevenSeas = "Edinburgh of the Seven Seas, Tristan da Cunha, Saint Helena";
    constexpr const char* kChatham = "Chatham, Sangamon County, Illinois, United States";
    const Case cases[] = {
        // A bare name with namesakes in other countries: the rules prefer the namesake with
        // fewer levels left unnamed, which says nothing of the country meant.
        {"Edinburgh", kSevenSeas, TPlaceDBDoubt::NamesakesAbroad},
        {"London", "London, Ontario, Canada", TPlaceDBDoubt::NamesakesAbroad},
        {"Edinburgh, Scotland", "Edinburgh, City of Edinburgh, Scotland, United Kingdom", TPlaceDBDoubt::None},
        {"London, England", "London, Greater London, England, United Kingdom", TPlaceDBDoubt::None},
        // Equal scores and qualities in two countries: no best match at all, not the town over
        // the county.
        {"Kent", "", TPlaceDBDoubt::NoBestMatch},
        {"Kent, England", "Kent, England, United Kingdom", TPlaceDBDoubt::None},
        // A sound-alike confirmed only by the part after it.
        {"NYC, NY", "Wanakah, Erie County, New York, United States", TPlaceDBDoubt::SoundAlike},
        {"Springfeild, Illinois", "Springfield, Sangamon County, Illinois, United States", TPlaceDBDoubt::SoundAlike},
        // Later parts that match nothing of the place's chain: nothing confirms its country.
        {"Enmore, East Coast Demerara, British Guiana", "Enmore, Inner West, New South Wales, Australia",
         TPlaceDBDoubt::UnconfirmedArea},
        {"Chatham, Sangamon, Prussia", kChatham, TPlaceDBDoubt::UnconfirmedArea},
        // An unknown county under a state that matched is no doubt; a state of the wrong name is.
        {"Chatham, Nowhere, Illinois", kChatham, TPlaceDBDoubt::None},
        {"Chatham, Missouri, Illinois", kChatham, TPlaceDBDoubt::UnconfirmedArea},
        {"Springfield, Sangamon, Illinois, USA", "Springfield, Sangamon County, Illinois, United States",
         TPlaceDBDoubt::None},
        {"Lodz, Poland", "Łódź, Łódź Voivodeship, Poland", TPlaceDBDoubt::None},
        {"Springfield", "", TPlaceDBDoubt::NoBestMatch},
        {"", "", TPlaceDBDoubt::NoBestMatch},
    };
    const TPlaceDB db{testing::syntheticGazetteer()};
    TPlaceDBSearchResults results;
    for (const Case& c : cases) {
        const TPlaceDBBestMatch match = db.FindBestMatch(c.text, results, false);
        EXPECT_EQ(match.Result != nullptr ? match.Result->GetFullName() : std::string(), c.best) << c.text;
        EXPECT_EQ(PlaceDBDoubtText(match.Doubt), std::string(PlaceDBDoubtText(c.doubt))) << c.text;
        EXPECT_EQ(match.Sure() != nullptr, c.doubt == TPlaceDBDoubt::None) << c.text;
        // The plain search answers the same best match.
        const TPlaceDBSearchResult* best = db.Search(c.text, results, false);
        EXPECT_EQ(best != nullptr ? best->GetFullName() : std::string(), c.best) << c.text;
    }
}

// The tie-break that takes a town over the divisions named after it holds within one country.
TEST(PlaceDBDoubts, ATownOverItsNamesakeDivisionsOnlyWithinItsCountry)
{
    const TPlaceDB db{testing::syntheticGazetteer()};
    TPlaceDBSearchResults results;
    EXPECT_EQ(db.Search("Kent", results, false), nullptr);
    ASSERT_GE(results.Count(), 2u);
    // Both are listed for the user, of equal score and quality.
    EXPECT_FLOAT_EQ(results.Items(0).Score, results.Items(1).Score);
    EXPECT_FLOAT_EQ(results.Items(0).Quality, results.Items(1).Quality);
    EXPECT_NE(results.Items(0).Parents.back(), results.Items(1).Parents.back());
}

}  // namespace
}  // namespace orvane::places
