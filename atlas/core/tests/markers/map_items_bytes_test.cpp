/*
 * Checks that a filled marker-set list writes exactly the bytes of a stored reference document,
 * both through SaveToBytes and SaveToFile, and that the same document streamed through a
 * TAppXMLWriter joins back to those bytes at any buffer size. The fixture's constructor fills one
 * list, bound to the family database, with genealogy, place, plain and marker sets. Between them
 * they carry titles, labels and settings that must be escaped, converted, formatted or left out.
 * Small helpers read a file's raw bytes, build date ranges and place markers, and set a set's
 * shape and fill.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/tests/family_fixture.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"

namespace orvane::atlas {
namespace {

using namespace genealogy;
using testing_support::FamilyFixture;
using testing_support::Year;

// MapItems.xml as atlases saved it before it was written without a tree; every marker set
// written from here on must give the same bytes.
const std::filesystem::path kKeptFile = ORVANE_SOURCE_DIR "/atlas/core/tests/data/map_items_kept.xml";

// Reads in binary mode so no line-ending translation changes the bytes; a file that cannot be
// opened yields an empty string, which the byte test rejects first.
std::string BytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both parts and the kind are set, so the result depends only on the arguments; used for the
// Between and From dates below.
TFlexDate Range(TDateRangeKind kind, TFlexDatePart first, TFlexDatePart second)
{
    TFlexDate date;
    date.Date1 = first;
    date.Date2 = second;
    date.Range = kind;
    return date;
}

// Coordinates go through the setters, not the stored fields; the caller hands the marker to a set
// with Add, which takes the unique_ptr.
std::unique_ptr<TPlaceMarker> Marker(std::string label, double latitude, double longitude)
{
    auto marker = std::make_unique<TPlaceMarker>();
    marker->Label = std::move(label);
    marker->SetLatitude(latitude);
    marker->SetLongitude(longitude);
    return marker;
}

// The shape and fill every new set takes from the sets made before it, fixed.
template <class Set>
Set& Styled(Set& set, std::uint8_t shape, engine::TColor fill)
{
    // Returns the same set, so a call can be chained, as in Styled(...).SetTitle("empty").
    set.SymbolArtist().Shape = shape;
    set.SymbolArtist().FillColor = fill;
    return set;
}

// FamilyFixture supplies Database(), Person and Type; the members are built in declaration order,
// so preferences exists before list and outlives it.
class MapItemsBytes : public FamilyFixture, public ::testing::Test {
protected:
    // Fill runs in the constructor, so each TEST_F starts from a freshly filled list.
    MapItemsBytes() : list(&Database(), nullptr) { Fill(); }

    // Every kind of set, with the values that are left out, escaped, converted or formatted.
    void Fill()
    {
        // People and event types are created in the database first so the genealogy sets can name
        // them.
        TGenIndiv* ann = Person("Ann", "Lee");
        TGenIndiv* bob = Person("Bob", "Lee");
        TGenEventType* birth = Type("Birth");
        TGenEventType* burial = Type("Burial");

        auto& everyone = Styled(list.AddItem<TOVGenealogyMarkers>(), ssCircle, 255);
        // The literal is split before "d" because d is a hex digit and would otherwise be taken
        // into the preceding \x escape; the title also holds &, < and >, which must be escaped.
        everyone.SetTitle("Lees \xE2\x82\xAC \xC5\x81\xC3\xB3" "d\xC5\xBA & <kin>");
        everyone.AllPeople = true;
        everyone.AllEventTypes = true;

        auto& chosen = list.AddItem<TOVGenealogyMarkers>();
        chosen.AllPeople = false;
        // People and event types are added in the reverse of their creation order; the reference
        // bytes fix whatever order the writer gives them.
        chosen.People.Add(bob);
        chosen.People.Add(ann);
        chosen.AllEventTypes = false;
        chosen.EventTypes.Add(burial);
        chosen.EventTypes.Add(birth);
        chosen.SymbolArtist().Shape = ssTriangle;
        chosen.SymbolArtist().ConnectorSize = 3;
        chosen.SymbolArtist().ConnectorColor = engine::MakeColor(1, 2, 3);
        chosen.SymbolArtist().FillColor = engine::MakeColor(255, 255, 255);
        chosen.SymbolArtist().BorderSize = 0;
        // All four style bits are set, so each font flag element must appear.
        chosen.LabelSettings().Font.SetStyle(engine::FontStyleBit(engine::gfsBold) |
                                             engine::FontStyleBit(engine::gfsItalic) |
                                             engine::FontStyleBit(engine::gfsUnderline) |
                                             engine::FontStyleBit(engine::gfsStrikeOut));
        // Embedded double quotes test escaping of the font name.
        chosen.LabelSettings().Font.SetName("Liberation \"Serif\"");
        chosen.LabelSettings().Font.SetSize(10);
        chosen.LabelSettings().Font.SetColor(0x00FF8000);
        chosen.LabelSettings().OutlineColor = 0x80000005;  // a system colour: negative in the file
        chosen.LabelSettings().Visible = false;
        chosen.LabelSettings().Outline = false;
        // Tab and CR LF inside a template must survive writing unchanged.
        chosen.LabelSettings().Template = "[NAME]\t[DATE]\r\n[PLACE]";
        chosen.ShowInLegend = false;

        // Neither "all" nor any member: both lists are written empty.
        auto& nobody = Styled(list.AddItem<TOVGenealogyMarkers>(), ssTriangle, 52377);
        nobody.AllPeople = false;
        nobody.AllEventTypes = false;

        auto& places = Styled(list.AddItem<TOVPlaceMarkers>(), ssDiamond, 6723891);
        places.SetTitle("  Trip  ");
        places.Add(Marker("London", 51.5073509, -0.1277583));
        // An empty label, and coordinates one step inside zero and the antimeridian.
        places.Add(Marker("", -0.0000001, 179.9999999));
        places.Add(Marker("<b>\"quoted\"</b> & 'single'", 0.005, -0.25));
        places.Add(Marker("Nowhere", 0, 0));
        places.Add(Marker("North only", 89.9999999, 0));
        places.Add(Marker("East only", 0, 100));
        // The explicit length 9 keeps the embedded NUL and the text after it; constructing from
        // the char pointer would stop at the NUL.
        places.Add(Marker(std::string("cut\0after", 9), 12.5, 1e-7));
        places.Add(Marker("controls \x01\x1F\r end", 45, 45));
        // Bytes that are not valid UTF-8, to fix how the writer treats them.
        places.Add(Marker("bad \xFF byte and \xC3", 10, 20));
        places.Add(Marker("\xE2\x80\x9Cquoted\xE2\x80\x9D \xE4\xB8\xAD", -33.8688, 151.2093));
        // Places(i) follows Add order, so index 0 is London and index 3 is Nowhere.
        places.Places(0).Date = Year(1850);
        places.Places(0).Name = "London, England";
        // Parts with zero month or day exercise partial dates inside a range.
        places.Places(1).Date = Range(TDateRangeKind::Between, {1850, 3, 0, TDateQualifier::None},
                                      {1860, 0, 0, TDateQualifier::None});
        places.Places(1).Visible = false;
        places.Places(2).Date = {{1901, 12, 31, TDateQualifier::About}, {}, TDateRangeKind::Single};
        places.Places(2).DrawLine = false;
        // A negative year and an Estimated qualifier on the second part.
        places.Places(3).Date = Range(TDateRangeKind::From, {-44, 3, 15, TDateQualifier::None},
                                      {1066, 10, 14, TDateQualifier::Estimated});
        places.Places(3).Name = "  blanks kept  ";
        places.Places(4).Date = {{0, 0, 0, TDateQualifier::NoDate}, {}, TDateRangeKind::Single};
        places.Places(5).Visible = false;
        places.Places(5).DrawLine = false;
        // Zero symbol size and an empty template are values the writer must not confuse with
        // absent ones.
        places.SymbolArtist().Size = 0;
        places.LabelSettings().Template = "";

        Styled(list.AddItem<TOVPlaceMarkers>(), ssCircle, 13421619).SetTitle("empty");
        // Plain items are added by class, one left untitled.
        list.AddItem(TOVMapItem::Class());
        list.AddItem(TOVMapItem::Class()).SetTitle("plain");
        Styled(list.AddItem<TOVMarker>(), ssSquare, 16737843);
    }

    testing_support::ScopedPreferences preferences;
    TOVMapItemList list;
};

TEST_F(MapItemsBytes, EveryKindOfSetIsWrittenAsAtlasesAlwaysStoredIt)
{
    const std::string kept = BytesOf(kKeptFile);
    ASSERT_FALSE(kept.empty()) << kKeptFile;
    EXPECT_EQ(list.SaveToBytes(), kept);

    testing_support::ScratchFolder folder;
    // SaveToFile's result converts to bool; the file is then compared byte for byte with the
    // reference.
    ASSERT_TRUE(list.SaveToFile(folder.path() / "MapItems.xml"));
    EXPECT_EQ(BytesOf(folder.path() / "MapItems.xml"), kept);
}

TEST_F(MapItemsBytes, PiecesHandedOutJoinIntoTheWholeDocument)
{
    const std::string whole = list.SaveToBytes();
    // Buffers of 1 and 7 bytes force many small pieces; 4096 may exceed the whole document.
    for (const std::size_t bufferSize : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        std::string joined;
        std::size_t pieces = 0;
        // The comma operator both appends the piece and counts it.
        TAppXMLWriter out([&](std::string_view piece) { joined += piece, ++pieces; }, "root", true, bufferSize);
        // Reproduces the list's layout by hand: one mapitems element holding one mapitem per set,
        // each filled by SaveToXML.
        out.Open("mapitems");
        for (int index = 0; index < list.Count(); ++index) {
            out.Open("mapitem");
            list.Items(index).SaveToXML(out);
            out.Close();
        }
        // Text still held in the buffer must reach the callback here, or the joined string would
        // be short.
        out.Finish();
        EXPECT_EQ(joined, whole) << bufferSize;
        // If the buffer is smaller than the document, the writer must hand out more than one
        // piece; otherwise at least one.
        EXPECT_GT(pieces, bufferSize < whole.size() ? 1u : 0u) << bufferSize;
    }
}

}  // namespace
}  // namespace orvane::atlas
