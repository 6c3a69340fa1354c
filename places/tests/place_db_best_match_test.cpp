#include <gtest/gtest.h>

#include "places/place_db.h"
#include "places/place_db_writer.h"

namespace orvane::places {
namespace {

// Chains built so that the scores and qualities of the best-match rules come out exactly.
class BestMatchRules : public ::testing::Test {
protected:
    static std::vector<std::byte> build()
    {
        TPlaceDBWriter w;
        // "Alpha" below "Beta" with one more level above (quality 2/4 for "Alpha, Beta") and
        // another "Alpha" below another "Beta" with two more (quality 2/5).
        const auto c1 = w.AddPlace("Country One", 1, 1, 1);
        const auto b1 = w.AddPlace("Beta", 1, 1, 2, c1);
        const auto k1 = w.AddPlace("County One", 1, 1, 3, b1);
        w.AddPlace("Alpha", 1, 1, 4, k1);
        const auto c2 = w.AddPlace("Country Two", 2, 2, 1);
        const auto s2 = w.AddPlace("State Two", 2, 2, 2, c2);
        const auto b2 = w.AddPlace("Beta", 2, 2, 3, s2);
        const auto k2 = w.AddPlace("Township Two", 2, 2, 3, b2);
        w.AddPlace("Alpha", 2, 2, 4, k2);
        // The same quality twice: "Omega" below two places named "Psi", one level each.
        w.AddPlace("Omega", 3, 3, 4, w.AddPlace("Psi", 3, 3, 2, w.AddPlace("Top Three", 3, 3, 1)));
        w.AddPlace("Omega", 4, 4, 4, w.AddPlace("Psi", 4, 4, 2, w.AddPlace("Top Four", 4, 4, 1)));
        // Partial scores: "Gamma Delta" (weight 1), "Gamma" (weight 1/2), "Epsilon".
        w.AddPlace("Gamma Delta", 5, 5, 4);
        w.AddPlace("Gamma", 6, 6, 4);
        w.AddPlace("Epsilon", 7, 7, 4);
        // Kinds of 150 and more count the nearest parent named in the first part twice.
        const auto eta = w.AddPlace("Eta", 8, 8, 2);
        w.AddPlace("Zeta", 8, 8, 150, eta);
        w.AddPlace("Theta", 8, 8, 4, eta);
        // Two records with one full name: only the first written survives a search.
        const auto kappa = w.AddPlace("Kappa", 9, 9, 2);
        w.AddPlace("Iota", 9.5, 9.5, 4, kappa);
        w.AddPlace("Iota", 9.6, 9.6, 4, kappa);
        return w.Build(20260101);
    }

    const TPlaceDB db{build()};
    TPlaceDBSearchResults results;

    const TPlaceDBSearchResult* find(const char* name) const
    {
        for (std::size_t i = 0; i < results.Count(); ++i)
            if (results.Items(i).Names[0] == name)
                return &results.Items(i);
        return nullptr;
    }
};

TEST_F(BestMatchRules, TwoFullMatchesNeedATenthOfQualityBetweenThem)
{
    const auto* best = db.Search("Alpha, Beta", results, false);
    ASSERT_GE(results.Count(), 2u);
    EXPECT_FLOAT_EQ(results.Items(0).Quality, 0.5f);
    EXPECT_FLOAT_EQ(results.Items(1).Quality, 0.4f);  // relative gap 0.2
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetFullName(), "Alpha, County One, Beta, Country One");

    EXPECT_EQ(db.Search("Omega, Psi", results, false), nullptr);  // gap 0
    EXPECT_FLOAT_EQ(results.Items(0).Score, 1.0f);
    EXPECT_FLOAT_EQ(results.Items(1).Score, 1.0f);
}

TEST_F(BestMatchRules, PartialScoresNeedAGapOfOneOverPartsPlusTwo)
{
    // 0.5 against 0.25 with two parts: the gap is exactly 1/4.
    const auto* best = db.Search("Gamma Delta, Nowhere", results, false);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->Names[0], "Gamma Delta");
    EXPECT_FLOAT_EQ(best->Score, 0.5f);
    ASSERT_NE(find("Gamma"), nullptr);
    EXPECT_FLOAT_EQ(find("Gamma")->Score, 0.25f);
    // 0.5 against another 0.5: none.
    EXPECT_EQ(db.Search("Gamma Delta, Epsilon", results, false), nullptr);
    // One result below 1: never the best match.
    EXPECT_EQ(db.Search("Epsilon, Nowhere", results, false), nullptr);
    EXPECT_EQ(results.Count(), 1u);
}

TEST_F(BestMatchRules, HighKindsCountTheParentNamedInTheFirstPart)
{
    db.Search("Eta Zeta, Other", results, false);
    ASSERT_NE(find("Zeta"), nullptr);
    EXPECT_FLOAT_EQ(find("Zeta")->Quality, 1.0f);  // its hit's quality 1 doubled, over 2 levels
    EXPECT_FLOAT_EQ(find("Zeta")->Score, 0.25f);
    db.Search("Eta Theta, Other", results, false);
    ASSERT_NE(find("Theta"), nullptr);
    EXPECT_FLOAT_EQ(find("Theta")->Quality, 0.5f);
    // A single part never doubles.
    db.Search("Eta Zeta", results, false);
    ASSERT_NE(find("Zeta"), nullptr);
    EXPECT_FLOAT_EQ(find("Zeta")->Quality, 0.5f);
}

TEST_F(BestMatchRules, OneResultPerFullNameTheFirstWrittenWins)
{
    const auto* best = db.Search("Iota, Kappa", results, false);
    ASSERT_EQ(results.Count(), 2u);  // one Iota, and Kappa itself with half the score
    ASSERT_NE(best, nullptr);
    EXPECT_DOUBLE_EQ(best->Latitude, 9.5);
}

}  // namespace
}  // namespace orvane::places
