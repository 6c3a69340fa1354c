/*
 * Tests place geocoding end to end. TPlaceSearch answers a text from the personal-place dictionary
 * first and then from the gazetteer. GeocodePlace writes a search's sure answer into a genealogy
 * place or a place marker. RunGeocodingLoop drives a list of targets through steps the caller
 * supplies and counts the outcomes. MatchPlace applies the user's choice and can remember it in
 * the dictionary. The Geocoding fixture wires one search over a small synthetic gazetteer and a
 * two-entry dictionary, and GeocodingFamilies runs the same loop over the built gazetteer file,
 * checking each place's fate against an expected position and tolerance.
 */
#include "atlas/core/geocode/geocoding.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/tests/family_fixture.h"
#include "genealogy/gen_text.h"
#include "places/great_circle.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"
#include "testing/built_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvane::atlas {
namespace {

using genealogy::TGenPlace;
using places::TPersonalPlaceList;
using places::TPlaceDB;

// Full name the synthetic gazetteer gives its Illinois Springfield; several tests expect it as the
// selected hit or as a place's Standardized text.
constexpr const char* kSpringfieldIllinois = "Springfield, Sangamon County, Illinois, United States";

// One search over the synthetic gazetteer plus a dictionary holding two entries: one with a match
// text, one without.
class Geocoding : public ::testing::Test {
protected:
    Geocoding()
    {
        // Dictionary entry with a match text; a dictionary hit for "Grandpa's farm" shows this
        // text as its full name.
        personal.Add("Grandpa's farm", "Chatham, Sangamon County, Illinois, United States", 39.67, -89.70);
        // Entry with an empty match text, so its hit falls back to the entry's own name as full
        // name.
        personal.Add("Old Mill", "", 40.5, -88.5);
        // Both sources must be set; with no place database the search finds nothing, not even in
        // the dictionary.
        search.SetPlaceDB(&gazetteer);
        search.SetPersonalPlaces(&personal);
    }

    // Runs the loop over targets with this fixture's search and returns its counts; when unmatched
    // is given, every unmatched target is appended with its search text trimmed of blanks.
    TGeocodeCounts RunOver(const std::vector<TGeocodeTarget>& targets, std::vector<TUnmatchedPlace>* unmatched = nullptr)
    {
        // Shared by both steps, so a place found unmatched directly and one whose outcome is
        // reported later are listed the same way.
        const auto list = [unmatched](const TGeocodeTarget& target) {
            if (unmatched != nullptr)
                unmatched->push_back({std::string(genealogy::TrimBlanks(target.SearchText())), target});
        };
        TGeocodingLoopSteps steps;
        // The same run goes to every GeocodePlace call and to the loop, so they share its state
        // across the places of one pass.
        TGeocodingRun run;
        // AddPlace geocodes one target and hands its outcome back to the loop, which counts it.
        steps.AddPlace = [&](const TGeocodeTarget& target) {
            const TGeocodeOutcome outcome = GeocodePlace(search, target, run);
            if (outcome == TGeocodeOutcome::Unmatched)
                list(target);
            return outcome;
        };
        // Settled carries the outcome of a place the loop held back, such as a repeat of the text
        // just searched; unmatched ones must be listed here too or they would be lost.
        steps.Settled = [&](const THeldPlace& place, TGeocodeOutcome outcome) {
            if (outcome == TGeocodeOutcome::Unmatched)
                list(place.Target);
        };
        return RunGeocodingLoop(targets, steps, run);
    }

    const TPlaceDB gazetteer{places::testing::syntheticGazetteer()};
    TPersonalPlaceList personal;
    TPlaceSearch search;
};

// A dictionary hit is exact: one hit, its one name matched, score 1, selected, and no gazetteer
// search spent.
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
    // For the entry without a match text, the selected hit is still non-null.
    ASSERT_NE(search.SelectedResult(), nullptr);
    EXPECT_EQ(search.SelectedResult()->GetFullName(), "Old Mill");

    // The dictionary compares exactly: another case goes to the gazetteer.
    search.SetText("old mill", false);
    // "old mill" differs from "Old Mill" only in case, yet misses the dictionary and makes the
    // first gazetteer search.
    EXPECT_EQ(search.Source(), TPlaceSearchSource::Gazetteer);
    EXPECT_EQ(search.GazetteerSearches(), 1u);
}

// SetText searches only when the text changes, and selects a hit only when one clearly wins.
TEST_F(Geocoding, SearchesOnlyForANewTextAndSelectsOnlyAClearBestMatch)
{
    EXPECT_TRUE(search.SetText("Springfield, Illinois", false));
    ASSERT_NE(search.SelectedResult(), nullptr);
    EXPECT_EQ(search.SelectedResult()->GetFullName(), kSpringfieldIllinois);
    // SetText returns false for the text it already holds, and the gazetteer count stays at 1.
    EXPECT_FALSE(search.SetText("Springfield, Illinois", false));
    EXPECT_EQ(search.GazetteerSearches(), 1u);

    // Three Springfields and no winner: hits, but none selected.
    search.SetText("Springfield", false);
    // Several hits but no winner, so SelectedResult stays null until the user picks one.
    EXPECT_GE(search.Results().Count(), 3u);
    EXPECT_EQ(search.SelectedResult(), nullptr);
    // Select accepts any index within the results.
    search.Select(1);
    EXPECT_EQ(search.SelectedIndex(), 1u);
    // An index past the results clears the selection instead of keeping the old one.
    search.Select(99);
    EXPECT_EQ(search.SelectedIndex(), std::nullopt);

    // Names that go on after the words typed count only with prefixes allowed.
    search.SetText("Spring", false);
    // Without prefixes "Spring" matches no whole name; Search(true) repeats the search with
    // prefixes allowed, as SetText's second argument also does.
    EXPECT_TRUE(search.Results().Empty());
    search.Search(true);
    ASSERT_FALSE(search.Results().Empty());
    EXPECT_EQ(search.Results().Items(0).Names[0], "Spring Hill");

    // Blanks search, and find nothing; an empty text does not search.
    const std::size_t before = search.GazetteerSearches();
    // Blanks alone are a new, non-empty text, so they cost a gazetteer search, which finds
    // nothing.
    search.SetText("   ", false);
    EXPECT_EQ(search.GazetteerSearches(), before + 1);
    EXPECT_TRUE(search.Results().Empty());
    search.SetText("", false);
    // An empty text sets the source to None and leaves the search count unchanged.
    EXPECT_EQ(search.Source(), TPlaceSearchSource::None);
    EXPECT_EQ(search.GazetteerSearches(), before + 1);
}

// A null place database disables the whole search, dictionary included.
TEST_F(Geocoding, WithoutAGazetteerNothingIsFoundNotEvenInTheDictionary)
{
    search.SetPlaceDB(nullptr);
    search.SetText("Grandpa's farm", false);
    EXPECT_EQ(search.Source(), TPlaceSearchSource::None);
    EXPECT_TRUE(search.Results().Empty());
    EXPECT_EQ(search.SelectedResult(), nullptr);
}

// Exercises the loop over a database of seven places, with Advance, Geocoding and AddPlace steps
// set and no Settled step.
TEST_F(Geocoding, TheLoopGeocodesOnlyNamedPlacesWithoutCoordinates)
{
    testing_support::FamilyFixture family;
    TGenPlace* springfield = family.Place("Springfield, Illinois");
    TGenPlace* offTheEquator = family.Place("Chicago, IL", 0, 10);  // latitude 0 alone is a position
    TGenPlace* chicago = family.Place("Chicago, IL");
    TGenPlace* farm = family.Place("Grandpa's farm");
    TGenPlace* mill = family.Place("Old Mill");
    TGenPlace* ambiguous = family.Place("Springfield");
    // An empty name is counted as a place but skipped, never searched.
    TGenPlace* nameless = family.Place("");

    std::vector<TUnmatchedPlace> unmatched;
    std::vector<std::string> shown;
    TGeocodingLoopSteps steps;
    int advanced = 0;
    // Advance runs once per target, searched or not: seven here.
    steps.Advance = [&](const TGeocodeTarget&) { ++advanced; };
    // Geocoding sees only searched texts: five of seven, leaving out the Chicago with a position
    // and the nameless place.
    steps.Geocoding = [&](const std::string& text) { shown.push_back(text); };
    TGeocodingRun run;
    steps.AddPlace = [&](const TGeocodeTarget& target) {
        const TGeocodeOutcome outcome = GeocodePlace(search, target, run);
        if (outcome == TGeocodeOutcome::Unmatched)
            unmatched.push_back({target.SearchText(), target});
        return outcome;
    };
    // GeocodeTargets yields the places in the order they were added, which the expected shown list
    // follows.
    const TGeocodeCounts counts = RunGeocodingLoop(GeocodeTargets(family.Database()), steps, run);

    EXPECT_EQ(advanced, 7);
    EXPECT_EQ((std::vector<std::string>{"Springfield, Illinois", "Chicago, IL", "Grandpa's farm", "Old Mill",
                                        "Springfield"}),
              shown);
    // Worked count: 7 places = 2 gazetteer (Springfield, Illinois and Chicago) + 2 dictionary
    // (farm, mill) + 1 unmatched (bare Springfield) + 2 skipped (a position already set, an empty
    // name).
    EXPECT_EQ(counts.Places, 7u);
    EXPECT_EQ(counts.Gazetteer, 2u);
    EXPECT_EQ(counts.Dictionary, 2u);
    EXPECT_EQ(counts.Unmatched, 1u);
    EXPECT_EQ(counts.Skipped, 2u);

    // A gazetteer match writes the found coordinates and puts the hit's full name in Standardized.
    EXPECT_NEAR(springfield->GetLatitude(), 39.80172, 1e-6);
    EXPECT_NEAR(springfield->GetLongitude(), -89.64371, 1e-6);
    EXPECT_EQ(springfield->Standardized, kSpringfieldIllinois);
    EXPECT_NEAR(chicago->GetLatitude(), 41.85, 1e-6);
    EXPECT_EQ(chicago->Standardized, "Chicago, Cook County, Illinois, United States");
    // A place already holding a position keeps it, and its Standardized stays empty.
    EXPECT_EQ(offTheEquator->Latitude, 0);
    EXPECT_NEAR(offTheEquator->GetLongitude(), 10, 1e-9);
    EXPECT_EQ(offTheEquator->Standardized, "");
    EXPECT_NEAR(farm->GetLatitude(), 39.67, 1e-6);
    EXPECT_EQ(farm->Standardized, "Chatham, Sangamon County, Illinois, United States");
    // The entry without a match text standardizes to its own name.
    EXPECT_EQ(mill->Standardized, "Old Mill");
    EXPECT_FALSE(ambiguous->IsGeocoded());
    EXPECT_FALSE(nameless->IsGeocoded());
    // Only the ambiguous place is listed; the skipped nameless one is not.
    ASSERT_EQ(unmatched.size(), 1u);
    EXPECT_EQ(unmatched[0].Text, "Springfield");
    EXPECT_EQ(unmatched[0].Target.GenealogyPlace(), ambiguous);
}

// A best match that the gazetteer is not sure of is left for the user like a text without one:
// the place keeps no coordinates, and the search keeps its hits, best match first and selected,
// for Match Places to show. The dictionary's answer stays sure.
TEST_F(Geocoding, LeavesForTheUserWhatTheGazetteerIsNotSureOf)
{
    // One doubtful text, the doubt the search reports for it, and the hit it leaves selected.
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
    TGeocodingRun run;
    // Each text is a new one, searched in turn with the same run and the same family.
    for (const Case& c : cases) {
        TGenPlace* place = family.Place(c.text);
        // Every case ends Unmatched and leaves the place bare, though the search still holds a
        // doubt, candidates and possibly a selection.
        EXPECT_EQ(GeocodePlace(search, TGeocodeTarget(*place), run), TGeocodeOutcome::Unmatched) << c.text;
        EXPECT_FALSE(place->IsGeocoded()) << c.text;
        EXPECT_EQ(place->Standardized, "") << c.text;
        EXPECT_EQ(search.Doubt(), c.doubt) << c.text;
        EXPECT_EQ(search.SureResult(), nullptr) << c.text;
        // The selected hit is what Match Places starts on; for Kent, with no best match, nothing
        // is selected.
        const auto* shown = search.SelectedResult();
        EXPECT_EQ(shown != nullptr ? shown->GetFullName() : std::string(), c.shown) << c.text;
        EXPECT_GE(search.Results().Count(), 2u) << c.text;  // candidates to choose from
    }

    // A text the gazetteer is sure of gives a Gazetteer outcome, and its sure result is the one
    // selected.
    TGenPlace* sure = family.Place("Edinburgh, Scotland");
    EXPECT_EQ(GeocodePlace(search, TGeocodeTarget(*sure), run), TGeocodeOutcome::Gazetteer);
    EXPECT_EQ(search.SureResult(), search.SelectedResult());
    EXPECT_NEAR(sure->GetLatitude(), 55.95206, 1e-6);

    // Once the dictionary holds the bare text, it answers first, and the gazetteer's doubt about
    // "Edinburgh" no longer matters.
    personal.Add("Edinburgh", "Edinburgh, Scotland", 55.95, -3.19);
    TGenPlace* known = family.Place("Edinburgh");
    EXPECT_EQ(GeocodePlace(search, TGeocodeTarget(*known), run), TGeocodeOutcome::Dictionary);
    EXPECT_NEAR(known->GetLatitude(), 55.95, 1e-9);
}

// Two pairs of identical names added side by side, one pair found and one ambiguous.
TEST_F(Geocoding, TheSameTextTwiceInARowIsSearchedOnce)
{
    // Readers that keep places by number may hold two places of one name side by side.
    testing_support::FamilyFixture family;
    TGenPlace* first = family.Place("London, England");
    TGenPlace* second = family.Place("London, England");
    TGenPlace* third = family.Place("Springfield");
    TGenPlace* fourth = family.Place("Springfield");
    std::vector<TUnmatchedPlace> unmatched;
    // Uses RunOver, so an unmatched repeat that the loop held back is still listed through
    // Settled.
    const TGeocodeCounts counts = RunOver(GeocodeTargets(family.Database()), &unmatched);

    // One gazetteer search per distinct text: London once, Springfield once.
    EXPECT_EQ(search.GazetteerSearches(), 2u);
    // Both Londons count as gazetteer outcomes, though only the first was searched.
    EXPECT_EQ(counts.Gazetteer, 2u);
    EXPECT_NEAR(first->GetLatitude(), 51.50853, 1e-6);
    // The repeat takes the first place's coordinates and Standardized text.
    EXPECT_EQ(second->Latitude, first->Latitude);
    EXPECT_EQ(second->Standardized, first->Standardized);
    // Both unmatched places are listed, each for itself.
    ASSERT_EQ(unmatched.size(), 2u);
    // Listed in order: the searched place first, then its held repeat.
    EXPECT_EQ(unmatched[0].Target.GenealogyPlace(), third);
    EXPECT_EQ(unmatched[1].Target.GenealogyPlace(), fourth);
}

// Place markers as targets: blanks and an existing latitude are skipped, a found marker gets
// coordinates, and an ambiguous one is listed.
TEST_F(Geocoding, PlaceMarkersTakeCoordinatesOnlyAndAreListedTrimmed)
{
    TPlaceMarker found, blank, ambiguous, placed;
    found.Name = "Chicago, IL";
    blank.Name = "   ";
    ambiguous.Name = "  Springfield ";
    placed.Name = "Chicago, IL";
    // Setting a latitude alone makes the marker count as placed, so the loop skips it.
    placed.SetLatitude(1);
    std::vector<TUnmatchedPlace> unmatched;
    const TGeocodeCounts counts = RunOver({TGeocodeTarget(found), TGeocodeTarget(blank), TGeocodeTarget(ambiguous),
                                           TGeocodeTarget(placed)},
                                          &unmatched);
    // The marker gets the coordinates but no text; its Label stays empty.
    EXPECT_NEAR(found.GetLatitude(), 41.85, 1e-6);
    EXPECT_EQ(found.Label, "");
    // Worked count: blank and placed are skipped, found is placed, ambiguous is listed.
    EXPECT_EQ(counts.Skipped, 2u);  // blanks only, and the placed marker
    ASSERT_EQ(unmatched.size(), 1u);
    // RunOver trims the search text before listing, so "  Springfield " is listed as
    // "Springfield".
    EXPECT_EQ(unmatched[0].Text, "Springfield");
    // The skipped marker keeps its own latitude of 1.
    EXPECT_NEAR(placed.GetLatitude(), 1, 1e-9);
}

// Two places left unmatched; one gets a hit the user chose, the other is ignored, and both choices
// are remembered.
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
    // With a hit, MatchPlace places the listed target and stores the listed text, not the searched
    // one, with the hit's full name as match text.
    MatchPlace(unmatched[0], search.SelectedResult(), &personal);
    // A null hit ignores the place: it stays bare, but the dictionary still gets an entry for its
    // text.
    MatchPlace(unmatched[1], nullptr, &personal);
    EXPECT_NEAR(accepted->GetLatitude(), 42.10148, 1e-6);
    EXPECT_EQ(accepted->Standardized, "Springfield, Hampden County, Massachusetts, United States");
    EXPECT_FALSE(ignored->IsGeocoded());
    EXPECT_EQ(ignored->Standardized, "");
    ASSERT_NE(personal.Lookup("Springfield"), nullptr);
    EXPECT_EQ(personal.Lookup("Springfield")->MatchText, "Springfield, Hampden County, Massachusetts, United States");
    ASSERT_NE(personal.Lookup("Gainesville"), nullptr);
    // An ignored text is remembered at latitude 0, which counts as not geocoded.
    EXPECT_EQ(personal.Lookup("Gainesville")->Latitude, 0);

    // A later run takes both from the dictionary and lists neither; the ignored place stays at 0, 0.
    testing_support::FamilyFixture again;
    TGenPlace* springfield = again.Place("Springfield");
    TGenPlace* gainesville = again.Place("Gainesville");
    unmatched.clear();
    // Worked count for the second run: two dictionary outcomes and nothing listed, the ignore
    // included.
    const TGeocodeCounts counts = RunOver(GeocodeTargets(again.Database()), &unmatched);
    EXPECT_TRUE(unmatched.empty());
    EXPECT_EQ(counts.Dictionary, 2u);
    EXPECT_NEAR(springfield->GetLatitude(), 42.10148, 1e-6);
    // The ignored entry answers the search but gives the place no position.
    EXPECT_FALSE(gainesville->IsGeocoded());

    // Without remembering, the dictionary is left alone.
    TPlaceMarker marker;
    marker.Name = "Nowhere";
    // A marker that already holds a latitude of 3.
    marker.SetLatitude(3);
    const std::size_t entries = personal.Count();
    // Ignoring with a null dictionary adds no entry, yet still leaves the marker not geocoded,
    // clearing the latitude it had.
    MatchPlace({"Nowhere", TGeocodeTarget(marker)}, nullptr, nullptr);
    EXPECT_FALSE(marker.IsGeocoded());
    EXPECT_EQ(personal.Count(), entries);
}

// Families of real place texts, each a file geocoded over the gazetteer the program ships as the
// import does it, and what becomes of every place: placed within 30 km of the place a reader
// takes (an area within its extent), left for the user in Match Places, or not geocoded at all
// (a text that says there is no place). Skipped where the gazetteer has not been built.
class GeocodingFamilies : public ::testing::Test {
protected:
    // Expected fate of one text: placed near a position, listed for the user, or neither.
    enum class Then : std::uint8_t { Placed, Left, NoPlace };
    // One expected place; kilometres is the allowed distance from the expected position, 30 unless
    // widened for a country.
    struct FamilyPlace {
        const char* text;
        Then then;
        double latitude = 0;
        double longitude = 0;
        double kilometres = 30;
    };
    // A place expected within kilometres of the given latitude and longitude.
    static FamilyPlace Placed(const char* text, double latitude, double longitude, double kilometres = 30)
    {
        return {text, Then::Placed, latitude, longitude, kilometres};
    }
    // A text expected unplaced but listed for Match Places.
    static FamilyPlace Left(const char* text) { return {text, Then::Left}; }
    // A text expected neither placed nor listed.
    static FamilyPlace NoPlace(const char* text) { return {text, Then::NoPlace}; }

    // GTEST_SKIP in SetUp skips the test body, so Geocode never runs with gazetteer_ empty.
    void SetUp() override
    {
        const auto file = built_data::BuiltDataFile("PlaceDB.dat");
        if (!file)
            GTEST_SKIP() << "PlaceDB.dat not built; run scripts/build-data.sh BUILD";
        // The gazetteer is built from the found file in place.
        gazetteer_.emplace(*file);
    }

    // Adds each text as a place, runs the loop with no dictionary, then checks every place against
    // its expectation.
    void Geocode(const std::vector<FamilyPlace>& places)
    {
        testing_support::FamilyFixture family;
        // Keyed by the place so outcomes can be read back after the loop; the values point into
        // places, which outlives this call.
        std::map<const TGenPlace*, const FamilyPlace*> expected;
        for (const FamilyPlace& place : places)
            expected.emplace(family.Place(place.text), &place);
        // A fresh search with no personal places, so every answer comes from the gazetteer.
        TPlaceSearch search;
        search.SetPlaceDB(&*gazetteer_);
        TGeocodingRun run;
        std::vector<const TGenPlace*> listed;
        TGeocodingLoopSteps steps;
        // Unmatched places are collected from both AddPlace and Settled, as in RunOver.
        steps.AddPlace = [&](const TGeocodeTarget& target) {
            const TGeocodeOutcome outcome = GeocodePlace(search, target, run);
            if (outcome == TGeocodeOutcome::Unmatched)
                listed.push_back(target.GenealogyPlace());
            return outcome;
        };
        steps.Settled = [&](const THeldPlace& place, TGeocodeOutcome outcome) {
            if (outcome == TGeocodeOutcome::Unmatched)
                listed.push_back(place.Target.GenealogyPlace());
        };
        RunGeocodingLoop(GeocodeTargets(family.Database()), steps, run);

        // The map is ordered by pointer, so places are checked in address order, not list order.
        for (const auto& [place, want] : expected) {
            // Listed only matters for the message on Placed, and is required or forbidden for the
            // other two fates.
            const bool isListed = std::find(listed.begin(), listed.end(), place) != listed.end();
            switch (want->then) {
            case Then::Placed: {
                // Being an ASSERT, a failure here returns from Geocode, leaving the remaining
                // places unchecked.
                ASSERT_TRUE(place->IsGeocoded()) << want->text << (isListed ? " was left for the user" : "");
                // Great-circle distance in kilometres between where the place landed and where it
                // should be.
                const double off = places::GreatCircleDistance(places::DistanceUnits::Kilometres, place->GetLatitude(),
                                                               place->GetLongitude(), want->latitude, want->longitude);
                EXPECT_LT(off, want->kilometres) << want->text << " placed at " << place->Standardized;
                break;
            }
            case Then::Left:
                EXPECT_FALSE(place->IsGeocoded()) << want->text << " placed at " << place->Standardized;
                EXPECT_TRUE(isListed) << want->text;
                break;
            // A text meaning no place must be neither placed nor offered to the user.
            case Then::NoPlace:
                EXPECT_FALSE(place->IsGeocoded()) << want->text << " placed at " << place->Standardized;
                EXPECT_FALSE(isListed) << want->text;
                break;
            }
        }
    }

    std::optional<places::TPlaceDB> gazetteer_;
};

// English, Scottish and Welsh places: towns with historic counties, namesakes abroad, bare names,
// and texts that mean no place.
TEST_F(GeocodingFamilies, ABritishFamily)
{
    Geocode({
        // Town, historic county, country: the town, not its district or the county.
        Placed("Leeds, Yorkshire, England", 53.8008, -1.5491),
        Placed("Sheffield, Yorkshire, England", 53.3811, -1.4701),
        Placed("Bradford, Yorkshire, England", 53.7960, -1.7594),
        Placed("Huddersfield, Yorkshire, England", 53.6458, -1.7850),
        Placed("Halifax, Yorkshire, England", 53.7248, -1.8658),
        Placed("Manchester, Lancashire, England", 53.4808, -2.2426),
        Placed("Liverpool, Lancashire, England", 53.4084, -2.9916),
        Placed("Bolton, Lancashire, England", 53.5769, -2.4282),
        Placed("Blackburn, Lancashire, England (United Kingdom)", 53.7486, -2.4875),
        Placed("Westminster, London, England", 51.4975, -0.1357),
        Placed("London, England", 51.5074, -0.1278),
        Placed("Kent, England", 51.2787, 0.5217),
        Placed("Glasgow, Lanarkshire, Scotland", 55.8642, -4.2518),
        Placed("Edinburgh, Midlothian, Scotland", 55.9533, -3.1883),
        Placed("Paisley, Renfrewshire, Scotland", 55.8456, -4.4239),
        Placed("Greenock, Renfrewshire, Scotland", 55.9486, -4.7643),
        Placed("Dundee, Forfarshire, Scotland", 56.4620, -2.9707),
        Placed("Cardiff, Glamorgan, Wales", 51.4816, -3.1791),
        Placed("Swansea, Glamorgan, Wales", 51.6214, -3.9436),
        Placed("Aberdeen, Aberdeenshire, Scotland", 57.1497, -2.0943),
        Placed("Perth, Perthshire, Scotland", 56.3950, -3.4308),
        // Towns with namesakes abroad in a county named like theirs: the country says which.
        Placed("Carlisle, Cumberland, England", 54.8925, -2.9329),
        Placed("Southampton, Hampshire, England", 50.9097, -1.4044),
        Placed("Hull, Yorkshire, England", 53.7676, -0.3274),
        Placed("Exeter, Devon, England", 50.7184, -3.5339),
        Placed("Norwich, Norfolk, England", 52.6309, 1.2974),
        Placed("Newcastle upon Tyne, Northumberland, England", 54.9783, -1.6178),
        Placed("London, Middlesex, England", 51.5074, -0.1278),
        // The countries of the kingdom, whatever towns abroad are named after them.
        Placed("England", 52.36, -1.17, 300),
        Placed("Scotland", 56.49, -4.20, 250),
        // Bare names whose only places lie where none of the family's do, and a bare capital
        // with namesakes abroad.
        Left("Holyrood"),
        Left("Tower Hill"),
        Left("Islington"),
        // Bare names of places in the family's country.
        Placed("Stepney", 51.5175, -0.0429),
        Placed("Whitechapel", 51.5138, -0.0658),
        Left("Edinburgh"),
        NoPlace("- none -"),
        NoPlace("unknown"),
        NoPlace("?"),
        NoPlace("n/a"),
    });
}

// German places: bare town names, historical states, a city-state, and two texts meaning no place.
TEST_F(GeocodingFamilies, AGermanFamily)
{
    Geocode({
        Placed("Darmstadt, Hessen, Deutschland", 49.8728, 8.6512),
        // Bare names of towns of the family's country: the one of that very name, the largest.
        Placed("Offenbach", 50.0956, 8.7761),
        Placed("Dieburg", 49.8985, 8.8385),
        Left("Neustadt"),
        Placed("Offenbach an der Queich, Pfalz", 49.1955, 8.1978),
        Placed("Frankfurt am Main, Hessen", 50.1109, 8.6821),
        Placed("Mainz, Rheinland-Pfalz", 49.9929, 8.2473),
        Placed("Bensheim, Hessen, Germany", 49.6810, 8.6200),
        Placed("Stuttgart, Württemberg", 48.7758, 9.1829),
        // States of the family's time, wholly inside those of today.
        Placed("Heidelberg, Baden, Germany", 49.3988, 8.6724),
        Placed("Freiburg, Baden, Deutschland", 47.9990, 7.8421),
        Placed("Speyer, Pfalz, Deutschland", 49.3173, 8.4412),
        Placed("München, Bayern", 48.1351, 11.5820),
        Placed("Wien, Österreich", 48.2082, 16.3738),
        // A city-state: the city, not the state of its name.
        Placed("Bremen, Deutschland", 53.0793, 8.8017),
        Placed("Berlin, Deutschland", 52.5200, 13.4050),
        Placed("Germany", 51.17, 10.45, 450),
        NoPlace("unbekannt"),
        NoPlace("- keine -"),
    });
}

// Canadian, Swedish, Polish, Czech and American places together; the Canadian places decide that a
// bare "Holyrood" lands in Canada.
TEST_F(GeocodingFamilies, EmigrantsEverywhere)
{
    Geocode({
        Placed("Canada", 56.1, -96.0, 2000),
        Placed("Mexico", 23.6, -102.5, 1000),
        Placed("Guelph, Wellington, Ontario, Canada", 43.5448, -80.2482),
        Placed("Toronto, Ontario, Canada", 43.6532, -79.3832),
        Placed("Québec, Canada", 46.8139, -71.2080),
        // The bare name of a town of a country where the family's other places lie.
        Placed("Holyrood", 47.3832, -53.1314),
        // Divisions written as their countries write them.
        Placed("Stockholm, Stockholms län, Sweden", 59.3293, 18.0686),
        Placed("Uppsala, Uppsala län, Sweden", 59.8586, 17.6389),
        Placed("Malmö, Skåne län, Sweden", 55.6050, 13.0038),
        Placed("Göteborg, Västra Götalands län, Sweden", 57.7089, 11.9746),
        Placed("Växjö", 56.8777, 14.8091),
        Placed("Rybnik, rybnicki, woj. śląskie, Polska", 50.0971, 18.5418),
        Placed("Strzelce Opolskie, woj. opolskie, Polska", 50.5107, 18.3006),
        Placed("Kraków, woj. małopolskie, Polska", 50.0647, 19.9450),
        Placed("Poznań, województwo wielkopolskie, Polska", 52.4064, 16.9252),
        Placed("Katowice, powiat Katowice, woj. śląskie, Polska", 50.2649, 19.0238),
        Placed("Linköping, Östergötlands län, Sverige", 58.4108, 15.6214),
        Placed("Brno, Jihomoravský kraj, Česko", 49.1951, 16.6068),
        // A city over the province of its name; a county and a village of one name.
        Placed("Buenos Aires, Argentina", -34.6037, -58.3816),
        Left("Ross, Ohio, USA"),
        Placed("Chicago, Cook, Illinois, USA", 41.8781, -87.6298),
        Placed("New York, New York, USA", 40.7128, -74.0060),
        Placed("Minneapolis, Hennepin, Minnesota", 44.9778, -93.2650),
        Left("Tower Hill"),
        NoPlace("none"),
        NoPlace("desconocido"),
        NoPlace("inconnu"),
        NoPlace("okänd"),
        NoPlace("nieznane"),
        NoPlace("onbekend"),
        NoPlace("sconosciuto"),
        NoPlace("ukjent"),
    });
}

}  // namespace
}  // namespace orvane::atlas
