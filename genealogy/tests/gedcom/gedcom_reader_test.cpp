/*
 * These tests read GEDCOM files and in-memory GEDCOM text through TGedcomReader, then check the
 * database that results: people, families, events, places, event types and the warnings the reader
 * reports. They also check TGedcomIndex, which finds records by key, and the reader's entry in the
 * reader registry. Fixture files go through Imported, while text built inside a test goes through
 * ReadText, which hands back the reader's warnings directly. Describe and Names turn lists into
 * strings, so one EXPECT_EQ compares a whole list and its order. Each test builds its own
 * database; the reader registry is the only thing outside them that a test changes.
 */
#include "genealogy/gedcom/gedcom_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "genealogy/flex_date.h"
#include "genealogy/gen_database.h"
#include "genealogy/reader_registry.h"
#include "genealogy/tests/gen_consistency.h"
#include "genealogy/tests/import_test_support.h"

namespace orvane::genealogy {
namespace {

// The path is rooted at ORVANE_SOURCE_DIR, not at the working directory, so the fixtures are found
// wherever the test binary runs.
std::string Fixture(const char* name)
{
    return (std::filesystem::path(ORVANE_SOURCE_DIR) / "genealogy/tests/data/gedcom" / name).string();
}

// A database with the statuses a GEDCOM import reports.
struct Imported : testing_support::Imported {
    // All-numeric dates are read day first unless a test passes DateOrder::MonthDay.
    explicit Imported(const std::string& fileName, DateOrder order = DateOrder::DayMonth)
        : testing_support::Imported(fileName, GenReaderClass<TGedcomReader>(), order)
    {
    }

    // Scans the individuals in list order and returns the first whose full name matches, or
    // nullptr. Tests that dereference the result without checking assume the name is present.
    TGenIndiv* person(std::string_view fullName) const
    {
        for (TGenIndiv* indiv : database.Individuals)
            if (indiv->GetFullName() == fullName)
                return indiv;
        return nullptr;
    }
};

// "(none)" marks an event with no place pointer. A place whose name is empty shows as an empty
// field instead, as in "Occupation |  |  | Weaver".
std::string PlaceName(const TGenEvent& event)
{
    return event.Place == nullptr ? "(none)" : event.Place->GetFullName();
}

// "Type | date | place | description" for each event, in the owner's order.
std::vector<std::string> Describe(const TGenEventList& events)
{
    // An event with no date gives an empty date field, so every line keeps its four fields.
    std::vector<std::string> lines;
    for (const TGenEvent* event : events)
        lines.push_back(event->GetTypeName() + " | " + FlexDateToStr(event->Date, false, false) + " | " +
                        PlaceName(*event) + " | " + event->Description);
    return lines;
}

std::vector<std::string> Names(const TGenIndivList& people)
{
    std::vector<std::string> names;
    for (const TGenIndiv* indiv : people)
        names.push_back(indiv->GetFullName());
    return names;
}

using Strings = std::vector<std::string>;

TEST(GedcomReader, ImportsPeopleWithTheirNamesSexAndEvents)
{
    // Most GEDCOM tests read this one fixture, and each test checks a different part of the
    // result.
    Imported imported(Fixture("reader_family.ged"));
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    testing_support::expectConsistent(imported.database);
    // "1 JAN 1700 (text)" keeps what was read before its note, and is told of.
    EXPECT_EQ(imported.warnings(), (Strings{"1 date was not fully read, such as \"1 JAN 1700 (text)\""}));
    // People appear in the order their records stand in the file.
    EXPECT_EQ(Names(imported.database.Individuals),
              (Strings{"John Henry Smith", "Maria Jones", "Anne Smith", "Pat", "Thomas Smyth"}));

    // The first NAME line counts; GIVN and SURN below it replace its parts.
    const TGenIndiv* john = imported.person("John Henry Smith");
    ASSERT_NE(john, nullptr);
    // "John Henry" counts as two given names.
    EXPECT_EQ(john->GivenNames.GetCount(), 2U);
    EXPECT_EQ(john->Sex, TGenSex::Male);
    EXPECT_EQ(imported.person("Maria Jones")->Sex, TGenSex::Female);
    EXPECT_EQ(imported.person("Pat")->Sex, TGenSex::Unknown);
    EXPECT_EQ(imported.person("Pat")->GetSurnameText(), "");

    // Custom events are named after their TYPE text or their tag. "Military" and "military" stay
    // two separate types, because the comparison is case-sensitive.
    EXPECT_EQ(Describe(john->Events), (Strings{
                                          "Birth | 1 Jan 1700 | London, England | Y",
                                          "Christening | 5 Jan 1700 | St Paul, London, England | ",
                                          "Occupation |  |  | Weaver",
                                          "Military | 1720 |  | ",
                                          "Went to sea |  |  | ",
                                          "Height |  |  | Tall",
                                          "military |  |  | ",
                                      }));
    ASSERT_NE(john->Birth, nullptr);
    EXPECT_EQ(john->Birth->GetTypeName(), "Birth");  // the later christening does not replace it
    // The event's description follows its sentence after a semicolon.
    EXPECT_EQ(john->Birth->GetSentence(), "He was born; Y");

    const TGenIndiv* maria = imported.person("Maria Jones");
    EXPECT_EQ(Describe(maria->Events), (Strings{"Death | Abt. 1760 |  | ", "Burial |  | York, England | "}));
    ASSERT_NE(maria->Death, nullptr);
    EXPECT_EQ(maria->Death->GetTypeName(), "Death");
}

TEST(GedcomReader, ReadsTheDateFormsOfRealFilesAndCountsTheRest)
{
    // Returns "(none)" when the person or the birth is missing, so a wrong fixture fails as a
    // string mismatch instead of a null dereference.
    const auto birthOf = [](const Imported& imported, std::string_view name) {
        const TGenIndiv* indiv = imported.person(name);
        return indiv != nullptr && indiv->Birth != nullptr ? FlexDateToStr(indiv->Birth->Date, false, false)
                                                           : std::string("(none)");
    };
    const Imported dayFirst(Fixture("real_dates.ged"));
    ASSERT_TRUE(dayFirst.ok) << dayFirst.database.LastError();
    EXPECT_EQ(birthOf(dayFirst, "Ada Weekday"), "20 Nov 1992");
    EXPECT_EQ(birthOf(dayFirst, "Jan Julian"), "24 Apr 1727");
    EXPECT_EQ(birthOf(dayFirst, "Ina Census"), "1850");
    // A dual-year date keeps one year here: "5 Mar 1751".
    EXPECT_EQ(birthOf(dayFirst, "Dan Dual"), "5 Mar 1751");
    EXPECT_EQ(birthOf(dayFirst, "Cora Circa"), "Abt. 1850");
    EXPECT_EQ(birthOf(dayFirst, "Nora Numeric"), "5 Jan 1900");
    EXPECT_EQ(birthOf(dayFirst, "Hana Hebrew"), "9 Sep 1839");
    // One line at the end of the import counts the dates still not fully read.
    ASSERT_FALSE(dayFirst.warnings().empty());
    // Only the last warning is checked; the warnings before it are not pinned down.
    EXPECT_EQ(dayFirst.warnings().back(), "1 date was not fully read, such as \"3 MAR 1901 (text)\"");

    // All-numeric dates follow the order the program passes.
    const Imported monthFirst(Fixture("real_dates.ged"), DateOrder::MonthDay);
    // The same digits give 5 Jan 1900 when read day first and 1 May 1900 when read month first.
    EXPECT_EQ(birthOf(monthFirst, "Nora Numeric"), "1 May 1900");
}

TEST(GedcomReader, LinksFamiliesFromBothSides)
{
    Imported imported(Fixture("reader_family.ged"));
    ASSERT_TRUE(imported.ok);
    ASSERT_EQ(imported.database.Families.GetCount(), 2U);

    // Families are numbered in file order, so item 0 is the first FAM record.
    const TGenFamily* first = imported.database.Families.GetItem(0);
    EXPECT_EQ(first->GetDisplayName(), "John Henry Smith and Maria Jones");
    // Anne is named by CHIL and FAMC and is linked once; Thomas only by FAMC.
    EXPECT_EQ(Names(first->Children), (Strings{"Anne Smith", "Thomas Smyth"}));
    EXPECT_EQ(Describe(first->Events), (Strings{"Marriage | 10 Jun 1725 | London, England | ", "Divorce |  |  | "}));
    ASSERT_NE(first->Marriage, nullptr);
    EXPECT_EQ(first->Marriage->GetTypeName(), "Marriage");

    // F2 names an unknown husband; John's FAMS makes him the husband, Pat (of unknown sex) is
    // not linked, and John's FAMS to F1 does not link him twice.
    const TGenFamily* second = imported.database.Families.GetItem(1);
    ASSERT_NE(second->Husband, nullptr);
    EXPECT_EQ(second->Husband->GetFullName(), "John Henry Smith");
    EXPECT_EQ(second->Wife, nullptr);
    const TGenIndiv* john = imported.person("John Henry Smith");
    // John is in two spouse families, F1 and F2; the second FAMS to F1 adds no duplicate.
    EXPECT_EQ(john->SpouseFamilies.GetCount(), 2U);
    EXPECT_EQ(imported.person("Pat")->SpouseFamilies.GetCount(), 0U);

    // IDs are 1..n in list order.
    for (std::size_t i = 0; i < imported.database.Individuals.GetCount(); ++i)
        EXPECT_EQ(imported.database.Individuals.GetItem(i)->ID, static_cast<std::int32_t>(i + 1));
}

TEST(GedcomReader, MergesPlacesByNameAndResolvesTemples)
{
    Imported imported(Fixture("reader_family.ged"));
    ASSERT_TRUE(imported.ok);
    // The order of the place list is not asserted, so the names are sorted before they are
    // compared.
    Strings places;
    for (const TGenPlace* place : imported.database.Places)
        places.push_back(place->GetFullName() + (place->IsGeocoded() ? " (geocoded)" : ""));
    std::sort(places.begin(), places.end());
    // Events without a place share the place with the empty name; "London ,England" and
    // "London, England" are one place; no coordinates are read from the file.
    EXPECT_EQ(places, (Strings{"", "London, England", "Salt Lake Temple (geocoded)", "St Paul, London, England",
                               "York, England"}));

    const TGenIndiv* anne = imported.person("Anne Smith");
    // Anne's one event is the LDS sealing, and its temple becomes a place whose name is the
    // temple's.
    ASSERT_EQ(anne->Events.GetCount(), 1U);
    EXPECT_EQ(anne->Events.GetItem(0)->GetTypeName(), "LDS Sealing to Parents");
    EXPECT_EQ(PlaceName(*anne->Events.GetItem(0)), "Salt Lake Temple");
}

TEST(GedcomReader, NamesEventTypesByTagOrByTheirOwnType)
{
    Imported imported(Fixture("reader_family.ged"));
    ASSERT_TRUE(imported.ok);
    Strings types;
    // Each type is shown with its sentence template, whose bracketed fields are filled in per
    // event.
    for (const TGenEventType* type : imported.database.EventTypes)
        types.push_back(type->Name + " = " + type->Sentence);
    // std::sort compares bytes, so "military" sorts after "Went to sea": lowercase letters come
    // after uppercase in ASCII.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (Strings{
                         "Birth = [Name] [WasWere] born",
                         "Burial = [Name] [WasWere] buried",
                         "Christening = [Name] [WasWere] christened",
                         "Death = [Name] died",
                         "Divorce = [Name] [WasWere] divorced",
                         "Height = [Name]: [Event]",
                         "LDS Sealing to Parents = [Name] [WasWere] sealed to [HisHer] parents in The Church of Jesus "
                         "Christ of Latter-day Saints",
                         "Marriage = [Name] [WasWere] married",
                         "Military = [Name]: [Event]",
                         "Occupation = [Name]: [Event]",
                         "Went to sea = [Name]: [Event]",
                         "military = [Name]: [Event]",
                     }));
}

TEST(GedcomReader, ReadsTheSameNamesInEveryCharset)
{
    // The expected names are written as UTF-8 escapes, so each of the four encodings below must be
    // converted to the same UTF-8 bytes.
    const Strings expected{"Ren\xC3\xA9 M\xC3\xBCller", "S\xC3\xB8ren \xC3\x86r\xC3\xB8", "Fran\xC3\xA7ois \xC3\x87" "elik"};
    for (const char* fixture : {"charset_utf8_bom.ged", "charset_utf16le.ged", "charset_ansel.ged", "charset_ansi.ged"}) {
        SCOPED_TRACE(fixture);
        Imported imported(Fixture(fixture));
        ASSERT_TRUE(imported.ok) << imported.database.LastError();
        EXPECT_EQ(Names(imported.database.Individuals), expected);
        ASSERT_NE(imported.database.Individuals.GetItem(0)->Birth, nullptr);
        EXPECT_EQ(PlaceName(*imported.database.Individuals.GetItem(0)->Birth), "Z\xC3\xBCrich, Schweiz");
    }
}

TEST(GedcomReader, ReadsFilesWithCarriageReturnsAlone)
{
    // Lines in this fixture end in a carriage return alone, and each of them must still split into
    // its own line.
    Imported imported(Fixture("cr_only.ged"));
    ASSERT_TRUE(imported.ok);
    EXPECT_EQ(Names(imported.database.Individuals), (Strings{"Ada Lovelace", "Charles Babbage"}));
    ASSERT_EQ(imported.database.Families.GetCount(), 1U);
    EXPECT_EQ(Names(imported.database.Families.GetItem(0)->Children), (Strings{"Ada Lovelace"}));
    EXPECT_EQ(Describe(imported.person("Ada Lovelace")->Events), (Strings{"Birth | 10 Dec 1815 | London, England | "}));
}

TEST(GedcomReader, ImportsWhatIsCompleteOfACutOffFileWithAWarning)
{
    Imported imported(Fixture("truncated.ged"));
    // A cut-off file still counts as a successful import; the loss is reported only as a warning.
    ASSERT_TRUE(imported.ok);
    EXPECT_EQ(Names(imported.database.Individuals), (Strings{"Ada Lovelace", "Charles Babbage"}));
    // The cut place line is left out; the death it belonged to stays.
    EXPECT_EQ(Describe(imported.person("Charles Babbage")->Events), (Strings{"Death |  |  | "}));
    ASSERT_EQ(imported.warnings().size(), 1U);
    EXPECT_NE(imported.warnings()[0].find("cut off"), std::string::npos);
}

TEST(GedcomReader, RefusesFilesThatAreNotGedcom)
{
    // Both inputs must fail, leave an error message and add no individuals.
    for (const char* fixture : {"not_gedcom.csv", "charset_utf16le.ged.missing"}) {
        SCOPED_TRACE(fixture);
        Imported imported(Fixture(fixture));
        EXPECT_FALSE(imported.ok);
        EXPECT_FALSE(imported.database.LastError().empty());
        EXPECT_EQ(imported.database.Individuals.GetCount(), 0U);
    }
    // Only the CSV case has its wording checked.
    Imported notGedcom(Fixture("not_gedcom.csv"));
    EXPECT_NE(notGedcom.database.LastError().find("not a GEDCOM file"), std::string::npos);
}

TEST(GedcomIndex, FindsEveryKeyAndTheItemAddedLastUnderIt)
{
    std::vector<std::string> keys;
    // The items vector is sized once and never grows, so the pointers stored in the index stay
    // valid.
    std::vector<int> items(5000);
    for (int i = 0; i < 5000; ++i)
        keys.push_back("I" + std::to_string(i));
    TGedcomIndex<int> index;
    EXPECT_EQ(index.Find("I1"), nullptr);
    for (int i = 0; i < 5000; ++i)
        index.Add(keys[static_cast<std::size_t>(i)], &items[static_cast<std::size_t>(i)]);
    int later = 0;
    // Adding "I7" a second time must make Find return the later item, not the first.
    index.Add(keys[7], &later);
    for (int i = 0; i < 5000; ++i)
        EXPECT_EQ(index.Find(keys[static_cast<std::size_t>(i)]), i == 7 ? &later : &items[static_cast<std::size_t>(i)]);
    EXPECT_EQ(index.Find("i7"), nullptr);  // keys are case-sensitive
    // "I5000" is one past the last key added.
    EXPECT_EQ(index.Find("I5000"), nullptr);
    EXPECT_EQ(index.Find(""), nullptr);
}

TEST(GedcomIndex, KeepsEveryKeyThroughReservesOfAnySize)
{
    std::vector<std::string> keys;
    std::vector<int> items(300);
    for (int i = 0; i < 300; ++i)
        keys.push_back("@F" + std::to_string(i) + "@");
    TGedcomIndex<int> index;
    // Reserve(0) on an empty index must leave Find working and returning nullptr.
    index.Reserve(0);
    EXPECT_EQ(index.Find(keys[0]), nullptr);
    std::size_t added = 0;
    // The reserves shrink and then grow. Trace: 5 then keys 0-69, 3 then 70-139, 100 then 140-209,
    // 1000 then 210-279. Keys 280-299 are never added and must stay absent.
    for (const std::size_t reserve : {std::size_t{5}, std::size_t{3}, std::size_t{100}, std::size_t{1000}}) {
        index.Reserve(reserve);
        for (const std::size_t end = std::min(added + 70, keys.size()); added < end; ++added)
            index.Add(keys[added], &items[added]);
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(index.Find(keys[i]), i < added ? &items[i] : nullptr) << keys[i];
    }
}

// A table reserved for this many keys takes more than a huge page, which its slots then fill.
TEST(GedcomIndex, AReservedTableOfHugePagesKeepsEveryKey)
{
    // 70000 keys are added and 100 more are probed that were never added.
    constexpr int Count = 70000;
    std::vector<std::string> keys;
    for (int i = 0; i < Count + 100; ++i)
        keys.push_back("I" + std::to_string(i));
    std::vector<int> items(Count);
    TGedcomIndex<int> index;
    index.Reserve(Count);
    for (int i = 0; i < Count; ++i)
        index.Add(keys[i], &items[i]);
    for (int i = 0; i < Count + 100; ++i)
        ASSERT_EQ(index.Find(keys[i]), i < Count ? &items[i] : nullptr) << keys[i];
}

// Reads from a string stream, bypassing fixtures and the registry. The warnings are copied out
// only when the caller asks for them.
bool ReadText(TGenDatabase& database, const std::string& text, Strings* warnings = nullptr)
{
    std::istringstream input(text);
    TGedcomReader reader(database);
    const bool ok = reader.ReadStream(input);
    if (warnings != nullptr)
        *warnings = reader.Warnings();
    return ok;
}

// A place sits where the file's MAP says: the first position read for it is kept, later ones
// that differ and ones that cannot be read are counted in warnings and not used.
TEST(GedcomReader, PlacesTakeThePositionsTheFileGives)
{
    TGenDatabase database;
    Strings warnings;
    // London's first position comes from BIRT; CHR before it has no MAP. RESI and OCCU give N52 W1
    // under the same merged place and are counted as differing. EDUC repeats the first position
    // and is not counted. Lyon gives only LATI.
    ASSERT_TRUE(ReadText(database, "0 HEAD\n"
                                   "0 @I1@ INDI\n1 NAME Ann /Map/\n"
                                   "1 CHR\n2 PLAC London, England\n"
                                   "1 BIRT\n2 PLAC London, England\n3 MAP\n4 LATI N51.5074\n4 LONG W0.1278\n"
                                   "1 RESI\n2 PLAC London ,England\n3 MAP\n4 LATI N52\n4 LONG W1\n"
                                   "1 OCCU\n2 PLAC London ,England\n3 MAP\n4 LATI N52\n4 LONG W1\n"
                                   "1 EDUC\n2 PLAC London ,England\n3 MAP\n4 LATI N51.5074\n4 LONG W0.1278\n"
                                   "1 DEAT\n2 PLAC Paris\n3 MAP\n4 LATI N95.0\n4 LONG E2.35\n"
                                   "1 BURI\n2 PLAC Paris\n3 MAP\n4 LATI n48.8566\n4 LONG e2.3522\n"
                                   "1 EVEN\n2 TYPE Visit\n2 PLAC Lyon\n3 MAP\n4 LATI N45.76\n"
                                   "1 CENS\n2 PLAC Nowhere\n"
                                   "0 @F1@ FAM\n1 HUSB @I1@\n"
                                   "1 MARR\n2 PLAC Rome\n3 MAP\n4 LATI 41,9028\n4 LONG 12.4964E\n"
                                   "0 TRLR\n",
                         &warnings));
    const auto positionOf = [&database](std::string_view name) {
        for (const TGenPlace* place : database.Places)
            if (place->GetFullName() == name)
                return std::to_string(place->Latitude) + " " + std::to_string(place->Longitude);
        return std::string("(no place)");
    };
    // Positions are kept as integers, degree times ten million: N51.5074 becomes 515074000, and
    // the W hemisphere makes 0.1278 negative, -1278000.
    EXPECT_EQ(positionOf("London, England"), "515074000 -1278000");
    // Paris takes the BURI position, written with lowercase n and e. Its DEAT position is the one
    // counted as not read at "Paris".
    EXPECT_EQ(positionOf("Paris"), "488566000 23522000");
    // Rome's position is read even with a decimal comma in "41,9028" and the hemisphere after the
    // number in "12.4964E".
    EXPECT_EQ(positionOf("Rome"), "419028000 124964000");
    EXPECT_EQ(positionOf("Lyon"), "0 0");
    EXPECT_EQ(positionOf("Nowhere"), "0 0");
    EXPECT_EQ(warnings, (Strings{
                            "2 place positions (MAP) were not read and not used, at \"Paris\", \"Lyon\"",
                            "2 place positions (MAP) differ from the one first given for the same place, "
                            "which is kept, at \"London ,England\"",
                        }));
}

TEST(GedcomReader, PointersLeadToTheLaterOfTwoRecordsWithOneIdentifier)
{
    TGenDatabase database;
    // Both INDI records are imported, but the HUSB pointer resolves to the record added last under
    // @I1@.
    ASSERT_TRUE(ReadText(database, "0 HEAD\n0 @I1@ INDI\n1 NAME First\n0 @I1@ INDI\n1 NAME Second\n"
                                   "0 @F1@ FAM\n1 HUSB @I1@\n0 TRLR\n"));
    ASSERT_EQ(database.Families.GetCount(), 1U);
    ASSERT_NE(database.Families.GetItem(0)->Husband, nullptr);
    EXPECT_EQ(database.Families.GetItem(0)->Husband->GetFullName(), "Second");
}

// A file that holds two exports back to back: each export's pointers lead to its own records,
// though both name theirs alike, wherever the reading turns (streamed into an empty database,
// kept for one that is not).
TEST(GedcomReader, EachExportOfAFileLinksItsOwnRecords)
{
    // The husband is linked only through his FAMS and the child only through FAMC; the FAM record
    // names only the wife. This tests both directions of linking within each copy.
    const std::string exportOf = "0 HEAD\n0 @I1@ INDI\n1 NAME {} /Husband/\n1 SEX M\n1 FAMS @F1@\n"
                                 "0 @I2@ INDI\n1 NAME {} /Wife/\n1 SEX F\n0 @I3@ INDI\n1 NAME {} /Child/\n1 FAMC @F1@\n"
                                 "0 @F1@ FAM\n1 WIFE @I2@\n0 TRLR\n";
    const auto named = [&](const std::string& given) {
        std::string text = exportOf;
        // Replaces every "{}" in turn, so each copy's three people get the same given name.
        for (std::size_t at; (at = text.find("{}")) != std::string::npos;)
            text.replace(at, 2, given);
        return text;
    };
    for (const bool intoEmpty : {true, false}) {
        SCOPED_TRACE(intoEmpty ? "into an empty database" : "into one that is not");
        TGenDatabase database;
        if (!intoEmpty)
            TGenReader(database).AddIndividual(7, "Kept", "Before", TGenSex::Female);
        Strings warnings;
        ASSERT_TRUE(ReadText(database, named("First") + named("Second"), &warnings));
        Strings families;
        for (const TGenFamily* family : database.Families) {
            std::string line = (family->Husband ? family->Husband->GetFullName() : "-") + " + " +
                               (family->Wife ? family->Wife->GetFullName() : "-") + ":";
            for (const TGenIndiv* child : family->Children)
                line += " " + child->GetFullName();
            families.push_back(line);
        }
        EXPECT_EQ(families, (Strings{"First Husband + First Wife: First Child", "Second Husband + Second Wife: Second Child"}));
        EXPECT_EQ(warnings, (Strings{"After its trailer on line 14 the file holds 5 more records (3 people, 1 family), as "
                                     "if a second export followed the first: they were read as well."}));
    }
}

// Records that pointers name and the file does not hold are ignored; in a file with a damaged
// region they were most likely lost there, and the warning counts them.
TEST(GedcomReader, CountsTheRecordsADamagedRegionTook)
{
    const std::string before = "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 FAMS @F1@\n1 FAMS @F2@\n";
    const std::string after = "0 @I5@ INDI\n1 FAMC @F9@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I2@\n"
                              "0 TRLR\n";
    const std::string lost = "0 @I2@ INDI\n1 NAME B\n0 @I3@ INDI\n0 @F2@ FAM\n0 @I4@ INDI\n";
    TGenDatabase damaged;
    Strings warnings;
    // The lost records are replaced by as many NUL bytes, followed by a newline, which leaves a
    // damaged region where they stood.
    ASSERT_TRUE(ReadText(damaged, before + std::string(lost.size(), '\0') + "\n" + after, &warnings));
    // Only I1 and I5 survive.
    EXPECT_EQ(damaged.Individuals.GetCount(), 2U);
    ASSERT_EQ(warnings.size(), 2U);
    // The missing records are I2 and I3, named by WIFE and CHIL, and F2 and F9, named by FAMS and
    // FAMC. I4 is lost too but is not counted, since no pointer names it. The first warning is not
    // checked here.
    EXPECT_EQ(warnings[1], "2 people and 2 families that other records name are missing from the file: their records "
                           "were lost in its damaged region.");
    // The same pointers in a file without damage are no loss to tell of.
    TGenDatabase whole;
    // ReadText overwrites the warnings vector, so nothing is left over from the damaged read.
    ASSERT_TRUE(ReadText(whole, before + after, &warnings));
    // The streamed message is evaluated only if the check fails, when the vector is not empty.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Individuals are imported while the file is read, once its header has come; these are the
// turns that reading can take.
TEST(GedcomReader, ImportsEveryIndividualOnceWhereverTheReadingTurns)
{
    struct Case {
        const char* name;
        std::string text;
        Strings people;
        std::size_t events;
        // Each case gives the people it expects in order, its event count, and whether the charset
        // warning appears.
        bool warned;  // that the text was read again as windows-1252
    };
    const std::vector<Case> cases = {
        {"RecordsBeforeTheHeaderKeepTheirOrder",
         "0 @I1@ INDI\n1 NAME Ann /Early/\n0 HEAD\n0 @I2@ INDI\n1 NAME Bo /Late/\n1 FAMS @F1@\n"
         "0 @F1@ FAM\n1 WIFE @I1@\n0 TRLR\n",
         {"Ann Early", "Bo Late"}, 0, false},
        // A byte that is not UTF-8 in the third record, and no UTF-8 character anywhere: the first
        // two were imported already and are imported again, once, from the text read as
        // windows-1252.
        {"TextThatIsNotTheUtf8ItClaims",
         "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Smith/\n1 BIRT\n2 PLAC York\n0 @I2@ INDI\n1 NAME Bo /Smith/\n"
         "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 PLAC Leeds\n"
         "0 @I3@ INDI\n1 NAME Ren\xE9 /M\xFCller/\n1 BIRT\n2 PLAC Z\xFCrich\n0 TRLR\n",
         {"Ann Smith", "Bo Smith", "Ren\xC3\xA9 M\xC3\xBCller"}, 3, true},
    };
    for (const Case& c : cases) {
        // Into an empty database, and into one that already holds someone.
        for (const bool filled : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (filled ? " into a filled database" : ""));
            TGenDatabase database;
            Strings warnings;
            Strings expected = c.people;
            if (filled) {
                // ID 7 and the name "Kept Before" stand ahead of the imported people, so the
                // expected list starts with them.
                TGenReader(database).AddIndividual(7, "Kept", "Before", TGenSex::Female);
                expected.insert(expected.begin(), "Kept Before");
            }
            ASSERT_TRUE(ReadText(database, c.text, &warnings));
            EXPECT_EQ(Names(database.Individuals), expected);
            EXPECT_EQ(database.Families.GetCount(), 1U);
            // Only the second case has events: York, Leeds and the last birth place.
            EXPECT_EQ(database.Events.GetCount(), c.events);
            testing_support::expectConsistent(database);
            EXPECT_EQ(std::ranges::count(warnings, std::string("The file says its text is UTF-8, but 3 characters do "
                                                               "not read in UTF-8 (the first on line 15); its text was "
                                                               "read as windows-1252.")),
                      c.warned ? 1 : 0);
            // After the clean-up, each remaining place must have exactly one event, which shows
            // that the re-read text did not import its records twice.
            database.CleanUp();
            for (const TGenPlace* place : database.Places)
                EXPECT_EQ(place->Events.GetCount(), 1U) << place->GetFullName();
            // Surnames: Early and Late, or Smith and the third surname, make 2; the person added
            // first brings Before, for 3.
            EXPECT_EQ(database.Surnames.GetCount(), filled ? 3U : 2U);
        }
    }
}

TEST(GedcomReader, AFileWithoutEventsKeepsOnlyWhatTheCleanUpLeaves)
{
    TGenDatabase database;
    ASSERT_TRUE(ReadText(database, "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n"));
    // These types exist before any event is read. CleanUp then removes every type that no event
    // uses, leaving none.
    EXPECT_EQ(database.EventTypes.GetCount(), 5U);  // the predefined types
    database.CleanUp();
    EXPECT_EQ(database.EventTypes.GetCount(), 0U);
}

TEST(GedcomReader, IsRegisteredAsGedcomFile)
{
    // Registering twice must still leave exactly one entry named "GEDCOM File".
    RegisterGedcomReader();
    RegisterGedcomReader();
    int found = 0;
    for (std::size_t i = 0; i < GenReaderList().GetCount(); ++i) {
        const TGenReaderInfo& info = GenReaderList().GetItem(i);
        if (info.Name == "GEDCOM File") {
            ++found;
            EXPECT_EQ(info.GetFilter(), "GEDCOM Files (*.ged;*.gedcom)|*.ged;*.gedcom");
            EXPECT_EQ(info.DefaultExt, "ged");
        }
    }
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace orvane::genealogy
