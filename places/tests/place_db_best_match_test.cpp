#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "places/place_db.h"
#include "places/place_db_format.h"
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

namespace orvane::places {
namespace {

// Towns and divisions of the same name, as the built gazetteer writes them: populated places
// of kind 150 below divisions of kinds 1 to 3.
class NamesakeRules : public ::testing::Test {
protected:
    static std::vector<std::byte> build()
    {
        TPlaceDBWriter w;
        const auto usa = w.AddPlace("USA", 39, -98, 1);
        const auto iowa = w.AddPlace("Iowa", 42, -93, 2, usa);
        const auto story = w.AddPlace("Story County", 42.04, -93.59, 3, iowa);
        w.AddPlace("Story City", 42.19, -93.60, 150, story);
        w.AddPlace("Nevada", 42.02, -93.45, 150, story);
        w.AddPlace("Nevada", 41.0, -95.0, 150, w.AddPlace("Pottawattamie County", 41.3, -95.5, 3, iowa));
        const auto texas = w.AddPlace("Texas", 31, -99, 2, usa);
        w.AddPlace("Austin County", 29.89, -96.28, 3, texas);
        w.AddPlace("Austin", 30.27, -97.74, 150, w.AddPlace("Travis County", 30.33, -97.78, 3, texas));
        const auto brazil = w.AddPlace("Brazil", -10, -53, 1);
        const auto pernambuco = w.AddPlace("Pernambuco", -8.3, -37.9, 2, brazil);
        w.AddPlace("Recife", -8.05, -34.88, 150, w.AddPlace("Recife", -8.05, -34.88, 3, pernambuco));
        // A city in one division named after it and beside another.
        const auto java = w.AddPlace("West Java", -6.9, 107.6, 2, w.AddPlace("Indonesia", -2, 118, 1));
        const auto kota = w.AddPlace("Kota Bandung", -6.92, 107.61, 3, java);
        w.AddName(kota, "Bandung");
        w.AddName(w.AddPlace("Kabupaten Bandung", -7.05, 107.59, 3, java), "Bandung");
        w.AddPlace("Bandung", -6.92, 107.61, 150, kota);
        return w.Build(20260101);
    }

    const TPlaceDB db{build()};
    TPlaceDBSearchResults results;
};

TEST_F(NamesakeRules, DivisionWordsAndKindsChooseBetweenATownAndItsDivision)
{
    struct Case {
        const char* text;
        const char* best;  // full name; empty for no best match
    };
    const Case cases[] = {
        // Written with the division's word, the text names the division...
        {"Story County, Iowa", "Story County, Iowa, USA"},
        {"Story Co., Iowa", "Story County, Iowa, USA"},
        {"Austin County, Texas", "Austin County, Texas, USA"},
        // ...without it, the town of the same name inside it or elsewhere.
        {"Story, Iowa", "Story City, Story County, Iowa, USA"},
        {"Austin, Texas", "Austin, Travis County, Texas, USA"},
        {"Austin, USA", "Austin, Travis County, Texas, USA"},
        {"Nevada, Story, Iowa, USA", "Nevada, Story County, Iowa, USA"},
        // A town and its namesake division both fully named: the town.
        {"Recife, Pernambuco, Brazil", "Recife, Recife, Pernambuco, Brazil"},
        {"Bandung, West Java, Indonesia", "Bandung, Kota Bandung, West Java, Indonesia"},
        // Alone, the name finds the division first by its fewer levels; it holds the town, and
        // the two are one answer: the town.
        {"Recife", "Recife, Recife, Pernambuco, Brazil"},
        // Two towns of one name stay a choice for the user.
        {"Nevada, Iowa", ""},
    };
    for (const auto& c : cases) {
        const auto* best = db.Search(c.text, results, false);
        EXPECT_EQ(best != nullptr ? best->GetFullName() : std::string(), c.best) << c.text;
    }
}

TEST_F(NamesakeRules, AWordedDivisionIsHalfNamedByAPartWithoutItsWord)
{
    db.Search("Austin, Texas", results, false);
    const auto county = [this]() -> const TPlaceDBSearchResult* {
        for (std::size_t i = 0; i < results.Count(); ++i)
            if (results.Items(i).Names[0] == "Austin County")
                return &results.Items(i);
        return nullptr;
    };
    ASSERT_NE(county(), nullptr);
    EXPECT_FLOAT_EQ(county()->Quality, (0.5f + 1.0f) / 3.0f);
    db.Search("Austin County, Texas", results, false);
    ASSERT_NE(county(), nullptr);
    EXPECT_FLOAT_EQ(county()->Quality, (1.0f + 1.0f) / 3.0f);
}

}  // namespace
}  // namespace orvane::places

namespace orvane::places {
namespace {

// Towns named like the buildings of other towns, in a country whose first level people write
// as the country ("England").
class BuildingRules : public ::testing::Test {
protected:
    static std::vector<std::byte> build()
    {
        TPlaceDBWriter w;
        const auto uk = w.AddPlace("United Kingdom", 54, -2, 1);
        const auto england = w.AddPlace("England", 52.5, -1.5, 2, uk);
        const auto london = w.AddPlace("Greater London", 51.5, -0.1, 3, england);
        w.AddPlace("London", 51.51, -0.13, 150, london);
        w.AddPlace("Kensington", 51.50, -0.19, 150, london);
        const auto scilly = w.AddPlace("Isles of Scilly", 49.92, -6.30, 3, england);
        w.AddPlace("St Mary's", 49.92, -6.30, 150, scilly);
        const auto lancashire = w.AddPlace("Lancashire", 53.8, -2.6, 3, england);
        w.AddPlace("Church", 53.75, -2.39, 150, lancashire);
        w.AddPlace("Church Stretton", 52.54, -2.80, 150, w.AddPlace("Shropshire", 52.7, -2.7, 3, england));
        const auto leicester = w.AddPlace("City of Leicester", 52.63, -1.13, 3, england);
        w.AddPlace("Leicester", 52.64, -1.13, 150, leicester);
        w.AddPlace("Belgrave", 52.65, -1.12, 150, leicester);
        w.AddPlace("Buckingham", 52.0, -0.99, 150, w.AddPlace("Buckinghamshire", 51.8, -0.8, 3, england));
        // One town listed twice, a kilometre apart.
        w.AddPlace("Hanley", 53.02, -2.17, 150, w.AddPlace("Hanley", 53.02, -2.17, 3, england));
        w.AddPlace("Hanley", 53.03, -2.18, 150, w.AddPlace("Staffordshire", 52.8, -2.0, 3, england));
        // Namesake towns: Pittsburgh lends its name to its county, as the builder writes a place
        // that outweighs its namesakes; Clinton is only named like its county.
        const auto usa = w.AddPlace("USA", 39, -98, 1);
        const auto pennsylvania = w.AddPlace("Pennsylvania", 41, -77, 2, usa);
        const auto allegheny = w.AddPlace("Allegheny County", 40.47, -79.98, 3, pennsylvania);
        w.AddName(allegheny, "Pittsburgh");
        w.AddPlace("Pittsburgh", 40.44, -80.00, 150, allegheny);
        const auto indiana = w.AddPlace("Indiana", 40, -86, 2, usa);
        w.AddPlace("Pittsburgh", 39.0, -87.0, 150, w.AddPlace("Sullivan County", 39.1, -87.4, 3, indiana));
        w.AddPlace("Clinton", 41.84, -90.19, 150, w.AddPlace("Clinton County", 41.9, -90.5, 3, indiana));
        w.AddPlace("Clinton", 42.42, -71.68, 150, w.AddPlace("Worcester County", 42.3, -71.9, 3, pennsylvania));
        return w.Build(20260101);
    }

    const TPlaceDB db{build()};
    TPlaceDBSearchResults results;
};

TEST_F(BuildingRules, APlaceNamedOnlyLikeABuildingIsNoClearMatch)
{
    struct Case {
        const char* text;
        const char* best;    // full name; empty for no best match
        const char* first;   // the first result, the user's first suggestion
    };
    const Case cases[] = {
        // Found through some of the words of a building's part, with only the top levels named.
        {"St. Marys Hosp., Paddington, England", "", "St Mary's, Isles of Scilly, England, United Kingdom"},
        {"3 Belgrave Sq.,, England", "", "Belgrave, City of Leicester, England, United Kingdom"},
        {"Barnwell Church,, England", "", "Church, Lancashire, England, United Kingdom"},
        {"12 Belgrave St., England", "", "Belgrave, City of Leicester, England, United Kingdom"},
        {"Belgian Suite, Buckingham, Palace, England", "", ""},
        // A part below the top levels that names its chain makes it sure.
        {"St. Marys Hosp., Isles of Scilly, England", "St Mary's, Isles of Scilly, England, United Kingdom", ""},
        // A town that a later part names, with the building's words left over.
        {"3 Belgrave Sq., Leicester, England", "Leicester, City of Leicester, England, United Kingdom", ""},
        {"Kensington, Palace, London, England", "London, Greater London, England, United Kingdom", ""},
        {"Barnwell Church, Leicester, England", "Leicester, City of Leicester, England, United Kingdom", ""},
        // A whole part is a name, building word or not; a number after a name is no house.
        {"Church Stretton, England", "Church Stretton, Shropshire, England, United Kingdom", ""},
        {"Church, Lancashire", "Church, Lancashire, England, United Kingdom", ""},
        {"Buckingham, England", "Buckingham, Buckinghamshire, England, United Kingdom", ""},
        {"Buckingham 2, England", "Buckingham, Buckinghamshire, England, United Kingdom", ""},
        // Of namesake towns, the building is put in the one that outweighs the others only.
        {"Clinton, USA", "Clinton, Clinton County, Indiana, USA", ""},
        {"12 Main St., Clinton, USA", "", ""},
        {"12 Main St., Pittsburgh, USA", "Pittsburgh, Allegheny County, Pennsylvania, USA", ""},
        {"3 Market Sq., Hanley, England", "Hanley, Hanley, England, United Kingdom", ""},
    };
    for (const auto& c : cases) {
        const auto* best = db.Search(c.text, results, false);
        EXPECT_EQ(best != nullptr ? best->GetFullName() : std::string(), c.best) << c.text;
        if (*c.first != '\0') {
            ASSERT_GT(results.Count(), 0u) << c.text;
            EXPECT_EQ(results.Items(0).GetFullName(), c.first) << c.text;
        }
    }
}

TEST_F(BuildingRules, ScoresStayThoseOfTheNameSearch)
{
    db.Search("St. Marys Hosp., Paddington, England", results, false);
    ASSERT_GT(results.Count(), 0u);
    // Two of three words of the first part, and England: (2/3 + 1) / 3.
    EXPECT_FLOAT_EQ(results.Items(0).Score, (2.0f / 3.0f + 1.0f) / 3.0f);
}

}  // namespace
}  // namespace orvane::places

namespace orvane::places {
namespace {

// Towns with their own districts, counties of other times, namesakes of one country and of
// others, and divisions written in their own language, as the built gazetteer writes them:
// populated places carry their size in their kind.
class OneAnswerRules : public ::testing::Test {
protected:
    static std::vector<std::byte> build()
    {
        const auto town = [](long long people) { return placedb::PopulatedPlaceKind(people); };
        TPlaceDBWriter w;
        const auto uk = w.AddPlace("United Kingdom", 54, -2, 1);
        const auto england = w.AddPlace("England", 52.4, -1.3, 2, uk);
        // A town and its own district at one point; the county of the text's time is elsewhere.
        const auto leedsDistrict = w.AddPlace("City and Borough of Leeds", 53.7965, -1.5479, 3, england);
        w.AddName(leedsDistrict, "Leeds");
        w.AddPlace("Leeds", 53.7965, -1.5479, town(455'000), leedsDistrict);
        w.AddPlace("Manchester", 53.481, -2.237, town(395'000), w.AddPlace("Manchester", 53.481, -2.237, 3, england));
        w.AddPlace("Preston", 53.76, -2.70, town(114'000), w.AddPlace("Lancashire", 53.81, -2.61, 3, england));
        // A division that the first part names, a mile from a town that a later part names.
        const auto greaterLondon = w.AddPlace("Greater London", 51.5, -0.1, 3, england);
        w.AddPlace("London", 51.5085, -0.1257, town(8'000'000), greaterLondon);
        w.AddName(w.AddPlace("City of Westminster", 51.4975, -0.1357, 3, greaterLondon), "Westminster");
        // A town whose namesake abroad lies in a county of the name of the town's old county.
        w.AddPlace("Carlisle", 54.895, -2.938, town(75'000), w.AddPlace("Cumbria", 54.5, -3.2, 3, england));
        const auto scotland = w.AddPlace("Scotland", 56.26, -3.70, 2, uk);
        w.AddPlace("Edinburgh", 55.952, -3.196, town(464'000), w.AddPlace("City of Edinburgh", 55.95, -3.22, 3, scotland));
        w.AddPlace("Dalkeith", 55.89, -3.07, town(12'000), w.AddPlace("Midlothian", 55.87, -3.12, 3, scotland));

        const auto usa = w.AddPlace("United States", 39, -98, 1);
        w.AddName(usa, "USA");
        const auto ohio = w.AddPlace("Ohio", 40.4, -82.8, 2, usa);
        w.AddPlace("Ross County", 39.39, -83.03, 3, ohio);
        w.AddPlace("Ross", 39.31, -84.65, town(3'000), w.AddPlace("Butler County", 39.44, -84.58, 3, ohio));
        const auto pennsylvania = w.AddPlace("Pennsylvania", 40.9, -77.8, 2, usa);
        w.AddPlace("Carlisle", 40.20, -77.19, town(20'000), w.AddPlace("Cumberland County", 40.16, -77.26, 3, pennsylvania));
        const auto texas = w.AddPlace("Texas", 31, -99, 2, usa);
        w.AddPlace("Austin County", 29.89, -96.28, 3, texas);
        w.AddPlace("Austin", 30.27, -97.74, town(950'000), w.AddPlace("Travis County", 30.33, -97.78, 3, texas));
        const auto missouri = w.AddPlace("Missouri", 38.5, -92.5, 2, usa);
        w.AddPlace("Mexico", 39.17, -91.88, town(11'000), w.AddPlace("Audrain County", 39.22, -91.84, 3, missouri));
        const auto arkansas = w.AddPlace("Arkansas", 34.9, -92.4, 2, usa);
        w.AddPlace("England", 34.54, -91.97, town(2'800), w.AddPlace("Lonoke County", 34.76, -91.89, 3, arkansas));
        const auto california = w.AddPlace("California", 37, -120, 2, usa);
        w.AddPlace("Ontario", 34.06, -117.65, town(175'000), w.AddPlace("San Bernardino County", 34.84, -116.18, 3, california));

        const auto mexico = w.AddPlace("Mexico", 20.19, -99.25, 1);
        w.AddPlace("México", 19.45, -99.50, 2, mexico);
        const auto canada = w.AddPlace("Canada", 48.24, -91.32, 1);
        w.AddPlace("Ontario", 44.43, -80.02, 2, canada);
        const auto spain = w.AddPlace("Spain", 40.2, -3.6, 1);
        w.AddPlace("Cañada", 38.67, -0.81, town(1'400), w.AddPlace("Valencia", 39.4, -0.6, 2, spain));
        const auto australia = w.AddPlace("Australia", -25, 134, 1);
        w.AddPlace("Victoria", -37.69, 144.95, 2, australia);
        const auto brazil = w.AddPlace("Brazil", -10, -53, 1);
        w.AddPlace("Victória", -20.32, -40.34, town(320'000), brazil);

        // Namesakes of one country: one of its own name beside one whose name goes on, and
        // namesakes of known and unknown sizes.
        const auto germany = w.AddPlace("Germany", 51.2, 10.4, 1);
        const auto hesse = w.AddPlace("Hesse", 50.6, 9.0, 2, germany);
        const auto darmstadt = w.AddPlace("Regierungsbezirk Darmstadt", 49.9, 8.7, 3, hesse);
        w.AddPlace("Offenbach", 50.10, 8.77, town(130'000), darmstadt);
        w.AddPlace("Neustadt", 50.85, 9.12, town(9'000), darmstadt);
        w.AddPlace("Lindau", 49.6, 8.9, town(0), darmstadt);
        const auto palatinate = w.AddPlace("Rheinland-Pfalz", 49.9, 7.4, 2, germany);
        w.AddName(w.AddPlace("Offenbach an der Queich", 49.20, 8.20, town(6'000), palatinate), "Offenbach");
        const auto durkheim = w.AddPlace("Landkreis Bad Dürkheim", 49.45, 8.10, 3, palatinate);
        w.AddPlace("Neustadt", 49.35, 8.14, town(53'000), durkheim);
        w.AddPlace("Lindau", 49.50, 8.20, town(25'000), durkheim);

        // A city beside the province of its name, which does not hold it.
        const auto argentina = w.AddPlace("Argentina", -32, -63, 1);
        w.AddPlace("Buenos Aires", -35.81, -59.62, 2, argentina);
        w.AddPlace("Buenos Aires", -34.61, -58.38, town(3'000'000), w.AddPlace("Buenos Aires F.D.", -34.61, -58.45, 2, argentina));

        // Divisions in the language of their country.
        const auto sweden = w.AddPlace("Sweden", 59, 15, 1);
        const auto uppsalaCounty = w.AddPlace("Uppsala", 60.0, 17.7, 2, sweden);
        w.AddName(uppsalaCounty, "Uppsala län");
        const auto uppsalaKommun = w.AddPlace("Uppsala Kommun", 59.86, 17.64, 3, uppsalaCounty);
        w.AddName(uppsalaKommun, "Uppsala");
        w.AddPlace("Uppsala", 59.86, 17.64, town(150'000), uppsalaKommun);
        const auto poland = w.AddPlace("Poland", 52, 19, 1);
        w.AddName(poland, "Polska");
        const auto silesia = w.AddPlace("Silesia", 50.3, 19.0, 2, poland);
        w.AddName(silesia, "województwo śląskie");
        w.AddName(silesia, "śląskie");
        w.AddName(w.AddPlace("Powiat rybnicki", 50.10, 18.52, 3, silesia), "rybnicki");
        w.AddPlace("Rybnik", 50.097, 18.542, town(138'000), w.AddPlace("Rybnik", 50.097, 18.542, 3, silesia));
        return w.Build(20260101);
    }

    const TPlaceDB db{build()};
    TPlaceDBSearchResults results;
};

TEST_F(OneAnswerRules, ChooseThePlaceAReaderTakes)
{
    struct Case {
        const char* text;
        const char* best;  // full name; empty for no best match
        TPlaceDBDoubt doubt;
    };
    const auto sure = TPlaceDBDoubt::None;
    const Case cases[] = {
        // A town and the district at its point, or the county the text says holds it: the town.
        {"Leeds, Yorkshire, England", "Leeds, City and Borough of Leeds, England, United Kingdom", sure},
        {"Leeds, England", "Leeds, City and Borough of Leeds, England, United Kingdom", sure},
        {"Leeds", "Leeds, City and Borough of Leeds, England, United Kingdom", sure},
        {"Manchester, Lancashire, England", "Manchester, Manchester, England, United Kingdom", sure},
        {"Edinburgh, Midlothian, Scotland", "Edinburgh, City of Edinburgh, Scotland, United Kingdom", sure},
        {"Westminster, London, England", "City of Westminster, Greater London, England, United Kingdom", sure},
        // A country or first-level division that ends the text holds its place: a namesake
        // elsewhere that matches the other parts as well is not meant.
        {"Carlisle, Cumberland, England", "Carlisle, Cumbria, England, United Kingdom", sure},
        {"Carlisle, Cumberland, United Kingdom", "Carlisle, Cumbria, England, United Kingdom", sure},
        {"Carlisle, Cumberland, Pennsylvania", "Carlisle, Cumberland County, Pennsylvania, United States", sure},
        {"Carlisle, Cumberland, USA", "Carlisle, Cumberland County, Pennsylvania, United States", sure},
        // Where the area holds none of them, the text is not for the program to take.
        {"Carlisle, Cumberland, Scotland", "Carlisle, Cumberland County, Pennsylvania, United States",
         TPlaceDBDoubt::UnconfirmedArea},
        // A county of another first-level division holds none of its towns.
        {"Preston, Lancashire, United Kingdom", "Preston, Lancashire, England, United Kingdom", sure},
        {"Dalkeith, Midlothian, United Kingdom", "Dalkeith, Midlothian, Scotland, United Kingdom", sure},
        {"Preston, Midlothian, United Kingdom", "", TPlaceDBDoubt::NoBestMatch},
        // Written as a division, the part names the division.
        {"City and Borough of Leeds, England", "City and Borough of Leeds, England, United Kingdom", sure},
        // The division's own name, with or without its country's word.
        {"Uppsala, Uppsala län, Sweden", "Uppsala, Uppsala Kommun, Uppsala, Sweden", sure},
        {"Uppsala län, Sweden", "Uppsala, Sweden", sure},
        {"Rybnik, rybnicki, woj. śląskie, Polska", "Rybnik, Rybnik, Silesia, Poland", sure},
        {"Rybnik, województwo śląskie, Poland", "Rybnik, Rybnik, Silesia, Poland", sure},
        // Its own name beats a longer one, unless that one has more people.
        {"Offenbach", "Offenbach, Regierungsbezirk Darmstadt, Hesse, Germany", sure},
        {"Offenbach, Germany", "Offenbach, Regierungsbezirk Darmstadt, Hesse, Germany", sure},
        {"Offenbach an der Queich", "Offenbach an der Queich, Rheinland-Pfalz, Germany", sure},
        // Of namesakes of one country, one with ten times the people; none of unknown size.
        {"Neustadt, Germany", "", TPlaceDBDoubt::NoBestMatch},
        {"Lindau, Germany", "", TPlaceDBDoubt::NoBestMatch},
        // The best-scoring place stays the best: a county over a village of its name, which the
        // text may mean as well; a city over a county of its name.
        {"Ross, Ohio, USA", "Ross County, Ohio, United States", TPlaceDBDoubt::TownOfItsName},
        {"Austin, Texas, USA", "Austin, Travis County, Texas, United States", sure},
        // The city, not the province of its name that does not hold it.
        {"Buenos Aires, Argentina", "Buenos Aires, Buenos Aires F.D., Argentina", sure},
        // A country never yields to a town of its name abroad; a first-level division to a
        // small one or one met only once letters are folded, not to a city.
        {"Mexico", "Mexico", sure},
        {"Canada", "Canada", sure},
        {"England", "England, United Kingdom", sure},
        {"Victoria", "Victoria, Australia", sure},
        {"Ontario", "Ontario, Canada", TPlaceDBDoubt::NamesakesAbroad},
    };
    for (const auto& c : cases) {
        const TPlaceDBBestMatch match = db.FindBestMatch(c.text, results, false);
        EXPECT_EQ(match.Result != nullptr ? match.Result->GetFullName() : std::string(), c.best) << c.text;
        EXPECT_EQ(PlaceDBDoubtText(match.Doubt), std::string(PlaceDBDoubtText(c.doubt))) << c.text;
    }
}

// Only a text of one part that names a town waits for the places of its file.
TEST_F(OneAnswerRules, TellABareTownsName)
{
    for (const char* text : {"Offenbach", "Leeds", "Manchester"})
        EXPECT_TRUE(db.FindBestMatch(text, results, false).BareTownName) << text;
    for (const char* text : {"Mexico", "England", "Uppsala län", "Offenbach, Germany", "Leeds, England"})
        EXPECT_FALSE(db.FindBestMatch(text, results, false).BareTownName) << text;
}

// Places met letter for letter rank before those of their score met only once letters are
// folded; the scores stay.
TEST_F(OneAnswerRules, LetterForLetterRanksBeforeFolded)
{
    db.Search("Canada", results, false);
    ASSERT_EQ(results.Count(), 2u);
    EXPECT_EQ(results.Items(0).GetFullName(), "Canada");
    EXPECT_FALSE(results.Items(0).Folded);
    EXPECT_EQ(results.Items(1).Names[0], "Cañada");
    EXPECT_TRUE(results.Items(1).Folded);
    EXPECT_FLOAT_EQ(results.Items(1).Score, 1.0f);

    // The state of Victoria and the Brazilian city of its name, of one score and quality.
    db.Search("Victoria", results, false);
    ASSERT_EQ(results.Count(), 2u);
    EXPECT_FLOAT_EQ(results.Items(0).Quality, 0.5f);
    EXPECT_EQ(results.Items(0).Names[0], "Victoria");
    EXPECT_EQ(results.Items(1).Names[0], "Victória");
    db.Search("Victória", results, false);
    EXPECT_EQ(results.Items(0).Names[0], "Victória");
}

}  // namespace
}  // namespace orvane::places
