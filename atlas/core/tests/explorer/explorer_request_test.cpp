/*
 * Checks how explorer addresses are read and built. ParseRequest splits an address into a page
 * name and a decoded parameter. IsExplorerAddress accepts only the program's own scheme.
 * ExplorerAddressOf picks the page and parameter for each kind of genealogy item. Each case table
 * runs under SCOPED_TRACE, so a failure names its address. The last test also sends every name
 * item's address back through ParseRequest, which must return the item's text exactly.
 */
#include "atlas/core/explorer/explorer_request.h"

#include "atlas/core/tests/family_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane::atlas {
namespace {

using namespace std::string_literals;

// Joins times copies of text, so long inputs can be built for the length tests; a times of zero or
// less gives an empty string.
std::string repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

TEST(ParseRequest, SplitsPageNameAndParameter)
{
    struct Case {
        std::string address;
        std::string page;
        std::string param;
    };
    // The cases cover the optional "//" and trailing "/", "+" decoding to a space, "%" escapes
    // decoding to raw bytes (multi-byte ones included), and addresses too short to hold a page.
    const Case cases[] = {
        {"orvane://home", "home", ""},
        {"orvane://home/", "home", ""},
        {"orvane:home", "home", ""},
        {"orvane://HoMe", "HoMe", ""},  // the generator compares page names upper-cased
        {"orvane://indiv?12", "indiv", "12"},
        {"orvane://indiv/?12", "indiv", "12"},
        {"orvane://surname?O%27Neil", "surname", "O'Neil"},
        {"orvane://given?Mary+Ann", "given", "Mary Ann"},
        {"orvane://given?a%2Bb%25c%23d", "given", "a+b%c#d"},
        {"orvane://surname?T%C3%A9st%20%26%20Co", "surname", "T\xC3\xA9st & Co"},
        {"orvane://placename?a?b", "placename", "a?b"},  // only the first "?" splits
        {"orvane://?indiv", "", ""},                     // "?" first: nothing at all
        {"orvane://", "", ""},
        {"orv", "", ""},
        // A "%" without two hexadecimal digits decodes as URLDecode says: the byte 0.
        {"orvane://given?%zz", "given", "\0"s},
        {"orvane://given?ab%4", "given", "ab\0"s},
        // An encoded zero byte is kept in the text, which goes on after it.
        {"orvane://given?a%00b", "given", "a\0b"s},
    };
    // SCOPED_TRACE adds the address to any failure, because the loop alone would not show which
    // case failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const TExplorerRequest request = ParseRequest(c.address);
        EXPECT_EQ(request.PageName, c.page);
        EXPECT_EQ(request.Param, c.param);
    }
}

// The cut counts UTF-8 characters. With 255 as the limit, a plain byte cut would split a
// multi-byte sequence or keep fewer characters.
TEST(ParseRequest, CutsTheParameterTo255CharactersNeverInsideOne)
{
    // 300 single-byte characters keep 255.
    EXPECT_EQ(ParseRequest("orvane://surname?" + repeated("a", 300)).Param, repeated("a", 255));
    // Two bytes each: 255 characters are 510 bytes, not 255.
    EXPECT_EQ(ParseRequest("orvane://surname?" + repeated("\xC3\xA9", 300)).Param, repeated("\xC3\xA9", 255));
    // Escapes are decoded before the cut, so 300 escaped two-byte characters give the same 255
    // characters (510 bytes) as raw bytes do.
    EXPECT_EQ(ParseRequest("orvane://surname?" + repeated("%C3%A9", 300)).Param, repeated("\xC3\xA9", 255));
    // Three-byte characters after an odd start.
    const std::string mixed = "x" + repeated("\xE2\x82\xAC", 299);
    // "x" plus 299 three-byte characters makes 300 characters; 255 of them are "x" and 254 more. A
    // cut at byte 255 would land after 1 + 84*3 = 253 bytes plus two bytes of the 85th character.
    EXPECT_EQ(ParseRequest("orvane://surname?" + mixed).Param, "x" + repeated("\xE2\x82\xAC", 254));
    // Exactly 255 characters is at the limit and comes back whole.
    EXPECT_EQ(ParseRequest("orvane://surname?" + repeated("b", 255)).Param, repeated("b", 255));
}

// The scheme is matched regardless of case and with or without "//". A bare "orvan" is too short
// to match, and other schemes are refused.
TEST(IsExplorerAddress, TakesOnlyTheProgramsScheme)
{
    EXPECT_TRUE(IsExplorerAddress("orvane://home"));
    EXPECT_TRUE(IsExplorerAddress("ORVANE:home"));
    EXPECT_FALSE(IsExplorerAddress("http://example.com/"));
    EXPECT_FALSE(IsExplorerAddress("orvan"));
    EXPECT_FALSE(IsExplorerAddress("file:///etc/passwd"));
}

// Items with an ID get "page?ID". Events get their position in database.Events. Name items get
// their text percent-encoded. Anything outside the database, of no paged kind, or null falls back
// to the home page.
TEST(ExplorerAddressOf, GivesEachItemItsPage)
{
    using namespace genealogy;
    testing_support::FamilyFixture fixture;
    TGenIndiv* husband = fixture.Person("Jean Luc", "O'Neil & Sons", TGenSex::Male);
    TGenIndiv* wife = fixture.Person("Zo\xC3\xAB+Ann", "Smith");
    TGenFamily* family = fixture.Family(husband, wife);
    TGenPlace* place = fixture.Place("50% Hill, England");
    TGenEvent* birth = fixture.Birth(husband, testing_support::Year(1900), place);
    TGenEvent* marriage = fixture.Event(family, "Marriage", testing_support::Year(1920), place);
    TGenDatabase& database = fixture.Database();
    // Events are addressed by index in the database's event list, not by ID, so the expected
    // address is computed from the same list.
    const auto position = [&](const TGenEvent* event) { return std::to_string(database.Events.IndexOf(event)); };

    // Not in database.Events, so it has no position and must lead home.
    TGenEvent stray;  // in no database
    TGenItem other;  // an item of no kind that has a page
    struct Case {
        const TGenItem* item;
        std::string address;
    };
    const Case cases[] = {
        {husband, "orvane://indiv?" + std::to_string(husband->ID)},
        {family, "orvane://family?" + std::to_string(family->ID)},
        {place, "orvane://place?" + std::to_string(place->ID)},
        {birth->EventType, "orvane://eventtype?" + std::to_string(birth->EventType->ID)},
        {marriage, "orvane://event?" + position(marriage)},
        {birth, "orvane://event?" + position(birth)},
        {husband->Surname, "orvane://surname?O%27Neil%20%26%20Sons"},
        {wife->GivenNames.GetItem(0), "orvane://given?Zo%C3%AB%2BAnn"},
        {place->Names.GetItem(0), "orvane://placename?50%25%20Hill"},
        {&stray, "orvane://home"},
        {&other, "orvane://home"},
        {nullptr, "orvane://home"},
    };
    // For name items the expected address also shows what the name holds: the first place name of
    // "50% Hill, England" encodes only "50% Hill".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const std::string address = ExplorerAddressOf(c.item, &database);
        EXPECT_EQ(address, c.address);
        // What the frame records comes back through the parser as the item's own text.
        if (const auto* name = dynamic_cast<const TGenText*>(c.item)) {
            // The dynamic_cast limits this check to TGenText items (surname, given name, place
            // name), the only items whose parameter is their own text.
            EXPECT_EQ(ParseRequest(address).Param, name->Text);
        }
    }
}

}  // namespace
}  // namespace orvane::atlas
