/*
 * Tests the reader for the SQLite form of the family file. TestDatabase opens a file through
 * SQLite with the VQNOCASE collation registered, and smallFile fills one from kSchema and kRows.
 * The tests then import it and check the people, families, events and places that come back. Other
 * tests damage the file through dropped tables or columns, zeroed pages, a hot journal, views, and
 * columns or checks that are costly to compute. Each import must fail with a message or warn, must
 * never alter the file, and in the hostile cases must finish within a CPU and memory budget
 * measured in a child process.
 */
#include "genealogy/velquist/velquist4_reader.h"

#include "fixtures/genealogy/damaged_files.h"
#include "fixtures/genealogy/dbf_writer.h"
#include "fixtures/genealogy/synthetic_tree.h"
#include "fixtures/genealogy/velquist_writers.h"
#include "genealogy/tests/gen_consistency.h"
#include "genealogy/tests/import_test_support.h"
#include "genealogy/velquist/velquist_collation.h"
#include "genealogy/velquist/velquist_reader.h"
#include "testing/case_names.h"
#include "testing/child_cost.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::genealogy {
namespace {

using testing_support::Imported;
using testing_support::ScratchFolder;

// A database written through SQLite with the collation the real files declare.
class TestDatabase {
public:
    // The collation must be registered before any statement uses a column declared COLLATE
    // VQNOCASE, because SQLite refuses a collation it does not know.
    explicit TestDatabase(const std::string& fileName)
    {
        EXPECT_EQ(sqlite3_open(fileName.c_str(), &database_), SQLITE_OK);
        EXPECT_EQ(RegisterVelquistCollation(database_), SQLITE_OK);
    }
    // The connection closes when the object leaves scope. The tests end each TestDatabase, often
    // as a temporary or in a block, before the import opens the same file.
    ~TestDatabase() { sqlite3_close(database_); }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Runs one or more statements separated by semicolons. SQLite's error text is added to any
    // failure message and then freed.
    void run(const std::string& sql)
    {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    // Collects the first column of each row as text, in the order the statement returns the rows.
    std::vector<std::string> column(const std::string& sql)
    {
        std::vector<std::string> values;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(database_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
            values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return values;
    }
    sqlite3* get() { return database_; }

private:
    sqlite3* database_ = nullptr;
};

// Only the tables and columns the tests use. The Name, Given and Surname columns carry VQNOCASE,
// and latitude and longitude are stored as integers.
const char* const kSchema =
    "CREATE TABLE PlaceTable (PlaceID INTEGER PRIMARY KEY, PlaceType INTEGER, Name TEXT COLLATE VQNOCASE, "
    "Latitude INTEGER, Longitude INTEGER);"
    "CREATE TABLE FactTypeTable (FactTypeID INTEGER PRIMARY KEY, Name TEXT COLLATE VQNOCASE);"
    "CREATE TABLE PersonTable (PersonID INTEGER PRIMARY KEY, Sex INTEGER);"
    "CREATE TABLE NameTable (NameID INTEGER PRIMARY KEY, OwnerID INTEGER, Given TEXT COLLATE VQNOCASE, "
    "Surname TEXT COLLATE VQNOCASE, IsPrimary INTEGER);"
    "CREATE TABLE FamilyTable (FamilyID INTEGER PRIMARY KEY, FatherID INTEGER, MotherID INTEGER);"
    "CREATE TABLE EventTable (EventID INTEGER PRIMARY KEY, EventType INTEGER, OwnerType INTEGER, "
    "OwnerID INTEGER, PlaceID INTEGER, Date TEXT, Details TEXT, Note TEXT);";

// Coordinates are scaled by 10^7, so 455000000 reads as 45.5 and -1222500000 as -122.25. PlaceType
// 1 marks a temple: the name after " - " is taken and " Temple" is added, so "SLAKE - Salt Lake
// City, Utah" becomes "Salt Lake City, Utah Temple" and "Logan" becomes "Logan Temple". PlaceType
// 2 is not imported. Sex 0, 1 and 2 read as male, female and unknown. Name 4's given name is a
// blob cast to text with an invalid byte, expected back with U+FFFD in its place. Fact type 999
// has no sentence, and event type 77 names no fact type.
const char* const kRows =
    "INSERT INTO PlaceTable VALUES (1, 0, 'Portland, Oregon', 455000000, -1222500000),"
    " (2, 1, 'SLAKE - Salt Lake City, Utah', 0, 0), (3, 1, 'Logan', 0, 0), (4, 2, 'A source', 0, 0),"
    " (5, 0, 'Nowhere', 955000000, 0), (6, 0, 'Far', 9000000000, 10);"
    "INSERT INTO FactTypeTable VALUES (1, 'Birth'), (300, 'Marriage'), (999, 'Own fact');"
    "INSERT INTO PersonTable VALUES (1, 0), (2, 1), (3, 2);"
    "INSERT INTO NameTable VALUES (1, 1, 'John Paul', 'Smith', 1), (2, 1, 'Johnny', 'Smith', 0),"
    " (3, 2, 'Mary', 'Jones', 1), (4, 3, CAST(X'5061FF74' AS TEXT), 'Smith', 1);"
    "INSERT INTO FamilyTable VALUES (10, 1, 2), (11, 0, 99);"
    "INSERT INTO EventTable VALUES (1, 1, 0, 3, 1, 'D.+18500105 A+00000000 .', 'at home', 'note'),"
    " (2, 300, 1, 10, 2, 'D.+18480000 C+00000000 .', '', ''),"
    " (3, 999, 0, 3, 3, 'TAbt. 1860', 'a detail', ''),"
    " (4, 1, 2, 3, 1, '', '', ''), (5, 77, 0, 1, 0, '', '', '');";

// The TestDatabase closes when this function returns, so the file is complete before the caller
// imports it. The child links include one to family 12 and one from person 99, neither of which
// exists, so family 10 keeps only child 3.
std::string smallFile(const ScratchFolder& folder, bool withChildTable = true)
{
    const std::string fileName = folder / "family.vqtc";
    TestDatabase database(fileName);
    database.run(kSchema);
    database.run(kRows);
    if (withChildTable)
        database.run("CREATE TABLE ChildTable (ChildID INTEGER, FamilyID INTEGER);"
                     "INSERT INTO ChildTable VALUES (3, 10), (3, 12), (99, 10);");
    return fileName;
}

TEST(Velquist4Reader, ImportsEveryTable)
{
    const ScratchFolder folder;
    // The .vqtc file is opened through the general reader, which chooses the SQLite form.
    Imported imported(smallFile(folder), GenReaderClass<TVelquistReader>());
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    EXPECT_TRUE(imported.warnings().empty());
    TGenDatabase& db = imported.database;
    testing_support::expectConsistent(db);

    ASSERT_EQ(db.Individuals.GetCount(), 3u);  // one row per person: the primary name
    const TGenIndiv* john = db.Individuals.FindByID(1);
    const TGenIndiv* mary = db.Individuals.FindByID(2);
    const TGenIndiv* child = db.Individuals.FindByID(3);
    EXPECT_EQ(john->GetGivenNames(), "John Paul");
    EXPECT_EQ(john->Sex, TGenSex::Male);  // 0 is male here
    EXPECT_EQ(mary->Sex, TGenSex::Female);
    EXPECT_EQ(child->Sex, TGenSex::Unknown);
    EXPECT_EQ(child->GetGivenNames(), "Pa\uFFFDt");  // an invalid byte

    const TGenFamily* family = db.Families.FindByID(10);
    EXPECT_EQ(family->Husband, john);
    EXPECT_EQ(family->Wife, mary);
    ASSERT_EQ(family->Children.GetCount(), 1u);
    EXPECT_EQ(family->Children.GetItem(0), child);
    ASSERT_NE(family->Marriage, nullptr);
    // The date codes with "A" and "C" both come back as Abt. in these expectations, for the
    // child's birth and for the marriage.
    EXPECT_EQ(family->Marriage->Date, StrToFlexDate("Abt. 1848").date);  // circa
    EXPECT_EQ(family->Marriage->Place->GetFullName(), "Salt Lake City, Utah Temple");

    ASSERT_NE(child->Birth, nullptr);
    EXPECT_EQ(child->Birth->Date, StrToFlexDate("Abt. 5 Jan 1850").date);
    EXPECT_EQ(child->Birth->Description, "at home");
    EXPECT_EQ(child->Birth->EventType->Sentence, "[Name] was born");
    const TGenPlace* portland = child->Birth->Place;
    EXPECT_DOUBLE_EQ(portland->GetLatitude(), 45.5);
    EXPECT_DOUBLE_EQ(portland->GetLongitude(), -122.25);
    ASSERT_EQ(child->Events.GetCount(), 2u);  // owner type 2 adds nothing
    // The test does not rely on event order, so the other event is whichever one is not the birth.
    const TGenEvent* own = child->Events.GetItem(0) == child->Birth ? child->Events.GetItem(1) : child->Events.GetItem(0);
    EXPECT_EQ(own->Place->GetFullName(), "Logan Temple");
    EXPECT_EQ(own->EventType->Sentence, "[Name]: [Event]");
    EXPECT_EQ(own->Date, StrToFlexDate("Abt. 1860").date);
    ASSERT_EQ(john->Events.GetCount(), 1u);  // an unknown event type: an event without type
    EXPECT_EQ(john->Events.GetItem(0)->EventType, nullptr);
    EXPECT_EQ(john->Birth, nullptr);

    EXPECT_EQ(db.Places.FindByFullName("A source"), nullptr);  // place type 2
}

TEST(Velquist4Reader, OutOfRangeCoordinatesGiveNone)
{
    const ScratchFolder folder;
    const std::string fileName = smallFile(folder);
    {
        TestDatabase database(fileName);
        // Events 4 and 5 become person events at places 5 and 6, so those places are imported.
        // Their latitudes, 955000000 and 9000000000, scale to 95.5 and 900, both past 90, so
        // neither place gets coordinates.
        database.run("UPDATE EventTable SET OwnerType = 0, PlaceID = 5 WHERE EventID = 4; UPDATE EventTable SET OwnerType = 0,"
                     " PlaceID = 6 WHERE EventID = 5;");
    }
    Imported imported(fileName, GenReaderClass<TVelquist4Reader>());
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    for (const char* name : {"Nowhere", "Far"}) {
        const TGenPlace* place = imported.database.Places.FindByFullName(name);
        ASSERT_NE(place, nullptr) << name;
        EXPECT_FALSE(place->IsGeocoded()) << name;
    }
}

TEST(Velquist4Reader, DamagedFilesFailWithAMessage)
{
    const ScratchFolder folder;
    {
        // Without ChildTable the import still succeeds with one warning naming the table, and
        // family 10 has no children.
        Imported imported(smallFile(folder, false), GenReaderClass<TVelquist4Reader>());
        ASSERT_TRUE(imported.ok) << imported.database.LastError();
        ASSERT_EQ(imported.warnings().size(), 1u);
        EXPECT_NE(imported.warnings()[0].find("ChildTable"), std::string::npos);
        EXPECT_EQ(imported.database.Families.FindByID(10)->Children.GetCount(), 0u);
    }
    struct Case {
        const char* what;
        std::string sql;
        const char* message;
    };
    // Each change removes a table or column the reader needs, and the error must name what is
    // gone.
    const Case cases[] = {
        {"a missing table", "DROP TABLE EventTable", "EventTable"},
        {"a missing column", "ALTER TABLE FamilyTable RENAME COLUMN MotherID TO Mother", "MotherID"},
        {"a missing name table", "DROP TABLE NameTable", "NameTable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder caseFolder;
        const std::string fileName = smallFile(caseFolder);
        // A temporary, so the connection closes at the end of the statement, before the import
        // opens the file.
        TestDatabase(fileName).run(c.sql);
        Imported imported(fileName, GenReaderClass<TVelquist4Reader>());
        EXPECT_FALSE(imported.ok);
        EXPECT_NE(imported.database.LastError().find(c.message), std::string::npos) << imported.database.LastError();
    }
    {
        const std::string text = folder / "notes.vqtc";
        // Plain text with the SQLite extension must fail, with an error saying it is not an SQLite
        // database.
        std::ofstream(text) << "These are my notes, not a family file.\n";
        Imported imported(text, GenReaderClass<TVelquistReader>());
        EXPECT_FALSE(imported.ok);
        EXPECT_NE(imported.database.LastError().find("not an SQLite database"), std::string::npos)
            << imported.database.LastError();
    }
}

// Reads the whole file as raw bytes so the tests can compare it before and after an import.
std::string fileBytes(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Velquist4Reader, NeverChangesTheFile)
{
    const ScratchFolder folder;
    {
        // A missing file fails and is not made.
        const std::string missing = folder / "missing.vqtc";
        Imported imported(missing, GenReaderClass<TVelquist4Reader>());
        EXPECT_FALSE(imported.ok);
        EXPECT_FALSE(std::filesystem::exists(missing));
    }
    {
        const std::string fileName = smallFile(folder);
        // The modification time and bytes are taken before the import. Both must be unchanged
        // afterward, and the folder must still hold only the one file, so nothing such as a
        // journal is left behind.
        const auto time = std::filesystem::last_write_time(fileName);
        const std::string bytes = fileBytes(fileName);
        Imported imported(fileName, GenReaderClass<TVelquist4Reader>());
        EXPECT_TRUE(imported.ok) << imported.database.LastError();
        EXPECT_EQ(fileBytes(fileName), bytes);
        EXPECT_EQ(std::filesystem::last_write_time(fileName), time);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
}

TEST(Velquist4Reader, AFileWithAnUnfinishedChangeIsLeftAsItIs)
{
    // A change interrupted half-way: the file and its hot journal are copied while the writer
    // still holds its transaction, as a crash would leave them.
    const ScratchFolder folder;
    const std::string original = smallFile(folder);
    const std::string copy = folder / "crashed.vqtc";
    {
        TestDatabase writer(original);
        // A one-page cache makes SQLite spill changed pages into the main file during the
        // transaction. When both files are copied, the copy already holds uncommitted pages and a
        // journal that undoes them.
        writer.run("PRAGMA cache_size = 1; BEGIN;");
        for (int i = 0; i < 200; ++i)
            writer.run("INSERT INTO PlaceTable (PlaceType, Name) VALUES (0, '" + std::string(500, 'x') + "')");
        std::filesystem::copy_file(original, copy);
        std::filesystem::copy_file(original + "-journal", copy + "-journal");
        // Only the original is rolled back; the copy keeps the unfinished change and its hot
        // journal.
        writer.run("ROLLBACK;");
    }
    const std::string bytes = fileBytes(copy);
    const std::string journal = fileBytes(copy + "-journal");
    // Opening the copy normally would roll the hot journal back and rewrite both files. The reader
    // must instead refuse, tell the user to open the file in the program, and leave both files
    // byte for byte as they were.
    Imported imported(copy, GenReaderClass<TVelquist4Reader>());
    EXPECT_FALSE(imported.ok);
    EXPECT_NE(imported.database.LastError().find("Open it in the program"), std::string::npos)
        << imported.database.LastError();
    EXPECT_EQ(fileBytes(copy), bytes);
    EXPECT_EQ(fileBytes(copy + "-journal"), journal);
}

TEST(VelquistCollation, IgnoresCaseAndKeepsAccents)
{
    // The comparison ignores case, so ÉCOLE equals école. It keeps accents and hyphens, so ecole
    // and école differ, and so do co-op and coop.
    EXPECT_LT(CompareUnicode(u"apple", u"Banana", 0), 0);
    EXPECT_GT(CompareUnicode(u"banana", u"Apple", 0), 0);
    EXPECT_EQ(CompareUnicode(u"ÉCOLE", u"école", 0), 0);
    EXPECT_NE(CompareUnicode(u"ecole", u"école", 0), 0);
    EXPECT_NE(CompareUnicode(u"co-op", u"coop", 0), 0);
    EXPECT_EQ(CompareUnicode(u"", u"", 1), 0);

    const ScratchFolder folder;
    TestDatabase database(folder / "sorted.vqtc");
    database.run(kSchema);
    database.run("INSERT INTO FactTypeTable VALUES (1, 'banana'), (2, 'Cherry'), (3, 'apple'), (4, 'Apple'),"
                 " (5, 'école'), (6, 'Ecole'), (7, 'Zebra');");
    // Names that compare equal keep their FactTypeID order, so apple (3) comes before Apple (4).
    // Ecole sorts before école, and both fall between Cherry and Zebra.
    EXPECT_EQ(database.column("SELECT Name FROM FactTypeTable ORDER BY Name, FactTypeID"),
              (std::vector<std::string>{"apple", "Apple", "banana", "Cherry", "Ecole", "école", "Zebra"}));
    // Equality uses the collation as well, so 'APPLE' matches both spellings.
    EXPECT_EQ(database.column("SELECT Name FROM FactTypeTable WHERE Name = 'APPLE' ORDER BY FactTypeID"),
              (std::vector<std::string>{"apple", "Apple"}));
}

TEST(VelquistReader, ChoosesTheVersionByExtension)
{
    const ScratchFolder folder;
    // An empty .VQT in capitals is read as the table form, whose failure names the missing
    // FAMILY_I.dbf.
    std::ofstream(folder / "FAMILY.VQT") << "";
    Imported version3(folder / "FAMILY.VQT", GenReaderClass<TVelquistReader>());
    EXPECT_FALSE(version3.ok);
    EXPECT_NE(version3.database.LastError().find("FAMILY_I.dbf"), std::string::npos) << version3.database.LastError();

    const std::string fileName = smallFile(folder);
    // A SQLite file with an unrelated extension such as .dat is still read as the SQLite form.
    std::filesystem::rename(fileName, folder / "family.dat");
    Imported version4(folder / "family.dat", GenReaderClass<TVelquistReader>());
    EXPECT_TRUE(version4.ok) << version4.database.LastError();
}

TEST(Velquist4Reader, ReadsBackTheSyntheticTree)
{
    const ScratchFolder folder;
    TGenDatabase original;
    fixtures::LoadSyntheticTree(original, {200, 3});
    fixtures::WriteVelquist4(original, folder / "tree.vqtc");
    Imported imported(folder / "tree.vqtc", GenReaderClass<TVelquistReader>());
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    testing_support::expectConsistent(imported.database);
    EXPECT_EQ(fixtures::DescribeTree(imported.database), fixtures::DescribeTree(original));
}

TEST(Velquist4Reader, DamagedPagesAndCutFilesFailWithAMessage)
{
    TGenDatabase whole;
    fixtures::LoadSyntheticTree(whole, {500, 8});
    const ScratchFolder folder;
    fixtures::WriteVelquist4(whole, folder / "tree.vqtc");
    const std::vector<std::byte> good = fixtures::ReadFileBytes(folder / "tree.vqtc");
    // Pages are numbered from 1, so pages names the last one and pages / 2 one in the middle.
    const std::uint32_t pages = fixtures::SqlitePageCount(good);
    ASSERT_GE(pages, 8u);
    const auto broken = [&](std::uint32_t page) {
        std::vector<std::byte> bytes = good;
        fixtures::BreakSqlitePage(bytes, page);
        return bytes;
    };
    // Zeroed pages and cut files may either import with a warning or fail. A failure must start
    // with the damaged-file message, and the no-silent-loss check applies in both cases.
    const std::pair<const char*, std::vector<std::byte>> cases[] = {
        {"a page in the middle zeroed", broken(pages / 2)},
        {"the last page zeroed", broken(pages)},
        {"cut to three quarters", fixtures::CutBytes(good, 0.75)},
        {"cut in half", fixtures::CutBytes(good, 0.5)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const ScratchFolder caseFolder;
        const std::string fileName = caseFolder / "damaged.vqtc";
        fixtures::WriteFileBytes(fileName, bytes);
        const Imported imported(fileName, GenReaderClass<TVelquistReader>());
        testing_support::ExpectNoSilentLoss(imported, whole);
        if (!imported.ok) {
            EXPECT_TRUE(imported.database.LastError().starts_with("The family file is damaged or cut short: "))
                << imported.database.LastError();
        }
    }
}

// Damage that SQLite reads past without an error: the cell pointers of one b-tree page zeroed.
// The file's own check finds it, and the import says what it lost or fails with a message.
TEST(Velquist4Reader, DamageSqliteReadsPastIsNeverSilent)
{
    TGenDatabase whole;
    fixtures::LoadSyntheticTree(whole, {500, 8});
    const ScratchFolder folder;
    fixtures::WriteVelquist4(whole, folder / "tree.vqtc");
    const std::vector<std::byte> good = fixtures::ReadFileBytes(folder / "tree.vqtc");
    std::size_t damaged = 0;
    // Page 1 holds the file header and the schema, so damage starts at page 2. Pages where nothing
    // was zeroed are skipped and not counted.
    for (std::uint32_t page = 2; page <= fixtures::SqlitePageCount(good); ++page) {
        std::vector<std::byte> bytes = good;
        if (fixtures::ZeroSqliteCellPointers(bytes, page, 3) == 0)
            continue;
        SCOPED_TRACE("page " + std::to_string(page));
        ++damaged;
        const ScratchFolder caseFolder;
        const std::string fileName = caseFolder / "damaged.vqtc";
        fixtures::WriteFileBytes(fileName, bytes);
        const Imported imported(fileName, GenReaderClass<TVelquistReader>());
        if (!imported.ok) {
            EXPECT_TRUE(imported.database.LastError().starts_with("The family file is damaged"))
                << imported.database.LastError();
            continue;
        }
        testing_support::ExpectNoSilentLoss(imported, whole);
        ASSERT_FALSE(imported.warnings().empty());
        // A successful import of such a page must report the damage as its first warning.
        EXPECT_TRUE(imported.warnings()[0].starts_with("The family file is damaged (")) << imported.warnings()[0];
    }
    // More than ten pages must actually have been damaged, so the check runs over many b-tree
    // pages and not just a few.
    EXPECT_GT(damaged, 10u);
}

// Every table's rows are counted: a table holding more than was read says so. A person without a
// primary name is one the individuals' query cannot read.
TEST(Velquist4Reader, ATableHoldingMoreThanWasReadIsWarnedOf)
{
    const ScratchFolder folder;
    const std::string fileName = smallFile(folder);
    // Person 4 has only a non-primary name, so the individuals' query returns 3 of the 4 rows, and
    // the row count of PersonTable makes the difference a warning.
    TestDatabase(fileName).run("INSERT INTO PersonTable VALUES (4, 0); INSERT INTO NameTable VALUES (5, 4, 'No', 'Primary', 0)");
    Imported imported(fileName, GenReaderClass<TVelquist4Reader>());
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    EXPECT_EQ(imported.warnings(), (std::vector<std::string>{"Table PersonTable holds 4 people; 3 were read"}));
}

// Files made to hold an import up or to exhaust its memory: views with recursive queries in place
// of tables, names of zeroblob(900000000), and generated columns that cost far more work than
// their bytes. Each ends at once with a message, measured by the system in a child process.
struct HostileCase {
    const char* name;
    std::string sql;      // run on the small file
    const char* message;  // a part of the import's error
};

// Prints only the case's name, so a failing parameter is shown by name and not as its long SQL.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileVelquist4 : public ::testing::TestWithParam<HostileCase> {};

// A CASE of many branches that never match: thousands of steps for every row of the table.
std::string CostlyExpression(std::size_t branches)
{
    std::string expression = "CASE";
    for (std::size_t i = 1; i <= branches; ++i)
        expression += " WHEN FamilyID = -" + std::to_string(i) + " THEN " + std::to_string(i);
    return expression + " ELSE 0 END";
}

// PlaceTable whose Name is made through `links` columns computed one from the other, each a
// megabyte long. Virtual columns are added to a table of 20,000 places, which computes none of
// them; stored ones are computed as each of three places is written.
std::string ChainedPlaceNames(int links, std::string_view kind)
{
    // C1 is a megabyte of 'x'. Each later link replaces every x in the one before, and Name is the
    // first 20 characters of the last link.
    const bool stored = kind == "STORED";
    std::vector<std::string> columns;
    columns.push_back("C1 TEXT GENERATED ALWAYS AS (printf('%.*c', 1000000, 'x')) " + std::string(kind));
    for (int link = 2; link <= links; ++link)
        columns.push_back("C" + std::to_string(link) + " TEXT GENERATED ALWAYS AS (replace(C" + std::to_string(link - 1) +
                          ", 'x', 'y')) " + std::string(kind));
    columns.push_back("Name TEXT GENERATED ALWAYS AS (substr(C" + std::to_string(links) + ", 1, 20)) " +
                      std::string(kind));
    std::string sql = "DROP TABLE PlaceTable; CREATE TABLE PlaceTable (PlaceID INTEGER PRIMARY KEY, PlaceType INTEGER, "
                      "Latitude INTEGER, Longitude INTEGER";
    // SQLite accepts stored generated columns only in CREATE TABLE, so in that case they are
    // declared there and three rows are written.
    if (stored)
        for (const std::string& column : columns)
            sql += ", " + column;
    sql += "); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::string(stored ? "3" : "20000") +
           ") INSERT INTO PlaceTable (PlaceID, PlaceType, Latitude, Longitude) SELECT i, 0, 0, 0 FROM n;";
    // Virtual columns are added with ALTER TABLE after the 20,000 rows are inserted, so none of
    // them is computed while the test builds the file.
    if (!stored)
        for (const std::string& column : columns)
            sql += "ALTER TABLE PlaceTable ADD COLUMN " + column + ";";
    return sql;
}

TEST_P(HostileVelquist4, EndsAtOnceWithAMessage)
{
    constexpr double kMaxCpuSeconds = 1.0;
    constexpr double kMaxAddedMiB = 200;
    const ScratchFolder folder;
    const std::string fileName = smallFile(folder);
    TestDatabase(fileName).run(GetParam().sql);
    // The import runs in a child process so the system can measure its CPU time and added memory,
    // and a runaway case cannot take the test process with it. The child returns "imported" or the
    // error text, which is compared with the case's message.
    const child_process::TChildCost cost = child_process::RunInChild([&fileName] {
        Imported imported(fileName, GenReaderClass<TVelquistReader>());
        return imported.ok ? std::string("imported") : imported.database.LastError();
    });
    ASSERT_TRUE(cost.Finished) << cost.Result;
    EXPECT_NE(cost.Result.find(GetParam().message), std::string::npos) << cost.Result;
    EXPECT_LT(cost.CpuSeconds, kMaxCpuSeconds);
    EXPECT_LT(cost.AddedMiB, kMaxAddedMiB);
    // The measured costs are recorded as test properties, so results show them even when they
    // pass.
    RecordProperty("cpu_seconds", std::to_string(cost.CpuSeconds));
    RecordProperty("added_mib", std::to_string(cost.AddedMiB));
}

// Views are refused outright, as a recursive view with no limit would produce rows without end. A
// generated column is refused by name in any table, even a table the reader does not read and even
// a stored one. The last case must simply import: its CHECK costs a megabyte of work per name, the
// rows were written with checks off, and reading must not evaluate it.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileVelquist4,
    ::testing::Values(
        HostileCase{"RecursiveViewForPeople",
                    "DROP TABLE PersonTable; CREATE VIEW PersonTable AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                    "SELECT i + 1 FROM n) SELECT i AS PersonID, 0 AS Sex FROM n",
                    "PersonTable is not a table of the file (a view stands in its place)"},
        HostileCase{"RecursiveViewForEvents",
                    "DROP TABLE EventTable; CREATE VIEW EventTable AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                    "SELECT i + 1 FROM n) SELECT i AS EventID, 1 AS EventType, 0 AS OwnerType, 1 AS OwnerID, "
                    "1 AS PlaceID, '' AS Date, '' AS Details FROM n",
                    "EventTable is not a table of the file"},
        HostileCase{"ZeroblobNamesInAView",
                    "DROP TABLE NameTable; CREATE VIEW NameTable AS SELECT PersonID AS OwnerID, "
                    "zeroblob(900000000) AS Given, '' AS Surname, 1 AS IsPrimary FROM PersonTable",
                    "NameTable is not a table of the file"},
        HostileCase{"ZeroblobNamesInAGeneratedColumn",
                    "DROP TABLE NameTable; CREATE TABLE NameTable (NameID INTEGER PRIMARY KEY, OwnerID INTEGER, "
                    "Given TEXT GENERATED ALWAYS AS (zeroblob(900000000)) VIRTUAL, Surname TEXT, IsPrimary INTEGER);"
                    "INSERT INTO NameTable (NameID, OwnerID, Surname, IsPrimary) VALUES (1, 1, 'Smith', 1)",
                    "its table NameTable has a column computed from others (Given)"},
        HostileCase{"ColumnsThatCostFarMoreThanTheirBytes",
                    "DROP TABLE FamilyTable; CREATE TABLE FamilyTable (FamilyID INTEGER PRIMARY KEY, MotherID INTEGER, "
                    "FatherID INTEGER GENERATED ALWAYS AS (" + CostlyExpression(2000) + ") VIRTUAL);"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                    "INSERT INTO FamilyTable (FamilyID, MotherID) SELECT i, 0 FROM n",
                    "its table FamilyTable has a column computed from others (FatherID)"},
        // A megabyte made and remade through a chain of columns for every place: a second or more of
        // work a row. Stored columns are computed when written, so they cost nothing to read, but
        // they are columns the program's files never have all the same.
        HostileCase{"PlaceNamesComputedThroughAChainOfColumns", ChainedPlaceNames(41, "VIRTUAL"),
                    "its table PlaceTable has a column computed from others (C1)"},
        HostileCase{"PlaceNamesStoredThroughAChainOfColumns", ChainedPlaceNames(3, "STORED"),
                    "its table PlaceTable has a column computed from others (C1)"},
        HostileCase{"AComputedColumnInATableNotRead",
                    "CREATE TABLE Notes (NoteID INTEGER PRIMARY KEY, Body TEXT, Copy TEXT GENERATED ALWAYS AS "
                    "(Body) VIRTUAL NOT NULL); INSERT INTO Notes (NoteID, Body) VALUES (1, 'x')",
                    "its table Notes has a column computed from others (Copy)"},
        // A check of megabytes made for every name, which only a change of the file needs (the rows
        // are written without it): the file's quick check would compute it for every row.
        HostileCase{"ChecksThatCostFarMoreThanTheirBytes",
                    "PRAGMA ignore_check_constraints = 1;"
                    "DROP TABLE NameTable; CREATE TABLE NameTable (NameID INTEGER PRIMARY KEY, OwnerID INTEGER, "
                    "Given TEXT, Surname TEXT, IsPrimary INTEGER, "
                    "CHECK (length(replace(printf('%.*c', 1000000, 'x'), 'x', Given)) > 0));"
                    "INSERT INTO NameTable VALUES (1, 1, 'John', 'Smith', 1), (2, 2, 'Mary', 'Jones', 1), "
                    "(3, 3, 'Ann', 'Smith', 1);"
                    "WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                    "INSERT INTO NameTable SELECT i, 0, 'Other', 'Name', 0 FROM n",
                    "imported"}),
    case_names::ByName());

// The import is held to a time as well as to a number of steps: a file that takes longer than it
// is given ends with the same message as one that asks for too many steps.
TEST(Velquist4Reader, AnImportPastItsTimeEndsWithAMessage)
{
    TGenDatabase whole;
    fixtures::LoadSyntheticTree(whole, {500, 8});
    const ScratchFolder folder;
    fixtures::WriteVelquist4(whole, folder / "tree.vqtc");
    // Builds a reader class that gives the version-4 reader a time limit before it reads. A limit
    // of zero ends the import with the same message a file gets when it asks for too many steps.
    const auto timed = [](std::chrono::seconds limit) -> TGenReaderClass {
        return [limit](TGenDatabase& database) {
            auto reader = std::make_unique<TVelquist4Reader>(database);
            reader->SetTimeLimit(limit);
            return reader;
        };
    };
    // Sixty seconds is ample for this tree, so the same file is shown to import when time is not
    // short.
    const Imported inTime(folder / "tree.vqtc", timed(std::chrono::seconds(60)));
    EXPECT_TRUE(inTime.ok) << inTime.database.LastError();
    const Imported late(folder / "tree.vqtc", timed(std::chrono::seconds(0)));
    EXPECT_FALSE(late.ok);
    EXPECT_NE(late.database.LastError().find("asks for far more work than a file of its size can need"),
              std::string::npos)
        << late.database.LastError();
}

}  // namespace
}  // namespace orvane::genealogy
