#include "atlas/core/geocode/geocoding.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/tests/family_fixture.h"
#include "genealogy/gen_text.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::atlas {
namespace {

using genealogy::TGenPlace;
using places::TPersonalPlaceList;
using places::TPlaceDB;

constexpr const char* kSpringfieldIllinois = "Springfield, Sangamon County, Illinois, United States";

class Geocoding : public ::testing::Test {
protected:
    Geocoding()
    {
        personal.Add("Grandpa's farm", "Chatham, Sangamon County, Illinois, United States", 39.67, -89.70);
        personal.Add("Old Mill", "", 40.5, -88.5);
        search.SetPlaceDB(&gazetteer);
        search.SetPersonalPlaces(&personal);
    }

    TGeocodeCounts RunOver(const std::vector<TGeocodeTarget>& targets, std::vector<TUnmatchedPlace>* unmatched = nullptr)
    {
        TGeocodingLoopSteps steps;
        steps.AddPlace = [&](const TGeocodeTarget& target) {
            const TGeocodeOutcome outcome = GeocodePlace(search, target);
            if (outcome == TGeocodeOutcome::Unmatched && unmatched != nullptr)
                unmatched->push_back({std::string(genealogy::TrimBlanks(target.SearchText())), target});
            return outcome;
        };
        return RunGeocodingLoop(targets, steps);
    }

    const TPlaceDB gazetteer{places::testing::syntheticGazetteer()};
    TPersonalPlaceList personal;
    TPlaceSearch search;
};

TEST_F(Geocoding, TheDictionaryAnswersBeforeTheGazetteer)
{
    EXPECT_TRUE(search.SetText("Grandpa's farm", false));
    EXPECT_EQ(search.Source(), TPlaceSearchSource::Dictionary);
    EXPECT_EQ(search.GazetteerSearches(), 0u);
    ASSERT_EQ(search.Results().Count(), 1u);
    const places::TPlaceDBSearchResult& hit = search.Results().Items(0);
    EXPECT_EQ(hit.GetFullName(), "Chatham, Sangamon County, Illinois, United States");
    EXPECT_EQ(hit.Matched, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(hit.Score, 1.0f);
    EXPECT_DOUBLE_EQ(hit.Latitude, 39.67);
    EXPECT_EQ(search.SelectedIndex(), 0u);

    // An entry without a matched name shows its own text.
    search.SetText("Old Mill", false);
    ASSERT_NE(search.SelectedResult(), nullptr);
    EXPECT_EQ(search.SelectedResult()->GetFullName(), "Old Mill");

    // The dictionary compares exactly: another case goes to the gazetteer.
    search.SetText("old mill", false);
    EXPECT_EQ(search.Source(), TPlaceSearchSource::Gazetteer);
    EXPECT_EQ(search.GazetteerSearches(), 1u);
}

TEST_F(Geocoding, SearchesOnlyForANewTextAndSelectsOnlyAClearBestMatch)
{
    EXPECT_TRUE(search.SetText("Springfield, Illinois", false));
    ASSERT_NE(search.SelectedResult(), nullptr);
    EXPECT_EQ(search.SelectedResult()->GetFullName(), kSpringfieldIllinois);
    EXPECT_FALSE(search.SetText("Springfield, Illinois", false));
    EXPECT_EQ(search.GazetteerSearches(), 1u);

    // Three Springfields and no winner: hits, but none selected.
    search.SetText("Springfield", false);
    EXPECT_GE(search.Results().Count(), 3u);
    EXPECT_EQ(search.SelectedResult(), nullptr);
    search.Select(1);
    EXPECT_EQ(search.SelectedIndex(), 1u);
    search.Select(99);
    EXPECT_EQ(search.SelectedIndex(), std::nullopt);

    // Names that go on after the words typed count only with prefixes allowed.
    search.SetText("Spring", false);
    EXPECT_TRUE(search.Results().Empty());
    search.Search(true);
    ASSERT_FALSE(search.Results().Empty());
    EXPECT_EQ(search.Results().Items(0).Names[0], "Spring Hill");

    // Blanks search, and find nothing; an empty text does not search.
    const std::size_t before = search.GazetteerSearches();
    search.SetText("   ", false);
    EXPECT_EQ(search.GazetteerSearches(), before + 1);
    EXPECT_TRUE(search.Results().Empty());
    search.SetText("", false);
    EXPECT_EQ(search.Source(), TPlaceSearchSource::None);
    EXPECT_EQ(search.GazetteerSearches(), before + 1);
}

TEST_F(Geocoding, WithoutAGazetteerNothingIsFoundNotEvenInTheDictionary)
{
    search.SetPlaceDB(nullptr);
    search.SetText("Grandpa's farm", false);
    EXPECT_EQ(search.Source(), TPlaceSearchSource::None);
    EXPECT_TRUE(search.Results().Empty());
    EXPECT_EQ(search.SelectedResult(), nullptr);
}

TEST_F(Geocoding, TheLoopGeocodesOnlyNamedPlacesWithoutCoordinates)
{
    testing_support::FamilyFixture family;
    TGenPlace* springfield = family.Place("Springfield, Illinois");
    TGenPlace* offTheEquator = family.Place("Chicago, IL", 0, 10);  // latitude 0 alone is a position
    TGenPlace* chicago = family.Place("Chicago, IL");
    TGenPlace* farm = family.Place("Grandpa's farm");
    TGenPlace* mill = family.Place("Old Mill");
    TGenPlace* ambiguous = family.Place("Springfield");
    TGenPlace* nameless = family.Place("");

    std::vector<TUnmatchedPlace> unmatched;
    std::vector<std::string> shown;
    TGeocodingLoopSteps steps;
    int advanced = 0;
    steps.Advance = [&](const TGeocodeTarget&) { ++advanced; };
    steps.Geocoding = [&](const std::string& text) { shown.push_back(text); };
    steps.AddPlace = [&](const TGeocodeTarget& target) {
        const TGeocodeOutcome outcome = GeocodePlace(search, target);
        if (outcome == TGeocodeOutcome::Unmatched)
            unmatched.push_back({target.SearchText(), target});
        return outcome;
    };
    const TGeocodeCounts counts = RunGeocodingLoop(GeocodeTargets(family.Database()), steps);

    EXPECT_EQ(advanced, 7);
    EXPECT_EQ((std::vector<std::string>{"Springfield, Illinois", "Chicago, IL", "Grandpa's farm", "Old Mill",
                                        "Springfield"}),
              shown);
    EXPECT_EQ(counts.Places, 7u);
    EXPECT_EQ(counts.Gazetteer, 2u);
    EXPECT_EQ(counts.Dictionary, 2u);
    EXPECT_EQ(counts.Unmatched, 1u);
    EXPECT_EQ(counts.Skipped, 2u);

    EXPECT_NEAR(springfield->GetLatitude(), 39.80172, 1e-6);
    EXPECT_NEAR(springfield->GetLongitude(), -89.64371, 1e-6);
    EXPECT_EQ(springfield->Standardized, kSpringfieldIllinois);
    EXPECT_NEAR(chicago->GetLatitude(), 41.85, 1e-6);
    EXPECT_EQ(chicago->Standardized, "Chicago, Cook County, Illinois, United States");
    EXPECT_EQ(offTheEquator->Latitude, 0);
    EXPECT_NEAR(offTheEquator->GetLongitude(), 10, 1e-9);
    EXPECT_EQ(offTheEquator->Standardized, "");
    EXPECT_NEAR(farm->GetLatitude(), 39.67, 1e-6);
    EXPECT_EQ(farm->Standardized, "Chatham, Sangamon County, Illinois, United States");
    EXPECT_EQ(mill->Standardized, "Old Mill");
    EXPECT_FALSE(ambiguous->IsGeocoded());
    EXPECT_FALSE(nameless->IsGeocoded());
    ASSERT_EQ(unmatched.size(), 1u);
    EXPECT_EQ(unmatched[0].Text, "Springfield");
    EXPECT_EQ(unmatched[0].Target.GenealogyPlace(), ambiguous);
}

// A best match that the gazetteer is not sure of is left for the user like a text without one:
// the place keeps no coordinates, and the search keeps its hits, best match first and selected,
// for Match Places to show. The dictionary's answer stays sure.
TEST_F(Geocoding, LeavesForTheUserWhatTheGazetteerIsNotSureOf)
{
    struct Case {
        const char* text;
        places::TPlaceDBDoubt doubt;
        const char* shown;  // the hit Match Places starts on; empty when the search has no best match
    };
    const Case cases[] = {
        {"Edinburgh", places::TPlaceDBDoubt::NamesakesAbroad,
         "Edinburgh of the Seven Seas, Tristan da Cunha, Saint Helena"},
        {"Kent", places::TPlaceDBDoubt::NoBestMatch, ""},
        {"NYC, NY", places::TPlaceDBDoubt::SoundAlike, "Wanakah, Erie County, New York, United States"},
        {"Enmore, East Coast Demerara, British Guiana", places::TPlaceDBDoubt::UnconfirmedArea,
         "Enmore, Inner West, New South Wales, Australia"},
    };
    testing_support::FamilyFixture family;
    for (const Case& c : cases) {
        TGenPlace* place = family.Place(c.text);
        EXPECT_EQ(GeocodePlace(search, TGeocodeTarget(*place)), TGeocodeOutcome::Unmatched) << c.text;
        EXPECT_FALSE(place->IsGeocoded()) << c.text;
        EXPECT_EQ(place->Standardized, "") << c.text;
        EXPECT_EQ(search.Doubt(), c.doubt) << c.text;
        EXPECT_EQ(search.SureResult(), nullptr) << c.text;
        const auto* shown = search.SelectedResult();
        EXPECT_EQ(shown != nullptr ? shown->GetFullName() : std::string(), c.shown) << c.text;
        EXPECT_GE(search.Results().Count(), 2u) << c.text;  // candidates to choose from
    }

    TGenPlace* sure = family.Place("Edinburgh, Scotland");
    EXPECT_EQ(GeocodePlace(search, TGeocodeTarget(*sure)), TGeocodeOutcome::Gazetteer);
    EXPECT_EQ(search.SureResult(), search.SelectedResult());
    EXPECT_NEAR(sure->GetLatitude(), 55.95206, 1e-6);

    personal.Add("Edinburgh", "Edinburgh, Scotland", 55.95, -3.19);
    TGenPlace* known = family.Place("Edinburgh");
    EXPECT_EQ(GeocodePlace(search, TGeocodeTarget(*known)), TGeocodeOutcome::Dictionary);
    EXPECT_NEAR(known->GetLatitude(), 55.95, 1e-9);
}

TEST_F(Geocoding, TheSameTextTwiceInARowIsSearchedOnce)
{
    // Readers that keep places by number may hold two places of one name side by side.
    testing_support::FamilyFixture family;
    TGenPlace* first = family.Place("London, England");
    TGenPlace* second = family.Place("London, England");
    TGenPlace* third = family.Place("Springfield");
    TGenPlace* fourth = family.Place("Springfield");
    std::vector<TUnmatchedPlace> unmatched;
    const TGeocodeCounts counts = RunOver(GeocodeTargets(family.Database()), &unmatched);

    EXPECT_EQ(search.GazetteerSearches(), 2u);
    EXPECT_EQ(counts.Gazetteer, 2u);
    EXPECT_NEAR(first->GetLatitude(), 51.50853, 1e-6);
    EXPECT_EQ(second->Latitude, first->Latitude);
    EXPECT_EQ(second->Standardized, first->Standardized);
    // Both unmatched places are listed, each for itself.
    ASSERT_EQ(unmatched.size(), 2u);
    EXPECT_EQ(unmatched[0].Target.GenealogyPlace(), third);
    EXPECT_EQ(unmatched[1].Target.GenealogyPlace(), fourth);
}

TEST_F(Geocoding, PlaceMarkersTakeCoordinatesOnlyAndAreListedTrimmed)
{
    TPlaceMarker found, blank, ambiguous, placed;
    found.Name = "Chicago, IL";
    blank.Name = "   ";
    ambiguous.Name = "  Springfield ";
    placed.Name = "Chicago, IL";
    placed.SetLatitude(1);
    std::vector<TUnmatchedPlace> unmatched;
    const TGeocodeCounts counts = RunOver({TGeocodeTarget(found), TGeocodeTarget(blank), TGeocodeTarget(ambiguous),
                                           TGeocodeTarget(placed)},
                                          &unmatched);
    EXPECT_NEAR(found.GetLatitude(), 41.85, 1e-6);
    EXPECT_EQ(found.Label, "");
    EXPECT_EQ(counts.Skipped, 2u);  // blanks only, and the placed marker
    ASSERT_EQ(unmatched.size(), 1u);
    EXPECT_EQ(unmatched[0].Text, "Springfield");
    EXPECT_NEAR(placed.GetLatitude(), 1, 1e-9);
}

TEST_F(Geocoding, MatchPlacesAcceptsIgnoresAndRemembers)
{
    testing_support::FamilyFixture family;
    TGenPlace* accepted = family.Place("Springfield");
    TGenPlace* ignored = family.Place("Gainesville");
    std::vector<TUnmatchedPlace> unmatched;
    RunOver(GeocodeTargets(family.Database()), &unmatched);
    ASSERT_EQ(unmatched.size(), 2u);

    // The user picks a hit found with another text; the dictionary keeps the listed text.
    search.SetText("Springfield, Massachusetts", true);
    ASSERT_NE(search.SelectedResult(), nullptr);
    MatchPlace(unmatched[0], search.SelectedResult(), &personal);
    MatchPlace(unmatched[1], nullptr, &personal);
    EXPECT_NEAR(accepted->GetLatitude(), 42.10148, 1e-6);
    EXPECT_EQ(accepted->Standardized, "Springfield, Hampden County, Massachusetts, United States");
    EXPECT_FALSE(ignored->IsGeocoded());
    EXPECT_EQ(ignored->Standardized, "");
    ASSERT_NE(personal.Lookup("Springfield"), nullptr);
    EXPECT_EQ(personal.Lookup("Springfield")->MatchText, "Springfield, Hampden County, Massachusetts, United States");
    ASSERT_NE(personal.Lookup("Gainesville"), nullptr);
    EXPECT_EQ(personal.Lookup("Gainesville")->Latitude, 0);

    // A later run takes both from the dictionary and lists neither; the ignored place stays at 0, 0.
    testing_support::FamilyFixture again;
    TGenPlace* springfield = again.Place("Springfield");
    TGenPlace* gainesville = again.Place("Gainesville");
    unmatched.clear();
    const TGeocodeCounts counts = RunOver(GeocodeTargets(again.Database()), &unmatched);
    EXPECT_TRUE(unmatched.empty());
    EXPECT_EQ(counts.Dictionary, 2u);
    EXPECT_NEAR(springfield->GetLatitude(), 42.10148, 1e-6);
    EXPECT_FALSE(gainesville->IsGeocoded());

    // Without remembering, the dictionary is left alone.
    TPlaceMarker marker;
    marker.Name = "Nowhere";
    marker.SetLatitude(3);
    const std::size_t entries = personal.Count();
    MatchPlace({"Nowhere", TGeocodeTarget(marker)}, nullptr, nullptr);
    EXPECT_FALSE(marker.IsGeocoded());
    EXPECT_EQ(personal.Count(), entries);
}

}  // namespace
}  // namespace orvane::atlas
