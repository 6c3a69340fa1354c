/*
 * Tests TOVPlaceMarkers and TPlaceMarker: how Rebuild turns the markers into symbols and connector
 * lines, how coordinates are stored as integers, and how list operations keep each marker at a
 * fixed address. The fixture adds a labelled, positioned marker and keeps the reference Add
 * returns, so later checks can compare addresses. Its Lines helper writes each connector as the
 * labels it passes, joined by dashes. After MoveAt, symbols and lines still point to the same
 * markers, and the drawn order changes only when Rebuild runs again.
 */
#include "atlas/core/markers/place_markers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atlas/core/tests/marker_fixture.h"
#include "atlas/core/tests/preferences_fixture.h"

namespace orvane::atlas {
namespace {

using testing_support::MarkerFixture;
using testing_support::Year;

class PlaceMarkers : public MarkerFixture, public ::testing::Test {
protected:
    // Returns the reference Add gives for the stored marker; tests keep it to check that later
    // list changes do not move the marker.
    TPlaceMarker& AddMarker(TOVPlaceMarkers& set, const std::string& label, double latitude, double longitude)
    {
        auto marker = std::make_unique<TPlaceMarker>();
        marker->Label = label;
        marker->SetLatitude(latitude);
        marker->SetLongitude(longitude);
        return set.Add(std::move(marker));
    }

    // The labels of the markers each connector passes, one text per connector: "A-B".
    static std::vector<std::string> Lines(const TOVPlaceMarkers& set)
    {
        std::vector<std::string> lines;
        for (const TMarkerConnector* connector : Connectors(set.ConnectorLayer())) {
            std::string line;
            for (const TMarkerPlace& place : connector->Places())
                line += (line.empty() ? "" : "-") + std::get<const TPlaceMarker*>(place)->Label;
            lines.push_back(line);
        }
        return lines;
    }

    // Gives each test its own preferences for the time it runs.
    testing_support::ScopedPreferences preferences;
};

TEST_F(PlaceMarkers, LinesEndWhereDrawLineIsOffAndRunPastHiddenMarkers)
{
    auto& set = List().AddItem<TOVPlaceMarkers>();
    // A connector size above zero makes Rebuild draw lines; it is set to zero later to check that
    // lines disappear.
    set.SymbolArtist().ConnectorSize = 2;
    AddMarker(set, "A", 10, 10);
    TPlaceMarker& b = AddMarker(set, "B", 20, 20);
    AddMarker(set, "C", 30, 30);
    AddMarker(set, "D", 40, 40);
    // With DrawLine off, B still ends the first line but no line leaves it, so the four markers
    // give A-B and C-D.
    b.DrawLine = false;
    set.Rebuild();
    EXPECT_EQ(Lines(set), (std::vector<std::string>{"A-B", "C-D"}));
    EXPECT_EQ(Symbols(set.SymbolLayer()).size(), 4u);

    // Hidden, B gets no symbol and is skipped by the line, so its DrawLine no longer splits
    // anything: A-C-D.
    b.Visible = false;
    set.Rebuild();
    EXPECT_EQ(Lines(set), (std::vector<std::string>{"A-C-D"}));
    EXPECT_EQ(Symbols(set.SymbolLayer()).size(), 3u);

    // Zero connector size removes every line but keeps the three symbols.
    set.SymbolArtist().ConnectorSize = 0;
    set.Rebuild();
    EXPECT_TRUE(Lines(set).empty());
    EXPECT_EQ(Symbols(set.SymbolLayer()).size(), 3u);
}

TEST_F(PlaceMarkers, EachDrawnMarkerGetsASymbolWithOneLineAndItsYears)
{
    auto& set = List().AddItem<TOVPlaceMarkers>();
    TPlaceMarker& farm = AddMarker(set, "Farm", 53.74, -2.01);
    farm.Date = Year(1850);
    // A position of 0, 0 counts as not geocoded, so this marker gets no symbol.
    AddMarker(set, "Origin", 0, 0);  // not geocoded: no symbol
    TPlaceMarker& twin = AddMarker(set, "Farm", 53.74, -2.01);
    twin.Date = Year(1900);
    set.Rebuild();
    const auto symbols = Symbols(set.SymbolLayer());
    // The two Farm markers share one position yet give two symbols.
    ASSERT_EQ(symbols.size(), 2u);  // markers at one position keep symbols of their own
    ASSERT_EQ(symbols[0]->Events().size(), 1u);
    // The event holds the label and a span from 1850 to 1850, taken from Year(1850).
    EXPECT_EQ(symbols[0]->Events()[0], (TMarkerSymbolEvent{"Farm", 1850, 1850}));
    // MinYear and MaxYear run over both Farm markers: 1850 to 1900.
    EXPECT_EQ(set.MinYear(), 1850);
    EXPECT_EQ(set.MaxYear(), 1900);
}

TEST_F(PlaceMarkers, CoordinatesAreStoredInTenMillionthsOfADegree)
{
    TPlaceMarker marker;
    marker.SetLatitude(51.5);
    // 51.5 × 10,000,000 = 515,000,000, and -0.1275 gives -1,275,000.
    EXPECT_EQ(marker.Latitude, 515'000'000);
    EXPECT_DOUBLE_EQ(marker.GetLatitude(), 51.5);
    marker.SetLongitude(-0.1275);
    EXPECT_EQ(marker.Longitude, -1'275'000);
    // A value far out of range is stored as 0.
    marker.SetLatitude(1e300);
    EXPECT_EQ(marker.Latitude, 0);
    // A default marker is not geocoded.
    EXPECT_FALSE(TPlaceMarker{}.IsGeocoded());
}

TEST_F(PlaceMarkers, ListOperationsKeepEveryMarkerWhereItIsStored)
{
    auto& set = List().AddItem<TOVPlaceMarkers>();
    TPlaceMarker& a = AddMarker(set, "A", 1, 1);
    TPlaceMarker& c = AddMarker(set, "C", 3, 3);
    TPlaceMarker b;
    b.Label = "B";
    // Inserting at row 1 puts B between A and C.
    TPlaceMarker& inserted = set.Insert(1, std::move(b));
    // Enough markers for the storage to grow by several blocks: the first ones stay put.
    for (int i = 0; i < 5000; ++i)
        AddMarker(set, "more", 5, 5);
    // After 5000 more additions, the references taken earlier still index to rows 1 and 2, and row
    // 0 is still the same object as `a`.
    EXPECT_EQ(set.IndexOf(&inserted), 1);
    EXPECT_EQ(set.IndexOf(&c), 2);
    EXPECT_EQ(&set.Places(0), &a);
    EXPECT_EQ(a.Label + inserted.Label + c.Label, "ABC");
    // Selects every row from 3 to the end, which is all 5000 added markers.
    const std::vector<int> more = [&] {
        std::vector<int> rows;
        for (int row = 3; row < set.PlaceCount(); ++row)
            rows.push_back(row);
        return rows;
    }();
    EXPECT_EQ(set.TakeAt(more).size(), 5000u);

    // A descending sort by label gives C, B, A; row 0 is then `c` itself, so sorting reorders the
    // rows without moving the markers.
    set.Sort([](const TPlaceMarker& x, const TPlaceMarker& y) { return x.Label > y.Label; });
    EXPECT_EQ(&set.Places(0), &c);
    // Remove returns the taken marker as an optional. A second Remove of the same pointer returns
    // an empty optional, and IndexOf gives -1.
    const std::optional<TPlaceMarker> removed = set.Remove(&a);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->Label, "A");
    EXPECT_EQ(set.PlaceCount(), 2);
    EXPECT_EQ(set.IndexOf(&a), -1);
    EXPECT_FALSE(set.Remove(&a));
    // Places throws std::out_of_range for a row past the end.
    EXPECT_THROW(set.Places(5), std::out_of_range);
    // A marker added later takes an emptied place.
    TPlaceMarker& d = AddMarker(set, "D", 4, 4);
    // D goes to the end as row 2, while C and B keep their addresses at rows 0 and 1.
    EXPECT_EQ(set.Places(2).Label, "D");
    EXPECT_EQ(&set.Places(0), &c);
    EXPECT_EQ(&set.Places(1), &inserted);
    EXPECT_EQ(set.IndexOf(&d), 2);
    // Adding a null pointer throws std::invalid_argument.
    EXPECT_THROW(set.Add(std::unique_ptr<TPlaceMarker>()), std::invalid_argument);

    auto& copy = List().AddItem<TOVPlaceMarkers>();
    // Assign gives the copy its own markers in the same order, at addresses different from the
    // source's.
    copy.Assign(set);
    ASSERT_EQ(copy.PlaceCount(), 3);
    EXPECT_NE(&copy.Places(0), &set.Places(0));
    EXPECT_EQ(copy.Places(0).Label, "C");
    // Clearing the source leaves the copy's settings as they were.
    set.Clear();
    EXPECT_EQ(set.PlaceCount(), 0);
    EXPECT_EQ(copy.LabelSettings().Template, "[Label]");
}

// The symbols and lines of a set refer to its markers: moving markers in the list leaves them
// pointing to the same markers, and a set cleared and filled again draws the new ones.
TEST_F(PlaceMarkers, MovingMarkersKeepsTheMapsReferencesToThem)
{
    auto& set = List().AddItem<TOVPlaceMarkers>();
    set.SymbolArtist().ConnectorSize = 1;
    AddMarker(set, "A", 10, 10);
    AddMarker(set, "B", 20, 20);
    AddMarker(set, "C", 30, 30);
    set.Rebuild();
    const std::vector<int> first{0};
    // Moving row 0 with target 2 leaves A at row 2, so the rows become B C A.
    set.MoveAt(first, 2);
    EXPECT_EQ(set.Places(2).Label, "A");
    // Before Rebuild the line still runs A-B-C, because the connector points to the markers
    // themselves, not to rows.
    EXPECT_EQ(Lines(set), (std::vector<std::string>{"A-B-C"}));
    for (const TMarkerSymbol* symbol : Symbols(set.SymbolLayer()))
        EXPECT_EQ(std::get<const TPlaceMarker*>(symbol->Place())->Label, symbol->Events()[0].Text);
    set.Rebuild();
    EXPECT_EQ(Lines(set), (std::vector<std::string>{"B-C-A"}));
    // After Clear and a new marker, Rebuild must draw only D: one symbol, and a line made of D
    // alone.
    set.Clear();
    AddMarker(set, "D", 40, 40);
    set.Rebuild();
    EXPECT_EQ(Symbols(set.SymbolLayer()).size(), 1u);
    EXPECT_EQ(Lines(set), (std::vector<std::string>{"D"}));
}

}  // namespace
}  // namespace orvane::atlas
