/*
 * Tests the Match Places window, TfrmGeocodeMatch, with a synthetic gazetteer and a personal
 * dictionary whose file in the scratch folder does not exist yet. AddPlaceMarker geocodes a marker
 * at once when the gazetteer is sure of it and otherwise lists it as unmatched. When shown with
 * exec, the window lets the user search, accept or ignore each listed place, and an accepted match
 * writes its coordinates back into the marker. Choices made with the remember box checked go into
 * the dictionary, which is written to its file when the window is destroyed. Each test queues its
 * user actions with WhenShown before exec, because exec blocks until the window closes.
 */
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/geocode/geocoding_run.h"
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/tests/window_test_support.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>

namespace orvane::atlas {
namespace {

using testing_support::ScratchFolder;
using window_tests::WhenShown;

// Match Places over place markers, which take coordinates only.
class MatchPlaces : public ::testing::Test {
protected:
    MatchPlaces()
    {
        // The file is absent at this point, so later checks on its existence show whether the
        // dictionary was saved.
        personal.LoadFromFile(scratch.path() / "PersonalPlaces.xml");
        match = std::make_unique<TfrmGeocodeMatch>();
        match->PlaceSearch()->SetPlaceDB(&gazetteer);
        match->PlaceSearch()->SetPersonalPlaces(&personal);
        // The padding shows that the listed text is trimmed before it is used.
        springfield.Name = " Springfield ";
        gainesville.Name = "Gainesville";
        // The state abbreviation lets the gazetteer resolve Chicago at once, while the other two
        // names stay unmatched.
        chicago.Name = "Chicago, IL";
    }

    ScratchFolder scratch;
    const places::TPlaceDB gazetteer{places::testing::syntheticGazetteer()};
    places::TPersonalPlaceList personal;
    std::unique_ptr<TfrmGeocodeMatch> match;
    TPlaceMarker springfield, gainesville, chicago;
};

TEST_F(MatchPlaces, ATypedSearchIsAcceptedForTheListedTextAndCloseLeavesTheRest)
{
    // Only Chicago is resolved, and its latitude is written into the marker immediately rather
    // than when the window closes.
    EXPECT_EQ(match->AddPlaceMarker(springfield), TGeocodeOutcome::Unmatched);
    EXPECT_EQ(match->AddPlaceMarker(chicago), TGeocodeOutcome::Gazetteer);
    EXPECT_EQ(match->AddPlaceMarker(gainesville), TGeocodeOutcome::Unmatched);
    EXPECT_NEAR(chicago.GetLatitude(), 41.85, 1e-6);
    ASSERT_EQ(match->GetUnmatchedCount(), 2);
    EXPECT_EQ(match->Unmatched()[0].Text, "Springfield");  // trimmed

    WhenShown<TfrmGeocodeMatch>([&](TfrmGeocodeMatch& window) {
        // The list is sorted by text, so Gainesville comes first although Springfield was added
        // first.
        EXPECT_EQ(window.PlaceList()->item(0)->text(), "Gainesville");
        EXPECT_EQ(window.UnmatchedLabel()->text(), "2 unmatched places");
        // Springfield, typed more exactly, then accepted without remembering.
        window.PlaceList()->setCurrentRow(1);
        EXPECT_EQ(window.PlaceSearch()->SearchEdit()->text(), "Springfield");
        window.PlaceSearch()->SearchEdit()->setText("Springfield, Missouri");
        QTest::keyClick(window.PlaceSearch()->SearchEdit(), Qt::Key_Return);
        ASSERT_NE(window.PlaceSearch()->SelectedResult(), nullptr);
        window.RememberBox()->setChecked(false);
        // Accepting removes the entry, updates the count label, and moves the selection to the
        // remaining row 0.
        QTest::mouseClick(window.AcceptButton(), Qt::LeftButton);
        EXPECT_EQ(window.UnmatchedLabel()->text(), "1 unmatched place");
        EXPECT_EQ(window.PlaceList()->currentRow(), 0);
        // A typed search for the next one, remembered under the listed text.
        window.RememberBox()->setChecked(true);
        // SetSearchText runs the search directly, whereas text typed into the edit needs Return.
        window.PlaceSearch()->SetSearchText("Gainesville, Texas");
        ASSERT_NE(window.PlaceSearch()->SelectedResult(), nullptr);
        QTest::mouseClick(window.AcceptButton(), Qt::LeftButton);
    });
    match->exec();
    EXPECT_EQ(match->GetUnmatchedCount(), 0);
    EXPECT_NEAR(springfield.GetLatitude(), 37.21533, 1e-6);
    EXPECT_NEAR(gainesville.GetLatitude(), 33.62594, 1e-6);
    // Springfield was accepted with the box cleared, so it is absent from the dictionary.
    // Gainesville is stored under the listed text, with the gazetteer's full name as MatchText.
    EXPECT_EQ(personal.Lookup("Springfield"), nullptr);
    ASSERT_NE(personal.Lookup("Gainesville"), nullptr);
    EXPECT_EQ(personal.Lookup("Gainesville")->MatchText, "Gainesville, Cooke County, Texas, United States");

    // Saved when the window goes.
    EXPECT_FALSE(std::filesystem::exists(personal.FileName()));
    match.reset();
    EXPECT_TRUE(std::filesystem::exists(personal.FileName()));
}

// A place whose best match the gazetteer is not sure of (namesakes in another country) is listed
// like one without a best match; shown, the window offers every candidate, the namesake the
// rules rank first on top, and the user accepts the one meant.
TEST_F(MatchPlaces, ABestMatchWithNamesakesAbroadIsOfferedNotTaken)
{
    TPlaceMarker edinburgh;
    edinburgh.Name = "Edinburgh";
    // Edinburgh has a namesake in another country, so even its best match is only offered and the
    // marker is left without coordinates.
    EXPECT_EQ(match->AddPlaceMarker(edinburgh), TGeocodeOutcome::Unmatched);
    EXPECT_FALSE(edinburgh.IsGeocoded());
    ASSERT_EQ(match->GetUnmatchedCount(), 1);

    WhenShown<TfrmGeocodeMatch>([&](TfrmGeocodeMatch& window) {
        const TPlaceSearch& search = window.PlaceSearch()->Searcher();
        // The results are ranked with the namesake abroad first, and that first result is selected
        // by default. Moving the grid's current index to row 1 changes SelectedResult, and Accept
        // then takes the Scottish place.
        ASSERT_EQ(search.Results().Count(), 2u);
        EXPECT_EQ(search.Results().Items(0).GetFullName(), "Edinburgh of the Seven Seas, Tristan da Cunha, Saint Helena");
        EXPECT_EQ(search.Results().Items(1).GetFullName(), "Edinburgh, City of Edinburgh, Scotland, United Kingdom");
        ASSERT_NE(window.PlaceSearch()->SelectedResult(), nullptr);
        EXPECT_EQ(window.PlaceSearch()->SelectedResult(), &search.Results().Items(0));
        window.PlaceSearch()->Grid()->setCurrentIndex(window.PlaceSearch()->Grid()->model()->index(1, 0));
        ASSERT_EQ(window.PlaceSearch()->SelectedResult(), &search.Results().Items(1));
        window.RememberBox()->setChecked(false);
        QTest::mouseClick(window.AcceptButton(), Qt::LeftButton);
    });
    match->exec();
    EXPECT_EQ(match->GetUnmatchedCount(), 0);
    EXPECT_NEAR(edinburgh.GetLatitude(), 55.95206, 1e-6);
}

// The lists' loop over place markers: a bare town's name is held back until every marker has
// been through the rule, then taken where another sure place lies in its country and listed
// where none does; a text saying there is no place is neither.
TEST_F(MatchPlaces, ABareTownsNameIsTakenOnlyWhereTheSetsOtherPlacesLie)
{
    // Builds one target per marker and runs the progress loop over them, with the given window
    // receiving whatever stays unmatched. The lambda supplies each target's own search text.
    const auto run = [](std::vector<TPlaceMarker*> markers, TfrmGeocodeMatch& window) {
        std::vector<TGeocodeTarget> targets;
        for (TPlaceMarker* marker : markers)
            targets.emplace_back(*marker);
        return RunProgressGeocoding(targets, window, "Geocoding Place Markers",
                                    [](const TGeocodeTarget& target) { return target.SearchText(); }, nullptr);
    };
    TPlaceMarker bareTown, scottish, unknown;
    bareTown.Name = "Chicago";
    scottish.Name = "Edinburgh, Scotland";
    unknown.Name = "- unknown -";
    // In the first run the Scottish place is the only sure one, and no sure place lies in the
    // United States. Bare Chicago is therefore listed, and the unknown text is skipped, giving
    // counts of 1, 1 and 1.
    TGeocodeCounts counts = run({&bareTown, &scottish, &unknown}, *match);
    EXPECT_EQ(counts.Gazetteer, 1u);
    EXPECT_EQ(counts.Unmatched, 1u);
    EXPECT_EQ(counts.Skipped, 1u);
    EXPECT_FALSE(bareTown.IsGeocoded());
    EXPECT_FALSE(unknown.IsGeocoded());
    ASSERT_EQ(match->GetUnmatchedCount(), 1);
    EXPECT_EQ(match->Unmatched()[0].Text, "Chicago");

    TPlaceMarker american;
    american.Name = "Springfield, Illinois";
    // A fresh window without a personal dictionary, so nothing listed in the first run carries
    // over.
    TfrmGeocodeMatch another;
    another.PlaceSearch()->SetPlaceDB(&gazetteer);
    // Springfield, Illinois is a sure place in the United States, so bare Chicago is now taken.
    // Both count as gazetteer matches and nothing is listed.
    counts = run({&bareTown, &american}, another);
    EXPECT_EQ(counts.Gazetteer, 2u);
    EXPECT_EQ(another.GetUnmatchedCount(), 0);
    EXPECT_NEAR(bareTown.GetLatitude(), 41.85, 1e-6);
}

TEST_F(MatchPlaces, CloseLeavesTheListedPlacesAndTheDictionaryAsTheyAre)
{
    match->AddPlaceMarker(springfield);
    WhenShown<TfrmGeocodeMatch>([&](TfrmGeocodeMatch& window) {
        // Without a selected entry nothing happens.
        window.PlaceList()->setCurrentRow(-1);
        QTest::mouseClick(window.IgnoreButton(), Qt::LeftButton);
        EXPECT_EQ(window.GetUnmatchedCount(), 1);
        QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
    });
    // Close still ends exec with Accepted, yet the marker keeps its unmatched state.
    EXPECT_EQ(match->exec(), QDialog::Accepted);
    EXPECT_EQ(match->GetUnmatchedCount(), 1);
    EXPECT_FALSE(springfield.IsGeocoded());
    match.reset();
    // No choice was remembered, so destroying the window writes no dictionary file.
    EXPECT_FALSE(std::filesystem::exists(personal.FileName()));
}

}  // namespace
}  // namespace orvane::atlas
