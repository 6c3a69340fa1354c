/*
 * Tests TGenReader's add operations on a TGenDatabase, the name and place indexes it can use, the
 * database's Open, CleanUp and Clear paths, and the lists beneath them. Most tests build a
 * database through a reader, then call expectConsistent to confirm every cross link is held both
 * ways. Small TGenReader subclasses serve as importers. Each Read adds fixed data and then ends by
 * its file name: well, by an exception or by Fail. This lets Open's statuses, errors, warnings,
 * deferred event links and clean-up be checked for each ending. The list tests check a list
 * against a std::vector after each step as it moves between its storage forms.
 */
#include "genealogy/gen_reader.h"
#include "genealogy/memory/huge_page_block.h"
#include "genealogy/reader_registry.h"
#include "genealogy/temples.h"

#include "genealogy/tests/gen_consistency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace orvane::genealogy {
namespace {

using testing_support::expectConsistent;

// Copies each item's Text in list order, so a whole list can be compared with a literal vector.
std::vector<std::string> textsOf(const auto& list)
{
    std::vector<std::string> texts;
    for (const auto* item : list)
        texts.push_back(item->Text);
    return texts;
}

// db is declared before reader, so it is built before reader takes a reference to it.
class ReaderBase : public testing::Test {
protected:
    TGenDatabase db;
    TGenReader reader{db};
};

TEST_F(ReaderBase, FindOrAddKeepsEveryLinkBothWays)
{
    // A run of blanks separates given names without making an empty one: "John  Henry" gives John
    // and Henry.
    TGenIndiv* john = reader.AddIndividual(1, "John  Henry", "Smith", TGenSex::Male);
    expectConsistent(db);
    EXPECT_EQ(textsOf(john->GivenNames), (std::vector<std::string>{"John", "Henry"}));
    TGenIndiv* mary = reader.AddIndividual(2, "Mary John", " Jones ", TGenSex::Female);
    expectConsistent(db);
    // A repeated given name stays twice in the person's own list, but the person is listed once
    // under the name, so John's count below is 3 (john, mary, twice), not 4.
    TGenIndiv* twice = reader.AddIndividual(3, "John John", "Smith", TGenSex::Unknown);
    expectConsistent(db);
    EXPECT_EQ(textsOf(db.GivenNames), (std::vector<std::string>{"Henry", "John", "Mary"}));
    EXPECT_EQ(textsOf(db.Surnames), (std::vector<std::string>{"Jones", "Smith"}));
    EXPECT_EQ(db.GivenNames.FindName("John")->Individuals.GetCount(), 3u);
    EXPECT_EQ(john->Surname, twice->Surname);

    TGenFamily* family = reader.AddFamily(10, john, mary);
    TGenIndiv* child = reader.AddIndividual(4, "", "", TGenSex::Unknown);
    reader.AddChild(family, child);
    expectConsistent(db);
    // An empty given-name text still yields one given name, the empty text.
    EXPECT_EQ(textsOf(child->GivenNames), (std::vector<std::string>{""}));

    // Blanks around commas are trimmed, so both spellings find place 7, which keeps its first ID;
    // its full name is rejoined with ", ".
    TGenPlace* london = reader.AddPlace(7, "London ,England", false, true);
    EXPECT_EQ(reader.AddPlace(8, " London, England", false, true), london);
    EXPECT_EQ(london->ID, 7);
    EXPECT_EQ(london->GetFullName(), "London, England");
    TGenPlace* paris = reader.AddPlace(9, "Paris, France", false, true);
    // With the last argument false, a place is added even though one with that name exists.
    TGenPlace* unmerged = reader.AddPlace(11, "London, England", false, false);
    EXPECT_NE(unmerged, london);
    expectConsistent(db);

    TGenEventType* birth = reader.AddEventType(1, "Birth", "");
    TGenEventType* marriage = reader.AddEventType(2, "Marriage", "[Name] married");
    // An empty sentence is replaced by the default pattern.
    EXPECT_EQ(birth->Sentence, "[Name]: [Event]");
    reader.AddIndivEvent(birth, john, StrToFlexDate("1850").date, london, "", "a note", true, false, false, false);
    reader.AddFamilyEvent(marriage, family, StrToFlexDate("1875").date, paris, "church", "", true);
    // An event with no type, owner, date or place is still added to db.Events, which makes three.
    reader.AddIndivEvent(birth, nullptr, {}, nullptr, "", "", true, false, false, false);
    expectConsistent(db);
    EXPECT_EQ(john->GetBirthDate().Date1.Year, 1850);
    EXPECT_EQ(family->GetMarriageDate().Date1.Year, 1875);
    EXPECT_EQ(db.Events.GetCount(), 3u);
    EXPECT_EQ(london->Events.GetCount(), 1u);
}

TEST_F(ReaderBase, ANameIndexFindsTheListsOwnNamesAndKeepsEveryNew)
{
    // Names added before the index is installed must still be found through it.
    TGenSurname* before = reader.FindOrAddSurname("Smith");
    TGenGivenName* beforeGiven = reader.FindOrAddGivenName("Ann");
    {
        // The index lives only in this block, so it is detached with UseNameIndex(nullptr) before
        // it is destroyed.
        TGenNameIndex index;
        reader.UseNameIndex(&index);
        // Long names too, whose texts live outside the item: the index's keys must stay valid.
        const std::string longName(40, 'q');
        const std::vector<TGenIndiv*> people{
            reader.AddIndividual(1, "John  Henry", " Smith ", TGenSex::Male),
            reader.AddIndividual(2, "Ann John", "Jones", TGenSex::Female),
            reader.AddIndividual(3, " John ", "Smith", TGenSex::Male),
            reader.AddIndividual(4, longName + " " + longName, longName, TGenSex::Unknown),
            reader.AddIndividual(5, "", "", TGenSex::Unknown),
        };
        EXPECT_EQ(people[0]->Surname, before);
        EXPECT_EQ(people[1]->GivenNames.GetItem(0), beforeGiven);
        EXPECT_EQ(people[2]->GivenNames.GetItem(0), people[0]->GivenNames.GetItem(0));
        // A 40-character name repeated gives two entries that are the same item, as "John John"
        // does.
        EXPECT_EQ(people[3]->GivenNames.GetCount(), 2u);
        EXPECT_EQ(people[3]->GivenNames.GetItem(0), people[3]->GivenNames.GetItem(1));
        // Trailing blanks are trimmed before the lookup, so the long surname is found rather than
        // added.
        EXPECT_EQ(reader.FindOrAddSurname(longName + "  "), people[3]->Surname);

        // The empty name from person 5 sorts first.
        EXPECT_EQ(textsOf(db.GivenNames), (std::vector<std::string>{"", "Ann", "Henry", "John", longName}));
        EXPECT_EQ(textsOf(db.Surnames), (std::vector<std::string>{"", "Jones", "Smith", longName}));
        // The index must hold exactly one entry per listed name and map each text back to its
        // item.
        ASSERT_EQ(index.GivenNames.size(), db.GivenNames.GetCount());
        for (TGenGivenName* name : db.GivenNames)
            EXPECT_EQ(index.GivenNames.Find(name->Text), name);
        ASSERT_EQ(index.Surnames.size(), db.Surnames.GetCount());
        for (TGenSurname* name : db.Surnames)
            EXPECT_EQ(index.Surnames.Find(name->Text), name);
        reader.UseNameIndex(nullptr);
    }
    // Without the index the lists, still sorted, give the same items.
    EXPECT_EQ(reader.FindOrAddGivenName("Henry"), db.GivenNames.FindName("Henry"));
    // Surnames sort as "", Jones, Smith and the long name, so Jones sits at position 1; the lookup
    // adds nothing, leaving four.
    EXPECT_EQ(reader.FindOrAddSurname("Jones"), db.Surnames.GetItem(1));
    EXPECT_EQ(db.Surnames.GetCount(), 4u);
    expectConsistent(db);
}

// Places found through the index and appended, then sorted once, end as adding them one by one
// into the sorted list leaves them: same places, same order, same name parts, and every text
// finds the place it found without the index. Texts that name one place differently (blanks,
// empty parts, a leading comma) and long names are among them; the database holds places
// before, in one case two with one name (which of them a search finds depends on the list, so
// the index must step aside), and in one case a place with a shared name comes in between.
TEST(PlaceIndex, LeavesThePlacesAsAddingThemOneByOneDoes)
{
    for (const int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        const std::string longName(40, 'p');
        const std::vector<std::string> texts{
            "London, England", " London ,England ", "Paris, France", ", Paris, France", "Bath", "Bath,",
            "A,,C", "A, ,C", "", "  ", "Zurich, Switzerland", longName + ", " + longName, "London,England",
            "Aachen", "London, England, UK", "Bath, , ", "Paris,  France"};
        // Builds a fresh database in the same way, with or without the index. It returns each
        // place's name, ID and part count, each text's final position, the name-part texts and the
        // sort state, so the two runs can be compared whole.
        const auto run = [&](bool indexed) {
            auto db = std::make_unique<TGenDatabase>();
            TGenReader reader(*db);
            // Added with merge off, so a second "Paris, France" in variant 1 gives two places with
            // one name.
            reader.AddPlace(7, "Paris, France", false, false);
            if (variant == 1)
                reader.AddPlace(8, "Paris, France", false, false);
            reader.AddPlace(9, "Yverdon", false, true);
            TGenPlaceIndex index;
            if (indexed)
                reader.UsePlaceIndex(&index);
            // Positions are read only after every add, because later adds and sorting can shift
            // earlier places.
            std::vector<std::size_t> found;  // the position in the final list of each text's place
            std::vector<const TGenPlace*> places;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                places.push_back(reader.AddPlace(static_cast<std::int32_t>(100 + i), texts[i], false, true));
                if (variant == 2 && i == texts.size() / 2)
                    reader.AddPlace(8, "London, England", false, false);
            }
            // Detached before the lambda ends, where the index is destroyed.
            if (indexed)
                reader.UsePlaceIndex(nullptr);
            for (const TGenPlace* place : places)
                found.push_back(static_cast<std::size_t>(db->Places.IndexOf(place)));
            std::vector<std::string> names;
            for (const TGenPlace* place : db->Places)
                names.push_back(place->GetFullName() + "|" + std::to_string(place->ID) + "|" +
                                std::to_string(place->Names.GetCount()));
            expectConsistent(*db);
            // The sort state is returned too, so both runs must also leave the list sorted the
            // same way.
            return std::make_tuple(names, found, textsOf(db->PlaceNames), db->Places.SortedBy());
        };
        const auto plain = run(false);
        const auto indexed = run(true);
        EXPECT_EQ(std::get<0>(indexed), std::get<0>(plain));
        EXPECT_EQ(std::get<1>(indexed), std::get<1>(plain));
        EXPECT_EQ(std::get<2>(indexed), std::get<2>(plain));
        EXPECT_EQ(std::get<3>(indexed), std::get<3>(plain));
        // More than eight places means the texts did not collapse into too few places for the
        // comparison to mean much.
        EXPECT_GT(std::get<0>(plain).size(), 8u);
    }
}

// Each case adds events in order with the given flags. A real birth event takes Birth over a
// christening, and a later birth replaces an earlier one. A christening fills Birth only while it
// is empty, so of two christenings the first stays. Death and burial follow the same rule.
TEST_F(ReaderBase, BirthAndDeathPreferTheEventsThemselvesOverChristeningAndBurial)
{
    struct Step {
        bool birth, christening, death, burial;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int birthStep;  // index of the step whose event ends as Birth, -1 for none
        int deathStep;
    };
    const std::vector<Case> cases{
        {"christening then birth", {{false, true, false, false}, {true, false, false, false}}, 1, -1},
        {"birth then christening", {{true, false, false, false}, {false, true, false, false}}, 0, -1},
        {"two christenings", {{false, true, false, false}, {false, true, false, false}}, 0, -1},
        {"burial then death", {{false, false, false, true}, {false, false, true, false}}, -1, 1},
        {"death then burial", {{false, false, true, false}, {false, false, false, true}}, -1, 0},
        {"two births", {{true, false, false, false}, {true, false, false, false}}, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new individual for each case, so earlier cases leave its Birth and Death untouched.
        TGenIndiv* indiv = reader.AddIndividual(1, "A", "B", TGenSex::Male);
        std::vector<TGenEvent*> events;
        for (const auto& step : c.steps)
            events.push_back(reader.AddIndivEvent(nullptr, indiv, {}, nullptr, "", "", step.birth, step.christening,
                                                  step.death, step.burial));
        EXPECT_EQ(indiv->Birth, c.birthStep < 0 ? nullptr : events[static_cast<std::size_t>(c.birthStep)]);
        EXPECT_EQ(indiv->Death, c.deathStep < 0 ? nullptr : events[static_cast<std::size_t>(c.deathStep)]);
    }
}

TEST_F(ReaderBase, SpousesAreLinkedByTheirSex)
{
    // AddSpouse places a person by sex: unknown sex is ignored entirely, male goes to Husband and
    // female to Wife.
    TGenFamily* family = reader.AddFamily(1, nullptr, nullptr);
    TGenIndiv* unknown = reader.AddIndividual(1, "Pat", "Doe", TGenSex::Unknown);
    reader.AddSpouse(family, unknown);
    EXPECT_EQ(family->Husband, nullptr);
    EXPECT_EQ(family->Wife, nullptr);
    EXPECT_TRUE(unknown->SpouseFamilies.IsEmpty());

    TGenIndiv* first = reader.AddIndividual(2, "Tom", "Doe", TGenSex::Male);
    TGenIndiv* wife = reader.AddIndividual(3, "Ann", "Doe", TGenSex::Female);
    reader.AddSpouse(family, first);
    reader.AddSpouse(family, wife);
    // Adding the same wife again must not give her a second spouse-family link.
    reader.AddSpouse(family, wife);
    EXPECT_EQ(family->Husband, first);
    EXPECT_EQ(family->Wife, wife);
    EXPECT_EQ(wife->SpouseFamilies.GetCount(), 1u);

    // A second husband replaces the first, who then no longer claims the family.
    TGenIndiv* second = reader.AddIndividual(4, "Bob", "Doe", TGenSex::Male);
    reader.AddSpouse(family, second);
    EXPECT_EQ(family->Husband, second);
    EXPECT_TRUE(first->SpouseFamilies.IsEmpty());
    expectConsistent(db);

    // A null family or a null person must leave every link consistent.
    reader.AddSpouse(nullptr, second);
    reader.AddSpouse(family, nullptr);
    expectConsistent(db);
}

TEST_F(ReaderBase, TempleCodesBecomeTemplesWithTheirPositions)
{
    struct Case {
        const char* text;
        const char* fullName;
        double latitude, longitude;
    };
    // Codes are matched regardless of case; "SLAKEX" and "sl" also give Salt Lake, while "SLA" and
    // "SLC" do not. An unmatched code, or an empty one, stays as its text with zero coordinates.
    const Case cases[] = {
        {"slake", "Salt Lake Temple", 40.7704722, -111.8920417},
        {"SLAKEX", "Salt Lake Temple", 40.7704722, -111.8920417},
        {"sl", "Salt Lake Temple", 40.7704722, -111.8920417},
        {"SLA", "SLA", 0, 0},
        {"SLC", "SLC", 0, 0},
        {"TORON", "Toronto Ontario, Canada Temple", 43.7443333, -79.7461778},
        {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Merge is off, so each case makes its own place.
        TGenPlace* place = reader.AddPlace(1, c.text, true, false);
        EXPECT_EQ(place->GetFullName(), c.fullName);
        EXPECT_DOUBLE_EQ(place->GetLatitude(), c.latitude);
        EXPECT_DOUBLE_EQ(place->GetLongitude(), c.longitude);
    }
    TGenPlace* toronto = reader.AddPlace(2, "toron", true, true);
    // With merge on, the temple's full name is split at its comma into two name parts.
    EXPECT_EQ(textsOf(toronto->Names), (std::vector<std::string>{"Toronto Ontario", "Canada Temple"}));
    // Without the temple flag a code is just a name.
    EXPECT_EQ(reader.AddPlace(3, "SLAKE", false, true)->GetFullName(), "SLAKE");
    expectConsistent(db);
}

TEST_F(ReaderBase, PlaceNamesKeepEmptyPartsAndMergeOnTheirTrimmedForm)
{
    struct Case {
        const char* name;
        const char* fullName;
        bool foundAgainByFullName;  // only one leading empty part is dropped
    };
    // ",London" loses its one leading empty part. In ",,B" only the first is dropped, giving ",
    // B", whose full name looked up again would itself lose its leading part and become "B", a
    // different place.
    const Case cases[] = {
        {"London ,England", "London, England", true}, {",London", "London", true},
        {"London,,England", "London,, England", true}, {"A, B ,C ", "A, B, C", true},
        {",,B", ", B", false},                         {"", "", true},
        {"Paris", "Paris", true},                      {"London, England", "London, England", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGenPlace* place = reader.FindOrAddPlace(c.name, 1);
        EXPECT_EQ(place->GetFullName(), c.fullName);
        // The second call, with ID 2, must find the place and not add one.
        EXPECT_EQ(reader.FindOrAddPlace(c.name, 2), place);
        if (c.foundAgainByFullName) {
            EXPECT_EQ(reader.FindOrAddPlace(place->GetFullName(), 2), place);
        }
    }
    expectConsistent(db);
}

TEST_F(ReaderBase, CoordinatesAreStoredInTenMillionthsOfADegree)
{
    TGenPlace* place = reader.AddPlaceWithCoords(1, "Somewhere", 51.50000005, -0.12500005, false, false);
    // 51.50000005 × 10^7 is 515000000.5, which rounds to the even 515000000; likewise -1250000.5
    // gives -1250000.
    EXPECT_EQ(place->Latitude, 515000000);  // the half goes to the even neighbour
    EXPECT_EQ(place->Longitude, -1250000);
    // An existing place gets new coordinates; zeros leave them alone.
    EXPECT_EQ(reader.AddPlaceWithCoords(2, "Somewhere", 1.0, 2.0, false, true), place);
    EXPECT_EQ(place->Latitude, 10000000);
    reader.AddPlaceWithCoords(3, "Somewhere", 0, 0, false, true);
    EXPECT_EQ(place->Longitude, 20000000);

    // An out-of-range value or NaN is stored as 0.
    place->SetLatitude(1e300);
    EXPECT_EQ(place->Latitude, 0);
    place->SetLongitude(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(place->Longitude, 0);
}

class CountingReader : public TGenReader {
public:
    using TGenReader::TGenReader;
    // Adds an unused event type, a used one, one person with a birth at one place, and a second
    // place that no event names. Sets progress, then ends by file name: "throws" raises, "fails"
    // returns Fail, and anything else succeeds.
    bool Read(const std::string& fileName) override
    {
        SetProgressMax(2);
        AddEventType(1, "Unused", "");
        TGenEventType* birth = AddEventType(2, "Birth", "");
        TGenIndiv* indiv = AddIndividual(1, "Ann", "Lee", TGenSex::Female);
        AddIndivEvent(birth, indiv, {}, AddPlace(1, "Kept, Here", false, true), "", "", true, false, false, false);
        AddPlace(2, "Dropped, Here", false, true);
        SetProgress(1);
        if (fileName == "throws")
            throw std::runtime_error("Unexpected end of file");
        if (fileName == "fails")
            return Fail("Not a family file");
        return true;
    }
};

TEST(GenDatabaseOpen, ReportsProgressCleansUpAndKeepsWhatAFailedReaderAdded)
{
    struct Case {
        const char* file;
        bool ok;
        const char* error;
    };
    const Case cases[] = {{"good.ged", true, ""}, {"throws", false, "Unexpected end of file"}, {"fails", false, "Not a family file"}};
    // For every ending, Open must report the same three statuses and keep the file name. LastError
    // and the message OnError saw must equal the case's error, empty on success. Clean-up must run
    // over what the reader added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TGenDatabase db;
        std::vector<std::string> statuses;
        std::string reported;
        db.OnStatus = [&](const TGenDatabase&, const std::string& status) { statuses.push_back(status); };
        db.OnError = [&](const TGenDatabase&, const std::string& message) { reported = message; };
        EXPECT_EQ(db.Open(c.file, GenReaderClass<CountingReader>()), c.ok);
        EXPECT_EQ(db.LastError(), c.error);
        EXPECT_EQ(reported, c.error);
        EXPECT_EQ(statuses, (std::vector<std::string>{std::string("Opening ") + c.file, "Cleaning Up", "Done"}));
        EXPECT_EQ(db.FileName, c.file);
        // Clean-up dropped the unused event type and the place no event names, with its own
        // name part; "Here" stays because the kept place uses it.
        EXPECT_EQ(db.EventTypes.GetCount(), 1u);
        EXPECT_EQ(db.Places.GetCount(), 1u);
        EXPECT_EQ(textsOf(db.PlaceNames), (std::vector<std::string>{"Here", "Kept"}));
        EXPECT_EQ(db.PlaceNames.FindName("Here")->Places.GetCount(), 1u);
        expectConsistent(db);
    }
}

// Adds the same events as an eager reader would, with their links to types and places
// deferred, and ends as its file name says: well, by an exception or by a failure.
class DeferringReader : public TGenReader {
public:
    using TGenReader::TGenReader;
    // DeferEventLinks is called after the types and places exist and before any event. Each
    // event's type and place link therefore waits for LinkDeferredEvents, which Read reaches
    // itself only on the good ending.
    bool Read(const std::string& fileName) override
    {
        AddEventType(1, "Unused", "");
        TGenEventType* birth = AddEventType(2, "Birth", "");
        TGenEventType* death = AddEventType(3, "Death", "");
        TGenPlace* here = AddPlace(1, "Here", false, true);
        TGenPlace* there = AddPlace(2, "There", false, true);
        AddPlace(3, "Nowhere", false, true);
        Database.DeferEventLinks();
        for (int i = 0; i < 40; ++i) {
            TGenIndiv* indiv = AddIndividual(0, "Ann", "Lee", TGenSex::Female);
            // Of the 40 people, 14 (i % 3 == 0) are born at There and 26 at Here; 8 deaths (i % 5
            // == 0) have no place, the rest are at There.
            AddIndivEvent(birth, indiv, {}, i % 3 == 0 ? there : here, "", "", true, false, false, false);
            AddIndivEvent(death, indiv, {}, i % 5 == 0 ? nullptr : there, "", "", false, false, true, false);
        }
        if (fileName == "throws")
            throw std::runtime_error("Unexpected end of file");
        if (fileName == "fails")
            return Fail("Not a family file");
        Database.LinkDeferredEvents();
        return true;
    }
};

TEST(GenDatabaseOpen, LinksDeferredEventsInTheirOrderHoweverTheReaderEnds)
{
    for (const char* file : {"good", "throws", "fails"}) {
        SCOPED_TRACE(file);
        TGenDatabase db;
        db.Open(file, GenReaderClass<DeferringReader>());
        // No deferral may be left pending, even when the reader threw or failed before linking.
        EXPECT_FALSE(db.DefersEventLinks());
        // Only what no event names is gone, and every list holds its events in the order they
        // were added, as linking each event when it is added gives.
        ASSERT_EQ(db.EventTypes.GetCount(), 2u);
        ASSERT_EQ(db.Places.GetCount(), 2u);
        EXPECT_EQ(db.Places.FindByFullName("Nowhere"), nullptr);
        // Each type's event list must follow db.Events order, the order in which the events were
        // added.
        std::vector<const TGenEvent*> typeOrder;
        for (const TGenEventType* type : db.EventTypes)
            for (const TGenEvent* event : type->Events)
                typeOrder.push_back(event);
        std::vector<const TGenEvent*> expected;
        for (const TGenEventType* type : db.EventTypes)
            for (const TGenEvent* event : db.Events)
                if (event->EventType == type)
                    expected.push_back(event);
        EXPECT_EQ(typeOrder, expected);
        for (const TGenPlace* place : db.Places) {
            std::vector<const TGenEvent*> named;
            for (const TGenEvent* event : db.Events)
                if (event->Place == place)
                    named.push_back(event);
            EXPECT_EQ(std::vector<const TGenEvent*>(place->Events.begin(), place->Events.end()), named);
        }
        expectConsistent(db);
    }
}

// Warns of `count` lost records, then ends as its file name says, like DeferringReader.
class WarningReader : public TGenReader {
public:
    using TGenReader::TGenReader;
    bool Read(const std::string& fileName) override
    {
        // "many" at the start of the name gives 150 warnings, otherwise 2.
        const std::size_t count = fileName.starts_with("many") ? 150 : 2;
        for (std::size_t i = 1; i <= count; ++i)
            Warn("Record " + std::to_string(i) + " could not be read");
        if (fileName.ends_with("throws"))
            throw std::runtime_error("Unexpected end of file");
        if (fileName.ends_with("fails"))
            return Fail("Not a family file");
        return true;
    }
};

TEST(GenDatabaseOpen, HandsOnTheReadersWarningsHoweverItEnds)
{
    for (const char* file : {"good", "throws", "fails"}) {
        SCOPED_TRACE(file);
        TGenDatabase db;
        // Open succeeds only for "good", yet the warnings are handed on for every ending.
        EXPECT_EQ(db.Open(file, GenReaderClass<WarningReader>()), std::string(file) == "good");
        EXPECT_EQ(db.ImportWarnings(),
                  (std::vector<std::string>{"Record 1 could not be read", "Record 2 could not be read"}));
        // The next import starts a list of its own; Clear forgets it.
        db.Open("x", GenReaderClass<TGenReader>());
        EXPECT_TRUE(db.ImportWarnings().empty());
        db.Open(file, GenReaderClass<WarningReader>());
        db.Clear();
        EXPECT_TRUE(db.ImportWarnings().empty());
    }
}

TEST(GenDatabaseOpen, ListsAHundredWarningsAndCountsTheRest)
{
    TGenDatabase db;
    // With 150 warnings, 99 are listed and the last entry counts the other 51, so the list has
    // kMaxWarnings entries.
    ASSERT_TRUE(db.Open("many", GenReaderClass<WarningReader>()));
    const std::vector<std::string>& warnings = db.ImportWarnings();
    ASSERT_EQ(warnings.size(), TGenReader::kMaxWarnings);
    EXPECT_EQ(warnings.front(), "Record 1 could not be read");
    EXPECT_EQ(warnings[98], "Record 99 could not be read");
    EXPECT_EQ(warnings.back(), "51 more warnings are not listed.");
}

TEST(GenDatabaseOpen, TheBaseReaderAndWriterRefuse)
{
    TGenDatabase db;
    // The database's default reader and writer classes report failure and set an error for any
    // file.
    EXPECT_FALSE(db.Open("x", db.ReaderClass));
    EXPECT_FALSE(db.LastError().empty());
    EXPECT_FALSE(db.Save("x", db.WriterClass));
    EXPECT_FALSE(db.LastError().empty());
}

TEST(GenDatabaseCleanUp, RemovesWhatNothingRefersTo)
{
    // An unused surname, given name and event type are dropped by CleanUp; the individual and its
    // event stay.
    TGenDatabase db;
    TGenReader reader(db);
    reader.FindOrAddSurname("Orphan");
    reader.FindOrAddGivenName("Lonely");
    TGenIndiv* indiv = reader.AddIndividual(1, "Ann", "Lee", TGenSex::Female);
    TGenEventType* used = reader.AddEventType(1, "Birth", "");
    reader.AddEventType(2, "Unused", "");
    reader.AddIndivEvent(used, indiv, {}, nullptr, "", "", false, false, false, false);
    db.CleanUp();
    EXPECT_EQ(textsOf(db.Surnames), (std::vector<std::string>{"Lee"}));
    EXPECT_EQ(textsOf(db.GivenNames), (std::vector<std::string>{"Ann"}));
    ASSERT_EQ(db.EventTypes.GetCount(), 1u);
    EXPECT_EQ(db.EventTypes.GetItem(0), used);
    EXPECT_EQ(db.Individuals.GetCount(), 1u);
    EXPECT_EQ(db.Events.GetCount(), 1u);
    expectConsistent(db);

    // Clear empties every list, names included.
    db.Clear();
    EXPECT_EQ(db.Individuals.GetCount(), 0u);
    EXPECT_EQ(db.Events.GetCount(), 0u);
    EXPECT_EQ(db.GivenNames.GetCount(), 0u);
}

// A list under test beside a plain vector of what it should hold, compared after each step.
class GenLists : public testing::Test {
protected:
    // The count is asserted first, so the element comparison never runs over lists of different
    // lengths.
    void expectSame(const char* step) const
    {
        SCOPED_TRACE(step);
        ASSERT_EQ(list.GetCount(), expected.size());
        EXPECT_TRUE(std::equal(list.begin(), list.end(), expected.begin(), expected.end()));
    }

    TGenPlaceNameList list;
    std::vector<TGenPlaceName*> expected;
};

TEST_F(GenLists, SortLazilyByTheKeyOfEachSearch)
{
    TGenDatabase db;
    TGenReader reader(db);
    // Places are added with IDs 3, 1, 2, so the list starts unsorted.
    for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{{3, "Cork"}, {1, "Bath"}, {2, "Athens"}})
        reader.AddPlace(id, name, false, false);
    EXPECT_EQ(db.Places.SortedBy(), TGenSortOrder::Unsorted);
    // A search by ID sorts the list by ID first, after which item 0 has ID 1.
    EXPECT_EQ(db.Places.FindByID(2)->GetFullName(), "Athens");
    EXPECT_EQ(db.Places.SortedBy(), TGenSortOrder::ByID);
    EXPECT_EQ(db.Places.GetItem(0)->ID, 1);
    EXPECT_EQ(db.Places.FindByID(4), nullptr);
    // A search by text re-sorts by name: Athens, Bath, Cork, with Cork at 2. The missing "Berlin"
    // reports index 2, where it would be inserted between Bath and Cork.
    const TGenFindResult cork = db.Places.FindFullName("Cork");
    EXPECT_TRUE(cork.Found);
    EXPECT_EQ(cork.Index, 2u);
    EXPECT_EQ(db.Places.SortedBy(), TGenSortOrder::ByText);
    const TGenFindResult missing = db.Places.FindFullName("Berlin");
    EXPECT_FALSE(missing.Found);
    EXPECT_EQ(missing.Index, 2u);

    // Re-sorts by ID before renumbering; Cork, last by ID, ends at position 2 with ID 3.
    db.Places.FindByID(1);
    db.RenumberIDs();
    EXPECT_EQ(db.Places.GetItem(2)->ID, 3);
    EXPECT_EQ(db.Places.FindByID(3)->GetFullName(), "Cork");
    // GetItem throws for a position at or past the count.
    EXPECT_THROW((void)db.Places.GetItem(3), std::out_of_range);
}

TEST_F(GenLists, EventsSortByDateThenTypeName)
{
    TGenDatabase db;
    TGenReader reader(db);
    TGenEventType* burial = reader.AddEventType(1, "Burial", "");
    TGenEventType* death = reader.AddEventType(2, "Death", "");
    TGenIndiv* indiv = reader.AddIndividual(1, "A", "B", TGenSex::Male);
    const auto add = [&](TGenEventType* type, const char* date) {
        return reader.AddIndivEvent(type, indiv, StrToFlexDate(date).date, nullptr, "", "", false, false, false, false);
    };
    TGenEvent* late = add(death, "1900");
    TGenEvent* deathEvent = add(death, "1850");
    TGenEvent* burialEvent = add(burial, "1850");
    TGenEvent* undated = add(nullptr, "");
    // Undated events sort first, then by date; events on one date sort by type name, so Burial
    // comes before Death.
    indiv->Events.SortByDate();
    EXPECT_EQ(std::vector<TGenEvent*>(indiv->Events.begin(), indiv->Events.end()),
              (std::vector<TGenEvent*>{undated, burialEvent, deathEvent, late}));
}

// A list keeps a few items in itself, more in a heap block, and many in a block of its own
// mapped apart; every change must keep the items and their order whichever storage it moves
// between.
TEST_F(GenLists, KeepTheirItemsInOrderAcrossEveryStorageChange)
{
    std::vector<TGenPlaceName> names(40'000);
    for (std::size_t i = 0; i < 5; ++i) {
        list.Add(&names[i]);
        expected.push_back(&names[i]);
        expectSame("a few added");
    }
    list.Insert(0, &names[5]);
    expected.insert(expected.begin(), &names[5]);
    list.Insert(99, &names[6]);  // past the end: appended
    expected.push_back(&names[6]);
    expectSame("inserted");
    while (expected.size() > 2) {
        list.Delete(1);
        expected.erase(expected.begin() + 1);
    }
    expectSame("deleted down to two");
    list.Pack();  // back into the list itself
    expectSame("packed small");
    EXPECT_EQ(list.IndexOf(&names[6]), 1);
    EXPECT_FALSE(list.Contains(&names[1]));

    // After Reserve, names 7 to 39,999 are added, taking the list to 39,995 items past the mapped
    // size.
    list.Reserve(10);
    expectSame("reserved");
    for (std::size_t i = 7; i < names.size(); ++i) {
        list.Add(&names[i]);
        expected.push_back(&names[i]);
    }
    expectSame("grown past the mapped size");
    list.Insert(20'000, &names[0]);
    expected.insert(expected.begin() + 20'000, &names[0]);
    expectSame("inserted in a mapped block");
    // Deleting 35,000 of the 39,996 items leaves 4,996 for Pack.
    for (int i = 0; i < 35'000; ++i) {
        list.Delete(list.GetCount() - 1);
        expected.pop_back();
    }
    list.Pack();  // from a mapped block to a heap block
    expectSame("packed to a heap block");

    TGenPlaceNameList moved(std::move(list));
    // Move construction must empty the source, and move assignment must restore the items in
    // order.
    EXPECT_TRUE(list.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
    list = std::move(moved);
    expectSame("moved away and back");
    // A cleared list must accept new items from position 0.
    list.Clear();
    expected.clear();
    expectSame("cleared");
    list.Add(&names[1]);
    EXPECT_EQ(list.GetItem(0), &names[1]);
}

TEST_F(GenLists, KeepTheirItemsInBlocksForHugePagesAsTheyGrowAndShrink)
{
    // Far past the size from which a block takes whole huge pages (a megabyte of pointers),
    // through reserves that land on and beside the block sizes, and back down.
    std::vector<TGenPlaceName> names(1'000);  // listed again and again
    // True when the list's first item starts on a huge-page boundary.
    const auto isHugePageAligned = [&] { return reinterpret_cast<std::uintptr_t>(list.begin()) % kHugePageSize == 0; };
    const auto addUpTo = [&](std::size_t count) {
        while (expected.size() < count) {
            TGenPlaceName* name = &names[expected.size() % names.size()];
            list.Add(name);
            expected.push_back(name);
        }
    };
    // 100,000 pointers take 800,000 bytes with 8-byte pointers, below a megabyte; 140,000 take
    // 1,120,000, above it.
    addUpTo(100'000);
    expectSame("mapped on small pages");
    addUpTo(140'000);
    expectSame("grown past a megabyte");
    EXPECT_TRUE(isHugePageAligned());
    list.Reserve(262'144);  // exactly two huge pages
    // One pointer past the two-page boundary.
    list.Reserve(262'145);
    addUpTo(600'000);
    expectSame("grown over several huge pages");
    EXPECT_TRUE(isHugePageAligned());
    list.Insert(300'000, &names[1]);
    expected.insert(expected.begin() + 300'000, &names[1]);
    expectSame("inserted");
    // Shrinks to 200,000 items, which Pack must still keep on huge-page-aligned storage.
    while (expected.size() > 200'000) {
        list.Delete(list.GetCount() - 1);
        expected.pop_back();
    }
    list.Pack();
    expectSame("packed to fewer huge pages");
    EXPECT_TRUE(isHugePageAligned());
    // 50,000 pointers are 400,000 bytes with 8-byte pointers, below the megabyte, so Pack moves
    // them back to small pages.
    while (expected.size() > 50'000) {
        list.Delete(list.GetCount() - 1);
        expected.pop_back();
    }
    list.Pack();
    expectSame("packed to small pages");
    // Growing again past the megabyte must return to aligned storage.
    addUpTo(300'000);
    expectSame("grown again");
    EXPECT_TRUE(isHugePageAligned());
}

TEST(GenDatabaseItems, KeepTheirOwnRoomThroughEveryBlockSizeAndAreFreedInOrder)
{
    // Enough events for the small blocks and several of the largest; each event carries its
    // number, so that two events sharing room would show.
    TGenDatabase db;
    TGenReader reader(db);
    constexpr int count = 100'000;
    std::vector<TGenEvent*> made;
    for (int i = 0; i < count; ++i) {
        made.push_back(reader.AddEvent(nullptr, nullptr, {}, nullptr, "", ""));
        // i % 30,000 keeps the year within int16_t.
        made.back()->Date.Date1.Year = static_cast<std::int16_t>(i % 30'000);
        made.back()->Description = std::to_string(i);
    }
    ASSERT_EQ(db.Events.GetCount(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(db.Events.GetItem(static_cast<std::size_t>(i)), made[static_cast<std::size_t>(i)]);
        ASSERT_EQ(made[static_cast<std::size_t>(i)]->Date.Date1.Year, i % 30'000);
        ASSERT_EQ(made[static_cast<std::size_t>(i)]->Description, std::to_string(i));
    }
    // Frees events whose number ends in an odd digit, since the digit characters share the parity
    // of their digits; the half left must hold 0, 2, 4 and so on, in order.
    db.Events.FreeItemsWhere([](const TGenEvent& event) { return event.Description.view().back() % 2 == 1; });
    ASSERT_EQ(db.Events.GetCount(), static_cast<std::size_t>(count / 2));
    for (std::size_t i = 0; i < db.Events.GetCount(); ++i)
        ASSERT_EQ(db.Events.GetItem(i)->Description, std::to_string(2 * i));
    db.Clear();
    EXPECT_TRUE(db.Events.IsEmpty());
}

TEST(GenReaderRegistry, ListsImportersByNameWithTheirFilters)
{
    // The list keeps entries sorted by name, whatever order they are added in.
    TGenReaderList list;
    for (const char* name : {"Velquist", "PAF 5", "GEDCOM File", "Legacy", "Family Tree Maker"})
        list.Add({name, std::string(name) + " Files", "x", "*.x", GenReaderClass<TGenReader>()});
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetItem(i).Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Family Tree Maker", "GEDCOM File", "Legacy", "PAF 5", "Velquist"}));
    const TGenReaderInfo gedcom{"GEDCOM File", "GEDCOM Files", "ged", "*.ged", {}};
    // The filter joins the description, the mask in parentheses, a bar and the mask again.
    EXPECT_EQ(gedcom.GetFilter(), "GEDCOM Files (*.ged)|*.ged");
    // Five entries, so position 5 is out of range.
    EXPECT_THROW((void)list.GetItem(5), std::out_of_range);
}

}  // namespace
}  // namespace orvane::genealogy
