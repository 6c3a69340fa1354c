/*
 * Tests reading and writing the marker-set document: which values are left out as file defaults,
 * how people and event types are stored by id, and how unknown item types, style flags, decimal
 * commas and unreadable values are read. It also covers out-of-range sizes and coordinates,
 * over-long templates, duplicate people, limits on sizes and counts, and file results. The
 * MapItemsFile fixture holds an empty list bound to the family database, and Load wraps a body in
 * the windows-1252 head and a root element, reading it into a new list. Round trips save with
 * SaveToBytes and load into a separate list. CheckMarkerSetSizes is also tested alone on raw
 * document bytes, and LoadFromBytes applies the same limits and returns warnings for values read
 * as defaults.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker_set_sizes.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/file_system.h"
#include "atlas/core/tests/family_fixture.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "testing/coordinate_pairs.h"
#include "text/utf16.h"

namespace orvane::atlas {
namespace {

using namespace genealogy;
using testing_support::FamilyFixture;
using testing_support::Year;

// Every document built here declares windows-1252, so bytes above 0x7F in a body are read in that
// code page.
constexpr std::string_view kHead = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

class MapItemsFile : public FamilyFixture, public ::testing::Test {
protected:
    // Unlike the byte test, the list starts empty; each test adds its own sets.
    MapItemsFile() : list(&Database(), nullptr) {}

    // Loads a document whose root holds `body`, into a fresh list.
    std::unique_ptr<TOVMapItemList> Load(const std::string& body)
    {
        // A new list per call keeps loads from mixing; the warnings LoadFromBytes returns are
        // dropped here.
        auto loaded = std::make_unique<TOVMapItemList>(&Database(), nullptr);
        loaded->LoadFromBytes(std::string(kHead) + "<root>" + body + "</root>\n");
        return loaded;
    }

    testing_support::ScopedPreferences preferences;
    TOVMapItemList list;
};

TEST_F(MapItemsFile, ValuesEqualToTheFileDefaultsAreLeftOutAndReadBack)
{
    auto& set = list.AddItem<TOVMarker>();
    set.SetTitle("Plain & simple");
    set.SymbolArtist().Shape = ssDiamond;
    set.SymbolArtist().FillColor = engine::clBlack;
    set.SymbolArtist().BorderSize = 0;
    set.LabelSettings().OutlineColor = engine::clBlack;
    set.LabelSettings().Font.SetSize(10);
    const std::string bytes = list.SaveToBytes();
    // Size 10 is written because the file's default size is 0. Fill, border, outline colour and
    // font size equal the file defaults and are left out, leaving an empty labels element.
    EXPECT_EQ(bytes, std::string(kHead) +
                         "<root><mapitems><mapitem>Plain &amp; simple<itemtype>marker</itemtype>"
                         "<symbol><shape>Diamond</shape><size>10</size></symbol><labels/></mapitem></mapitems></root>\n");

    // Values never written, such as the font name, Outline and ShowInLegend, come back from the
    // defaults the reader applies.
    TOVMapItemList back(&Database(), nullptr);
    back.LoadFromBytes(bytes);
    ASSERT_EQ(back.Count(), 1);
    const auto& read = dynamic_cast<const TOVMarker&>(back.Items(0));
    EXPECT_EQ(read.Title(), "Plain & simple");
    EXPECT_EQ(read.SymbolArtist().Shape, ssDiamond);
    EXPECT_EQ(read.SymbolArtist().FillColor, engine::clBlack);
    EXPECT_EQ(read.SymbolArtist().BorderSize, 0);
    EXPECT_EQ(read.SymbolArtist().Size, 10);
    EXPECT_EQ(read.LabelSettings().OutlineColor, engine::clBlack);
    EXPECT_EQ(read.LabelSettings().Font.Size(), 10);
    EXPECT_EQ(read.LabelSettings().Font.Name(), "Arial");
    EXPECT_TRUE(read.LabelSettings().Outline);
    EXPECT_TRUE(read.ShowInLegend);
}

TEST_F(MapItemsFile, EventTypeChoicesAreWrittenAsAllOrAsIds)
{
    // Birth exists so that Census is not the only event type and "all" differs from a single id.
    Type("Birth");
    TGenEventType* census = Type("Census");
    auto& all = list.AddItem<TOVGenealogyMarkers>();
    auto& none = list.AddItem<TOVGenealogyMarkers>();
    none.AllEventTypes = false;
    auto& some = list.AddItem<TOVGenealogyMarkers>();
    some.AllEventTypes = false;
    some.EventTypes.Add(census);
    const std::string bytes = list.SaveToBytes();
    // A new genealogy set does not have AllPeople set, so each set writes an empty people element.
    EXPECT_NE(bytes.find("<people/><eventtypes><all>True</all></eventtypes>"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("<people/><eventtypes/>"), std::string::npos) << bytes;
    // A chosen event type is written as an eventtype element with the database id as its
    // attribute.
    EXPECT_NE(bytes.find("<eventtypes><eventtype id=\"" + std::to_string(census->ID) + "\"/></eventtypes>"),
              std::string::npos)
        << bytes;

    TOVMapItemList back(&Database(), nullptr);
    back.LoadFromBytes(bytes);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_TRUE(dynamic_cast<TOVGenealogyMarkers&>(back.Items(0)).AllEventTypes);
    EXPECT_FALSE(dynamic_cast<TOVGenealogyMarkers&>(back.Items(1)).AllEventTypes);
    const auto& third = dynamic_cast<TOVGenealogyMarkers&>(back.Items(2));
    EXPECT_FALSE(third.AllEventTypes);
    ASSERT_EQ(third.EventTypes.GetCount(), 1u);
    EXPECT_EQ(third.EventTypes.GetItem(0), census);
    // NoLDSProxyEvents is true on the read set although no test step sets it.
    EXPECT_TRUE(third.NoLDSProxyEvents);
    EXPECT_EQ(all.AllPeople, false);
}

TEST_F(MapItemsFile, PeopleAreReadByIdAndUnknownIdsDropped)
{
    TGenIndiv* ann = Person("Ann", "Lee");
    TGenIndiv* bob = Person("Bob", "Lee");
    const std::string id = std::to_string(ann->ID);
    // Set A names a known id, an unknown id, a non-number and no id; only the known person is
    // kept. B puts all True between two valid ids. C names only unknown people and event types.
    const auto loaded = Load("<mapitems>"
                             "<mapitem>A<itemtype>genealogy</itemtype><people><person id=\"" + id +
                             "\"/><person id=\"9999\"/><person id=\"x\"/><person/></people></mapitem>"
                             "<mapitem>B<itemtype>genealogy</itemtype><people><person id=\"" + id +
                             "\"/><all>True</all><person id=\"" + std::to_string(bob->ID) +
                             "\"/></people></mapitem>"
                             "<mapitem>C<itemtype>genealogy</itemtype><people><person id=\"9999\"/></people>"
                             "<eventtypes><eventtype id=\"9999\"/></eventtypes></mapitem>"
                             "</mapitems>");
    ASSERT_EQ(loaded->Count(), 3);
    const auto& a = dynamic_cast<TOVGenealogyMarkers&>(loaded->Items(0));
    EXPECT_FALSE(a.AllPeople);
    ASSERT_EQ(a.People.GetCount(), 1u);
    EXPECT_EQ(a.People.GetItem(0), ann);
    const auto& b = dynamic_cast<TOVGenealogyMarkers&>(loaded->Items(1));
    EXPECT_TRUE(b.AllPeople);
    // Once all is read, the ids listed before and after it are not kept as members.
    EXPECT_TRUE(b.People.IsEmpty());
    const auto& c = dynamic_cast<TOVGenealogyMarkers&>(loaded->Items(2));
    EXPECT_FALSE(c.AllPeople);
    EXPECT_FALSE(c.AllEventTypes);
    EXPECT_TRUE(c.EventTypes.IsEmpty());
}

TEST_F(MapItemsFile, AnUnknownItemTypeReadsAsAPlainItemWithItsTitle)
{
    // The title's surrounding spaces are trimmed, the unknown "other" element is skipped, and an
    // item with no itemtype is also plain.
    const auto loaded = Load("<mapitems><mapitem>  Circles  <itemtype>circle</itemtype><symbol><size>30</size>"
                             "</symbol></mapitem><other>ignored</other><mapitem>No type</mapitem></mapitems>");
    ASSERT_EQ(loaded->Count(), 2);
    EXPECT_EQ(&loaded->Items(0).ItemClass(), &TOVMapItem::Class());
    EXPECT_EQ(loaded->Items(0).Title(), "Circles");
    EXPECT_EQ(&loaded->Items(1).ItemClass(), &TOVMapItem::Class());
    // A plain item writes no item type.
    EXPECT_NE(loaded->SaveToBytes().find("<mapitem>Circles</mapitem>"), std::string::npos);
}

TEST_F(MapItemsFile, StyleFlagsCountByPresenceAndMissingValuesTakeTheFileDefaults)
{
    // A font flag counts by the element being there: font-bold with False and an empty font-italic
    // both set their bits.
    const auto loaded = Load("<mapitems>"
                             "<mapitem>Bold<itemtype>marker</itemtype><symbol><shape>Square</shape></symbol>"
                             "<labels><font-bold>False</font-bold><font-italic/></labels></mapitem>"
                             "<mapitem>Bare<itemtype>place</itemtype><symbol><shape>Hexagon</shape></symbol></mapitem>"
                             "</mapitems>");
    ASSERT_EQ(loaded->Count(), 2);
    const auto& bold = dynamic_cast<const TOVMarker&>(loaded->Items(0));
    EXPECT_EQ(bold.LabelSettings().Font.Style(),
              engine::FontStyleBit(engine::gfsBold) | engine::FontStyleBit(engine::gfsItalic));
    EXPECT_EQ(bold.SymbolArtist().Shape, ssSquare);
    EXPECT_EQ(bold.SymbolArtist().Size, 0);  // the file's default, not the set's 10
    EXPECT_EQ(bold.SymbolArtist().BorderSize, 0);
    EXPECT_EQ(bold.SymbolArtist().FillColor, 0u);
    EXPECT_EQ(bold.LabelSettings().OutlineColor, 0u);
    EXPECT_EQ(bold.LabelSettings().Font.Size(), 10);
    EXPECT_EQ(bold.LabelSettings().Template, "");

    // No "labels": the constructed label style stays, the style flags are cleared.
    const auto& bare = dynamic_cast<const TOVPlaceMarkers&>(loaded->Items(1));
    EXPECT_EQ(bare.LabelSettings().Template, "[Label]");
    EXPECT_EQ(bare.LabelSettings().Font.Size(), 11);
    EXPECT_EQ(bare.LabelSettings().OutlineColor, engine::clWhite);
    EXPECT_EQ(bare.LabelSettings().Font.Style(), 0);
    EXPECT_EQ(bare.SymbolArtist().Size, 0);
    // An unknown shape word leaves the shape the set took from the cycle: the one before the next.
    const auto& next = loaded->AddItem<TOVMarker>();
    // The modulo keeps the expected shape in range: if the next shape is 0, bare's is
    // kSymbolShapeCount - 1.
    EXPECT_EQ(bare.SymbolArtist().Shape, (next.SymbolArtist().Shape + kSymbolShapeCount - 1) % kSymbolShapeCount);
}

TEST_F(MapItemsFile, PlaceCoordinatesReadWithEitherSeparatorAndBadNumbersFailTheLoad)
{
    // Coordinates are kept as integers in units of 1e-7 degree: "51,5" reads as 51.5, stored as
    // 515'000'000, and "-.1275" as -1'275'000.
    const auto loaded = Load("<mapitems><mapitem>P<itemtype>place</itemtype><places>"
                             "<place><label>Comma</label><latitude>51,5</latitude><longitude>-.1275</longitude>"
                             "<date>5 Mar 1850</date><visible>N</visible><drawline>False</drawline><colour>x</colour>"
                             "</place><place/></places></mapitem></mapitems>");
    const auto& set = dynamic_cast<const TOVPlaceMarkers&>(loaded->Items(0));
    ASSERT_EQ(set.PlaceCount(), 2);
    EXPECT_EQ(set.Places(0).Latitude, 515'000'000);
    EXPECT_EQ(set.Places(0).Longitude, -1'275'000);
    EXPECT_EQ(set.Places(0).Date, testing_support::Day(1850, 3, 5));
    EXPECT_FALSE(set.Places(0).Visible);
    EXPECT_FALSE(set.Places(0).DrawLine);
    // An empty place element takes Visible and DrawLine as true.
    EXPECT_TRUE(set.Places(1).Visible);
    EXPECT_TRUE(set.Places(1).DrawLine);

    // One value that is no number costs that value, not the file: it reads as its default, and the
    // list says so. So does a coordinate beyond the globe. Either leaves the marker unplaced.
    TOVMapItemList list(&Database(), nullptr);
    // "abc" cannot be read, so the first marker is unplaced and its good longitude is dropped too;
    // 91 is past the pole. That makes two values, with "abc" reported first.
    const std::vector<std::string> warnings = list.LoadFromBytes(
        std::string(kHead) + "<root><mapitems><mapitem>P<itemtype>place</itemtype><places><place><label>A</label>"
                             "<latitude>abc</latitude><longitude>12</longitude></place><place><latitude>91"
                             "</latitude></place></places></mapitem></mapitems></root>\n");
    ASSERT_EQ(list.Count(), 1);
    const auto& read = dynamic_cast<const TOVPlaceMarkers&>(list.Items(0));
    ASSERT_EQ(read.PlaceCount(), 2);
    EXPECT_EQ(read.Places(0).Label, "A");
    EXPECT_EQ(read.Places(0).Latitude, 0);
    EXPECT_EQ(read.Places(0).Longitude, 0);
    EXPECT_EQ(read.Places(1).Latitude, 0);
    EXPECT_EQ(warnings, (std::vector<std::string>{"MapItems.xml: 2 values could not be read and were read as their "
                                                  "defaults, the first: \"abc\" in <latitude>"}));
}

// A marker keeps a position only when both its coordinates are read: one coordinate that cannot
// be read (no number, not finite, beyond the globe, empty) leaves the marker unplaced however good
// the other is, the value is counted in the warning, and saving writes no half position back. A
// coordinate that is missing is 0, which is a place (the prime meridian), not damage.
TEST_F(MapItemsFile, AMarkerWithACoordinateThatCannotBeReadIsNotPlacedAndSavedSo)
{
    using namespace coordinate_pairs;
    // Each damaged pair carries how many of its values are unreadable.
    std::vector<TPairCase> pairs = DamagedPairs();
    const std::size_t damagedCount = pairs.size();
    // Read as written.
    const std::vector<TPairCase> placed = {{"53.8", "-1.55"}, {"51,5", kMissing}, {kMissing, "-.1275"}, {"-90", "180"}, {"90", "-180"}};
    pairs.insert(pairs.end(), placed.begin(), placed.end());

    std::string places;
    int damagedValues = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // The label is the pair's index, so each marker can be matched after loading.
        places += "<place><label>" + std::to_string(i) + "</label>" + Elements(pairs[i]) + "</place>";
        // The sum is the count the warning must state.
        damagedValues += pairs[i].Unreadable;
    }
    TOVMapItemList read(&Database(), nullptr);
    const std::vector<std::string> warnings =
        read.LoadFromBytes(std::string(kHead) + "<root><mapitems><mapitem>P<itemtype>place</itemtype><places>" + places +
                           "</places></mapitem></mapitems></root>\n");
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 is a prefix test: it returns 0 only if the warning starts with the
    // text.
    EXPECT_EQ(warnings[0].rfind("MapItems.xml: " + std::to_string(damagedValues) + " values could not be read", 0), 0u)
        << warnings[0];

    TOVMapItemList back(&Database(), nullptr);
    EXPECT_TRUE(back.LoadFromBytes(read.SaveToBytes()).empty()) << "the saved file reads without a warning";
    // The damaged markers must be unplaced both as first read and after saving and reloading.
    for (const TOVMapItemList* list : {&read, &back}) {
        const auto& set = dynamic_cast<const TOVPlaceMarkers&>(list->Items(0));
        ASSERT_EQ(set.PlaceCount(), static_cast<int>(pairs.size()));
        for (std::size_t i = 0; i < damagedCount; ++i) {
            SCOPED_TRACE(Describe(pairs[i]));
            EXPECT_EQ(set.Places(static_cast<int>(i)).Label, std::to_string(i));
            EXPECT_EQ(set.Places(static_cast<int>(i)).Latitude, 0);
            EXPECT_EQ(set.Places(static_cast<int>(i)).Longitude, 0);
        }
    }
    const auto& set = dynamic_cast<const TOVPlaceMarkers&>(back.Items(0));
    const auto at = [&set, damagedCount](std::size_t i) -> const TPlaceMarker& {
        return set.Places(static_cast<int>(damagedCount + i));
    };
    // 53.8 and -1.55 become 538'000'000 and -15'500'000; ±90 and ±180 are on the globe and kept.
    EXPECT_EQ(std::pair(at(0).Latitude, at(0).Longitude), std::pair(538'000'000, -15'500'000));
    EXPECT_EQ(std::pair(at(1).Latitude, at(1).Longitude), std::pair(515'000'000, 0));
    EXPECT_EQ(std::pair(at(2).Latitude, at(2).Longitude), std::pair(0, -1'275'000));
    EXPECT_EQ(std::pair(at(3).Latitude, at(3).Longitude), std::pair(-900'000'000, 1'800'000'000));
    EXPECT_EQ(std::pair(at(4).Latitude, at(4).Longitude), std::pair(900'000'000, -1'800'000'000));
}

// A file's sizes beyond what the editors offer would reach every drawing of the map (a
// connecting line two thousand million pixels wide cannot be drawn): they are read as the
// nearest size the editors allow.
struct SizeCase {
    std::string name;
    std::string value;
    std::int32_t symbol;  // the size, border and connector read from it
    // Both border and connector sizes are expected to read as this value.
    std::int32_t line;
    int font;
};
// PrintToStringParamName prints the case through this function, so the name becomes the test
// name's suffix and must be a valid identifier.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class MarkerSizesFromAFile : public MapItemsFile, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MarkerSizesFromAFile, AreReadWithinTheEditorsRanges)
{
    const std::string& value = GetParam().value;
    // The same text feeds the symbol, border, connector and font sizes, so one case checks all
    // four ranges.
    const auto loaded = Load("<mapitems><mapitem>A<itemtype>genealogy</itemtype><symbol><size>" + value +
                             "</size><border-size>" + value + "</border-size><connector-size>" + value +
                             "</connector-size></symbol><labels><font-size>" + value +
                             "</font-size></labels><people><all>True</all></people></mapitem></mapitems>");
    const auto& set = dynamic_cast<TOVGenealogyMarkers&>(loaded->Items(0));
    EXPECT_EQ(set.SymbolArtist().Size, GetParam().symbol);
    EXPECT_EQ(set.SymbolArtist().BorderSize, GetParam().line);
    EXPECT_EQ(set.SymbolArtist().ConnectorSize, GetParam().line);
    EXPECT_EQ(set.LabelSettings().Font.Size(), GetParam().font);
}

// From the cases, symbol sizes are held to 0..25, line sizes to 0..5 and font sizes to 2..72: 6
// stays for the symbol but becomes 5 for the lines, and 26 becomes 25 for the symbol but stays for
// the font.
INSTANTIATE_TEST_SUITE_P(Values, MarkerSizesFromAFile,
                         ::testing::Values(SizeCase{"Largest", "2147483647", 25, 5, 72},
                                           SizeCase{"Smallest", "-2147483648", 0, 0, 2},
                                           SizeCase{"WithinEveryRange", "4", 4, 4, 4},
                                           SizeCase{"PastTheLineThickness", "6", 6, 5, 6},
                                           SizeCase{"PastTheSymbolSize", "26", 25, 5, 26}),
                         ::testing::PrintToStringParamName());

TEST_F(MapItemsFile, ALabelTemplateIsReadUpToItsLongestLengthAtACharactersStart)
{
    // The file is windows-1252: each \xE9 is read as the two bytes of an e acute.
    std::string longTemplate = "a";
    std::string read = "a";
    // After 2000 repetitions, the read text is 1 + 4000 bytes, far past the template limit.
    for (int i = 0; i < 2000; ++i) {
        longTemplate += "\xE9";
        read += "\xC3\xA9";
    }
    const auto loaded = Load("<mapitems><mapitem>A<itemtype>marker</itemtype><labels><template>" + longTemplate +
                             "</template></labels></mapitem><mapitem>B<itemtype>marker</itemtype><labels>"
                             "<template>[Name] [Date]</template></labels></mapitem></mapitems>");
    const std::string& cut = dynamic_cast<const TOVMarker&>(loaded->Items(0)).LabelSettings().Template;
    // The kept template is the first kMaxLabelTemplateBytes - 1 bytes of the converted text, and
    // the second set's short template is unaffected.
    EXPECT_EQ(cut, read.substr(0, kMaxLabelTemplateBytes - 1));
    EXPECT_EQ(dynamic_cast<const TOVMarker&>(loaded->Items(1)).LabelSettings().Template, "[Name] [Date]");
}

TEST_F(MapItemsFile, PlaceCoordinatesBeyondTheGlobeReadAsNotPlaced)
{
    // 91 and -181 are past the globe, -90 and 180 lie on its edge, and 1E300 is far outside what
    // the integer units can hold.
    const auto loaded = Load("<mapitems><mapitem>P<itemtype>place</itemtype><places>"
                             "<place><latitude>91</latitude><longitude>-181</longitude></place>"
                             "<place><latitude>-90</latitude><longitude>180</longitude></place>"
                             "<place><latitude>1E300</latitude><longitude>-1E300</longitude></place>"
                             "</places></mapitem></mapitems>");
    const auto& set = dynamic_cast<const TOVPlaceMarkers&>(loaded->Items(0));
    ASSERT_EQ(set.PlaceCount(), 3);
    EXPECT_FALSE(set.Places(0).IsGeocoded());
    EXPECT_EQ(set.Places(1).Latitude, -900'000'000);
    EXPECT_EQ(set.Places(1).Longitude, 1'800'000'000);
    EXPECT_FALSE(set.Places(2).IsGeocoded());
}

TEST_F(MapItemsFile, APersonNamedTwiceInASetIsOneMember)
{
    TGenIndiv* ann = Person("Ann", "Lee");
    std::string people;
    // The same id 1000 times must still give one member.
    for (int i = 0; i < 1000; ++i)
        people += "<person id=\"" + std::to_string(ann->ID) + "\"/>";
    const auto loaded = Load("<mapitems><mapitem>A<itemtype>genealogy</itemtype><people>" + people +
                             "</people></mapitem></mapitems>");
    const auto& set = dynamic_cast<TOVGenealogyMarkers&>(loaded->Items(0));
    ASSERT_EQ(set.People.GetCount(), 1u);
    EXPECT_EQ(set.People.GetItem(0), ann);
}

TEST_F(MapItemsFile, MoreMarkerSetsThanAnAtlasCanShowAreRefusedWhole)
{
    std::string items;
    // One set more than kMaxItems.
    for (int i = 0; i <= TOVMapItemList::kMaxItems; ++i)
        items += "<mapitem/>";
    TOVMapItemList loaded(&Database(), nullptr);
    try {
        loaded.LoadFromBytes(std::string(kHead) + "<root><mapitems>" + items + "</mapitems></root>\n");
        // Reached only if the load did not throw.
        ADD_FAILURE() << "read";
    } catch (const EAppXMLError& error) {
        EXPECT_STREQ(error.what(), "The file holds more than 10000 marker sets, more than an atlas can show");
    }
    // A refused load adds no sets at all.
    EXPECT_EQ(loaded.Count(), 0);
}

// The limits a file's marker sets are held to, read from the document's bytes before a tree is
// made of them: each set's members, and the place sets' markers together (a genealogy set only
// names people; a set of another kind holds no markers, whatever its elements).
struct LimitCase {
    std::string name;
    // A generator, so the multi-million-element documents are built only when their case runs.
    std::function<std::string()> sets;  // the "mapitem" elements
    std::string refusal;                // empty when the file is within the limits
};
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

// Reserving first avoids repeated regrowth when building millions of elements.
std::string Repeated(std::string_view element, std::size_t count)
{
    std::string text;
    text.reserve(element.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += element;
    return text;
}

// Each "<place/>" counts as one marker of a place set.
std::string PlaceSet(std::size_t markers, std::string_view title = "Trips")
{
    return "<mapitem>" + std::string(title) + "<itemtype>place</itemtype><places>" + Repeated("<place/>", markers) +
           "</places></mapitem>";
}

constexpr std::size_t kMillion = 1'000'000;
const std::string kPastTogether =
    "The marker sets hold more than 2000000 place markers together, more than an atlas can hold";

// Same head and root as the fixture's Load, for the test that does not use the fixture.
std::string Document(const std::string& sets)
{
    return std::string(kHead) + "<root><mapitems>" + sets + "</mapitems></root>\n";
}

// No database is needed: CheckMarkerSetSizes works on the document bytes alone.
class MarkerLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(MarkerLimits, HoldForEachSetAndForThePlaceSetsTogether)
{
    const std::string document = Document(GetParam().sets());
    std::string refusal;
    try {
        // The refusal stays empty when the check does not throw.
        CheckMarkerSetSizes(document);
    } catch (const EAppXMLError& error) {
        refusal = error.what();
    }
    EXPECT_EQ(refusal, GetParam().refusal);
}

// The two place sets together make exactly 2000000 markers, which is allowed, while 1000000 + 0 +
// 1000000 + 1 is one past. A single set of 2000001 is refused under its trimmed title, and a title
// in the file's code page is reported after conversion.
INSTANTIATE_TEST_SUITE_P(
    Files, MarkerLimits,
    ::testing::Values(
        LimitCase{"PlaceSetsUpToTheLimitTogether", [] { return PlaceSet(kMillion) + PlaceSet(kMillion); }, ""},
        LimitCase{"PlaceSetsPastTheLimitTogether",
                  [] { return PlaceSet(kMillion) + PlaceSet(0) + PlaceSet(kMillion) + PlaceSet(1); }, kPastTogether},
        LimitCase{"OneSetPastItsLimit", [] { return PlaceSet(2 * kMillion + 1, " Many "); },
                  "The marker set \"Many\" holds more than 2000000 markers, more than a marker set can hold"},
        LimitCase{"ATitleInTheFilesCodePage", [] { return PlaceSet(2 * kMillion + 1, "Caf\xE9"); },
                  "The marker set \"Caf\xC3\xA9\" holds more than 2000000 markers, more than a marker set can hold"},
        LimitCase{"PeopleCountOnlyInTheirSet",
                  [] {
                      // Two million people do not count toward place markers, so this document
                      // passes although a two-million place set follows.
                      return "<mapitem>Kin<itemtype>genealogy</itemtype><people>" + Repeated("<person id=\"1\"/>", 2 * kMillion) +
                             "</people></mapitem>" + PlaceSet(2 * kMillion);
                  },
                  ""},
        LimitCase{"PeoplePastTheLimitOfTheirSet",
                  [] {
                      // 2000001 people, even without ids, exceed one set's limit.
                      return "<mapitem>Kin<itemtype>genealogy</itemtype><eventtypes/><people>" +
                             Repeated("<person/>", 2 * kMillion + 1) + "</people></mapitem>";
                  },
                  "The marker set \"Kin\" holds more than 2000000 people, more than a marker set can hold"},
        LimitCase{"PlacesOfASetOfAnotherKind",
                  [] {
                      // Places inside a marker-kind set are not counted, so this set plus one
                      // place marker is within the limit.
                      return "<mapitem>Plain<itemtype>marker</itemtype><places>" + Repeated("<place/>", 2 * kMillion) +
                             "</places></mapitem>" + PlaceSet(1);
                  },
                  ""},
        LimitCase{"OnlyASetsFirstListOfPlacesCounts",
                  [] {
                      // 1500000 in the first list plus 500000 in the next set make 2000000; the
                      // set's second places list is not counted.
                      return "<mapitem>Trips<itemtype>place</itemtype><places>" + Repeated("<place/>", 3 * kMillion / 2) +
                             "</places><places>" + Repeated("<place/>", kMillion) + "</places></mapitem>" +
                             PlaceSet(kMillion / 2);
                  },
                  ""},
        LimitCase{"TheItemTypeAfterThePlaces",
                  [] {
                      // The itemtype in the comment is ignored, and the real one after the places
                      // still makes this a place set: 1000001 + 1000000 is one past.
                      return "<mapitem>Trips<places>" + Repeated("<place><label>x</label></place>", kMillion + 1) +
                             "</places><!-- <itemtype>marker</itemtype> --><itemtype>place</itemtype></mapitem>" +
                             PlaceSet(kMillion);
                  },
                  kPastTogether},
        LimitCase{"MoreSetsThanAnAtlasShows", [] { return Repeated("<mapitem/>", 10'001); },
                  "The file holds more than 10000 marker sets, more than an atlas can show"}),
    ::testing::PrintToStringParamName());

// The whole reading refuses such a file before a set is made; a document whose bytes are read
// only once they are converted (UTF-16) is refused by the same rules once its tree is made.
TEST_F(MapItemsFile, MarkersPastTheLimitsTogetherAreRefusedWhole)
{
    // 1000000 + 1000001 markers together, one past the limit.
    const std::string sets = PlaceSet(kMillion) + PlaceSet(kMillion + 1);
    // The second document drops the windows-1252 head and is UTF-16 little-endian with a
    // byte-order mark, so its limits are checked only after its tree is made.
    for (const std::string& document :
         {Document(sets), "\xFF\xFE" + text::utf8ToUtf16Bytes(Document(sets).substr(kHead.size()),
                                                             text::ByteOrder::LittleEndian)}) {
        TOVMapItemList loaded(&Database(), nullptr);
        try {
            loaded.LoadFromBytes(document);
            ADD_FAILURE() << "read";
        } catch (const EAppXMLError& error) {
            // Both encodings give the same refusal and leave the list empty.
            EXPECT_EQ(error.what(), kPastTogether);
        }
        EXPECT_EQ(loaded.Count(), 0);
    }
}

TEST_F(MapItemsFile, FilesWithoutMarkerSetsAndFailuresShowWhatHappened)
{
    // Records any message requests, so the test can show the list raised none.
    const ScopedScriptedMessages messages;
    const std::filesystem::path folder = CreateTempFolder();
    // A document with no mapitems element loads successfully with no sets.
    std::ofstream(folder / "empty.xml") << kHead << "<root><config/></root>\n";
    // "maybe" is no boolean: the load still succeeds, but with a warning.
    std::ofstream(folder / "bad.xml") << kHead << "<root><mapitems><mapitem><showinlegend>maybe</showinlegend>"
                                      << "<itemtype>marker</itemtype></mapitem></mapitems></root>\n";
    // The first mapitems element in document order is taken even when nested; the later top-level
    // one is ignored.
    std::ofstream(folder / "nested.xml") << kHead << "<root><a><mapitems><mapitem>Deep</mapitem></mapitems></a>"
                                         << "<mapitems><mapitem>Late</mapitem></mapitems></root>\n";

    TOVMapItemList empty(&Database(), nullptr);
    EXPECT_TRUE(empty.LoadFromFile(folder / "empty.xml"));
    EXPECT_EQ(empty.Count(), 0);
    TOVMapItemList nested(&Database(), nullptr);
    EXPECT_TRUE(nested.LoadFromFile(folder / "nested.xml"));
    ASSERT_EQ(nested.Count(), 1);
    EXPECT_EQ(nested.Items(0).Title(), "Deep");
    EXPECT_TRUE(messages->Requests().empty());

    TOVMapItemList bad(&Database(), nullptr);
    const TFileResult read = bad.LoadFromFile(folder / "bad.xml");
    EXPECT_TRUE(read);
    EXPECT_EQ(read.Warning, "MapItems.xml: a value could not be read and was read as its default: \"maybe\" in "
                            "<showinlegend>");
    ASSERT_EQ(bad.Count(), 1);
    EXPECT_TRUE(dynamic_cast<const TOVMarker&>(bad.Items(0)).ShowInLegend);
    // Reading a missing file and writing into a folder that does not exist both fail with an Error
    // text.
    const std::vector<TFileResult> failures = {bad.LoadFromFile(folder / "missing.xml"),
                                               nested.SaveToFile(folder / "no folder" / "MapItems.xml")};
    for (const TFileResult& failure : failures)
        EXPECT_FALSE(failure);
    EXPECT_TRUE(failures[0].Error.starts_with("Cannot read ")) << failures[0].Error;
    EXPECT_TRUE(failures[1].Error.starts_with("Cannot write ")) << failures[1].Error;
    // The list holds no windows: the texts are for the caller's error boxes.
    EXPECT_TRUE(messages->Requests().empty());

    // Saving into an existing folder succeeds and the file reads back with its one set.
    EXPECT_TRUE(nested.SaveToFile(folder / "MapItems.xml"));
    TOVMapItemList again(&Database(), nullptr);
    EXPECT_TRUE(again.LoadFromFile(folder / "MapItems.xml"));
    EXPECT_EQ(again.Count(), 1);
    DeleteFolderTree(folder);
}

TEST_F(MapItemsFile, EverythingWrittenReadsBackToTheSameBytes)
{
    TGenIndiv* ann = Person("Ann", "Lee");
    TGenEventType* birth = Type("Birth");
    auto& genealogy = list.AddItem<TOVGenealogyMarkers>();
    // The title is split before "d" so the hex escape stops; the expected bytes below show
    // characters outside windows-1252 written as numeric character references.
    genealogy.SetTitle("Lees \xE2\x82\xAC and \xC5\x81\xC3\xB3" "d\xC5\xBA");
    genealogy.People.Add(ann);
    genealogy.AllEventTypes = false;
    genealogy.EventTypes.Add(birth);
    genealogy.SymbolArtist().ConnectorSize = 3;
    genealogy.SymbolArtist().ConnectorColor = engine::MakeColor(1, 2, 3);
    genealogy.LabelSettings().Font.SetStyle(engine::FontStyleBit(engine::gfsUnderline) |
                                            engine::FontStyleBit(engine::gfsStrikeOut));
    genealogy.LabelSettings().Font.SetName("Liberation Serif");
    genealogy.LabelSettings().Visible = false;
    genealogy.LabelSettings().Outline = false;
    genealogy.ShowInLegend = false;
    auto& places = list.AddItem<TOVPlaceMarkers>();
    // The latitudes give a full value, one just below zero and one near the pole, all with the
    // same longitude.
    for (const double latitude : {51.5073509, -0.0000001, 89.9999999}) {
        auto marker = std::make_unique<TPlaceMarker>();
        marker->SetLatitude(latitude);
        marker->SetLongitude(-179.9999999);
        marker->Label = "<b>\"quoted\"</b>";
        marker->Name = "London, England";
        marker->Date = Year(1850);
        places.Add(std::move(marker));
    }
    list.AddItem(TOVMapItem::Class()).SetTitle("plain");
    list.AddItem<TOVMarker>();

    const std::string bytes = list.SaveToBytes();
    EXPECT_NE(bytes.find("Lees \x80 and &#321;\xF3" "d&#378;"), std::string::npos);
    EXPECT_NE(bytes.find("<latitude>51.5073509</latitude><longitude>-179.9999999</longitude>"), std::string::npos);
    // -0.0000001 is written in exponent form, as -1E-7.
    EXPECT_NE(bytes.find("<latitude>-1E-7</latitude>"), std::string::npos);
    // Angle brackets in a label are escaped, while double quotes in element text are not.
    EXPECT_NE(bytes.find("<label>&lt;b&gt;\"quoted\"&lt;/b&gt;</label><date>1850</date>"), std::string::npos);
    TOVMapItemList back(&Database(), nullptr);
    back.LoadFromBytes(bytes);
    ASSERT_EQ(back.Count(), 4);
    const auto& readPlaces = dynamic_cast<const TOVPlaceMarkers&>(back.Items(1));
    EXPECT_EQ(readPlaces.Places(0).Latitude, 515'073'509);
    // One unit of 1e-7 degree below zero.
    EXPECT_EQ(readPlaces.Places(1).Latitude, -1);
    EXPECT_EQ(back.Items(0).Title(), genealogy.Title());
    // A second save of what was read must give the identical bytes.
    EXPECT_EQ(back.SaveToBytes(), bytes);
}

}  // namespace
}  // namespace orvane::atlas
