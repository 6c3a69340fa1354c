/*
 * Tests the explorer's generated HTML pages, built from the explorer_family.ged fixture or from
 * families made in code, and the helpers they use for counts, numbers, escaping and sorting.
 * ExplorerPages opens the fixture in SetUp; Page first runs an address through Expand, which
 * replaces placeholders like {I:Jane Doe} with the number Lookup finds by name, then splits it at
 * the first '?' into page name and parameter for GenerateExplorerPage. Expected pieces go through
 * Expand as well, so expectations never depend on the ids the reader assigned. Other tests check
 * whole literal pages, paging of long lists, era printing and the sort orders.
 */
#include "atlas/core/explorer/explorer_html_text.h"
#include "atlas/core/explorer/explorer_sort.h"
#include "atlas/core/explorer/gen_html.h"

#include "atlas/core/tests/family_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "genealogy/gedcom/gedcom_reader.h"
#include "genealogy/gen_database.h"

namespace orvane::atlas {
namespace {

using namespace genealogy;
using namespace std::string_literals;

// ORVANE_SOURCE_DIR is a string literal, so the path is joined to it at compile time.
const std::string kFixture = ORVANE_SOURCE_DIR "/atlas/core/tests/data/explorer_family.ged";

// Wraps a body in the page frame; page("") is the bare frame that addresses matching nothing
// produce.
std::string page(std::string_view body) { return std::string(kExplorerPageHeader) + std::string(body) + "</body></html>"; }

// Counts non-overlapping occurrences: the search resumes after the end of each match, so "aa" is
// found twice in "aaaa", not three times.
std::size_t occurrences(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// The hand-written family of explorer_family.ged, with its items found by name so that the
// expectations need not know the ids the reader gave them.
class ExplorerPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test when the fixture cannot be read, showing the database's
        // last error.
        ASSERT_TRUE(database_.Open(kFixture, GenReaderClass<TGedcomReader>())) << database_.LastError();
    }

    // For example "indiv?{I:Jane Doe}" becomes "indiv?<id>", giving page "indiv" and parameter
    // "<id>"; an address without '?' gets an empty parameter.
    std::string Page(const std::string& address)
    {
        const std::string expanded = Expand(address);
        const auto question = expanded.find('?');
        if (question == std::string::npos)
            return GenerateExplorerPage(database_, expanded, "");
        return GenerateExplorerPage(database_, expanded.substr(0, question), expanded.substr(question + 1));
    }

    // Replaces {I:full name}, {F:display name}, {P:place}, {T:event type} by ids and
    // {E:type|owner} by an event's position in the event list.
    std::string Expand(const std::string& text)
    {
        // Captures the kind letter and the name up to the first '}', so names in placeholders
        // cannot contain '}'; the regex is static so it is compiled once.
        static const std::regex placeholder(R"(\{([IFPTE]):([^}]*)\})");
        std::string result;
        auto last = text.cbegin();
        // Copies the text between matches unchanged, then the looked-up number; last marks the end
        // of the previous match and the final append copies the tail after the last one.
        for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
            result.append(last, (*it)[0].first);
            result += std::to_string(Lookup((*it)[1].str()[0], (*it)[2].str()));
            last = (*it)[0].second;
        }
        result.append(last, text.cend());
        return result;
    }

    // Returns the ID of the first item whose name matches, except for 'E', which gives the event's
    // position in the event list; a name that matches nothing throws, so a mistyped expectation
    // fails loudly instead of addressing some other item.
    std::int64_t Lookup(char kind, const std::string& name)
    {
        switch (kind) {
        case 'I':
            for (const TGenIndiv* indiv : database_.Individuals)
                if (indiv->GetFullName() == name)
                    return indiv->ID;
            break;
        case 'F':
            for (const TGenFamily* family : database_.Families)
                if (family->GetDisplayName() == name)
                    return family->ID;
            break;
        case 'P':
            for (const TGenPlace* place : database_.Places)
                if (place->GetFullName() == name)
                    return place->ID;
            break;
        case 'T':
            for (const TGenEventType* type : database_.EventTypes)
                if (type->Name == name)
                    return type->ID;
            break;
        case 'E': {
            // "Birth|Mary Jones" splits into type "Birth" and owner "Mary Jones"; the owner may be
            // empty, as in "Marriage|".
            const auto bar = name.find('|');
            const std::string type = name.substr(0, bar);
            const std::string owner = name.substr(bar + 1);
            for (std::size_t i = 0; i < database_.Events.GetCount(); ++i) {
                const TGenEvent* event = database_.Events.GetItem(i);
                // The owner's name is the individual's full name, else the family's display name,
                // else empty, so an empty owner matches a family whose display name is empty as
                // well as an event with no owner.
                const std::string ownerName = event->OwnerIndiv()    ? event->OwnerIndiv()->GetFullName()
                                              : event->OwnerFamily() ? event->OwnerFamily()->GetDisplayName()
                                                                     : std::string();
                if (event->GetTypeName() == type && ownerName == owner)
                    return static_cast<std::int64_t>(i);
            }
            break;
        }
        }
        throw std::runtime_error("no item " + std::string(1, kind) + ":" + name + " in the fixture");
    }

    TGenDatabase database_;
};

TEST(ExplorerPageFrame, HeaderIsOneLineOf545Characters)
{
    // The header's exact length and single line are pinned so that any change to it shows here;
    // whole pages are checked elsewhere to contain no newline.
    EXPECT_EQ(kExplorerPageHeader.size(), 545u);
    EXPECT_EQ(kExplorerPageHeader.find('\n'), std::string_view::npos);
}

TEST(ExplorerPageFrame, EmptyDatabaseHomeIsTheLiteralPage)
{
    TGenDatabase empty;
    // The home page of an empty database, written out in full: eight record types with alternating
    // row classes and a count of 0 each.
    const std::string expected = page(
        "<h1>Home</h1><p>Click on one of the following links to explore this family tree.</p>"
        "<table width=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" class=\"List\">"
        "<tr><th>Record Type</th><th># of Records</th></tr>"
        "<tr><td><a href=\"orvane://indivs\">Individuals</a></td><td align=\"right\">0</td></tr>"
        "<tr class=\"Alt\"><td><a href=\"orvane://families\">Families</a></td><td align=\"right\">0</td></tr>"
        "<tr><td><a href=\"orvane://eventtypes\">Event Types</a></td><td align=\"right\">0</td></tr>"
        "<tr class=\"Alt\"><td><a href=\"orvane://events\">Events</a></td><td align=\"right\">0</td></tr>"
        "<tr><td><a href=\"orvane://places\">Places</a></td><td align=\"right\">0</td></tr>"
        "<tr class=\"Alt\"><td><a href=\"orvane://givens\">Given Names</a></td><td align=\"right\">0</td></tr>"
        "<tr><td><a href=\"orvane://surnames\">Surnames</a></td><td align=\"right\">0</td></tr>"
        "<tr class=\"Alt\"><td><a href=\"orvane://placenames\">Place Names</a></td><td align=\"right\">0</td></tr>"
        "</table>");
    // Page names are matched without regard to letter case.
    for (const char* name : {"home", "Home", "HOME"})
        EXPECT_EQ(GenerateExplorerPage(empty, name, ""), expected) << name;
    // A list page of nothing still has its table's header row.
    EXPECT_EQ(GenerateExplorerPage(empty, "indivs", ""),
              page("<h1>Individuals</h1><p class=\"Note\">There are 0 individuals in this family tree.</p>"
                   "<table width=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" class=\"List\"><tr>"
                   "<th>Name</th><th colspan=\"2\">Born</th><th colspan=\"2\">Died</th></tr></table>"));
}

TEST(ExplorerPageFrame, CountPhraseTakesTheSingularOnlyForOne)
{
    // Only 1 takes the singular, so 0 reads "are 0 individuals"; every [COUNT] in the chosen
    // phrase is replaced, so 12 gives "12 of 12".
    EXPECT_EQ(CountPhrase(0, "is [COUNT] individual", "are [COUNT] individuals"), "are 0 individuals");
    EXPECT_EQ(CountPhrase(1, "is [COUNT] individual", "are [COUNT] individuals"), "is 1 individual");
    EXPECT_EQ(CountPhrase(2, "is [COUNT] individual", "are [COUNT] individuals"), "are 2 individuals");
    EXPECT_EQ(CountPhrase(12, "[COUNT]", "[COUNT] of [COUNT]"), "12 of 12");
}

TEST(ExplorerPageFrame, ReadParamNumberStopsAtTheFirstOtherCharacter)
{
    struct Case {
        std::string param;
        std::optional<std::int32_t> number;
    };
    // Leading spaces are skipped, a sign is accepted and digits stop at the first other character;
    // an empty text or one without digits gives 0, while a value outside the 32-bit range gives
    // nullopt instead of wrapping, as 2147483648, one past the largest, shows.
    const Case cases[] = {
        {"12", 12},           {"12abc", 12}, {"  7", 7},       {"-3", -3},
        {"+4", 4},            {"", 0},       {"abc", 0},       {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},          {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},                {"-2147483649", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadParamNumber(c.param), c.number) << c.param;
}

TEST(ExplorerPageFrame, TextsAreMadeSafeForHTML)
{
    // The five markup characters become entities, UTF-8 bytes such as é pass through unchanged and
    // a NUL becomes the replacement character's reference; the string is built with an explicit
    // length so the NUL is kept.
    EXPECT_EQ(HTMLText("a<b>&\"'c"), "a&lt;b&gt;&amp;&quot;&#39;c");
    EXPECT_EQ(HTMLText("Zo\xC3\xAB Smith"), "Zo\xC3\xAB Smith");
    EXPECT_EQ(HTMLText(std::string("a\0b", 3)), "a&#xFFFD;b");
    // The parameter is percent-encoded byte by byte in the href (é as %C3%A9, space as %20, & as
    // %26) while the link text is only HTML-escaped.
    EXPECT_EQ(ParamLink("surname", "T\xC3\xA9st & Co", "T\xC3\xA9st & Co"),
              "<a href=\"orvane://surname?T%C3%A9st%20%26%20Co\">T\xC3\xA9st &amp; Co</a>");
    // An empty family name is shown as "Unnamed Parents".
    EXPECT_EQ(FamilyCaption(""), "Unnamed Parents");
    EXPECT_EQ(FamilyCaption("Ann Lee"), "Ann Lee");
}

TEST(ExplorerSort, TextsFoldOnlyTheLettersAToZ)
{
    TGenSurname a, b;
    // Reuses the two surname objects, setting their texts before each comparison.
    const auto order = [&](const char* first, const char* second) {
        a.Text = first;
        b.Text = second;
        return CompareNamesByText(&a, &b);
    };
    EXPECT_EQ(order("smith", "SMITH"), 0);
    EXPECT_LT(order("adams", "Baker"), 0);
    // é begins with byte 0xC3, above every ASCII byte, so it sorts after Z.
    EXPECT_GT(order("\xC3\xA9mile", "Zed"), 0);  // é sorts by its bytes, after every ASCII letter
    EXPECT_NE(order("\xC3\xA9", "\xC3\x89"), 0);  // é and É are not folded
    EXPECT_LT(order("Smith", "Smithson"), 0);
}

TEST(ExplorerSort, DatesDecideFirstWhereTheOrderSaysSo)
{
    testing_support::FamilyFixture fixture;
    TGenIndiv* a = fixture.Person("Al", "Zed");
    TGenIndiv* b = fixture.Person("Bo", "Able");
    // The early family (father Bo Able, married 1900) and the late one (father Al Zed, married
    // 1950) disagree by date and by name, which shows which key each comparison uses.
    TGenFamily* early = fixture.Family(b, nullptr);
    TGenFamily* late = fixture.Family(a, nullptr);
    fixture.Event(early, "Marriage", testing_support::Year(1900), nullptr);
    // Adding a marriage event does not set the family's Marriage field, so it is set by hand for
    // the date comparison to see it.
    early->Marriage = early->Events.GetItem(0);
    fixture.Event(late, "Marriage", testing_support::Year(1950), nullptr);
    late->Marriage = late->Events.GetItem(0);
    EXPECT_LT(CompareFamiliesByDate(early, late), 0);
    EXPECT_GT(CompareFamiliesByName(early, late), 0);  // "Bo Able" after "Al Zed"
    EXPECT_LT(CompareIndivsByName(b, a), 0);            // by surname first
    TGenEvent* e1 = fixture.Event(a, "Census", testing_support::Year(1900), nullptr);
    TGenEvent* e2 = fixture.Event(a, "Baptism", testing_support::Year(1900), nullptr);
    // Both events fall in 1900, so the type names decide: Baptism before Census.
    EXPECT_GT(CompareEventsByDate(e1, e2), 0);  // same date: by type name
    // The sorted copy leaves the list as it was.
    const std::vector<TGenIndiv*> sorted = SortedItems(fixture.Database().Individuals, IndivNameKey);
    EXPECT_EQ(sorted.front(), b);
    // Individuals holds a before b, as they were added, while the sorted copy puts b (surname
    // Able) first.
    EXPECT_EQ(fixture.Database().Individuals.GetItem(0), a);
}

// A page's rows are the same slice of the whole sorted list, ties (equal names, equal dates) in
// list order, wherever the page starts or ends.
TEST(ExplorerSort, APageRangeIsTheSliceOfTheWholeSort)
{
    testing_support::FamilyFixture fixture;
    // Surnames that differ only in case, and people without one.
    const char* surnames[] = {"Lee", "lee", "Abel", "Zed", "Lee", ""};
    const char* givens[] = {"Ann", "Bo", "ann", "Ann Bo"};
    // Since 7 leaves 1 over 6 and 13 leaves 1 over 4, the surname is surnames[i % 6] and the year
    // is 1900 + i % 4; each type thus has a single year, so many events tie on date and type and
    // only list order separates them.
    for (int i = 0; i < 97; ++i) {
        TGenIndiv* person = fixture.Person(givens[i % 4], surnames[(i * 7) % 6]);
        // Two types whose names differ only in case, and events of no type at all.
        const char* types[] = {"Birth", "Death", "BIRTH", "Census"};
        TGenEvent* event = fixture.Event(person, types[i % 4], testing_support::Year(1900 + (i * 13) % 4), nullptr);
        // Every eleventh event loses its type, so untyped events take part in the sort.
        if (i % 11 == 0)
            event->EventType = nullptr;
    }
    TGenDatabase& database = fixture.Database();
    const std::vector<TGenIndiv*> people = SortedItems(database.Individuals, IndivNameKey);
    const std::vector<TGenEvent*> events = SortedItems(database.Events, EventDateKey);
    // The ranges include a count past the end, a start exactly at the end, a start beyond it and a
    // zero count, each of which must give the clamped or empty slice.
    const std::pair<std::size_t, std::size_t> ranges[] = {{0, 10}, {0, 97}, {0, 500}, {10, 10}, {33, 1},
                                                          {90, 10}, {96, 5}, {97, 5}, {200, 3}, {5, 0}};
    for (const auto& [first, count] : ranges) {
        SCOPED_TRACE(std::to_string(first) + "+" + std::to_string(count));
        // Both ends are clamped to the list's size: {90, 10} of 97 gives the last 7 items and
        // {200, 3} gives none.
        const auto slice = [first = first, count = count](const auto& whole) {
            const std::size_t from = std::min(first, whole.size());
            const std::size_t to = std::min(first + count, whole.size());
            return std::vector(whole.begin() + static_cast<std::ptrdiff_t>(from),
                               whole.begin() + static_cast<std::ptrdiff_t>(to));
        };
        // The generic range sort and the specialised one for each key must both equal the matching
        // slice of the full sort.
        EXPECT_EQ(SortedItemsRange(database.Individuals, IndivNameKey, first, count), slice(people));
        EXPECT_EQ(SortedIndivsByNameRange(database.Individuals, first, count), slice(people));
        EXPECT_EQ(SortedItemsRange(database.Events, EventDateKey, first, count), slice(events));
        EXPECT_EQ(SortedEventsByDateRange(database.Events, first, count), slice(events));
    }
}

// A page to generate, the pieces its HTML must contain and those it must not; absent defaults to
// empty.
struct PageCase {
    std::string address;
    std::vector<std::string> present;
    std::vector<std::string> absent = {};
};

TEST_F(ExplorerPages, EachKindShowsItsRecords)
{
    // The opening of every list table, shared by many expected pieces.
    const std::string table = "<table width=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" class=\"List\"><tr>";
    const PageCase cases[] = {
        {"home",
         {"<tr><td><a href=\"orvane://indivs\">Individuals</a></td><td align=\"right\">8</td></tr>"
          "<tr class=\"Alt\"><td><a href=\"orvane://families\">Families</a></td><td align=\"right\">3</td></tr>"}},
        {"indivs",
         {"<h1>Individuals</h1><p class=\"Note\">There are 8 individuals in this family tree.</p>" + table +
              "<th>Name</th><th colspan=\"2\">Born</th><th colspan=\"2\">Died</th></tr>"
              // No birth: both Born cells empty; a birth without a date: the year alone empty.
              "<tr><td><a href=\"orvane://indiv?{I:Jane Doe}\">Doe, Jane</a></td><td align=\"right\"></td><td></td>"
              "<td align=\"right\"></td><td></td></tr>"
              "<tr class=\"Alt\"><td><a href=\"orvane://indiv?{I:Mary Jones}\">Jones, Mary</a></td>"
              "<td align=\"right\"></td><td>England</td><td align=\"right\"></td><td></td></tr>",
          // Surnames fold case, then given names decide.
          ">Smith, Anne</a>", ">Smith, John Henry</a></td><td align=\"right\">1900</td><td>England</td>"
                              "<td align=\"right\">1970</td><td>England</td></tr>"}},
        {"families",
         {"<h1>Families</h1><p class=\"Note\">There are 3 families in this family tree.</p>" + table +
          "<th>Parents</th><th colspan=\"2\">Married</th><th># of Children</th></tr>"
          "<tr><td><a href=\"orvane://family?{F:}\"></a></td><td align=\"right\">1945</td><td></td>"
          "<td align=\"right\">1</td></tr><tr class=\"Alt\"><td><a href=\"orvane://family?{F:Jane Doe}\">Jane Doe</a>"}},
        {"eventtypes",
         {"<h1>Event Types</h1><p class=\"Note\">There are ",
          "<th>Event Type</th><th># of Events</th></tr>",
          "<a href=\"orvane://eventtype?{T:Birth}\">Birth</a></td><td align=\"right\">5</td></tr>"}},
        {"events",
         {"<h1>Events</h1><p class=\"Note\">There are 11 events in this family tree.</p>" + table +
              "<th>Name</th><th>Event</th><th>Date</th><th>Place</th></tr>",
          "<td><a href=\"orvane://family?{F:}\">Unnamed Parents</a></td>",
          "<a href=\"orvane://event?{E:Birth|John Henry Smith}\">Birth</a></td><td align=\"right\">",
          "<td><a href=\"orvane://place?{P:London, England}\">London, England</a></td></tr>"}},
        {"places",
         {"<h1>Places</h1><p class=\"Note\">There are 7 places in this family tree.</p>" + table +
              "<th>Place</th><th># of Events</th></tr>",
          "<a href=\"orvane://place?{P:London, England}\">London, England</a></td><td align=\"right\">2</td></tr>"}},
        {"placenames",
         {"<h1>Place Names</h1><p class=\"Note\">There are ", "<th>Place Name</th><th># of Places</th></tr>",
          "<a href=\"orvane://placename?England\">England</a></td><td align=\"right\">5</td></tr>"}},
        {"givens",
         {"<h1>Given Names</h1>", "<th>Given Name</th><th># of Individuals</th></tr>",
          "<a href=\"orvane://given?50%25%2B%231%3F%26%27%C3%A9\">50%+#1?&amp;&#39;\xC3\xA9</a>"}},
        {"surnames",
         {"<h1>Surnames</h1><p class=\"Note\">There are 7 surnames in this family tree.</p>",
          "<th>Surname</th><th># of Individuals</th></tr>",
          "<a href=\"orvane://surname?T%C3%A9st%20%26%20Co\">T\xC3\xA9st &amp; Co</a></td><td align=\"right\">1</td>",
          "<a href=\"orvane://surname?Smith\">Smith</a></td><td align=\"right\">2</td>"}},
        {"indiv?{I:John Henry Smith}",
         {"<h1>Individual: <a href=\"orvane://given?John\">John</a> <a href=\"orvane://given?Henry\">Henry</a> "
          "<a href=\"orvane://surname?Smith\">Smith</a></h1><p><b>Sex:</b> Male</p>"
          "<p class=\"Note\">This individual is a spouse in 1 family.</p>" + table +
              "<th>Parents</th>",
          "<p class=\"Note\">There are 3 events for this individual.</p>" + table +
              "<th>Event</th><th>Date</th><th>Place</th></tr>"},
         {"is a child in"}},
        // Digits followed by letters address the digits' id.
        {"indiv?{I:Anne Smith}abc",
         {"<p><b>Sex:</b> Female</p><p class=\"Note\">This individual is a child in 1 family.</p>" + table +
          "<th>Parents</th><th colspan=\"2\">Married</th><th># of Children</th></tr>"
          "<tr><td><a href=\"orvane://family?{F:John Henry Smith and Mary Jones}\">John Henry Smith and Mary Jones"
          "</a></td><td align=\"right\">1925</td><td>England</td><td align=\"right\">1</td></tr></table></body>"},
         {"for this individual", "is a spouse in"}},
        {"indiv?{I:Thomas Smyth}", {"<a href=\"orvane://family?{F:}\"></a>"}},
        {"family?{F:John Henry Smith and Mary Jones}",
         {"<h1>Family: <span class=\"Desc\">John Henry Smith and Mary Jones</span></h1>"
          "<p><b>Father:</b> <a href=\"orvane://indiv?{I:John Henry Smith}\">John Henry Smith</a></p>"
          "<p><b>Mother:</b> <a href=\"orvane://indiv?{I:Mary Jones}\">Mary Jones</a></p>"
          "<p class=\"Note\">There is 1 child in this family.</p>" + table + "<th>Name</th>",
          "<p class=\"Note\">There is 1 event for this family.</p>" + table +
              "<th>Event</th><th>Date</th><th>Place</th></tr>"}},
        {"family?{F:}",
         {"<h1>Family: <span class=\"Desc\">Unnamed Parents</span></h1><p class=\"Note\">There is 1 child"},
         {"Father:", "Mother:"}},
        {"eventtype?{T:Birth}",
         {"<h1>Event Type: <span class=\"Desc\">Birth</span></h1>"
          "<p class=\"Note\">There are 5 events of this type.</p>" + table +
          "<th>Name</th><th>Date</th><th>Place</th></tr>"}},
        {"event?{E:Marriage|John Henry Smith and Mary Jones}",
         {"<h1>Event: <span class=\"Desc\">John Henry Smith and Mary Jones",
          "<p><b>Family:</b> <a href=\"orvane://family?{F:John Henry Smith and Mary Jones}\">John Henry Smith and "
          "Mary Jones</a></p><p><b>Event Type:</b> <a href=\"orvane://eventtype?{T:Marriage}\">Marriage</a></p>"
          "<p><b>Date:</b> ",
          "1925</p><p><b>Place:</b> <a href=\"orvane://place?{P:London, England}\">London, England</a></p></body>"}},
        // The wife alone; a year-only date in its long form.
        {"event?{E:Marriage|Jane Doe}",
         {"<h1>Event: <span class=\"Desc\">Jane Doe", "<p><b>Date:</b> 1930</p>"}, {" and "}},
        {"event?{E:Marriage|}", {"<p><b>Family:</b> <a href=\"orvane://family?{F:}\">Unnamed Parents</a></p>"}},
        // No date, no Date paragraph.
        {"event?{E:Birth|Mary Jones}",
         {"<p><b>Individual:</b> <a href=\"orvane://indiv?{I:Mary Jones}\">Mary Jones</a></p>"}, {"Date:"}},
        {"place?{P:London, England}",
         {"<h1>Place: <a href=\"orvane://placename?London\">London</a> <a href=\"orvane://placename?England\">"
          "England</a> </h1><p class=\"Note\">There are 2 events that happened here.</p>" + table +
          "<th>Name</th><th>Event</th><th>Date</th></tr>"}},
        // Similar place names sort with letter case ignored: yorka before Yorke.
        {"placename?York",
         {"<h1>Place Name: <span class=\"Desc\">York</span></h1><p class=\"Note\">There is 1 place that contain "
          "\"York\".</p>" + table + "<th>Place</th><th># of Events</th></tr>",
          "<p class=\"Note\">There are 2 place names that are similar to \"York\".</p><ul>"
          "<li><a href=\"orvane://placename?yorka\">yorka</a></li><li><a href=\"orvane://placename?Yorke\">Yorke</a>"
          "</li></ul></body>"}},
        {"given?Henry",
         {"<h1>Given Name: <span class=\"Desc\">Henry</span></h1><p class=\"Note\">There is 1 individual with this "
          "given name.</p>"},
         {"similar"}},
        // Similar surnames in the list's own order after the search: case-sensitive, Smyth before smith.
        {"surname?Smith",
         {"<p class=\"Note\">There are 2 individuals with this surname.</p>",
          "<p class=\"Note\">There are 2 surnames that are similar to \"Smith\".</p><ul>"
          "<li><a href=\"orvane://surname?Smyth\">Smyth</a></li><li><a href=\"orvane://surname?smith\">smith</a>"
          "</li></ul></body>"}},
        {"surname?Jones", {"There is 1 individual with this surname."}, {"similar"}},
    };
    // Every page must begin with the shared header, end with the closing tags and be a single
    // line; each piece is expanded before searching, and the failure message shows the expanded
    // piece and the page.
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.address);
        const std::string html = Page(c.address);
        EXPECT_TRUE(html.starts_with(kExplorerPageHeader));
        EXPECT_TRUE(html.ends_with("</body></html>"));
        EXPECT_EQ(html.find('\n'), std::string::npos);
        for (const std::string& piece : c.present)
            EXPECT_NE(html.find(Expand(piece)), std::string::npos) << "missing: " << Expand(piece) << "\nin: " << html;
        for (const std::string& piece : c.absent)
            EXPECT_EQ(html.find(Expand(piece)), std::string::npos) << "unexpected: " << piece;
    }
}

TEST_F(ExplorerPages, WhatMatchesNothingGivesTheFrameOrTheNotFoundParagraph)
{
    // An empty body expects the bare frame: an unknown page, an id that matches nothing, a missing
    // id or one beyond 32 bits, where 4294967296 is 2 to the 32nd and would land on 0 if
    // truncated. The fixture's events are at positions 0 to 10, so 11 is one past the end. Name
    // pages differ: they print a not-found paragraph, and SMITH and john miss because name lookup
    // keeps letter case.
    const std::pair<std::string, std::string> cases[] = {
        {"nosuchpage", ""},
        {"indiv?999", ""},
        {"indiv?", ""},
        {"indiv?99999999999", ""},  // beyond 32 bits: no item, not a wrapped id
        {"family?-1", ""},
        {"eventtype?0", ""},
        {"event?11", ""},
        {"event?-1", ""},
        {"event?4294967296", ""},
        {"place?x", ""},
        {"surname?SMITH",
         "<h1>Surname: <span class=\"Desc\">SMITH</span></h1><p>This surname was not found in the family tree.</p>"},
        {"given?john", "<h1>Given Name: <span class=\"Desc\">john</span></h1><p>This given name was not found in the "
                       "family tree.</p>"},
        {"placename?Paris", "<h1>Place Name: <span class=\"Desc\">Paris</span></h1><p class=\"Note\">This place name "
                            "was not found in the family tree.</p>"},
        {"given?Mary\0"s, "<h1>Given Name: <span class=\"Desc\">Mary&#xFFFD;</span></h1><p>This given name was not "
                          "found in the family tree.</p>"},
    };
    for (const auto& [address, body] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(Page(address), page(body));
    }
}

TEST_F(ExplorerPages, HostileNamesShowAsTextAndLinkToTheirPages)
{
    // The fixture holds records whose names contain markup and entity text; list pages show them
    // too, so they are checked along with the item pages.
    const std::string addresses[] = {
        "indivs", "events", "places", "placenames", "givens", "surnames", "eventtypes",
        "indiv?{I:<b> &amp; \"Q\" O'Neil <i>}", "event?{E:Birth|<b> &amp; \"Q\" O'Neil <i>}",
        "place?{P:<a href=\"orvane://home\">Trap</a>, <script>alert(1)</script>}",
        "surname?O'Neil <i>", "given?<b>", "placename?<script>alert(1)</script>",
        "surname?<script>alert(2)</script>",
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        const std::string html = Page(address);
        // The pages' own bold labels are "<b>Sex:</b>" and the like; the data's "<b>" stands alone.
        for (const char* tag : {"<b> ", "<b></a>", "<b>,", "<i>", "<script", "Trap</a>", "href=\"orvane://home\"",
                                "&amp; \"Q"})
            EXPECT_EQ(html.find(tag), std::string::npos) << tag << " in " << html;
    }
    const std::string indiv = Page("indiv?{I:<b> &amp; \"Q\" O'Neil <i>}");
    // Each part of the name becomes its own link, with a percent-encoded href and escaped text;
    // the stored "&amp;" turns into "&amp;amp;".
    EXPECT_NE(indiv.find("<a href=\"orvane://given?%3Cb%3E\">&lt;b&gt;</a> "
                         "<a href=\"orvane://given?%26amp%3B\">&amp;amp;</a> "
                         "<a href=\"orvane://given?%22Q%22\">&quot;Q&quot;</a> "
                         "<a href=\"orvane://surname?O%27Neil%20%3Ci%3E\">O&#39;Neil &lt;i&gt;</a></h1>"),
              std::string::npos)
        << indiv;
    const std::string surname = Page("surname?O'Neil <i>");
    // The surname page shows the name escaped and still finds its one individual, so the lookup
    // uses the unescaped name.
    EXPECT_NE(surname.find("<span class=\"Desc\">O&#39;Neil &lt;i&gt;</span></h1><p class=\"Note\">There is 1 "
                           "individual with this surname.</p>"),
              std::string::npos)
        << surname;
}

TEST(ExplorerListPages, LongListsShowFiveHundredRowsAPage)
{
    testing_support::FamilyFixture fixture;
    // The surnames run from Name10000 to Name11200, so name order is creation order and the three
    // pages hold 500, 500 and 201 rows.
    for (int i = 0; i < 1201; ++i)
        fixture.Person("Person", "Name" + std::to_string(10000 + i));
    TGenDatabase& database = fixture.Database();
    struct Case {
        std::string param;
        std::string firstName;
        std::size_t rows;
        bool previous;
        bool next;
        int shown;
    };
    // An empty, zero, non-numeric or overflowing parameter shows page 1 and one past the last page
    // shows the last page, so 99 gives page 3; shown is the page whose neighbours the Previous and
    // Next links address.
    const Case cases[] = {
        {"", "Name10000", 500, false, true, 1},    {"1", "Name10000", 500, false, true, 1},
        {"2", "Name10500", 500, true, true, 2},    {"3", "Name11000", 201, true, false, 3},
        {"99", "Name11000", 201, true, false, 3},  {"0", "Name10000", 500, false, true, 1},
        {"x", "Name10000", 500, false, true, 1},   {"99999999999", "Name10000", 500, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("indivs?" + c.param);
        const std::string html = GenerateExplorerPage(database, "indivs", c.param);
        EXPECT_NE(html.find("There are 1201 individuals in this family tree."), std::string::npos);
        // Each row has exactly one link to an individual, so their count is the number of rows on
        // the page.
        EXPECT_EQ(occurrences(html, "<a href=\"orvane://indiv?"), c.rows);
        // The table's header row is followed directly by the first row of data.
        EXPECT_NE(html.find("\"><tr><th>Name</th><th colspan=\"2\">Born</th><th colspan=\"2\">Died</th></tr><tr><td>"
                            "<a href=\"orvane://indiv?") ,
                  std::string::npos);
        EXPECT_NE(html.find(">" + c.firstName + ", Person</a>"), std::string::npos);
        const std::string previous = "<a href=\"orvane://indivs?" + std::to_string(c.shown - 1) + "\">Previous</a>";
        const std::string next = "<a href=\"orvane://indivs?" + std::to_string(c.shown + 1) + "\">Next</a>";
        EXPECT_EQ(html.find(previous) != std::string::npos, c.previous);
        EXPECT_EQ(html.find(next) != std::string::npos, c.next);
        // The links go below the table.
        EXPECT_TRUE(html.ends_with("</table><p>" + std::string(c.previous ? previous : "") +
                                   (c.previous && c.next ? " " : "") + (c.next ? next : "") + "</p></body></html>"));
    }
    // 500 rows fit one page, which has no links at all.
    testing_support::FamilyFixture small;
    for (int i = 0; i < 500; ++i)
        small.Person("P", "S");
    // Exactly 500 individuals fit one page, so the table ends the body with no links paragraph.
    EXPECT_TRUE(GenerateExplorerPage(small.Database(), "indivs", "").ends_with("</tr></table></body></html>"));
}

TEST(ExplorerListPages, YearsShowWithTheirEraAndAnUnknownYearLeavesTheBornCellEmpty)
{
    testing_support::FamilyFixture fixture;
    // Negative years print with BC, small positive years with AD and others as plain numbers; year
    // 0 leaves the Born year cell empty.
    fixture.Birth(fixture.Person("A", "Minus"), testing_support::Year(-5));
    fixture.Birth(fixture.Person("B", "Zero"), testing_support::Day(0, 3, 4));
    fixture.Birth(fixture.Person("C", "Plus"), testing_support::Year(5));
    fixture.Birth(fixture.Person("D", "Later"), testing_support::Year(1850));
    const std::string html = GenerateExplorerPage(fixture.Database(), "indivs", "");
    EXPECT_NE(html.find(">Minus, A</a></td><td align=\"right\">5 BC</td>"), std::string::npos);
    EXPECT_NE(html.find(">Zero, B</a></td><td align=\"right\"></td>"), std::string::npos);
    EXPECT_NE(html.find(">Plus, C</a></td><td align=\"right\">5 AD</td>"), std::string::npos);
    EXPECT_NE(html.find(">Later, D</a></td><td align=\"right\">1850</td>"), std::string::npos);
}

// Events before the common era sort before the later ones, after those without a date, and
// print with their era.
TEST(ExplorerListPages, EventsBeforeTheCommonEraSortAndPrintWithTheirEra)
{
    testing_support::FamilyFixture fixture;
    TGenIndiv* person = fixture.Person("Julia", "Caesar");
    fixture.Event(person, "Census", testing_support::Year(1850), nullptr);
    fixture.Event(person, "Death", testing_support::Day(-44, 3, 15), nullptr);
    // Events are added as Census, Death, Note and Birth; the dateless Note sorts first, then 100
    // BC, 44 BC and 1850.
    fixture.Event(person, "Note", TFlexDate{}, nullptr);
    fixture.Event(person, "Birth", testing_support::Year(-100), nullptr);
    const std::vector<TGenEvent*> sorted = SortedItems(fixture.Database().Events, EventDateKey);
    std::vector<std::string> order;
    for (const TGenEvent* event : sorted)
        order.push_back(event->GetTypeName());
    EXPECT_EQ(order, (std::vector<std::string>{"Note", "Birth", "Death", "Census"}));
    const std::string list = GenerateExplorerPage(fixture.Database(), "events", "");
    EXPECT_NE(list.find(">15 Mar 44 BC</td>"), std::string::npos) << list;
    EXPECT_NE(list.find(">100 BC</td>"), std::string::npos) << list;
    // The event's own page: the long form, without a weekday.
    const std::string death = GenerateExplorerPage(fixture.Database(), "event", "1");
    EXPECT_NE(death.find("15 March 44 BC"), std::string::npos) << death;
}

}  // namespace
}  // namespace orvane::atlas
