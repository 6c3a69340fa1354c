/*
 * Tests how a genealogy marker set turns the fixture's people, events and places into map symbols
 * and connector lines. Each test builds a small family with the FamilyFixture helpers that
 * MarkerFixture inherits. It adds a TOVGenealogyMarkers to the list, sets its choices and calls
 * Rebuild, then reads the symbol and connector layers and each symbol's event lines. The cases
 * cover LDS proxy events after a cut-off, places without coordinates, a shared marriage place,
 * event-type filters with their selection tags, place-only labels and Assign.
 */
#include "atlas/core/markers/genealogy_markers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "atlas/core/markers/marker_presenters.h"
#include "atlas/core/tests/marker_fixture.h"
#include "atlas/core/tests/preferences_fixture.h"

namespace orvane::atlas {
namespace {

using namespace genealogy;
using testing_support::Day;
using testing_support::MarkerFixture;
using testing_support::Year;

// Keeps the symbol's own line order, so comparisons check order as well as text.
std::vector<std::string> LineTexts(const TMarkerSymbol& symbol)
{
    std::vector<std::string> texts;
    for (const TMarkerSymbolEvent& line : symbol.Events())
        texts.push_back(line.Text);
    return texts;
}

class GenealogyMarkers : public MarkerFixture, public ::testing::Test {
protected:
    // A set over all people whose lines read event type and year, the choice most tests start
    // from.
    TOVGenealogyMarkers& EveryoneSet()
    {
        auto& set = List().AddItem<TOVGenealogyMarkers>();
        set.AllPeople = true;
        set.LabelSettings().Template = "[Event] [Year]";
        return set;
    }

    // Keeps preference changes inside one test.
    testing_support::ScopedPreferences preferences;
};

TEST_F(GenealogyMarkers, LDSProxyEventsAfterTheCutOffAreLeftOut)
{
    TGenPlace* temple = Place("Salt Lake City, Utah", 40.77, -111.89);
    TGenIndiv* born = Person("Ann", "Lee");
    Birth(born, Year(1800), Place("York, England", 53.96, -1.08));
    Event(born, "LDS Baptism", Year(1950), temple);
    Event(born, "LDS Baptism", Year(1850), temple);
    // An undated baptism is kept and makes a line without a year.
    Event(born, "LDS Baptism", {}, temple);
    // The "LDS " match is case-sensitive, so this type is never filtered.
    Event(born, "Lds baptism", Year(1990), temple);  // not an "LDS " type: always kept
    TGenIndiv* died = Person("Bob", "Lee");
    // Bob's death has no date and no place, so his 1999 endowment stays and his death makes no
    // symbol.
    Death(died, {}, nullptr);  // a death without a date keeps everything
    Event(died, "LDS Endowment", Year(1999), temple);

    auto& set = EveryoneSet();
    set.Rebuild();
    // Two symbols remain, York and the temple. Ann's cut-off is 1800 + 110 = 1910, so her 1950
    // baptism is dropped and the 1850 one kept.
    EXPECT_EQ(Symbols(set.SymbolLayer()).size(), 2u);
    const TMarkerSymbol* atTemple = SymbolFor(set.SymbolLayer(), temple);
    ASSERT_NE(atTemple, nullptr);
    EXPECT_EQ(LineTexts(*atTemple),
              (std::vector<std::string>{"LDS Baptism", "LDS Baptism 1850", "LDS Endowment 1999", "Lds baptism 1990"}));

    set.NoLDSProxyEvents = false;
    set.Rebuild();
    // With the filter off, the 1950 baptism adds the fifth line.
    EXPECT_EQ(LineTexts(*SymbolFor(set.SymbolLayer(), temple)).size(), 5u);
}

TEST_F(GenealogyMarkers, CutOffAddsAHundredAndTenYearsWithoutPassingTheLargestYear)
{
    struct Case {
        const char* name;
        TFlexDate birth;
        TFlexDate expected;
    };
    // A birth between 1800 and 1805 moves both ends by 110 years, giving 1910 to 1915.
    TFlexDate range = Year(1800);
    range.Date2 = Year(1805).Date1;
    range.Range = TDateRangeKind::Between;
    TFlexDate rangeCut = Year(1910);
    rangeCut.Date2 = Year(1915).Date1;
    rangeCut.Range = TDateRangeKind::Between;
    const Case cases[] = {
        {"plain", Year(1800), Year(1910)},
        {"range", range, rangeCut},
        {"near the largest year", Year(32700), Year(32767)},
        {"before the common era", Year(-200), Year(-90)},
        {"across the common era", Year(-44), Year(67)},  // there is no year 0
        {"no year", Day(0, 3, 5), TFlexDate{}},
        {"empty", TFlexDate{}, TFlexDate{}},
    };
    for (const Case& c : cases) {
        TGenIndiv* person = Person("P", c.name);
        Birth(person, c.birth);
        EXPECT_EQ(LDSCutOffDate(*person), c.expected) << c.name;
    }
    TGenIndiv* dead = Person("D", "Dead");
    Birth(dead, Year(1800));
    Death(dead, Year(1820));
    // A death date is the cut-off itself, in place of birth plus 110 years.
    EXPECT_EQ(LDSCutOffDate(*dead), Year(1820));
}

TEST_F(GenealogyMarkers, UngeocodedPlacesGetNoSymbolAndJoinNoLine)
{
    TGenIndiv* person = Person("Ann", "Lee");
    Birth(person, Year(1800), Place("Leeds", 53.8, -1.55));
    // A place made without coordinates sits at (0, 0) and counts as not geocoded.
    Event(person, "Residence", Year(1820), Place("Nowhere"));  // at (0, 0)
    Death(person, Year(1850), Place("Bath", 51.38, -2.36));
    auto& set = EveryoneSet();
    // A connector size above 0 turns on one line for each person.
    set.SymbolArtist().ConnectorSize = 2;
    set.Rebuild();
    EXPECT_EQ(Symbols(set.SymbolLayer()).size(), 2u);
    const auto connectors = Connectors(set.ConnectorLayer());
    ASSERT_EQ(connectors.size(), 1u);
    // The line runs through Leeds 1800 and Bath 1850 only, skipping the residence at Nowhere.
    ASSERT_EQ(connectors[0]->Places().size(), 2u);
    EXPECT_EQ(DateOfPlace(connectors[0]->Places()[0]), Year(1800));
    EXPECT_EQ(DateOfPlace(connectors[0]->Places()[1]), Year(1850));
    EXPECT_EQ(set.MinYear(), 1800);
    EXPECT_EQ(set.MaxYear(), 1850);

    // Size 0 draws no lines but still leaves both symbols.
    set.SymbolArtist().ConnectorSize = 0;
    set.Rebuild();
    EXPECT_TRUE(Connectors(set.ConnectorLayer()).empty());
    EXPECT_EQ(Symbols(set.SymbolLayer()).size(), 2u);
}

TEST_F(GenealogyMarkers, SpousesShareTheirMarriageSymbolAndBothLinesPassThroughIt)
{
    TGenIndiv* john = Person("John", "Smith", TGenSex::Male);
    TGenIndiv* mary = Person("Mary", "Jones", TGenSex::Female);
    TGenPlace* church = Place("St Mary's, Whitby", 54.49, -0.61);
    Birth(john, Year(1820), Place("Leeds", 53.8, -1.55));
    Birth(mary, Year(1822), Place("Hull", 53.74, -0.33));
    Event(Family(john, mary), "Marriage", Year(1845), church);
    TGenIndiv* other = Person("Tom", "Brown");
    Birth(other, Year(1830), Place("Bath", 51.38, -2.36));

    // Built directly rather than through EveryoneSet, so only John and Mary are chosen and Tom's
    // Bath gets no symbol.
    auto& set = List().AddItem<TOVGenealogyMarkers>();
    set.People.Add(john);
    set.People.Add(mary);
    set.SymbolArtist().ConnectorSize = 1;
    set.LabelSettings().Template = "[Event] of [Name]";
    set.Rebuild();

    EXPECT_EQ(Symbols(set.SymbolLayer()).size(), 3u);  // Leeds, Hull, the church; Bath is not chosen
    const TMarkerSymbol* atChurch = SymbolFor(set.SymbolLayer(), church);
    ASSERT_NE(atChurch, nullptr);
    // A family event's [Name] joins the husband and wife with "/".
    EXPECT_EQ(LineTexts(*atChurch), (std::vector<std::string>{"Marriage of John Smith/Mary Jones"}));

    const auto connectors = Connectors(set.ConnectorLayer());
    ASSERT_EQ(connectors.size(), 2u);
    // Each spouse's line runs from the birthplace to the church, which is the second place of
    // both.
    for (const TMarkerConnector* connector : connectors) {
        ASSERT_EQ(connector->Places().size(), 2u);
        EXPECT_EQ(PointOfPlace(connector->Places()[1]), PointOfPlace(church));
    }
    // Rebuild tags the chosen people, their places and their families. Tom, not chosen, stays
    // untagged.
    EXPECT_FALSE(other->SelectionTag);
    EXPECT_TRUE(john->SelectionTag);
    EXPECT_TRUE(church->SelectionTag);
    EXPECT_TRUE(john->SpouseFamilies.GetItem(0)->SelectionTag);
}

TEST_F(GenealogyMarkers, ChosenEventTypesAloneShowAndTagsAreRewrittenForEachSet)
{
    TGenIndiv* person = Person("Ann", "Lee");
    TGenPlace* leeds = Place("Leeds", 53.8, -1.55);
    Birth(person, Year(1800), leeds);
    Event(person, "Census", Year(1841), leeds);
    TGenEvent* untyped = Event(person, "Census", Year(1851), leeds);
    // The 1851 census loses its type and so must never show.
    untyped->EventType = nullptr;  // an event without a type never shows

    auto& set = EveryoneSet();
    set.AllEventTypes = false;
    set.EventTypes.Add(Type("Census"));
    set.Rebuild();
    const auto symbols = Symbols(set.SymbolLayer());
    ASSERT_EQ(symbols.size(), 1u);
    // The birth is filtered out and the untyped census never shows, leaving one Leeds symbol with
    // one line.
    EXPECT_EQ(LineTexts(*symbols[0]), (std::vector<std::string>{"Census 1841"}));
    EXPECT_TRUE(Type("Census")->SelectionTag);
    EXPECT_FALSE(Type("Birth")->SelectionTag);
    // MinYear comes from the events shown, 1841, not from the 1800 birth.
    EXPECT_EQ(set.MinYear(), 1841);

    // Another set's rebuild clears what this one tagged: no one, with every event type.
    auto& nobody = List().AddItem<TOVGenealogyMarkers>();
    // A new set has every event type and no people, so its rebuild tags every type and clears the
    // tags the first set left on people and places.
    nobody.Rebuild();
    EXPECT_TRUE(Type("Birth")->SelectionTag);
    EXPECT_FALSE(person->SelectionTag);
    EXPECT_FALSE(leeds->SelectionTag);
    // With no events shown, the range keeps its open bound.
    EXPECT_EQ(nobody.MinYear(), kOpenMinYear);
    EXPECT_TRUE(Symbols(nobody.SymbolLayer()).empty());
}

// A label of the place alone gives the place's symbol one line for each span of years its
// events have, whoever's events they are and however many share the span.
TEST_F(GenealogyMarkers, APlaceLabelledByItsNameHasOneLineForEachSpanOfYears)
{
    TGenPlace* york = Place("York, England", 53.96, -1.08);
    TGenIndiv* ann = Person("Ann", "Lee");
    TGenIndiv* bob = Person("Bob", "Lee");
    const TGenEvent* annBorn = Birth(ann, Year(1850), york);
    Birth(bob, Year(1800), york);
    Event(ann, "Residence", Year(1800), york);
    Event(bob, "Residence", {}, york);
    Event(bob, "Census", Year(1850), york);

    auto& set = EveryoneSet();
    set.LabelSettings().Template = "[Place]";
    set.Rebuild();
    const TMarkerSymbol* atYork = SymbolFor(set.SymbolLayer(), york);
    ASSERT_NE(atYork, nullptr);
    // Ann's 1800 residence and Bob's birth share a span, as do Ann's birth and Bob's 1850 census.
    // Bob's undated residence takes the span that FlexDateYearRange gives an empty date.
    std::vector<std::pair<std::int32_t, std::int32_t>> spans;
    for (const TMarkerSymbolEvent& line : atYork->Events()) {
        EXPECT_EQ(line.Text, "York, England");
        spans.emplace_back(line.MinYear, line.MaxYear);
    }
    const FlexYearRange undated = FlexDateYearRange(TFlexDate{});
    std::vector<std::pair<std::int32_t, std::int32_t>> expected{
        {1800, 1800}, {1850, 1850}, {undated.firstYear, undated.lastYear}};
    // The comparison expects the symbol's lines in ascending span order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(spans, expected);

    // Events of types the set leaves out make no line.
    set.AllEventTypes = false;
    set.EventTypes.Add(annBorn->EventType);
    set.Rebuild();
    ASSERT_NE(SymbolFor(set.SymbolLayer(), york), nullptr);
    // Only the two births remain, one in each dated span.
    EXPECT_EQ(SymbolFor(set.SymbolLayer(), york)->Events().size(), 2u);  // births of 1800 and 1850
}

TEST_F(GenealogyMarkers, AssignCopiesTheChoicesAndTheStyle)
{
    TGenIndiv* person = Person("Ann", "Lee");
    auto& source = List().AddItem<TOVGenealogyMarkers>();
    // The padded title comes back trimmed in the copy.
    source.SetTitle("  Lees  ");
    source.People.Add(person);
    source.AllEventTypes = false;
    source.EventTypes.Add(Type("Birth"));
    source.NoLDSProxyEvents = false;
    source.SymbolArtist().Size = 14;
    source.LabelSettings().Template = "[Name]";
    source.ShowInLegend = false;

    auto& copy = List().AddItem<TOVGenealogyMarkers>();
    // The copy's own person is replaced, not kept alongside the source's.
    copy.People.Add(Person("Someone", "Else"));
    copy.Assign(source);
    EXPECT_EQ(copy.Title(), "Lees");
    EXPECT_EQ(copy.People.GetCount(), 1u);
    EXPECT_EQ(copy.People.GetItem(0), person);
    EXPECT_FALSE(copy.AllEventTypes);
    EXPECT_EQ(copy.EventTypes.GetItem(0), Type("Birth"));
    EXPECT_FALSE(copy.NoLDSProxyEvents);
    EXPECT_EQ(copy.SymbolArtist().Size, 14);
    // The fill colour is never set on the source and is still copied with the size.
    EXPECT_EQ(copy.SymbolArtist().FillColor, source.SymbolArtist().FillColor);
    EXPECT_EQ(copy.LabelSettings().Template, "[Name]");
    EXPECT_FALSE(copy.ShowInLegend);
}

}  // namespace
}  // namespace orvane::atlas
