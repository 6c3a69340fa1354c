/*
 * Tests the Legacy importer from its smallest parts up to whole files. The decoders for dates,
 * coordinates and event sentences are checked against worked values. TLegacyReader then reads
 * hand-built tables held in a TLegacyMemorySource through MemoryImport, so each table and column
 * rule can be traced row by row. File tests write Jet 4 or Jet 3 databases with the fixtures,
 * import them through Imported and libmdb, and compare the result with the source tree by
 * DescribeTree. Damaged copies check that an import either fails with a message or warns with
 * counts of what it read.
 */
#include "genealogy/legacy/legacy_reader.h"

#include "fixtures/genealogy/damaged_files.h"
#include "fixtures/genealogy/dbf_writer.h"
#include "fixtures/genealogy/legacy_writer.h"
#include "fixtures/genealogy/synthetic_tree.h"
#include "genealogy/legacy/legacy_mdb_source.h"
#include "genealogy/tests/gen_consistency.h"
#include "genealogy/tests/import_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <clocale>
#include <fstream>
#include <iterator>
#include <regex>

namespace orvane::genealogy {
namespace {

using testing_support::Imported;
using testing_support::ScratchFolder;

// The expected text is parsed with the default date order, so each case compares against the
// parser's own result rather than hand-built fields.
TFlexDate date(std::string_view text) { return StrToFlexDate(text).date; }

TEST(LegacyDates, DecodeTextAndCodes)
{
    // Worked case: "4005031850" splits into code 4, era 0, day 05, month 03 and year 1850, which
    // gives "Aft. 5 Mar 1850". The 18-character codes add a second day, month and year, and a
    // leading ":" marks a date kept as text.
    const std::pair<std::string, std::string_view> cases[] = {
        // code, era, day, month, year of the first date, then of the second
        {"4005031850", "Aft. 5 Mar 1850"},
        {"400503185000000000", "Aft. 5 Mar 1850"},
        {"500000185000001855", "Bet. 1850 and 1855"},
        {"M00000185000001855", "1850 - 1855"},
        {"1000061850", "Abt. Jun 1850"},
        {"2000001850", "Abt. 1850"},
        {"3000001850", "Bef. 1850"},
        {"<000001850", "Est. 1850"},
        {"X005031850", "5 Mar 1850"},
        {"00xx031850", "Mar 1850"},  // a field that is no number gives 0
        {":Abt. 1850", "Abt. 1850"},
        {":18500000/00000000\\Bet. 1850 and 1860", "Bet. 1850 and 1860"},  // "\" at the 19th character
        {":", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DecodeLegacyDate(text), date(expected)) << text;
    // An era of "1" makes the year negative and leaves the day and month of "5 Mar 1850" as they
    // are.
    TFlexDate beforeCommonEra = date("5 Mar 1850");
    beforeCommonEra.Date1.Year = -1850;
    EXPECT_EQ(DecodeLegacyDate("0105031850"), beforeCommonEra);  // an era other than "0"
}

TEST(LegacyCoordinates, ReadDegreesMinutesAndSeconds)
{
    // Values pack degrees, minutes and seconds: 1'234'530 is 123° 45' 30", so 123 + 45/60 +
    // 30/3600 = 123.758333. The sign applies to the whole value.
    EXPECT_NEAR(LegacyDMSToDegrees(1'234'530), 123.758333, 1e-6);
    EXPECT_NEAR(LegacyDMSToDegrees(-1'234'530), -123.758333, 1e-6);
    // 453000 is 45° 30' 0", exactly 45.5.
    EXPECT_NEAR(LegacyDMSToDegrees(453000), 45.5, 1e-9);
    EXPECT_EQ(LegacyDMSToDegrees(0), 0);
    // The fixture's inverse must round-trip to within 1e-9, including a tiny value and one near
    // 180°.
    for (const double degrees : {45.5, -122.25, 0.0001, 179.999})
        EXPECT_NEAR(LegacyDMSToDegrees(fixtures::LegacyDegreesToDMS(degrees)), degrees, 1e-9);
}

TEST(LegacySentences, BecomeTemplates)
{
    // Pronoun and name tokens become "[Name]" whatever their case or "~"/"-" markers. Formatting
    // tags, date and place tokens, trailing link words and final punctuation are dropped. A
    // sentence that does not start with a name gets "[Name]: " in front.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"[HeShe] was born [onDate] [inPlace].", "[Name] was born"},
        {"[~HESHE] was [b]buried[/B] [-onDate] [inPlace] in", "[Name] was buried"},
        {"She married [HusbFullName] [Date] [atPlace],", "[Name] married [Name]"},
        {"He was [Desc] at.", "[Name] was [Desc]"},
        {"[HisHer] occupation was [Desc]", "[Name]: [HisHer] occupation was [Desc]"},
        {"[EventName]: [Desc]", "[Name]: [Event]"},
        {"[Desc/Notes] [Sources] from", "[Desc]"},
        {"[Name] moved [toDesc] [fromDesc] [inDesc] [onDesc] [atDesc]",
         "[Name] moved [ToDesc] [FromDesc] [InDesc] [OnDesc] [AtDesc]"},
        {"Hector lived", "Hector lived"},  // "He" only as a whole word
        {"", "[Name]: [Event]"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ConvertLegacySentence(text), expected) << text;
}

// A small file's tables, version 4 unless changed.
TLegacyMemorySource::Table table(std::vector<std::string> columns, std::vector<std::vector<std::string>> rows)
{
    // The rows may hold fewer values than there are columns, as Mary's and Pat's do.
    return {std::move(columns), std::move(rows)};
}

// The version text fills tblHR's "version" row, which decides whether version 4 columns are read.
// The eight tables keep a fixed order that later tests index into, from tblHR at 0 to tblER at 7.
std::vector<std::pair<std::string, TLegacyMemorySource::Table>> smallTables(const std::string& version)
{
    std::vector<std::string> individualColumns = {
        "IDIR",   "GivenName",  "Surname",    "Gender",  "BirthD",   "BirthNote",   "IDLRBirth",
        "ChrisD", "ChrisNote",  "IDLRChris",  "DeathD",  "DeathNote", "IDLRDeath",  "BuriedD",
        "BuriedNote", "IDLRBuried", "BaptismD", "IDTRBaptism", "EndowD", "IDTREndow"};
    // Several rows test edge cases. Place 7's latitude 950000 is out of range and place 8's "abc"
    // is no number. Mary has a birth place but no date. Family 11's wife 99, the child rows naming
    // family 12 or person 99, and event 3's owner 77 all point at records that do not exist.
    return {
        {"tblHR", table({"Item", "Setting"}, {{"Author", "3.5"}, {"version", version}})},
        {"tblLR", table({"IDLR", "Location", "Latitude", "Longitude"},
                        {{"120", "Portland, Oregon", "453000", "-1221500"},
                         {"7", "Nowhere", "950000", "0"},
                         {"8", "Odd", "abc", "10000"}})},
        {"tblTR", table({"IDTR", "Temple"}, {{"3", "SLAKE"}, {"1", "Unknown temple"}})},
        {"tblET", table({"IDET", "EventType", "Sentence"}, {{"5", "Occupation", "[HeShe] worked as [Desc]."}})},
        {"tblIR", table(individualColumns,
                        {{"1", "John Paul", "Smith", "0", "4005031850", "", "120", "", "", "", "", "", "", "", "", "",
                          "00000000001850", "3", "", "0"},
                         {"2", "Mary", "Jones", "1", "", "", "120"},
                         {"3", "Pat", "Smith", "7"}})},
        {"tblMR", table({"IDMR", "IDIRHusb", "IDIRWife", "MarD", "IDLRMar", "Notes", "SealD", "IDTRSeal"},
                        {{"10", "1", "2", "0000001848", "7", "", "", "0"}, {"11", "0", "99", "", "", "", "", ""}})},
        {"tblCR", table({"IDCR", "IDIR", "IDMR", "ParSealD", "IDTRParSeal"},
                        {{"1", "3", "10", "0000001860", "3"}, {"2", "3", "12", "", ""}, {"3", "99", "10", "", ""}})},
        {"tblER", table({"IDER", "IDIR", "IDType", "IDET", "EventD", "IDLREvent", "Desc", "Description"},
                        {{"1", "3", "0", "5", "0000001870", "8", "a note", "Farmer"},
                         {"2", "10", "1", "5", ":Abt. 1849", "0", "", "Both"},
                         {"3", "77", "0", "5", "0000001871", "0", "", "Owner missing"},
                         {"4", "1", "0", "99", "", "120", "", "No date"}})},
    };
}

// Runs TLegacyReader over tables held in memory, with no file, and keeps either the success flag
// or the exception's text.
struct MemoryImport {
    TGenDatabase database;
    std::string error;
    bool ok = false;

    explicit MemoryImport(const std::vector<std::pair<std::string, TLegacyMemorySource::Table>>& tables,
                          DateOrder order = DateOrder::DayMonth)
    {
        // Must be set before reading, since text dates are parsed during the import.
        database.ImportDateOrder = order;
        TLegacyMemorySource source;
        for (const auto& [name, rows] : tables)
            source.AddTable(name, rows);
        TLegacyReader reader(database);
        try {
            ok = reader.ReadSource(source);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        // CleanUp runs whether the read succeeded, returned false or threw.
        database.CleanUp();
    }
};

TEST(LegacyReader, ImportsEveryTable)
{
    MemoryImport imported(smallTables("4.0"));
    ASSERT_TRUE(imported.ok) << imported.error;
    TGenDatabase& db = imported.database;
    testing_support::expectConsistent(db);

    const TGenIndiv* john = db.Individuals.FindByID(1);
    const TGenIndiv* mary = db.Individuals.FindByID(2);
    const TGenIndiv* pat = db.Individuals.FindByID(3);
    // Gender 0 gives male and 1 gives female; Pat's 7 gives unknown.
    EXPECT_EQ(john->Sex, TGenSex::Male);
    EXPECT_EQ(mary->Sex, TGenSex::Female);
    EXPECT_EQ(pat->Sex, TGenSex::Unknown);
    ASSERT_NE(john->Birth, nullptr);
    EXPECT_EQ(john->Birth->Date, date("Aft. 5 Mar 1850"));
    EXPECT_EQ(john->Birth->EventType->Name, "Birth");
    const TGenPlace* portland = john->Birth->Place;
    EXPECT_EQ(portland->ID, 120);
    // Portland's 453000 and -1221500 decode to 45.5 and -122.25.
    EXPECT_DOUBLE_EQ(portland->GetLatitude(), 45.5);
    EXPECT_DOUBLE_EQ(portland->GetLongitude(), -122.25);
    // The baptism's temple 3 lies beyond the largest place ID, 120.
    ASSERT_EQ(john->Events.GetCount(), 2u);
    // Item 0 is the birth. The baptism's date comes from BaptismD and its temple from IDTRBaptism.
    const TGenEvent* baptism = john->Events.GetItem(1);
    EXPECT_EQ(baptism->EventType->Name, "LDS Baptism");
    // 123 is 120 plus IDTR 3, and the code "SLAKE" is turned into the temple's full name.
    EXPECT_EQ(baptism->Place->ID, 123);
    EXPECT_EQ(baptism->Place->GetFullName(), "Salt Lake Temple");
    // A place but no date: no birth.
    EXPECT_EQ(mary->Events.GetCount(), 0u);

    const TGenFamily* family = db.Families.FindByID(10);
    EXPECT_EQ(family->Husband, john);
    EXPECT_EQ(family->Wife, mary);
    // Only the first child row counts: the second names family 12 and the third names person 99,
    // neither of which exists.
    ASSERT_EQ(family->Children.GetCount(), 1u);
    EXPECT_EQ(family->Children.GetItem(0), pat);
    ASSERT_NE(family->Marriage, nullptr);
    // MarD "0000001848" carries only a year.
    EXPECT_EQ(family->Marriage->Date, date("1848"));
    EXPECT_FALSE(family->Marriage->Place->IsGeocoded());  // latitude 95: out of range
    ASSERT_EQ(family->Events.GetCount(), 2u);
    // Item 1 is tblER's event 2, whose IDType 1 attaches it to family 10 rather than to a person.
    EXPECT_EQ(family->Events.GetItem(1)->Description, "Both");
    // Wife 99 is not in tblIR, so the link stays empty rather than pointing at nothing.
    EXPECT_EQ(db.Families.FindByID(11)->Wife, nullptr);

    ASSERT_EQ(pat->Events.GetCount(), 2u);
    // Comes from tblCR's ParSealD and IDTRParSeal, at the same temple place 123.
    EXPECT_EQ(pat->Events.GetItem(0)->EventType->Name, "LDS Sealing to Parents");
    EXPECT_EQ(pat->Events.GetItem(0)->Place->ID, 123);
    const TGenEvent* occupation = pat->Events.GetItem(1);
    // The tblET sentence has lost its pronoun and its final period.
    EXPECT_EQ(occupation->EventType->Sentence, "[Name] worked as [Desc]");
    // The text comes from the Description column, not from Desc, which holds "a note".
    EXPECT_EQ(occupation->Description, "Farmer");
    EXPECT_EQ(occupation->Place->GetFullName(), "Odd");
    EXPECT_EQ(occupation->Place->GetLatitude(), 0);  // not a number: 0
    // 10000 is 1° 0' 0".
    EXPECT_EQ(occupation->Place->GetLongitude(), 1);
    EXPECT_EQ(occupation->EventType->ID, 5);
    // The nine built-in types follow the largest IDET.
    EXPECT_EQ(john->Birth->EventType->ID, 6);
    // LDS Baptism is the sixth built-in type: Birth is 6, so the baptism is 11.
    EXPECT_EQ(baptism->EventType->ID, 11);
}

TEST(LegacyReader, BeforeVersion4TheReducedColumnsAreRead)
{
    // Version "3.1" is below 4, so the reader must not ask for the dropped columns. Asking for a
    // missing column fails the import, as MissingTablesAndColumnsAreNamed shows.
    auto tables = smallTables("3.1");
    for (auto& [name, rows] : tables) {
        // Columns that only version 4 files have are gone.
        if (name == "tblLR")
            rows.Columns = {"IDLR", "Location"};
        if (name == "tblET")
            rows.Columns = {"IDET", "EventType"};
        if (name == "tblER")
            rows.Columns.pop_back();
    }
    MemoryImport imported(tables);
    ASSERT_TRUE(imported.ok) << imported.error;
    const TGenIndiv* pat = imported.database.Individuals.FindByID(3);
    const TGenEvent* occupation = pat->Events.GetItem(1);
    // Without Description the text is empty, even though Desc still holds "a note".
    EXPECT_EQ(occupation->Description, "");
    // With no Sentence column the type gets the generic template.
    EXPECT_EQ(occupation->EventType->Sentence, "[Name]: [Event]");
    // Latitude and Longitude are gone, so Portland has no coordinates.
    EXPECT_FALSE(imported.database.Individuals.FindByID(1)->Birth->Place->IsGeocoded());

    // Removing tblHR's "version" row leaves no version at all. That reads as version 0 and is
    // treated like any version before 4.
    auto noVersion = smallTables("");
    noVersion[0].second.Rows.pop_back();
    MemoryImport versionZero(noVersion);
    ASSERT_TRUE(versionZero.ok) << versionZero.error;
    EXPECT_EQ(versionZero.database.Individuals.FindByID(3)->Events.GetItem(1)->Description, "");
}

TEST(LegacyReader, TextDatesTakeTheImportsDateOrder)
{
    auto tables = smallTables("4");
    // tables[7] is tblER, and column 4 of its first row is EventD, the occupation's date. It
    // becomes a text date that reads differently under each order.
    tables[7].second.Rows[0][4] = ":5/1/1870";
    for (const DateOrder order : {DateOrder::DayMonth, DateOrder::MonthDay}) {
        MemoryImport imported(tables, order);
        ASSERT_TRUE(imported.ok) << imported.error;
        const TGenEvent* occupation = imported.database.Individuals.FindByID(3)->Events.GetItem(1);
        EXPECT_EQ(occupation->Date, StrToFlexDate("5/1/1870", order).date);
        // "5/1/1870" is 5 January under DayMonth and 1 May under MonthDay.
        EXPECT_EQ(occupation->Date.Date1.Month, order == DateOrder::DayMonth ? 1 : 5);
    }
}

TEST(LegacyReader, MissingTablesAndColumnsAreNamed)
{
    // Each table is removed in turn; the import must fail with an error that names that table.
    for (const char* tableName : {"tblHR", "tblLR", "tblTR", "tblET", "tblIR", "tblMR", "tblCR", "tblER"}) {
        auto tables = smallTables("4");
        std::erase_if(tables, [&](const auto& entry) { return entry.first == tableName; });
        MemoryImport imported(tables);
        EXPECT_FALSE(imported.ok);
        EXPECT_NE(imported.error.find(tableName), std::string::npos) << imported.error;
    }
    auto tables = smallTables("4");
    // tables[4] is tblIR and its column 7 is ChrisD. Renaming it leaves the column the reader asks
    // for missing, and the error must name ChrisD.
    tables[4].second.Columns[7] = "ChristeningD";
    MemoryImport imported(tables);
    EXPECT_NE(imported.error.find("ChrisD"), std::string::npos) << imported.error;
}

std::string fileBytes(const std::string& fileName)
{
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LegacyReader, ReadsBackTheSyntheticTreeThroughLibmdb)
{
    const ScratchFolder folder;
    TGenDatabase original;
    fixtures::LoadSyntheticTree(original, {200, 3});
    // A ";" and provider words in the name: the path reaches libmdb as it is.
    const std::string fileName = folder / "tree;Mode=Share Exclusive.fdb";
    fixtures::WriteLegacy(original, fileName);
    // The bytes and modification time are taken before the import, so the test can show that
    // reading leaves the file untouched.
    const std::string bytes = fileBytes(fileName);
    const auto time = std::filesystem::last_write_time(fileName);

    Imported imported(fileName, GenReaderClass<TLegacyReader>());
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    testing_support::expectConsistent(imported.database);
    EXPECT_EQ(fixtures::DescribeTree(imported.database), fixtures::DescribeTree(original));
    EXPECT_EQ(fileBytes(fileName), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(fileName), time);

    // The rows in memory read the same.
    TGenDatabase fromMemory;
    // The same tables fed straight to ReadSource, with no Jet file or libmdb in between, must give
    // the same tree.
    TLegacyMemorySource source = fixtures::LegacyMemorySource(fixtures::LegacyTables(original));
    TLegacyReader(fromMemory).ReadSource(source);
    fromMemory.CleanUp();
    EXPECT_EQ(fixtures::DescribeTree(fromMemory), fixtures::DescribeTree(original));
}

TEST(LegacyMdbSource, ReadsTextsNumbersAndNulls)
{
    using T = fixtures::TJetColumnType;
    // The rows cover a non-ASCII text, a memo with CR LF, a double, a negative small integer, a
    // long beyond 16 bits and a row of nulls. "Empty" has a column but no rows.
    const std::vector<fixtures::TJetTable> tables = {
        {"People",
         {{"ID", T::Long}, {"Name", T::Text}, {"Weight", T::Double}, {"Small", T::Integer}, {"Story", T::Memo}},
         {{"1", "Zoë Ångström", "61.25", "-3", "Born at sea.\r\nLived long."},
          {"-70000", std::nullopt, std::nullopt, std::nullopt, std::nullopt}}},
        {"Empty", {{"ID", T::Long}}, {}},
    };
    const std::vector<std::byte> bytes = fixtures::WriteJet4Database(tables);
    TLegacyMdbSource source(bytes);
    // Names match whatever their case. Values come back in the order the columns were asked for,
    // not the table's order, so index 0 is Story.
    const auto rows = source.Select("people", {"Story", "id", "NAME", "Weight", "Small"});
    ASSERT_TRUE(rows->Next());
    EXPECT_EQ(rows->Text(0), "Born at sea.\r\nLived long.");
    EXPECT_EQ(rows->Integer(1), 1);
    EXPECT_EQ(rows->Text(2), "Zoë Ångström");
    EXPECT_DOUBLE_EQ(rows->Number(3), 61.25);
    EXPECT_EQ(rows->Integer(4), -3);
    ASSERT_TRUE(rows->Next());
    EXPECT_EQ(rows->Integer(1), -70000);
    // Nulls read as empty texts.
    EXPECT_EQ(rows->Text(2), "");
    EXPECT_EQ(rows->Text(0), "");
    EXPECT_FALSE(rows->Next());
    EXPECT_FALSE(source.Select("Empty", {"ID"})->Next());
    // An unknown table or column throws rather than giving no rows.
    EXPECT_THROW(source.Select("Nobody", {"ID"}), std::runtime_error);
    EXPECT_THROW(source.Select("People", {"Height"}), std::runtime_error);
}

TEST(LegacyReader, DamagedFilesFailWithAMessage)
{
    const ScratchFolder folder;
    TGenDatabase original;
    fixtures::LoadSyntheticTree(original, {30, 1});
    // Every damaged case is a copy of one good Jet 4 file of a small synthetic tree.
    const std::vector<std::byte> good = fixtures::WriteJet4Database(fixtures::LegacyTables(original));
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
    };
    std::vector<std::byte> text(200, std::byte{'x'});
    // 3 * 4096 + 100 keeps three whole 4096-byte pages and 100 bytes of the fourth.
    std::vector<std::byte> truncated(good.begin(), good.begin() + 3 * 4096 + 100);
    std::vector<std::byte> noCatalogue = good;
    // Changes the first byte of page 2, so that page, per the case's label, is no table
    // definition.
    noCatalogue[2 * 4096] = std::byte{0x01};
    // The rows that list a table's pages, named by the table definitions at byte 55, moved to a
    // row that does not exist: libmdb would read its page list through a null pointer.
    const auto withoutPageMap = [&](std::size_t definitionPage) {
        std::vector<std::byte> bytes = good;
        bytes[definitionPage * 4096 + 55] = std::byte{0xFF};
        return bytes;
    };
    std::vector<std::byte> jet3 = good;
    jet3[0x14] = std::byte{0x00};
    std::vector<std::byte> unknownVersion = good;
    unknownVersion[0x14] = std::byte{0x4F};
    // Each case must end in a failed import with a non-empty LastError.
    const Case cases[] = {
        {"the catalogue's page list missing", withoutPageMap(2)},
        {"a table's page list missing", withoutPageMap(3)},
        {"a Jet 4 file that says it is Jet 3", jet3},
        {"a version libmdb does not know", unknownVersion},
        {"a text file", text},
        {"a file cut inside its fourth page", truncated},
        {"a catalogue page that is no table definition", noCatalogue},
        {"an empty file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fileName = folder / "damaged.fdb";
        fixtures::WriteFileBytes(fileName, c.bytes);
        Imported imported(fileName, GenReaderClass<TLegacyReader>());
        EXPECT_FALSE(imported.ok);
        EXPECT_FALSE(imported.database.LastError().empty());
    }
    // A file that does not exist fails too, and the import must not create it.
    Imported missing(folder / "missing.fdb", GenReaderClass<TLegacyReader>());
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.fdb"));
}

// The two counts a warning ends with ("... 1,297 of 1,555 events read").
std::pair<std::size_t, std::size_t> countsIn(const std::string& warning)
{
    // The groups "1,297" and "1,555" become 1297 and 1555 once their commas are removed; a warning
    // without the pattern gives {0, 0}.
    std::smatch found;
    if (!std::regex_search(warning, found, std::regex("([0-9,]+) of ([0-9,]+) [a-z ]+read")))
        return {0, 0};
    const auto number = [](std::string text) {
        std::erase(text, ',');
        return static_cast<std::size_t>(std::stoul(text));
    };
    return {number(found[1]), number(found[2])};
}

// A damaged copy of a synthetic file, and what the import must say of it.
struct DamageCase {
    const char* what;
    std::vector<std::byte> bytes;
    std::string error;    // a part of the failure's message; empty when the import succeeds
    std::string warning;  // the start of a warning it gives; empty when it gives none
    std::size_t lost = 0;  // people (tblIR) or events (tblER) missing, as the warning counts them
};

TEST(LegacyReader, DamagedFilesSayWhatTheyLost)
{
    const ScratchFolder folder;
    TGenDatabase whole;
    fixtures::LoadSyntheticTree(whole, {500, 11});
    const std::vector<fixtures::TJetTable> tables = fixtures::LegacyTables(whole);
    const std::vector<std::byte> good = fixtures::WriteJet4Database(tables);
    const std::size_t pageSize = fixtures::JetPageSize(good);
    const auto peoplePages = fixtures::JetDataPages(good, 4);  // tblIR
    const auto eventPages = fixtures::JetDataPages(good, 7);   // tblER
    // At least three data pages per table let a middle page be broken, or a file be cut, with
    // later pages still lost.
    ASSERT_GE(peoplePages.size(), 3u);
    ASSERT_GE(eventPages.size(), 3u);
    const auto broken = [&](std::uint32_t page) {
        std::vector<std::byte> bytes = good;
        fixtures::BreakJetPage(bytes, page);
        return bytes;
    };
    const auto cutAfter = [&](std::uint32_t page) {
        // Keeps pages 0 through page plus 100 bytes of the next. With 4096-byte pages, cutAfter(5)
        // keeps 6 * 4096 + 100 = 24,676 bytes.
        return std::vector<std::byte>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>((page + 1) * pageSize + 100));
    };
    const std::string peopleRead = std::to_string(whole.Individuals.GetCount()) + " people read";
    // A broken page is named alone, while a cut file lists the first missing page and those after
    // it. The last case, cut before the first page of people, must fail outright.
    const DamageCase cases[] = {
        {"the whole file", good, "", ""},
        {"a page of people that is no data page", broken(peoplePages[1]), "",
         "Table tblIR: page " + std::to_string(peoplePages[1]) + " could not be read; "},
        {"a page of events that is no data page", broken(eventPages[2]), "",
         "Table tblER: page " + std::to_string(eventPages[2]) + " could not be read; "},
        {"a file cut inside the people", cutAfter(peoplePages[1]), "",
         "Table tblIR: pages " + std::to_string(peoplePages[2]) + ", "},
        {"a file cut inside the events", cutAfter(eventPages[1]), "",
         "Table tblER: pages " + std::to_string(eventPages[2]) + ", "},
        {"a file cut before any person", cutAfter(peoplePages[0] - 1), "None of the 500 people of table tblIR", ""},
    };
    // libmdb's own lines about the damage ("error: reading page 44 failed.") never reach the
    // standard error stream: they are one warning of the import.
    std::size_t libraryWarnings = 0;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fileName = folder / "damaged.fdb";
        fixtures::WriteFileBytes(fileName, c.bytes);
        // Standard error is captured around each import, so anything libmdb prints there can be
        // checked.
        testing::internal::CaptureStderr();
        const Imported imported(fileName, GenReaderClass<TLegacyReader>());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("warning:"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("error:"), std::string::npos) << printed;
        // Summed over all cases: at least one case must turn libmdb's messages into such a
        // warning.
        libraryWarnings += static_cast<std::size_t>(std::ranges::count_if(imported.warnings(), [](const std::string& warning) {
            return warning.starts_with("The reader of Access databases reported ");
        }));
        // Checked before the branches so every case is held to the rule, which passes anyway when
        // the import failed.
        testing_support::ExpectNoSilentLoss(imported, whole);
        if (!c.error.empty()) {
            EXPECT_FALSE(imported.ok) << testing_support::WarningLines(imported) << imported.database.LastError();
            EXPECT_NE(imported.database.LastError().find(c.error), std::string::npos) << imported.database.LastError();
            continue;
        }
        ASSERT_TRUE(imported.ok) << imported.database.LastError();
        if (c.warning.empty()) {
            EXPECT_TRUE(imported.warnings().empty()) << testing_support::WarningLines(imported);
            EXPECT_EQ(fixtures::DescribeTree(imported.database), fixtures::DescribeTree(whole));
            continue;
        }
        ASSERT_FALSE(imported.warnings().empty());
        const std::string& warning = imported.warnings().front();
        EXPECT_TRUE(warning.starts_with(c.warning)) << testing_support::WarningLines(imported);
        // The counts are those of the import: what was read of what the table holds. Each row
        // of tblER is one event; the people's own columns hold more.
        const auto [read, declared] = countsIn(warning);
        // Something was lost, so fewer must be read than the table declares.
        EXPECT_LT(read, declared) << warning;
        if (warning.starts_with("Table tblIR")) {
            // For people, the read count is the number imported, and the declared count is the
            // whole tree's.
            EXPECT_EQ(read, imported.database.Individuals.GetCount()) << warning;
            EXPECT_EQ(declared, whole.Individuals.GetCount()) << warning;
        } else {
            EXPECT_EQ(declared, tables[7].Rows.size()) << warning;
            // For events the gap must equal exactly the events lost, since each tblER row is one
            // event.
            EXPECT_EQ(declared - read, whole.Events.GetCount() - imported.database.Events.GetCount()) << warning;
        }
    }
    EXPECT_GT(libraryWarnings, 0u);
}

TEST(LegacyReader, ReadsAccess97FilesWithTheirReducedColumns)
{
    const ScratchFolder folder;
    // A version 3 file of the small tables, as Access 97 lays it out.
    std::vector<fixtures::TJetTable> tables;
    using T = fixtures::TJetColumnType;
    // Each small table is rebuilt as a Jet 3 table without the columns only version 4 files have.
    // Columns whose names start with "ID" become Long and the rest Text.
    for (auto& [name, table] : smallTables("3.5")) {
        fixtures::TJetTable jet{name, {}, {}};
        for (const std::string& column : table.Columns) {
            if ((name == "tblLR" && (column == "Latitude" || column == "Longitude")) ||
                (name == "tblET" && column == "Sentence") || (name == "tblER" && column == "Description"))
                continue;
            jet.Columns.push_back({column, column.starts_with("ID") ? T::Long : T::Text});
        }
        for (const auto& row : table.Rows) {
            fixtures::TJetRow values;
            for (std::size_t i = 0; i < jet.Columns.size(); ++i) {
                // Rows shorter than the columns, like Mary's, are padded with empty values.
                std::string value = i < row.size() ? row[i] : "";
                // An empty or non-numeric text cannot go in a Long column, so it becomes "0".
                if (jet.Columns[i].Type == T::Long && (value.empty() || value == "abc"))
                    value = "0";
                values.emplace_back(value);
            }
            jet.Rows.push_back(std::move(values));
        }
        tables.push_back(std::move(jet));
    }
    const std::string fileName = folder / "access97.fdb";
    fixtures::WriteFileBytes(fileName, fixtures::WriteJet3Database(tables));
    Imported imported(fileName, GenReaderClass<TLegacyReader>());
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    // The missing columns are expected for version 3.5, so no warning is given for them.
    EXPECT_TRUE(imported.warnings().empty()) << testing_support::WarningLines(imported);
    TGenDatabase& db = imported.database;
    ASSERT_EQ(db.Individuals.GetCount(), 3u);
    // GivenName and Surname join into the full name.
    EXPECT_EQ(db.Individuals.FindByID(1)->GetFullName(), "John Paul Smith");
    EXPECT_EQ(db.Individuals.FindByID(1)->Birth->Date, date("Aft. 5 Mar 1850"));
    EXPECT_EQ(db.Families.FindByID(10)->Wife, db.Individuals.FindByID(2));
    ASSERT_EQ(db.Individuals.FindByID(3)->Events.GetCount(), 2u);
    EXPECT_EQ(db.Individuals.FindByID(3)->Events.GetItem(1)->Description, "");  // no Description before version 4

    // The synthetic tree, whose longer rows need the jump table of Jet 3 rows, reads back whole.
    TGenDatabase original;
    fixtures::LoadSyntheticTree(original, {120, 5});
    const std::string treeName = folder / "tree97.fdb";
    fixtures::WriteFileBytes(treeName, fixtures::WriteJet3Database(fixtures::LegacyTables(original)));
    Imported tree(treeName, GenReaderClass<TLegacyReader>());
    ASSERT_TRUE(tree.ok) << tree.database.LastError();
    EXPECT_EQ(fixtures::DescribeTree(tree.database), fixtures::DescribeTree(original));
}

// Sets the process locale for its lifetime, as the program does at start-up.
class ScopedProcessLocale {
public:
    // The name returned by setlocale(LC_ALL, nullptr) may be overwritten by the next setlocale
    // call, so it is copied into a std::string first.
    explicit ScopedProcessLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr))
    {
        // Records whether this system has the locale, so the test can stop with a clear message if
        // not.
        set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    // Restores the previous locale even when setting the new one failed.
    ~ScopedProcessLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ScopedProcessLocale(const ScopedProcessLocale&) = delete;
    ScopedProcessLocale& operator=(const ScopedProcessLocale&) = delete;
    bool set() const { return set_; }

private:
    std::string previous_;
    bool set_ = false;
};

TEST(LegacyReader, CoordinatesReadTheSameUnderACommaDecimalLocale)
{
    const ScratchFolder folder;
    TGenDatabase original;
    fixtures::LoadSyntheticTree(original, {150, 9});
    // Coordinates whose seconds have fractions, so that each is stored as a number with decimals.
    double step = 0;
    for (TGenPlace* place : original.Places) {
        place->SetLatitude(51.5 - step);
        place->SetLongitude(-0.125 + step);
        step += 0.0123457;
    }
    const std::string fileName = folder / "tree.fdb";
    fixtures::WriteLegacy(original, fileName);
    // Imports the file afresh and lists each place's name and coordinates in the database's order,
    // so two runs compare as whole vectors.
    const auto coordinates = [&] {
        Imported imported(fileName, GenReaderClass<TLegacyReader>());
        EXPECT_TRUE(imported.ok) << imported.database.LastError();
        std::vector<std::tuple<std::string, double, double>> found;
        for (const TGenPlace* place : imported.database.Places)
            found.emplace_back(place->GetFullName(), place->GetLatitude(), place->GetLongitude());
        return found;
    };
    const auto underC = coordinates();
    std::size_t geocoded = 0;
    for (const auto& [name, latitude, longitude] : underC)
        geocoded += latitude != 0 || longitude != 0 ? 1 : 0;
    EXPECT_EQ(geocoded, original.Places.GetCount());
    const ScopedProcessLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.set()) << "locale de_DE.UTF-8 missing";
    // Confirms that "," really is the decimal separator before the second import runs.
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    // The second import must give exactly the same values, so reading coordinates must not depend
    // on the process locale.
    EXPECT_EQ(coordinates(), underC);
}

}  // namespace
}  // namespace orvane::genealogy
