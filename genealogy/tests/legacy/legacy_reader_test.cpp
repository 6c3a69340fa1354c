#include "genealogy/legacy/legacy_reader.h"

#include "fixtures/genealogy/dbf_writer.h"
#include "fixtures/genealogy/legacy_writer.h"
#include "fixtures/genealogy/synthetic_tree.h"
#include "genealogy/legacy/legacy_mdb_source.h"
#include "genealogy/tests/gen_consistency.h"
#include "genealogy/tests/import_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace orvane::genealogy {
namespace {

using testing_support::Imported;
using testing_support::ScratchFolder;

TFlexDate date(std::string_view text) { return StrToFlexDate(text).date; }

TEST(LegacyDates, DecodeTextAndCodes)
{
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
    TFlexDate beforeCommonEra = date("5 Mar 1850");
    beforeCommonEra.Date1.Year = -1850;
    EXPECT_EQ(DecodeLegacyDate("0105031850"), beforeCommonEra);  // an era other than "0"
}

TEST(LegacyCoordinates, ReadDegreesMinutesAndSeconds)
{
    EXPECT_NEAR(LegacyDMSToDegrees(1'234'530), 123.758333, 1e-6);
    EXPECT_NEAR(LegacyDMSToDegrees(-1'234'530), -123.758333, 1e-6);
    EXPECT_NEAR(LegacyDMSToDegrees(453000), 45.5, 1e-9);
    EXPECT_EQ(LegacyDMSToDegrees(0), 0);
    for (const double degrees : {45.5, -122.25, 0.0001, 179.999})
        EXPECT_NEAR(LegacyDMSToDegrees(fixtures::LegacyDegreesToDMS(degrees)), degrees, 1e-9);
}

TEST(LegacySentences, BecomeTemplates)
{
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
    return {std::move(columns), std::move(rows)};
}

std::vector<std::pair<std::string, TLegacyMemorySource::Table>> smallTables(const std::string& version)
{
    std::vector<std::string> individualColumns = {
        "IDIR",   "GivenName",  "Surname",    "Gender",  "BirthD",   "BirthNote",   "IDLRBirth",
        "ChrisD", "ChrisNote",  "IDLRChris",  "DeathD",  "DeathNote", "IDLRDeath",  "BuriedD",
        "BuriedNote", "IDLRBuried", "BaptismD", "IDTRBaptism", "EndowD", "IDTREndow"};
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

struct MemoryImport {
    TGenDatabase database;
    std::string error;
    bool ok = false;

    explicit MemoryImport(const std::vector<std::pair<std::string, TLegacyMemorySource::Table>>& tables,
                          DateOrder order = DateOrder::DayMonth)
    {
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
    EXPECT_EQ(john->Sex, TGenSex::Male);
    EXPECT_EQ(mary->Sex, TGenSex::Female);
    EXPECT_EQ(pat->Sex, TGenSex::Unknown);
    ASSERT_NE(john->Birth, nullptr);
    EXPECT_EQ(john->Birth->Date, date("Aft. 5 Mar 1850"));
    EXPECT_EQ(john->Birth->EventType->Name, "Birth");
    const TGenPlace* portland = john->Birth->Place;
    EXPECT_EQ(portland->ID, 120);
    EXPECT_DOUBLE_EQ(portland->GetLatitude(), 45.5);
    EXPECT_DOUBLE_EQ(portland->GetLongitude(), -122.25);
    // The baptism's temple 3 lies beyond the largest place ID, 120.
    ASSERT_EQ(john->Events.GetCount(), 2u);
    const TGenEvent* baptism = john->Events.GetItem(1);
    EXPECT_EQ(baptism->EventType->Name, "LDS Baptism");
    EXPECT_EQ(baptism->Place->ID, 123);
    EXPECT_EQ(baptism->Place->GetFullName(), "Salt Lake Temple");
    // A place but no date: no birth.
    EXPECT_EQ(mary->Events.GetCount(), 0u);

    const TGenFamily* family = db.Families.FindByID(10);
    EXPECT_EQ(family->Husband, john);
    EXPECT_EQ(family->Wife, mary);
    ASSERT_EQ(family->Children.GetCount(), 1u);
    EXPECT_EQ(family->Children.GetItem(0), pat);
    ASSERT_NE(family->Marriage, nullptr);
    EXPECT_EQ(family->Marriage->Date, date("1848"));
    EXPECT_FALSE(family->Marriage->Place->IsGeocoded());  // latitude 95: out of range
    ASSERT_EQ(family->Events.GetCount(), 2u);
    EXPECT_EQ(family->Events.GetItem(1)->Description, "Both");
    EXPECT_EQ(db.Families.FindByID(11)->Wife, nullptr);

    ASSERT_EQ(pat->Events.GetCount(), 2u);
    EXPECT_EQ(pat->Events.GetItem(0)->EventType->Name, "LDS Sealing to Parents");
    EXPECT_EQ(pat->Events.GetItem(0)->Place->ID, 123);
    const TGenEvent* occupation = pat->Events.GetItem(1);
    EXPECT_EQ(occupation->EventType->Sentence, "[Name] worked as [Desc]");
    EXPECT_EQ(occupation->Description, "Farmer");
    EXPECT_EQ(occupation->Place->GetFullName(), "Odd");
    EXPECT_EQ(occupation->Place->GetLatitude(), 0);  // not a number: 0
    EXPECT_EQ(occupation->Place->GetLongitude(), 1);
    EXPECT_EQ(occupation->EventType->ID, 5);
    // The nine built-in types follow the largest IDET.
    EXPECT_EQ(john->Birth->EventType->ID, 6);
    EXPECT_EQ(baptism->EventType->ID, 11);
}

TEST(LegacyReader, BeforeVersion4TheReducedColumnsAreRead)
{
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
    EXPECT_EQ(occupation->Description, "");
    EXPECT_EQ(occupation->EventType->Sentence, "[Name]: [Event]");
    EXPECT_FALSE(imported.database.Individuals.FindByID(1)->Birth->Place->IsGeocoded());

    auto noVersion = smallTables("");
    noVersion[0].second.Rows.pop_back();
    MemoryImport versionZero(noVersion);
    ASSERT_TRUE(versionZero.ok) << versionZero.error;
    EXPECT_EQ(versionZero.database.Individuals.FindByID(3)->Events.GetItem(1)->Description, "");
}

TEST(LegacyReader, TextDatesTakeTheImportsDateOrder)
{
    auto tables = smallTables("4");
    tables[7].second.Rows[0][4] = ":5/1/1870";
    for (const DateOrder order : {DateOrder::DayMonth, DateOrder::MonthDay}) {
        MemoryImport imported(tables, order);
        ASSERT_TRUE(imported.ok) << imported.error;
        const TGenEvent* occupation = imported.database.Individuals.FindByID(3)->Events.GetItem(1);
        EXPECT_EQ(occupation->Date, StrToFlexDate("5/1/1870", order).date);
        EXPECT_EQ(occupation->Date.Date1.Month, order == DateOrder::DayMonth ? 1 : 5);
    }
}

TEST(LegacyReader, MissingTablesAndColumnsAreNamed)
{
    for (const char* tableName : {"tblHR", "tblLR", "tblTR", "tblET", "tblIR", "tblMR", "tblCR", "tblER"}) {
        auto tables = smallTables("4");
        std::erase_if(tables, [&](const auto& entry) { return entry.first == tableName; });
        MemoryImport imported(tables);
        EXPECT_FALSE(imported.ok);
        EXPECT_NE(imported.error.find(tableName), std::string::npos) << imported.error;
    }
    auto tables = smallTables("4");
    tables[4].second.Columns[7] = "ChristeningD";
    MemoryImport imported(tables);
    EXPECT_NE(imported.error.find("ChrisD"), std::string::npos) << imported.error;
}

std::string fileBytes(const std::string& fileName)
{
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
    TLegacyMemorySource source = fixtures::LegacyMemorySource(fixtures::LegacyTables(original));
    TLegacyReader(fromMemory).ReadSource(source);
    fromMemory.CleanUp();
    EXPECT_EQ(fixtures::DescribeTree(fromMemory), fixtures::DescribeTree(original));
}

TEST(LegacyMdbSource, ReadsTextsNumbersAndNulls)
{
    using T = fixtures::TJetColumnType;
    const std::vector<fixtures::TJetTable> tables = {
        {"People",
         {{"ID", T::Long}, {"Name", T::Text}, {"Weight", T::Double}, {"Small", T::Integer}, {"Story", T::Memo}},
         {{"1", "Zoë Ångström", "61.25", "-3", "Born at sea.\r\nLived long."},
          {"-70000", std::nullopt, std::nullopt, std::nullopt, std::nullopt}}},
        {"Empty", {{"ID", T::Long}}, {}},
    };
    const std::vector<std::byte> bytes = fixtures::WriteJet4Database(tables);
    TLegacyMdbSource source(bytes);
    const auto rows = source.Select("people", {"Story", "id", "NAME", "Weight", "Small"});
    ASSERT_TRUE(rows->Next());
    EXPECT_EQ(rows->Text(0), "Born at sea.\r\nLived long.");
    EXPECT_EQ(rows->Integer(1), 1);
    EXPECT_EQ(rows->Text(2), "Zoë Ångström");
    EXPECT_DOUBLE_EQ(rows->Number(3), 61.25);
    EXPECT_EQ(rows->Integer(4), -3);
    ASSERT_TRUE(rows->Next());
    EXPECT_EQ(rows->Integer(1), -70000);
    EXPECT_EQ(rows->Text(2), "");
    EXPECT_EQ(rows->Text(0), "");
    EXPECT_FALSE(rows->Next());
    EXPECT_FALSE(source.Select("Empty", {"ID"})->Next());
    EXPECT_THROW(source.Select("Nobody", {"ID"}), std::runtime_error);
    EXPECT_THROW(source.Select("People", {"Height"}), std::runtime_error);
}

TEST(LegacyReader, DamagedFilesFailWithAMessage)
{
    const ScratchFolder folder;
    TGenDatabase original;
    fixtures::LoadSyntheticTree(original, {30, 1});
    const std::vector<std::byte> good = fixtures::WriteJet4Database(fixtures::LegacyTables(original));
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
    };
    std::vector<std::byte> text(200, std::byte{'x'});
    std::vector<std::byte> truncated(good.begin(), good.begin() + 3 * 4096 + 100);
    std::vector<std::byte> noCatalogue = good;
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
    const Case cases[] = {
        {"the catalogue's page list missing", withoutPageMap(2)},
        {"a table's page list missing", withoutPageMap(3)},
        {"an Access 97 file", jet3},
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
    Imported missing(folder / "missing.fdb", GenReaderClass<TLegacyReader>());
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.fdb"));
}

}  // namespace
}  // namespace orvane::genealogy
