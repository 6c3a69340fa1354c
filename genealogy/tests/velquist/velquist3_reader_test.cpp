/*
 * Tests the reader for the table form of the family file, where each kind of record is a separate
 * DBF beside an empty .vqt file. It checks three helpers (the coded-date decoder, the reader of
 * coordinates in a place note and the sentence-to-template converter) and then whole imports.
 * SmallFile writes one small table per role, with the suffix of each file name picking the role.
 * The later tests write a synthetic tree with the fixture writer, remove or cut one table or memo
 * file, and check the outcome. Each import must either fail with a message or succeed with exactly
 * one warning that says what was lost.
 */
#include "genealogy/velquist/velquist3_reader.h"

#include "engine/core/base/byte_io.h"
#include "fixtures/genealogy/damaged_files.h"
#include "fixtures/genealogy/dbf_writer.h"
#include "fixtures/genealogy/synthetic_tree.h"
#include "fixtures/genealogy/velquist_writers.h"
#include "genealogy/tests/gen_consistency.h"
#include "genealogy/velquist/velquist_reader.h"
#include "genealogy/tests/import_test_support.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>

namespace orvane::genealogy {
namespace {

using testing_support::Imported;
using testing_support::ScratchFolder;

// Keeps only the date part of the parser's result, so each expectation can be written as text the
// date parser reads. The undecodable cases compare against the parser's result for empty text.
TFlexDate date(std::string_view text) { return StrToFlexDate(text).date; }

TEST(Velquist3Dates, DecodesCodedAndTextDates)
{
    struct Case {
        std::string code;
        std::string_view expected;  // as the date parser reads it
    };
    // This is the expected result of the era-0 code checked after the loop. It is built field by
    // field from the first case's date, with the qualifier set to After and the year negated.
    TFlexDate bc = date("31 Dec 1900");
    bc.Date1.Qualifier = TDateQualifier::After;
    bc.Date1.Year = -1900;
    // "D", then the era, year, month and day of the first date, the code, the same four of the
    // second date, and two more: 22 characters, the fewest a coded date has.
    const auto coded = [](std::string_view first, char code, std::string_view second) {
        return "D" + std::string(first) + code + std::string(second) + "00";
    };
    // The second date used when a code takes none: an era of 1 followed by a zero year, month and
    // day.
    const std::string none = "100000000";
    // Each code maps to a qualifier, as the cases show: '8' gives Aft., '0' none, '1' Bef., '3'
    // Abt. and '4' Est. Codes '5', '6' and '7' join the two dates as Bet., or and From. A zero
    // month or day drops that part, so 118500300 reads as Mar 1850. In the replace case, index 9
    // is the last digit of the day, so "31" becomes "3X" and the whole day is read as 0.
    const Case cases[] = {
        {coded("119001231", '8', none), "Aft. 31 Dec 1900"},
        {coded("119001231", '0', none), "31 Dec 1900"},
        {coded("118500000", '1', none), "Bef. 1850"},
        {coded("118500300", '3', none), "Abt. Mar 1850"},
        {coded("118500000", '4', none), "Est. 1850"},
        {coded("118500000", '5', "118550000"), "Bet. 1850 and 1855"},
        {coded("118500000", '6', "118550000"), "1850 or 1855"},
        {coded("118500000", '7', "118550000"), "From 1850 - 1855"},
        {coded("118501231", '8', "118550000"), "Aft. 31 Dec 1850"},  // the second date only for ranges
        {coded("118501231", '0', none).replace(9, 1, "X"), "Dec 1850"},  // a field that is no number gives 0
        {"TAbt. 5 Mar 1850", "Abt. 5 Mar 1850"},
        {"Tcirca 1850", "circa 1850"},  // what the parser read before the unknown word
        {coded("118501231", '8', none).substr(0, 21), ""},  // too short
        {"T", ""},
        {"", ""},
        {"X" + coded("119001231", '8', none).substr(1), ""},
    };
    // SCOPED_TRACE puts the code in any failure message, so a failing row can be found among the
    // sixteen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(DecodeVelquist3Date(c.code), date(c.expected));
    }
    EXPECT_EQ(DecodeVelquist3Date("D019001231810000000000"), bc);  // era "0": before the common era
}

TEST(Velquist3Coordinates, ReadTheNoteAfterItsFormFeeds)
{
    struct Case {
        std::string_view note;
        std::optional<std::pair<double, double>> expected;
    };
    // The coordinates follow the first form feed: a hemisphere letter and degrees for the
    // latitude, then a second form feed and the longitude. S and W make the value negative, so
    // S33.9 and E151.2 give -33.9 and 151.2. Text after a third form feed is ignored. A latitude
    // past 90, a NaN, an infinity or a field that is not a number gives no coordinates at all, not
    // just a missing half.
    const Case cases[] = {
        {"\fN45.5\fW122.25", std::pair{45.5, -122.25}},
        {"Notes first\fS33.9\fE151.2\fmore notes", std::pair{-33.9, 151.2}},
        {"\fN45.5", std::pair{45.5, 0.0}},  // only one form feed: the rest is the latitude
        {"no coordinates", std::nullopt},
        {"\fN95\fE10", std::nullopt},  // out of range
        {"\fNnan\fE10", std::nullopt},
        {"\fNinf\fE10", std::nullopt},
        {"\fN12\fEabc", std::nullopt},
        {"\f\f", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(Velquist3NoteCoordinates(c.note), c.expected);
    }
    // An empty coordinate field parses to NaN, not to zero.
    EXPECT_TRUE(std::isnan(ParseVelquist3Coordinate("")));
}

TEST(Velquist3Sentences, BecomeTemplates)
{
    // Tags are matched without regard to case, so <NAME> and <name> both become [Name], and
    // <couple> becomes [Name] too. The value, hisher and himher tags become their bracketed
    // fields. Formatting tags such as <b>, <u>, <i> and <?> are dropped and their text kept. The
    // date and place tags, with the spaces before them and the trailing period, are removed. An
    // empty sentence and the placeholder text both give the default template.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<name> was born <date> <place>.", "[Name] was born"},
        {"<NAME> was <b>buried</b> <Place>", "[Name] was buried"},
        {"<couple> married; <value> <avalue> <hisher> <himher>", "[Name] married; [Desc] [ADesc] [HisHer] [HimHer]"},
        {"<?>Hidden</?> <u>under</u> <i>italic</i>", "Hidden under italic"},
        {"", "[Name]: [Event]"},
        {"[NEED TO DEFINE SENTENCE]", "[Name]: [Event]"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ConvertVelquist3Sentence(text), expected) << text;
}

// A small family file written table by table.
struct SmallFile {
    ScratchFolder folder;
    // The .vqt file is only the name the import is given; the tables beside it carry the data.
    std::string fileName = folder / "Family.vqt";

    // Each table is saved as FAMILY, then its suffix, then .DBF. The missing-table test expects
    // the error to name the file in the .vqt file's own case, as Family_I.dbf.
    void write(std::string_view suffix, const fixtures::TDbfWriter& table) const
    {
        table.Save(folder / ("FAMILY" + std::string(suffix) + ".DBF"));
    }

    SmallFile()
    {
        // Written empty: the import only needs the .vqt file to exist.
        fixtures::WriteFileBytes(fileName, {});
        fixtures::TDbfWriter places;
        places.AddField("PLACEID", 'N', 5);
        places.AddField("NAME", 'C', 40);
        places.AddField("NOTE", 'M', 10);
        // The two records passed true are written as deleted ones. Without that flag, 200 would be
        // the largest PLACEID. The temple IDs below are counted from 100, the largest kept, so the
        // baptism's temple 3 becomes place 103 rather than 203.
        places.AddRecord({"100", "Portland, Oregon", "\fN45.5\fW122.25"});
        places.AddRecord({"7", "Gone", ""}, true);
        places.AddRecord({"200", "Deleted, so no offset", ""}, true);
        write("_P", places);
        fixtures::TDbfWriter types;
        types.AddField("FACTTYPEID", 'N', 5);
        types.AddField("NAME", 'C', 20);
        types.AddField("DETAILS", 'M', 10);
        // Only fact type 1 has a sentence; it becomes the "[Name] was born" template checked on
        // Pat's birth.
        types.AddRecord({"1", "Birth", "<name> was born <date> <place>."});
        types.AddRecord({"2", "Baptism", ""});
        types.AddRecord({"3", "Marriage", ""});
        write("_T", types);
        fixtures::TDbfWriter people;
        for (const char* name : {"PERSONID", "SEX", "GIVEN", "SURNAME"})
            people.AddField(name, 'C', 20);
        // The SEX column is read loosely: "m" gives male, "Female" gives female and "?" gives
        // unknown.
        people.AddRecord({"1", "m", "John Paul", "Smith"});
        people.AddRecord({"2", "Female", "Mary", "Jones"});
        people.AddRecord({"3", "?", "Pat", "Smith"});
        write("_I", people);
        fixtures::TDbfWriter families;
        for (const char* name : {"FAMILYID", "FATHERID", "MOTHERID"})
            families.AddField(name, 'N', 5);
        // Family 11 has father 0 and mother 99, and no person 99 exists, so it imports with no
        // wife.
        families.AddRecord({"10", "1", "2"});
        families.AddRecord({"11", "0", "99"});
        write("_F", families);
        fixtures::TDbfWriter children;
        children.AddField("CHILDID", 'N', 5);
        children.AddField("FAMILYID", 'N', 5);
        // The second link names family 12, which does not exist, so Pat ends up with exactly one
        // family.
        children.AddRecord({"3", "10"});
        children.AddRecord({"3", "12"});
        write("_C", children);
        fixtures::TDbfWriter events;
        for (const char* name : {"EVENTTYPE", "OWNERID", "PLACEID"})
            events.AddField(name, 'N', 5);
        for (const char* name : {"OWNERTYPE", "PLACETYPE", "DATE"})
            events.AddField(name, 'C', 30);
        events.AddField("DETAILS", 'M', 10);
        events.AddField("NOTE", 'M', 10);
        // The columns are EVENTTYPE, OWNERID, PLACEID, OWNERTYPE, PLACETYPE, DATE, DETAILS and
        // NOTE. OWNERTYPE P ties an event to a person, F to a family and X to nothing. PLACETYPE
        // "t" makes PLACEID a temple number, so 3 becomes 103. Mary's event has PLACETYPE P and
        // PLACEID 103, which names no stored place, so it gets no place.
        events.AddRecord({"1", "3", "100", "P", "P", "D118500305000000000000", "", "a note"});
        events.AddRecord({"2", "3", "3", "P", "t", "TAbt. 1860", "in the temple", ""});
        events.AddRecord({"3", "10", "0", "F", "", "D118480000000000000000", "", ""});
        events.AddRecord({"1", "1", "100", "X", "", "", "", ""});
        events.AddRecord({"2", "2", "103", "P", "P", "TAbt. 1870", "", ""});
        write("_E", events);
    }
};

TEST(Velquist3Reader, ImportsEveryTable)
{
    const SmallFile file;
    // The general reader is used here; the extension test in the version-4 file shows that a .vqt
    // name selects this table form.
    Imported imported(file.fileName, GenReaderClass<TVelquistReader>());
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    EXPECT_TRUE(imported.warnings().empty());
    TGenDatabase& db = imported.database;
    testing_support::expectConsistent(db);
    ASSERT_EQ(db.Individuals.GetCount(), 3u);
    ASSERT_EQ(db.Families.GetCount(), 2u);

    const TGenIndiv* john = db.Individuals.FindByID(1);
    const TGenIndiv* mary = db.Individuals.FindByID(2);
    const TGenIndiv* pat = db.Individuals.FindByID(3);
    EXPECT_EQ(john->GetGivenNames(), "John Paul");
    EXPECT_EQ(john->Sex, TGenSex::Male);
    EXPECT_EQ(mary->Sex, TGenSex::Female);
    EXPECT_EQ(pat->Sex, TGenSex::Unknown);

    const TGenFamily* family = db.Families.FindByID(10);
    EXPECT_EQ(family->Husband, john);
    EXPECT_EQ(family->Wife, mary);
    ASSERT_EQ(family->Children.GetCount(), 1u);
    EXPECT_EQ(family->Children.GetItem(0), pat);
    EXPECT_EQ(db.Families.FindByID(11)->Wife, nullptr);
    // The family's event of fact type 3 (Marriage), dated 1848, becomes its marriage.
    EXPECT_EQ(family->GetMarriageDate(), date("1848"));

    ASSERT_NE(pat->Birth, nullptr);
    EXPECT_EQ(pat->Birth->Date, date("5 Mar 1850"));
    EXPECT_EQ(pat->Birth->Place->GetFullName(), "Portland, Oregon");
    EXPECT_DOUBLE_EQ(pat->Birth->Place->GetLatitude(), 45.5);
    EXPECT_DOUBLE_EQ(pat->Birth->Place->GetLongitude(), -122.25);
    EXPECT_EQ(pat->Birth->EventType->Sentence, "[Name] was born");
    EXPECT_EQ(pat->Events.GetCount(), 2u);
    // PLACETYPE "t" and PLACEID 3 beside a largest PLACEID of 100: the third temple, ADELA.
    const TGenEvent* baptism = pat->Events.GetItem(0) == pat->Birth ? pat->Events.GetItem(1) : pat->Events.GetItem(0);
    EXPECT_EQ(baptism->Place->ID, 103);
    EXPECT_EQ(baptism->Place->GetFullName(), "Adelaide Australia Temple");
    EXPECT_EQ(baptism->Description, "in the temple");
    EXPECT_EQ(baptism->Date, date("Abt. 1860"));
    EXPECT_EQ(john->Events.GetCount(), 0u);  // owner type "X" adds nothing
    // An ordinary PLACEID that names no place is no temple, though the temples' IDs take it.
    ASSERT_EQ(mary->Events.GetCount(), 1u);
    EXPECT_EQ(mary->Events.GetItem(0)->Place, nullptr);
}

TEST(Velquist3Reader, MissingTables)
{
    {
        const SmallFile file;
        // The individuals table is required: without it the import fails, and the error names the
        // file.
        std::filesystem::remove(file.folder / "FAMILY_I.DBF");
        Imported imported(file.fileName, GenReaderClass<TVelquist3Reader>());
        EXPECT_FALSE(imported.ok);
        EXPECT_NE(imported.database.LastError().find("Family_I.dbf"), std::string::npos)
            << imported.database.LastError();
    }
    {
        const SmallFile file;
        // The events and child-link tables are optional. Each missing one adds one warning, giving
        // two, and all three people still load.
        std::filesystem::remove(file.folder / "FAMILY_E.DBF");
        std::filesystem::remove(file.folder / "FAMILY_C.DBF");
        Imported imported(file.fileName, GenReaderClass<TVelquist3Reader>());
        ASSERT_TRUE(imported.ok) << imported.database.LastError();
        EXPECT_EQ(imported.database.Individuals.GetCount(), 3u);
        EXPECT_EQ(imported.database.Events.GetCount(), 0u);
        EXPECT_EQ(imported.warnings().size(), 2u);
    }
    {
        ScratchFolder folder;
        // A .vqt file holding two bytes of text, with no tables beside it, must fail and leave a
        // non-empty error.
        fixtures::WriteFileBytes(folder / "text.vqt", {std::byte{'h'}, std::byte{'i'}});
        Imported imported(folder / "text.vqt", GenReaderClass<TVelquistReader>());
        EXPECT_FALSE(imported.ok);
        EXPECT_FALSE(imported.database.LastError().empty());
    }
}

TEST(Velquist3Reader, ReadsBackTheSyntheticTree)
{
    ScratchFolder folder;
    TGenDatabase original;
    fixtures::LoadSyntheticTree(original, {200, 3});
    fixtures::WriteVelquist3(original, folder / "tree.vqt");
    Imported imported(folder / "tree.vqt", GenReaderClass<TVelquistReader>());
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    testing_support::expectConsistent(imported.database);
    // Both trees must describe identically, so writing the table form and reading it back loses
    // nothing the description covers.
    EXPECT_EQ(fixtures::DescribeTree(imported.database), fixtures::DescribeTree(original));
}

// Losses that used to be silent: memo files missing or cut (the places' coordinates, the events'
// descriptions and the fact types' sentences are memos), and a record count damaged to a
// smaller value, past which the table's records are read all the same.
TEST(Velquist3Reader, LostMemosAndUnderstatedCountsAreWarnedOf)
{
    TGenDatabase whole;
    fixtures::LoadSyntheticTree(whole, {500, 4});
    // Counts the places that have coordinates. Those come from the places' memo file, so removing
    // or cutting that file lowers the count, while other damage leaves it equal to the whole
    // tree's.
    const auto geocoded = [](const TGenDatabase& database) {
        std::size_t count = 0;
        for (const TGenPlace* place : database.Places)
            count += place->IsGeocoded() ? 1 : 0;
        return count;
    };
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& folder)> damage;
        std::string warning;  // the start of the one warning
        bool placesKeepCoordinates;
    };
    const Case cases[] = {
        {"the places' memo file missing", [](const auto& folder) { std::filesystem::remove(folder / "tree_P.fpt"); },
         "tree_P.fpt is missing: ", false},
        {"the places' memo file cut in half", [](const auto& folder) { fixtures::CutFile(folder / "tree_P.fpt", 0.5); },
         "tree_P.fpt ends early: ", false},
        {"the events' memo file missing", [](const auto& folder) { std::filesystem::remove(folder / "tree_E.fpt"); },
         "tree_E.fpt is missing: ", true},
        {"the individuals' count halved",
         [](const auto& folder) {
             std::vector<std::byte> bytes = fixtures::ReadFileBytes(folder / "tree_I.dbf");
             // Bytes 4 to 7 of a DBF header hold the record count, little-endian. Writing 250
             // declares half of the 500 people actually stored.
             engine::writeLittleEndian(bytes.data() + 4, std::uint32_t{250});
             fixtures::WriteFileBytes(folder / "tree_I.dbf", bytes);
         },
         "The header of tree_I.dbf declares 250 records, but the file holds 500; all were read", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        fixtures::WriteVelquist3(whole, folder / "tree.vqt");
        c.damage(folder.path());
        const Imported imported(folder / "tree.vqt", GenReaderClass<TVelquistReader>());
        ASSERT_TRUE(imported.ok) << imported.database.LastError();
        ASSERT_EQ(imported.warnings().size(), 1u) << testing_support::WarningLines(imported);
        EXPECT_TRUE(imported.warnings().front().starts_with(c.warning)) << imported.warnings().front();
        EXPECT_EQ(imported.database.Individuals.GetCount(), 500u);
        EXPECT_EQ(geocoded(imported.database) == geocoded(whole), c.placesKeepCoordinates);
    }
    // Without geocoded places in the source, the coordinate comparison above could not detect a
    // loss.
    EXPECT_GT(geocoded(whole), 0u);
}

TEST(Velquist3Reader, DamagedTablesSayWhatTheyLost)
{
    TGenDatabase whole;
    fixtures::LoadSyntheticTree(whole, {500, 4});
    // Each record of tree_I.dbf is one person and each of tree_E.dbf one event.
    struct Case {
        const char* what;
        const char* table;
        double kept;          // the share of the table's bytes left
        std::string error;    // a part of the failure's message; empty when the import succeeds
        std::string warning;  // the start of the warning it gives
    };
    const Case cases[] = {
        {"the individuals cut in half", "_I", 0.5, "", "tree_I.dbf ends early: "},
        {"the events cut to a third", "_E", 0.33, "", "tree_E.dbf ends early: "},
        {"the families' header cut", "_F", 0.01, "", "tree_F.dbf is damaged: its header cannot be read"},
        {"the child links cut in half", "_C", 0.5, "", "tree_C.dbf ends early: "},
        {"an empty individuals table", "_I", 0, "The individuals table tree_I.dbf is damaged: its header", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        fixtures::WriteVelquist3(whole, folder / "tree.vqt");
        // CutFile keeps the given share of one table's bytes; a share of 0 leaves the file empty.
        fixtures::CutFile(folder / ("tree" + std::string(c.table) + ".dbf"), c.kept);
        const Imported imported(folder / "tree.vqt", GenReaderClass<TVelquistReader>());
        // This runs before the outcome is branched on, so the no-silent-loss rule holds for failed
        // imports as well as successful ones.
        testing_support::ExpectNoSilentLoss(imported, whole);
        if (!c.error.empty()) {
            EXPECT_FALSE(imported.ok);
            EXPECT_NE(imported.database.LastError().find(c.error), std::string::npos) << imported.database.LastError();
            continue;
        }
        ASSERT_TRUE(imported.ok) << imported.database.LastError();
        ASSERT_EQ(imported.warnings().size(), 1u) << testing_support::WarningLines(imported);
        const std::string& warning = imported.warnings().front();
        EXPECT_TRUE(warning.starts_with(c.warning)) << warning;
        // For the individuals, the warning's count must equal the number of people actually
        // imported, and the total must be the 500 written.
        if (std::string_view(c.table) == "_I") {
            EXPECT_EQ(warning, "tree_I.dbf ends early: " + std::to_string(imported.database.Individuals.GetCount()) +
                                   " of 500 records read");
        }
    }

    // The header of the individuals table kept, every record gone: no one can be read.
    ScratchFolder folder;
    fixtures::WriteVelquist3(whole, folder / "tree.vqt");
    const auto table = folder / "tree_I.dbf";
    std::vector<std::byte> bytes = fixtures::ReadFileBytes(table);
    // Bytes 8 and 9 of a DBF header give the header's length. Cutting the file there keeps a
    // header that still declares 500 records while removing every record.
    bytes.resize(engine::readLittleEndian<std::uint16_t>(bytes.data() + 8));
    fixtures::WriteFileBytes(table, bytes);
    const Imported imported(folder / "tree.vqt", GenReaderClass<TVelquistReader>());
    EXPECT_FALSE(imported.ok);
    EXPECT_EQ(imported.database.LastError(),
              "The individuals table tree_I.dbf is damaged: none of its 500 records can be read.");
}

}  // namespace
}  // namespace orvane::genealogy
