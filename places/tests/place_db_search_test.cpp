/*
 * Tests search over the synthetic gazetteer. It picks the best match through parent chains and
 * scores the levels matched and named. It returns no best match for ambiguous texts or texts
 * without words. It also covers whole-word prefixes, a phonetic fallback, long texts, and the
 * merging of word and phonetic hit lists. Each test works on a fresh database and result list held
 * by the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "places/place_db.h"
#include "places/place_db_search.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::places {
namespace {

class PlaceDBSearch : public ::testing::Test {
protected:
    // Each test gets its own database, built from the synthetic gazetteer, and an empty result
    // list.
    const TPlaceDB db{testing::syntheticGazetteer()};
    TPlaceDBSearchResults results;

    // Refills the fixture's result list. It returns the clear best match, or null when no match
    // stands out.
    const TPlaceDBSearchResult* search(const char* text, bool allowPrefix = false)
    {
        return db.Search(text, results, allowPrefix);
    }

    std::vector<std::string> fullNames() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < results.Count(); ++i)
            names.push_back(results.Items(i).GetFullName());
        return names;
    }
};

// The cases cover written-out and shortened parent names, alternate country names, letters written
// without their accents, and a name whose periods match a key stored without them.
TEST_F(PlaceDBSearch, PicksTheClearBestMatchThroughTheParentChain)
{
    struct Case {
        const char* text;
        const char* best;
    };
    const Case cases[] = {
        {"Springfield, Sangamon, Illinois", "Springfield, Sangamon County, Illinois, United States"},
        {"Springfield, Sangamon Co., Illinois", "Springfield, Sangamon County, Illinois, United States"},
        {"Springfield, Illinois", "Springfield, Sangamon County, Illinois, United States"},
        {"Springfield, Greene, MO", "Springfield, Greene County, Missouri, United States"},
        {"Springfield, Massachusetts, USA", "Springfield, Hampden County, Massachusetts, United States"},
        {"Gainesville, Cooke, Texas, USA", "Gainesville, Cooke County, Texas, United States"},
        {"St. Louis, Missouri", "St. Louis, City of Saint Louis, Missouri, United States"},
        {"London, England", "London, Greater London, England, United Kingdom"},
        {"London, Ontario, Canada", "London, Ontario, Canada"},
        {"Lodz, Poland", "Łódź, Łódź Voivodeship, Poland"},
        {"Łódź, Poland", "Łódź, Łódź Voivodeship, Poland"},
        {"Washington D.C. area, United States of America", "Washington D.C. area, United States"},
    };
    for (const auto& c : cases) {
        const auto* best = search(c.text);
        ASSERT_NE(best, nullptr) << c.text;
        EXPECT_EQ(best->GetFullName(), c.best) << c.text;
        // The best match is the first item of the list itself, not a copy, so it is listed first.
        EXPECT_EQ(best, &results.Items(0)) << c.text;
    }
}

TEST_F(PlaceDBSearch, ScoresLevelsMatchedAndNamed)
{
    // All three written parts match, so the score is 1. Quality is 0.75 because three of the
    // place's four levels were named, as Matched shows.
    const auto* best = search("Springfield, Sangamon, Illinois");
    ASSERT_NE(best, nullptr);
    EXPECT_FLOAT_EQ(best->Score, 1.0f);
    EXPECT_FLOAT_EQ(best->Quality, 0.75f);  // the country was not named
    EXPECT_EQ(best->Matched, (std::vector<bool>{true, true, true, false}));
    // The other Springfields match their own part only.
    for (std::size_t i = 1; i < results.Count(); ++i) {
        if (results.Items(i).Names[0] == "Springfield") {
            // Each of the other Springfields matches one of the three written parts, so it scores
            // 1/3.
            EXPECT_FLOAT_EQ(results.Items(i).Score, 1.0f / 3.0f);
        }
    }

    const auto* gainesville = search("Gainesville, Cooke, Texas, USA");
    ASSERT_NE(gainesville, nullptr);
    EXPECT_FLOAT_EQ(gainesville->Quality, 1.0f);
    EXPECT_NEAR(gainesville->Latitude, 33.63, 0.05);
    EXPECT_NEAR(gainesville->Longitude, -97.13, 0.05);
}

TEST_F(PlaceDBSearch, LeavesAmbiguousTextsAndNonPlacesWithoutABestMatch)
{
    // A bare Springfield or Gainesville fits several places equally well, and the other texts name
    // no place at all.
    for (const char* text : {"Springfield", "Gainesville", "Died in childbirth", "Unmarried", "Unknown",
                             "Springfield, Nowhere"})
        EXPECT_EQ(search(text), nullptr) << text;
    // Only the last search counts here: "Springfield, Nowhere" still lists the three Springfields,
    // but none of them stands out.
    EXPECT_EQ(fullNames().size(), 3u);  // the three Springfields, none matched by "Nowhere"
}

TEST_F(PlaceDBSearch, TextsWithoutWordsGiveNoResults)
{
    // After normalising, these texts hold no words: the, a number, commas, blanks and parentheses
    // all drop out. So not even a partial result is listed.
    for (const char* text : {"", " , ,, ", "the", "1234", "()"}) {
        EXPECT_EQ(search(text), nullptr) << text;
        EXPECT_EQ(results.Count(), 0u) << text;
    }
}

TEST_F(PlaceDBSearch, PrefixesCoverWholeWordsOnly)
{
    // Without prefixes only whole keys match, and no key is just SPRING.
    EXPECT_EQ(search("Spring", false), nullptr);
    EXPECT_EQ(results.Count(), 0u);
    // A prefix hit weighs less than 1, so a single one is never the clear best match.
    EXPECT_EQ(search("Spring", true), nullptr);
    // A prefix has to cover whole words of a key: SPRING HILL qualifies, while SPRINGFIELD does
    // not, because SPRING is only part of its one word.
    ASSERT_EQ(results.Count(), 1u);  // never SPRINGFIELD
    EXPECT_EQ(results.Items(0).GetFullName(), "Spring Hill, Hernando County, Florida, United States");
    // The hit's quality of 7/11 is divided by 4, since the place matched one level of four.
    EXPECT_FLOAT_EQ(results.Items(0).Quality, 7.0f / 11.0f / 4.0f);

    const auto hits = FindWord(db, "SPRING", 1.0f, true);
    ASSERT_EQ(hits.size(), 1u);
    // A prefix hit weighs 0.6 times its quality, below 1, which is why it never yields a best
    // match.
    EXPECT_FLOAT_EQ(hits[0].Weight, static_cast<float>(0.6 * 7.0 / 11.0));
    EXPECT_FLOAT_EQ(hits[0].Quality, 7.0f / 11.0f);
    EXPECT_EQ(FindWord(db, "GREATER", 1.0f, true).size(), 1u);
}

TEST_F(PlaceDBSearch, FallsBackToThePhoneticKeyForMisspelledNames)
{
    // The phonetic key finds the three Springfields.
    const auto hits = FindPhonetic(db, "SPRNKFLT", 0.5f);
    EXPECT_EQ(hits.size(), 3u);
    search("Springfeild, Illinois");
    ASSERT_GT(results.Count(), 0u);
    EXPECT_EQ(results.Items(0).GetFullName(), "Springfield, Sangamon County, Illinois, United States");
    // The misspelling has no word key, so the Sangamon Springfield above comes from the phonetic
    // hits, helped by Illinois.
    const auto word = FindWord(db, "SPRINGFEILD", 1.0f, false);
    EXPECT_TRUE(word.empty());
}

TEST_F(PlaceDBSearch, LongTextsFindTheirShortGroups)
{
    // Word groups longer than any key are not looked up, so a text of a thousand words costs
    // lookups in proportion to its length, and still finds its names.
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += i == 500 ? "Springfield " : "Lorem ";
    // The text has no commas and contains Springfield once. That gives the three Springfields
    // again, with no clear best, and a top score of 0.001, one word matched among 1000.
    EXPECT_EQ(search(text.c_str()), nullptr);
    EXPECT_EQ(results.Count(), 3u);
    EXPECT_FLOAT_EQ(results.Items(0).Score, 0.001f);
}

TEST(PlaceDBWordLists, MergeKeepsOffsetOrderAndTheLargerValues)
{
    // The lists are given in offset order. Offset 5 appears in both, with weights 1.0 against 0.6
    // and qualities 0.9 against 1.0.
    const TPlaceDBWordList a{{2, 0.5f, 1.0f}, {5, 1.0f, 0.9f}, {9, 0.5f, 0.5f}};
    const TPlaceDBWordList b{{1, 0.3f, 0.3f}, {5, 0.6f, 1.0f}};
    // The result has offsets 1, 2, 5 and 9. For 5, weight and quality each take the larger value
    // on its own, so 1.0 comes from a and 1.0 from b. An empty side gives the other list
    // unchanged.
    const auto merged = MergeWordLists(a, b);
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(merged[0].Offset, 1u);
    EXPECT_EQ(merged[2].Offset, 5u);
    EXPECT_FLOAT_EQ(merged[2].Weight, 1.0f);
    EXPECT_FLOAT_EQ(merged[2].Quality, 1.0f);
    EXPECT_EQ(merged[3].Offset, 9u);
    EXPECT_EQ(MergeWordLists({}, b).size(), 2u);
    EXPECT_EQ(MergeWordLists(a, {}).size(), 3u);

    // A place counts as found by its sound alone only when both lists found it so.
    const TPlaceDBWordList sounds{{5, 0.9f, 0.9f, false, true}, {7, 0.9f, 0.9f, false, true}};
    // The merged offsets are 2, 5, 7 and 9. Offset 5 was found by spelling in a, so it loses its
    // phonetic flag. Offset 7 was found only by sound and keeps it.
    const auto withSounds = MergeWordLists(a, sounds);
    ASSERT_EQ(withSounds.size(), 4u);
    EXPECT_FALSE(withSounds[1].Phonetic);  // 5, also written so
    EXPECT_TRUE(withSounds[2].Phonetic);   // 7
    const TPlaceDB db{testing::syntheticGazetteer()};
    EXPECT_TRUE(FindPhonetic(db, "SPRNKFLT", 1.0f).front().Phonetic);
    EXPECT_FALSE(FindWord(db, "SPRINGFIELD", 1.0f, false).front().Phonetic);
}

}  // namespace
}  // namespace orvane::places
