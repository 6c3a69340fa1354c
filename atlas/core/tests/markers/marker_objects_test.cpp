/*
 * Tests symbols and connectors made by hand on a rebuilt place-marker set. They cover event lines,
 * hints and drawn labels under a year window, hiding, rectangles and hits across the 180°
 * meridian, connector drawing, the map object interface, and a symbol outliving rebuilds. The
 * MarkerObjects fixture adds one TOVPlaceMarkers set to the list and rebuilds it before each test.
 * Its helpers make place markers kept alive in `hand`, bind symbols and connectors to the set's
 * layers and presenter IDs, and move the list's year window. After Render they read back the
 * recorder's chains and titles. Each test builds objects, sets a window, then checks GetHint,
 * GetHidden or the recorded drawing.
 */
#include "atlas/core/markers/marker_connector.h"
#include "atlas/core/markers/marker_symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "atlas/core/markers/marker_presenters.h"
#include "atlas/core/markers/place_markers.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_source.h"
#include "atlas/core/tests/marker_fixture.h"
#include "atlas/core/tests/preferences_fixture.h"

namespace orvane::atlas {
namespace {

using engine::GUPerDegree;
using testing_support::MarkerFixture;
using testing_support::ScopedPreferences;
using testing_support::Year;

// Takes latitude first but hands longitude first to DegreesToPointLL, so test data can be written
// as (latitude, longitude) throughout.
engine::TGPointLL Degrees(double latitude, double longitude) { return engine::DegreesToPointLL(longitude, latitude); }

class MarkerObjects : public MarkerFixture, public ::testing::Test {
protected:
    // The set is added to the list and rebuilt once before every test body; `set` refers to that
    // item, not a copy.
    MarkerObjects() : set(List().AddItem<TOVPlaceMarkers>()) { set.Rebuild(); }

    // A place marker of the set's own (not drawn by a rebuild) for objects made by hand.
    const TPlaceMarker& Marker(double latitude, double longitude, int year = 0)
    {
        // Each marker is owned by `hand` for the whole test, so the references and pointers given
        // to symbols and connectors never dangle.
        auto marker = std::make_unique<TPlaceMarker>();
        marker->SetLatitude(latitude);
        marker->SetLongitude(longitude);
        // A year of 0 leaves Date at its default, which is how the tests make an undated marker.
        if (year)
            marker->Date = Year(year);
        // A vector of unique_ptr keeps each marker's address fixed even when the vector grows, so
        // the reference returned below stays good.
        hand.push_back(std::move(marker));
        return *hand.back();
    }

    engine::TGRef<TMarkerSymbol> Symbol(double latitude, double longitude)
    {
        // Binds the symbol to this set, its symbol layer and the symbol presenter's ID.
        // ObjectsAnswerTheMapObjectInterface expects the first such symbol to join the symbol
        // layer's object source with ID 1.
        return TMarkerSymbol::CreateForPlaceMarker(&set, &set.SymbolLayer(), set.SymbolPresenter().PresenterID(),
                                                   Marker(latitude, longitude));
    }

    // Each place is {latitude, longitude, year}; the year arrives as a double in the array and is
    // cast back to int.
    engine::TGRef<TMarkerConnector> Connector(std::initializer_list<std::array<double, 3>> places)
    {
        auto connector = TMarkerConnector::Create(&set, &set.ConnectorLayer(), set.ConnectorPresenter().PresenterID());
        // Places are added in the order given, and consecutive pairs are what the drawing test
        // expects as segments.
        for (const auto& [latitude, longitude, year] : places)
            connector->AddPlace(&Marker(latitude, longitude, static_cast<int>(year)));
        return connector;
    }

    void Window(int first, int last)
    {
        // Both bounds go on the list, so they apply to every set; passing kOpenMinYear and
        // kOpenMaxYear is how the tests remove the window.
        List().FilterMinYear = first;
        List().FilterMaxYear = last;
    }

    // The chains drawn in the connector colour of these tests (not the map's surface).
    std::vector<engine::TGRecordingRenderer::Chain> BlueChains()
    {
        std::vector<engine::TGRecordingRenderer::Chain> chains;
        // Only chains in clBlue are kept, the connector colour
        // ConnectorsDrawArcsBetweenPlacesInTheWindow sets, so other chains the map draws don't
        // disturb the counts.
        for (const auto& chain : Recorder().Chains())
            if (chain.Pen.Color() == engine::clBlue)
                chains.push_back(chain);
        return chains;
    }

    std::vector<std::string> DrawnTitles() const
    {
        std::vector<std::string> texts;
        // Recorder() is not const, so the const_cast lets this const helper reach the recorded
        // titles.
        for (const auto& title : const_cast<MarkerObjects*>(this)->Recorder().Titles())
            texts.push_back(title.Text);
        return texts;
    }

    // The set built in the constructor; every helper binds its objects to it.
    TOVPlaceMarkers& set;
    // Owns the markers made by Marker() until the fixture is destroyed.
    std::vector<std::unique_ptr<TPlaceMarker>> hand;
};

// Nine lines, eight inside 1800–1900: the hint lists the first five distinct texts (b once, though
// it has two lines), then the count of lines in the window. Six texts are drawn, so g is left out,
// and a text shared by two lines is counted twice but labelled once.
TEST_F(MarkerObjects, NineLinesShowSixLabelsAndAHintOfFiveTextsAndTheCount)
{
    ScopedPreferences preferences;
    auto symbol = Symbol(10, 10);
    for (const char* text : {"a", "c", "d", "e", "f", "g"})
        symbol->AddEvent(text, 1850, 1850);
    symbol->AddEvent("b", 1850, 1850);
    symbol->AddEvent("b", 1860, 1860);
    // This line is what makes the count 8 inside the window and 9 without one.
    symbol->AddEvent("z", 1700, 1700);  // outside the window
    ASSERT_EQ(symbol->Events().size(), 9u);
    Window(1800, 1900);
    EXPECT_EQ(symbol->GetHint(), "a\nb\nc\nd\ne\n  (8 events)");
    Render();
    EXPECT_EQ(DrawnTitles(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));

    Window(kOpenMinYear, kOpenMaxYear);
    EXPECT_EQ(symbol->GetHint(), "a\nb\nc\nd\ne\n  (9 events)");
    auto few = Symbol(20, 20);
    // The hint trims " x " to "x", and a line open at both ends shows when there is no window.
    few->AddEvent(" x ", 1850, 1850);
    few->AddEvent("y", kOpenMinYear, kOpenMaxYear);
    EXPECT_EQ(few->GetHint(), "x\ny");
    // A symbol with no lines has an empty hint.
    EXPECT_EQ(Symbol(30, 30)->GetHint(), "");
}

// Events are expected to stay sorted by (Text, MinYear, MaxYear) with no repeats, whether added
// one at a time or in bulk.
TEST_F(MarkerObjects, LinesAreSortedWithoutRepeatsAndTheBulkFormAgrees)
{
    auto one = Symbol(10, 10);
    auto bulk = Symbol(10, 10);
    // A fixed seed makes the 300 lines the same on every run.
    std::mt19937 random(7);
    std::vector<TMarkerSymbolEvent> lines;
    for (int i = 0; i < 300; ++i) {
        const int pick = static_cast<int>(random() % 6);
        // About one line in six has an empty text, one in six the padded "  Leeds ", and the rest
        // L0 to L4, so repeats are certain.
        const std::string text = pick == 0 ? "" : pick == 1 ? "  Leeds " : "L" + std::to_string(random() % 5);
        // One in four starts open; the rest start at 1800 to 1802 and end open, on the same year,
        // or one year later.
        const std::int32_t first = random() % 4 == 0 ? kOpenMinYear : 1800 + static_cast<int>(random() % 3);
        const std::int32_t last = random() % 4 == 0 ? kOpenMaxYear : first + static_cast<int>(random() % 2);
        lines.push_back({text, first, last});
        one->AddEvent(text, first, last);
    }
    bulk->AddEvents(lines);
    // Element-by-element equality: bulk adding must keep exactly the lines, and the order, that
    // single adds keep.
    EXPECT_TRUE(std::ranges::equal(one->Events(), bulk->Events()));
    for (std::size_t at = 1; at < one->Events().size(); ++at) {
        const TMarkerSymbolEvent& a = one->Events()[at - 1];
        const TMarkerSymbolEvent& b = one->Events()[at];
        // A strict less-than between neighbours proves both the sort order and that no line
        // appears twice.
        EXPECT_TRUE(std::tie(a.Text, a.MinYear, a.MaxYear) < std::tie(b.Text, b.MinYear, b.MaxYear));
    }
    EXPECT_EQ(one->Events().front().Text, "");  // an empty text with a year is kept
    for (const TMarkerSymbolEvent& line : one->Events())
        EXPECT_FALSE(line.Text.empty() && line.MinYear == kOpenMinYear && line.MaxYear == kOpenMaxYear);
}

// Hiding depends on a symbol's lines, the undated preference and its set's year span.
TEST_F(MarkerObjects, TheWindowHidesSymbolsByTheirLinesAndTheSetsSpan)
{
    auto undated = Symbol(10, 10);
    undated->AddEvent("Farm", kOpenMinYear, kOpenMaxYear);
    auto listless = Symbol(20, 20);
    auto dated = Symbol(30, 30);
    dated->AddEvent("Mill", 1860, 1870);
    dated->AddEvent("Mill", 1950, 1950);

    // With no window even a symbol whose only line is undated shows.
    EXPECT_FALSE(undated->GetHidden());  // no window
    Window(1850, 1900);
    {
        ScopedPreferences withoutUndated({false});
        EXPECT_TRUE(undated->GetHidden());
        // A symbol with no lines stays shown under a window.
        EXPECT_FALSE(listless->GetHidden());
        EXPECT_FALSE(dated->GetHidden());
        EXPECT_NE(dated->PointInMER(dated->GetCentroid(), 0), 0);
        Window(1880, 1940);
        // 1880–1940 misses both 1860–1870 and 1950, so every line is out and the symbol hides.
        EXPECT_TRUE(dated->GetHidden());
        EXPECT_EQ(dated->PointInMER(dated->GetCentroid(), 0), 0) << "a hidden object is never hit";
        Window(1850, 1900);
    }
    {
        ScopedPreferences withUndated({true});
        // With the preference on, the undated line counts as shown under any window.
        EXPECT_FALSE(undated->GetHidden());
    }

    // A set whose span misses the window hides every symbol, undated lines and all.
    auto& old = List().AddItem<TOVPlaceMarkers>();
    // Three markers: 1700, 1750 and one undated (year 0 gives a default TFlexDate).
    for (const int year : {1700, 1750, 0}) {
        auto marker = std::make_unique<TPlaceMarker>();
        marker->SetLatitude(40);
        marker->Label = "Old";
        marker->Date = year ? Year(year) : genealogy::TFlexDate{};
        old.Add(std::move(marker));
    }
    old.Rebuild();
    ScopedPreferences withUndated({true});
    Window(1800, 1900);
    const auto symbols = Symbols(old.SymbolLayer());
    // One symbol per marker, in the order added, so index 2 is the undated one.
    ASSERT_EQ(symbols.size(), 3u);
    for (const TMarkerSymbol* symbol : symbols)
        EXPECT_TRUE(symbol->GetHidden());
    // 1740–1900 now overlaps the set's span of 1700–1750, so its undated symbol shows again with
    // the preference on.
    Window(1740, 1900);
    EXPECT_FALSE(symbols[2]->GetHidden());  // the undated one
}

// A symbol labels each text of its shown lines once, in the order of the texts, whether its
// lines all say the same (a set labelled by the place alone) or the shown ones are anywhere
// among the others.
TEST_F(MarkerObjects, ASymbolLabelsEachTextOfItsShownLinesOnce)
{
    ScopedPreferences preferences;
    // One event line of a single year, used as both MinYear and MaxYear.
    struct Line {
        const char* Text;
        int Year;
    };
    // InWindow picks 1800–1900 or no window; Drawn is the expected labels; OneText is the expected
    // LinesShareOneText, which depends only on the texts, not the window.
    struct Case {
        const char* Name;
        std::vector<Line> Lines;
        bool InWindow;
        std::vector<std::string> Drawn;
        bool OneText;
    };
    const std::vector<Case> cases = {
        {"one text", {{"Mill", 1850}, {"Mill", 1860}, {"Mill", 1870}}, true, {"Mill"}, true},
        {"one text, no window", {{"Mill", 1850}, {"Mill", 1950}}, false, {"Mill"}, true},
        {"one text, partly outside", {{"Mill", 1950}, {"Mill", 1850}, {"Mill", 1700}}, true, {"Mill"}, true},
        {"the last text outside", {{"Mill", 1850}, {"Mill", 1860}, {"Quay", 1950}}, true, {"Mill"}, false},
        {"the first text outside", {{"Farm", 1950}, {"Mill", 1850}, {"Mill", 1860}}, true, {"Mill"}, false},
        {"texts in turn", {{"Mill", 1850}, {"Farm", 1860}, {"Mill", 1870}, {"Quay", 1880}}, true, {"Farm", "Mill", "Quay"}, false},
        {"the last text's lines partly outside", {{"Farm", 1850}, {"Mill", 1950}, {"Mill", 1860}}, true, {"Farm", "Mill"}, false},
        {"a later text added last", {{"Mill", 1850}, {"Mill", 1860}, {"Quay", 1870}}, false, {"Mill", "Quay"}, false},
        {"an earlier text added last", {{"Mill", 1850}, {"Mill", 1860}, {"Farm", 1870}}, false, {"Farm", "Mill"}, false},
    };
    // Each case runs twice, once with lines added one by one and once in bulk, and both must draw
    // the same labels.
    for (const Case& test : cases) {
        for (const bool atOnce : {false, true}) {
            auto symbol = Symbol(10, 10);
            std::vector<TMarkerSymbolEvent> lines;
            for (const Line& line : test.Lines) {
                if (atOnce)
                    lines.push_back({line.Text, line.Year, line.Year});
                else
                    symbol->AddEvent(line.Text, line.Year, line.Year);
            }
            if (atOnce)
                symbol->AddEvents(std::move(lines));
            // E.g. "the last text outside" is false even though only Mill is drawn, because Quay
            // is still among the lines.
            EXPECT_EQ(symbol->LinesShareOneText(), test.OneText) << test.Name;
            if (test.InWindow)
                Window(1800, 1900);
            else
                Window(kOpenMinYear, kOpenMaxYear);
            Render();
            // Labels follow text order, not insertion order: Farm added last still comes before
            // Mill.
            EXPECT_EQ(DrawnTitles(), test.Drawn) << test.Name << (atOnce ? ", lines added at once" : "");
            // Removing the symbol keeps the next Render from drawing this case's labels with the
            // next one's.
            set.SymbolLayer().GetObjectSource().Remove(*symbol);
        }
    }
}

// What a symbol shows is worked out once for a window and kept: each change that bears on it
// must show at once, in the symbol, its hint and its drawn labels alike.
TEST_F(MarkerObjects, WhatASymbolShowsFollowsEachChangeOfWindowLinesAndUndatedChoice)
{
    ScopedPreferences withoutUndated({false});
    auto symbol = Symbol(10, 10);
    symbol->AddEvent("Mill", 1860, 1860);
    // Checks hiding, hint and drawn labels together after each step, since all three must reflect
    // the same up-to-date state.
    const auto expect = [&](bool hidden, const std::string& hint, const std::vector<std::string>& drawn,
                            const char* step) {
        EXPECT_EQ(symbol->GetHidden(), hidden) << step;
        EXPECT_EQ(symbol->GetHint(), hint) << step;
        Render();
        EXPECT_EQ(DrawnTitles(), drawn) << step;
    };
    Window(1850, 1870);
    expect(false, "Mill", {"Mill"}, "the line in the window");
    Window(1900, 1950);
    // 1860 is outside 1900–1950 and there are no other lines, so the symbol hides and shows
    // nothing.
    expect(true, "", {}, "the window moved past it");
    symbol->AddEvent("Farm", 1920, 1920);
    // A single add must refresh what is shown: Farm 1920 falls in the window.
    expect(false, "Farm", {"Farm"}, "a line added in the window");
    symbol->AddEvents({{"Barn", kOpenMinYear, kOpenMaxYear}, {"Kiln", 1930, 1935}});
    // Barn is undated and the preference is off, so only Kiln joins Farm.
    expect(false, "Farm\nKiln", {"Farm", "Kiln"}, "lines added in bulk, one undated");
    {
        ScopedPreferences withUndated({true});
        expect(false, "Barn\nFarm\nKiln", {"Barn", "Farm", "Kiln"}, "undated events shown");
    }
    // Leaving the preference scope must drop Barn again, so the choice is not held in the symbol
    // from before.
    expect(false, "Farm\nKiln", {"Farm", "Kiln"}, "undated events hidden again");
    Window(kOpenMinYear, kOpenMaxYear);
    // With no window every line shows, undated Barn and 1860 Mill included.
    expect(false, "Barn\nFarm\nKiln\nMill", {"Barn", "Farm", "Kiln", "Mill"}, "no window");
    Window(1900, 1950);
    // Returning to an earlier window must give the earlier result, not a stale one.
    expect(false, "Farm\nKiln", {"Farm", "Kiln"}, "the same window again");
    Window(kOpenMinYear, kOpenMaxYear);
    symbol->AddEvent("Weir", 1940, 1940);
    // The line is added while no window is set, so it is shown at once.
    expect(false, "Barn\nFarm\nKiln\nMill\nWeir", {"Barn", "Farm", "Kiln", "Mill", "Weir"}, "a line added, no window");
    Window(1900, 1950);
    // Weir 1940 is in 1900–1950, so it must appear once the window returns, although it was added
    // under another window.
    expect(false, "Farm\nKiln\nWeir", {"Farm", "Kiln", "Weir"}, "back to the window with the new line");
}

// Two places at 170 and −170 are 20 degrees apart across the 180° meridian, against 340 the other
// way, so the rectangle starts at 170 and runs 20 degrees east.
TEST_F(MarkerObjects, ConnectorRectanglesTakeTheNarrowerWayRoundTheGlobe)
{
    auto across = Connector({{10, 170, 0}, {20, -170, 0}});
    const engine::TGMER crossing = across->GetMER();
    EXPECT_EQ(crossing.Left, 170 * GUPerDegree);
    // The +1 makes the width cover both end units: 170·GU through 190·GU inclusive.
    EXPECT_EQ(crossing.Width, 20 * GUPerDegree + 1);
    EXPECT_EQ(crossing.Bottom, 10 * GUPerDegree);
    EXPECT_EQ(crossing.Height, 10 * GUPerDegree + 1);

    auto direct = Connector({{10, -10, 0}, {20, 10, 0}, {15, 0, 0}});
    // Without a crossing the rectangle is just the span of the places: −10 to 10 by 10 to 20, each
    // +1.
    EXPECT_EQ(direct->GetMER(), engine::MakeMER(-10 * GUPerDegree, 10 * GUPerDegree, 20 * GUPerDegree + 1,
                                                10 * GUPerDegree + 1));
    auto east = Connector({{0, 30, 0}, {5, 40, 0}});
    EXPECT_EQ(east->GetMER().Left, 30 * GUPerDegree);
    // A connector with no places has an empty rectangle.
    EXPECT_EQ(Connector({})->GetMER(), engine::TGMER{});
    // The test expects the default point as this connector's centroid.
    EXPECT_EQ(across->GetCentroid(), engine::TGPointLL{});
}

// The segment from (10, 170) to (20, −170) reaches the meridian halfway along, at latitude 15, and
// must be hit from both sides there.
TEST_F(MarkerObjects, AClickNearTheMeridianCrossingHitsHalfWayUp)
{
    auto line = Connector({{10, 170, 0}, {20, -170, 0}});
    // A tenth of a degree of tolerance.
    const std::int32_t tolerance = GUPerDegree / 10;
    EXPECT_TRUE(line->PointInObject(Degrees(15, 179.99), tolerance));
    EXPECT_TRUE(line->PointInObject(Degrees(15, -179.99), tolerance));
    // At latitude 16 the click is a degree off the segment at the meridian.
    EXPECT_FALSE(line->PointInObject(Degrees(16, 179.99), tolerance));
    // Longitude 0 lies on the long way round, which the segment does not take.
    EXPECT_FALSE(line->PointInObject(Degrees(15, 0), tolerance));
    // A quarter of the way along: 12.5 degrees north at 175.
    EXPECT_TRUE(line->PointInObject(Degrees(12.5, 175), tolerance));

    auto plain = Connector({{0, 0, 0}, {10, 10, 0}, {10, 20, 0}});
    EXPECT_TRUE(plain->PointInObject(Degrees(5, 5), tolerance));
    EXPECT_TRUE(plain->PointInObject(Degrees(10, 15), tolerance));
    // (0, 10) lies between the two segments' ends but on neither segment.
    EXPECT_FALSE(plain->PointInObject(Degrees(0, 10), tolerance));
}

// A connector draws one open chain per pair of consecutive places, with the set's connector colour
// and width; a place outside the window drops the segments touching it.
TEST_F(MarkerObjects, ConnectorsDrawArcsBetweenPlacesInTheWindow)
{
    ScopedPreferences preferences;
    set.SymbolArtist().ConnectorSize = 3;
    set.SymbolArtist().ConnectorColor = engine::clBlue;
    // A single place has no pair to join.
    Connector({{10, 10, 1850}});  // one place: nothing
    Render();
    EXPECT_TRUE(BlueChains().empty());

    Connector({{0, 0, 1850}, {0, 20, 1860}, {0, 40, 1900}});
    Render();
    const auto chains = BlueChains();
    // Three places give two segments.
    ASSERT_EQ(chains.size(), 2u);
    const auto& first = chains[0];
    EXPECT_FALSE(first.Closed);
    EXPECT_EQ(first.Pen.Color(), engine::clBlue);
    EXPECT_EQ(first.Pen.Width(), 3);
    EXPECT_EQ(first.Points.front(), Screen(0, 0));
    EXPECT_EQ(first.Points.back(), Screen(0, 20));

    // 1855–1950 drops 1850, so only the segment 1860 to 1900 remains.
    Window(1855, 1950);  // the first place is outside: only the second segment
    Render();
    ASSERT_EQ(BlueChains().size(), 1u);
    EXPECT_EQ(BlueChains()[0].Points.front(), Screen(0, 20));
}

// A square symbol is drawn centred on its place, and hit tests use the symbol's radius in globe
// units.
TEST_F(MarkerObjects, SymbolsAreDrawnAndHitWithinTheirSquare)
{
    set.SymbolArtist().Shape = ssSquare;
    set.SymbolArtist().Size = 10;
    set.SymbolArtist().BorderSize = 2;
    auto symbol = Symbol(10, 20);
    Render();
    ASSERT_EQ(Recorder().Shapes().size(), 1u);
    const engine::TPoint centre = Screen(10, 20);
    // Size 10 gives 5 pixels on each side of the centre.
    EXPECT_EQ(Recorder().Shapes()[0].Rect,
              (engine::TRect{centre.X - 5, centre.Y - 5, centre.X + 5, centre.Y + 5}));

    // Two pixels a degree: the square of 12 pixels reaches 3 degrees either way.
    TOVSymbolPresenter& presenter = set.SymbolPresenter();
    EXPECT_EQ(presenter.SymbolRadius(), 3 * GUPerDegree);
    // 2.9 degrees off on both axes is still inside the 3-degree reach; 3.1 degrees north is not.
    EXPECT_TRUE(presenter.HitTest(Degrees(12.9, 22.9), *symbol, 0));
    EXPECT_FALSE(presenter.HitTest(Degrees(13.1, 20), *symbol, 0));
    std::int32_t radius = 5;
    // A smaller requested radius is raised to the symbol's radius.
    presenter.AdjustHitRadius(radius);
    EXPECT_EQ(radius, 3 * GUPerDegree);
    // A lookup from the root layer finds the symbol at a point within its square.
    EXPECT_EQ(Globe().RootLayer()->ObjectAtLL(Degrees(11, 21)).get(), symbol.get());
}

TEST_F(MarkerObjects, ObjectsAnswerTheMapObjectInterface)
{
    auto symbol = Symbol(10, 20);
    auto line = Connector({{1, 1, 0}, {2, 2, 0}});
    EXPECT_EQ(symbol->GetClassName(), "TMarkerSymbol");
    EXPECT_EQ(line->GetClassName(), "TMarkerConnector");
    // The first symbol added to the source is given ID 1.
    EXPECT_EQ(symbol->GetObjectID(), 1u);
    EXPECT_EQ(symbol->GetObjectSource(), &set.SymbolLayer().GetObjectSource());
    EXPECT_EQ(symbol->GetLayer(), &set.SymbolLayer());
    // A point symbol's rectangle is one unit wide and high at its longitude and latitude.
    EXPECT_EQ(symbol->GetMER(), engine::MakeMER(20 * GUPerDegree, 10 * GUPerDegree, 1, 1));
    EXPECT_TRUE(symbol->InMER(engine::MakeMER(19 * GUPerDegree, 9 * GUPerDegree, 2 * GUPerDegree, 2 * GUPerDegree)));
    EXPECT_EQ(symbol->GetColumnText(0), "");
    EXPECT_EQ(symbol->GetDataLink(), nullptr);

    symbol->SetSelected(true);
    EXPECT_TRUE(symbol->GetSelected());
    // Selection goes through the layer's selection set by object ID.
    EXPECT_TRUE(set.SymbolLayer().Selection().Contains(symbol->GetObjectID()));
    symbol->SetSelected(false);
    EXPECT_FALSE(set.SymbolLayer().Selection().Contains(symbol->GetObjectID()));

    const engine::TGMapObjectRef copy = symbol->Clone();
    // The clone reports the base class name but keeps the presenter ID.
    EXPECT_EQ(copy->GetClassName(), "TMarkerObject");
    EXPECT_EQ(copy->GetPresenterID(), symbol->GetPresenterID());
    EXPECT_EQ(set.SymbolLayer().GetObjectSource().GetObjectCount(), 1u) << "a clone joins no source";
}

// A set's symbols are made together in its store; one held elsewhere (the map's hint) outlives
// the set's next rebuilds with its lines, forgetting the set and its place.
TEST_F(MarkerObjects, ASymbolHeldPastItsSetsRebuildsKeepsItsLines)
{
    TPlaceMarker farm;
    farm.Label = "Farm";
    farm.SetLatitude(10);
    farm.SetLongitude(10);
    farm.Date = Year(1850);
    // This overload takes the marker by value rather than as a unique_ptr.
    set.Add(std::move(farm));
    set.Rebuild();
    const engine::TGMapObjectRef held = set.SymbolLayer().GetObjectSource().ObjectByID(1);
    ASSERT_TRUE(held);
    set.Rebuild();
    set.Rebuild();
    const auto& symbol = dynamic_cast<TMarkerSymbol&>(*held);
    // After the rebuilds the held symbol has no marker and no place.
    EXPECT_EQ(symbol.Marker(), nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(symbol.Place()));
    EXPECT_EQ(symbol.GetHint(), "Farm");
    ASSERT_EQ(symbol.Events().size(), 1u);
    // The hint and events it had stay with it.
    EXPECT_EQ(symbol.Events()[0], (TMarkerSymbolEvent{"Farm", 1850, 1850}));
    // ID 1 in the source is now a different, freshly built symbol.
    EXPECT_NE(set.SymbolLayer().GetObjectSource().ObjectByID(1).get(), held.get());
}

}  // namespace
}  // namespace orvane::atlas
