/*
 * Tests for the page-level storage under the spatial database: how rows are laid out in 32-byte
 * slots on 8192-byte pages after a 4096-byte file header, how long rows continue across pages, and
 * the catalogue whose root table lists six class tables naming each stored object. Database opens
 * a TGFilePageCache and builds a TGSDBSysRoot on it; every test goes through that pair. userTable
 * finds or creates a named TGSDBTable in the catalogue. Further tests cover key and B-tree
 * indexes, transactions, read-only use and the dump. DamagedTableTest writes a file, patches
 * chosen bytes, and expects each kind of damage to be reported as corrupt rather than looping or
 * reading past the data.
 */
#include "engine/core/sdb/btree_index.h"
#include "engine/core/sdb/file_page_cache.h"
#include "engine/core/sdb/key_index.h"
#include "engine/core/sdb/rtree_index.h"
#include "engine/core/sdb/sdb_catalogue.h"
#include "engine/core/sdb/sdb_class_registry.h"
#include "engine/core/sdb/sdb_dump.h"

#include "engine/core/tests/sdb_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace orvane::engine {
namespace {

using sdbtest::Bytes;
using sdbtest::FileLength;
using sdbtest::ReadWholeFile;
using sdbtest::TempFolder;
using sdbtest::WriteWholeFile;

// Bytes follow a simple pattern, (i * 31 + seed) mod 256, so a misplaced piece of a long row shows
// up as a mismatch. Different seeds give different contents for rows of the same length.
std::vector<std::byte> patterned(std::size_t length, unsigned seed)
{
    std::vector<std::byte> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::byte>((i * 31 + seed) & 0xFF);
    return bytes;
}

// An open database: the page cache and its catalogue.
class Database {
public:
    // Read-only mode and the file are set before Open. root is declared after cache, so it is
    // built on an open cache and destroyed before it.
    explicit Database(const std::string& path, bool readOnly = false)
    {
        cache.SetReadOnlyRequested(readOnly);
        cache.SetDataFile(path);
        cache.Open();
    }

    TGFilePageCache cache;
    TGSDBSysRoot root{cache};
};

// Creates (or finds) a stored row table.
std::unique_ptr<TGSDBTable> userTable(TGSDBSysRoot& root, const std::string& name)
{
    // FindObject answers an owning pointer to a base object. The class name "TGSDBTable" makes the
    // downcast hold.
    auto found = root.FindObject("TGSDBTable", name);
    if (found)
        return std::unique_ptr<TGSDBTable>(static_cast<TGSDBTable*>(found.release()));
    auto table = std::make_unique<TGSDBTable>(root, std::string(), name);
    // A new table is flagged modified and flushed so that its catalogue row and first page exist
    // before rows are added.
    table->SetModified();
    table->Flush();
    return table;
}

class SdbTableTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.File("MapData.sdb");
};

TEST_F(SdbTableTest, NewDatabaseHasRootAndSixClassTables)
{
    {
        Database db(path);
        auto& root = db.root.GetRootTable();
        std::vector<std::string> names;
        root.ForEachRow([&](RowId row) {
            const auto text = root.ReadTextRow(row);
            names.push_back(text.substr(0, text.find('\0')));
        });
        const std::vector<std::string> expected{"TGRTreeIndex", "TGBTreeIndex", "TGSDBKeyIndex",
                                                "TGKeyIndex",   "TGSDBLayer",   "TGSDBTable"};
        EXPECT_EQ(names, expected);
        // The lookup ignores case. Page 1 holds "Root" and the six class tables follow it, so
        // TGSDBTable, the sixth, starts at page 7.
        EXPECT_EQ(db.root.GetClassTable("tgsdbtable").FirstPage(), 7u);
    }
    // 69632 = 4096 + 8 × 8192: the file header plus pages 0 to 7.
    EXPECT_EQ(FileLength(path), 69632u);
    const auto file = ReadWholeFile(path);
    // The header's catalogue fields: first and last page 1, six rows.
    EXPECT_EQ(std::vector<std::byte>(file.begin() + 22, file.begin() + 34),
              Bytes({1, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0}));
    // The first row of "Root", at slot 1 of page 1, written by hand from the row and table formats:
    // flags live, last piece and catalogue; 3 slots; 70 bytes: the name, a zero byte and the
    // table header (magic, first and last page 2, one page, no rows, no deletions, class name).
    auto expected = Bytes({0x0B, 3, 70, 0, 0, 0});
    const std::string name = "TGRTreeIndex";
    for (const char c : name)
        expected.push_back(static_cast<std::byte>(c));
    const auto header = Bytes({0, 0, 0, 0x42, 0x54, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12});
    expected.insert(expected.end(), header.begin(), header.end());
    for (const char c : name)
        expected.push_back(static_cast<std::byte>(c));
    expected.resize(6 + 70, std::byte{0});
    // Page n starts at 4096 + n × 8192, and slot s at s × 32 within it, so slot 1 of page 1 is at
    // 4096 + 8192 + 32.
    const auto at = file.begin() + 4096 + 8192 + 32;
    EXPECT_EQ(std::vector<std::byte>(at, at + 76), expected);
    // Page 1's header: no next or previous page, 1 + 6 × 3 slots used.
    const auto page = file.begin() + 4096 + 8192;
    EXPECT_EQ(std::vector<std::byte>(page, page + 10), Bytes({0, 0, 0, 0, 0, 0, 0, 0, 19, 0}));
}

TEST_F(SdbTableTest, RowsTakeWholeSlots)
{
    Database db(path);
    auto table = userTable(db.root, "Rows");
    struct Case {
        std::size_t length;
        std::uint32_t slots;
    };
    // The cases fit one rule: the slot count is (length + 7) / 32 rounded up. For example, 26 + 7
    // = 33 needs 2 slots, and 1000 + 7 = 1007 needs 32.
    const Case cases[] = {{0, 1}, {25, 1}, {26, 2}, {57, 2}, {58, 3}, {1000, 32}};
    for (const auto& c : cases) {
        const auto before = [&] {
            // A new row goes at the next free slot of the table's last page, so the used count
            // before adding is the slot the row will get.
            TGDataPage page(db.cache, table->LastPage(), 32);
            return page.SlotsUsed();
        }();
        const auto row = table->AddRow(patterned(c.length, 1));
        // A row id holds its page in the low 24 bits and its first slot in the high 8 bits.
        TGDataPage page(db.cache, row & 0xFFFFFF, 32);
        EXPECT_EQ(row >> 24, before) << c.length;
        EXPECT_EQ(page.SlotCount(row >> 24), c.slots) << c.length;
        EXPECT_EQ(page.SlotsUsed(), before + c.slots) << c.length;
    }
}

TEST_F(SdbTableTest, LongRowContinuesOnFollowingPages)
{
    Database db(path);
    auto table = userTable(db.root, "Long");
    const auto bytes = patterned(20000, 7);
    const auto row = table->AddRow(bytes);
    const std::uint32_t head = row & 0xFFFFFF;
    // The table is new, so the 20000-byte row begins at slot 1 of an empty page.
    EXPECT_EQ(row >> 24, 1u) << "the row starts an empty page";
    struct Piece {
        std::uint32_t page, flags, slots;
        std::size_t from, count;
    };
    // A page has 255 usable slots, or 8160 bytes. The head piece loses 6 of them to flags, slot
    // count and length, leaving 8154. A continuation piece loses 2, leaving 8158. The last piece
    // gets 20000 − 8154 − 8158 = 3688 bytes, which with its 2 header bytes fill 116 slots.
    const Piece pieces[] = {{head, 1, 255, 0, 8154}, {head + 1, 4, 255, 8154, 8158}, {head + 2, 2, 116, 8154 + 8158, 3688}};
    for (const auto& p : pieces) {
        TGDataPage page(db.cache, p.page, 32);
        EXPECT_EQ(page.Flags(1), p.flags) << p.page;
        EXPECT_EQ(page.SlotCount(1), p.slots) << p.page;
        const std::size_t offset = p.flags == 1 ? 6 : 2;
        const auto stored = page.Bytes(1, offset, p.count);
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), bytes.begin() + static_cast<std::ptrdiff_t>(p.from)));
    }
    EXPECT_EQ(table->ReadRow(row), bytes);
    EXPECT_EQ(table->RowSize(row), 20000u);
    std::vector<std::byte> start(9000);
    // ReadRowBuf reads only the first 9000 bytes and answers how many it copied.
    EXPECT_EQ(table->ReadRowBuf(row, start, 9000), 9000u);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin()));

    // The next row fills the rest of the last piece's page.
    const auto after = table->AddTextRow("after");
    // The last piece uses slots 1 to 116 of its page, so the next row starts at slot 117 of that
    // page.
    EXPECT_EQ(after, (head + 2) | (117u << 24));
    EXPECT_EQ(table->NextRow(row), after);
}

TEST_F(SdbTableTest, WalksSkipDeletedRowsAndPiecesAcrossPages)
{
    Database db(path);
    auto table = userTable(db.root, "Walk");
    std::vector<RowId> rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back(table->AddRow(patterned(26, static_cast<unsigned>(i))));
    rows.push_back(table->AddRow(patterned(9000, 1)));
    rows.push_back(table->AddTextRow("last"));
    table->DeleteRow(rows[0]);
    table->DeleteRow(rows[127]);
    // Index 127 is erased before index 0, so that the first erase does not shift the other
    // position.
    rows.erase(rows.begin() + 127);
    rows.erase(rows.begin());
    std::vector<RowId> walked;
    for (RowId row = table->FirstRow(); row != 0; row = table->NextRow(row))
        walked.push_back(row);
    EXPECT_EQ(walked, rows);
    EXPECT_EQ(table->RowCount(), rows.size());
    EXPECT_EQ(table->DeletedCount(), 2u);
    // After the erasures, rows[0] is the row that followed the deleted first row on the same page,
    // two slots later. Stepping back two slots gives the deleted row, which must not be readable.
    EXPECT_THROW(table->ReadRow(rows[0] - (1u << 24) * 2), EGException) << "a deleted row";
}

TEST_F(SdbTableTest, WriteRowOverwritesInPlaceOnlyAtItsLength)
{
    Database db(path);
    auto table = userTable(db.root, "Write");
    const auto row = table->AddRow(patterned(10000, 1));
    const auto replacement = patterned(10000, 2);
    table->WriteRow(row, replacement);
    EXPECT_EQ(table->ReadRow(row), replacement);
    // WriteRow works only in place: a length other than the stored 10000 is rejected, and the row
    // keeps its old bytes.
    EXPECT_THROW(table->WriteRow(row, patterned(9999, 3)), EGException);
    EXPECT_THROW(table->WriteRow(row, patterned(10001, 3)), EGException);
    EXPECT_EQ(table->ReadRow(row), replacement);
}

// A catalogue object whose header can grow.
class GrowingObject final : public TGSDBObject {
public:
    using TGSDBObject::TGSDBObject;
    // Flushes on destruction, so a modified header still reaches the catalogue when the object
    // goes out of scope.
    ~GrowingObject() override { FlushOnDestruction(); }
    const char* ClassName() const override { return "GrowingObject"; }
    // The header size is taken from the bytes stored, so a reloaded object keeps whatever size was
    // saved.
    void LoadHeader(ByteReader& reader) override { size = reader.remaining(); }
    void SaveHeader(ByteWriter& writer) override { writer.writeBytes(patterned(size, 0)); }
    void Clear() override {}
    std::size_t size = 10;
};

TEST_F(SdbTableTest, AGrownHeaderMovesItsCatalogueRow)
{
    Database db(path);
    GrowingObject object(db.root, "grows");
    object.SetModified();
    object.Flush();
    const auto first = object.CatalogueRow();
    auto& table = db.root.GetClassTable("GrowingObject");
    // A catalogue row is 6 bytes followed by the object's header, here 10 bytes.
    EXPECT_EQ(table.RowSize(static_cast<RowId>(first)), 6u + 10);
    object.SetModified();
    object.Flush();
    EXPECT_EQ(object.CatalogueRow(), first) << "same size: overwritten in place";
    object.size = 40;
    object.SetModified();
    object.Flush();
    // The 40-byte header no longer fits the old row. It is written to a new row and the old one is
    // deleted, so the class table holds one live row and one deletion.
    EXPECT_NE(object.CatalogueRow(), first);
    EXPECT_EQ(table.DeletedCount(), 1u);
    EXPECT_EQ(table.RowCount(), 1u);
    EXPECT_EQ(table.RowSize(static_cast<RowId>(object.CatalogueRow())), 6u + 40);
}

TEST_F(SdbTableTest, ClearFreesEveryPage)
{
    Database db(path);
    auto table = userTable(db.root, "Clear");
    table->AddRow(patterned(20000, 1));
    table->AddRow(patterned(100, 1));
    // The 20000-byte row spans three pages, and the 100-byte row fits after it on the third.
    EXPECT_EQ(table->PageCount(), 3u);
    const auto freeBefore = db.cache.Header().FreeCount();
    table->Clear();
    EXPECT_EQ(table->PageCount(), 1u) << "flushing allocated one new first page";
    EXPECT_EQ(table->RowCount(), 0u);
    EXPECT_EQ(table->FirstRow(), 0u);
    // Clear frees all three pages, and the flush then takes one of them back as a new first page:
    // a net gain of two free pages.
    EXPECT_EQ(db.cache.Header().FreeCount(), freeBefore + 2);
    EXPECT_EQ(table->FirstPage(), table->LastPage());
}

TEST_F(SdbTableTest, RowsTablesAndKeysSurviveReopenInAnotherProcess)
{
    std::vector<RowId> rows;
    {
        Database db(path);
        auto table = userTable(db.root, "People");
        rows.push_back(table->AddTextRow("Ada"));
        rows.push_back(table->AddRow(patterned(12000, 5)));
        auto keys = std::make_unique<TGSDBKeyIndex>(db.root, "LayerPropIndex");
        keys->SetModified();
        keys->AddKey("{GUID-1}", 42);
        keys->AddKey("{guid-2}", 7);
    }
    // The child process reopens the file read-only. The only thing it reports to the parent is its
    // exit status: the count of failed checks, or 100 on an exception. So the check depends only
    // on what reached the file, not on memory shared with the writer.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        try {
            Database db(path, true);
            // Class and object names are given in other cases than they were stored with, since
            // catalogue lookups ignore case.
            auto people = db.root.FindObject("tgsdbtable", "PEOPLE");
            auto* table = dynamic_cast<TGSDBTable*>(people.get());
            failures += table == nullptr || table->RowCount() != 2;
            failures += table->ReadTextRow(rows[0]) != "Ada";
            failures += table->ReadRow(rows[1]) != patterned(12000, 5);
            auto found = db.root.FindObject("TGSDBKeyIndex", "LayerPropIndex");
            auto* keys = dynamic_cast<TGSDBKeyIndex*>(found.get());
            failures += keys == nullptr || keys->GetKeyValue("{guid-1}") != 42 || keys->GetKeyValue("{GUID-2}") != 7;
        } catch (...) {
            failures = 100;
        }
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SdbTableTest, RollbackDropsCachedTablesWithoutWritingThem)
{
    Database db(path);
    // Everything is flushed first, so the snapshot below is the committed state the rollback must
    // restore.
    db.root.FlushAll();
    const auto committed = ReadWholeFile(path);
    db.cache.BeginTransaction();
    {
        auto table = userTable(db.root, "Scratch");
        table->AddTextRow("gone");
        table->Flush();
        // Cleared so that the table's destructor does not write it again at the end of the block.
        table->SetModified(false);
    }
    // Brings the TGSDBTable class table into the catalogue's cache, so the rollback has a cached
    // table to drop.
    db.root.GetClassTable("TGSDBTable");
    db.cache.Rollback();
    EXPECT_EQ(db.root.FindObject("TGSDBTable", "Scratch"), nullptr);
    db.root.FlushAll();
    // A flush after the rollback must write nothing: the file is byte-for-byte the committed
    // snapshot.
    EXPECT_EQ(ReadWholeFile(path), committed);
}

TEST_F(SdbTableTest, ClearDatabaseStartsAnEmptyFile)
{
    Database db(path);
    userTable(db.root, "People")->AddTextRow("Ada");
    db.cache.BeginTransaction();
    // ClearDatabase ends the open transaction, removes the ".TRN" file and rebuilds an empty
    // catalogue in the same file.
    db.cache.ClearDatabase();
    EXPECT_TRUE(db.cache.Active());
    EXPECT_FALSE(db.cache.InTransaction());
    EXPECT_FALSE(std::filesystem::exists(path + ".TRN"));
    EXPECT_EQ(db.root.FindObject("TGSDBTable", "People"), nullptr);
    EXPECT_EQ(db.root.GetRootTable().RowCount(), 6u) << "the new file has its class tables";
    db.cache.Close();
    // The cleared file has the same length as a newly created one.
    EXPECT_EQ(FileLength(path), 69632u);
}

TEST_F(SdbTableTest, ReadOnlyCatalogueWritesNothing)
{
    { Database db(path); }
    const auto before = ReadWholeFile(path);
    {
        Database db(path, true);
        TGSDBTable table(db.root, std::string(), "New");
        table.SetModified();
        table.Flush();
        // In a read-only database a flush leaves the catalogue row at 0 instead of writing one.
        EXPECT_EQ(table.CatalogueRow(), 0);
        EXPECT_THROW(table.AddTextRow("x"), EGException);
        // An unknown class name still answers a table reference, with nothing created in the file.
        EXPECT_NE(&db.root.GetClassTable("NotThere"), nullptr);
    }
    EXPECT_EQ(ReadWholeFile(path), before);
}

TEST_F(SdbTableTest, KeyIndexFindsKeysIgnoringCase)
{
    Database db(path);
    TGSDBKeyIndex keys(db.root, "Keys");
    // A missing key answers 0, so a stored value of 0 cannot be told apart from a missing key.
    EXPECT_EQ(keys.GetKeyValue("missing"), 0u);
    keys.AddKey("ABC", 1);
    // Keys may repeat in different case. Lookups ignore case and answer the first match in table
    // order.
    keys.AddKey("abc", 2);
    keys.AddKey("zed", 3);
    EXPECT_EQ(keys.GetKeyValue("Abc"), 1u) << "the first row in table order";
    // SetKeyValue updates the first matching row. When no row matches, as for "new" below, it adds
    // one.
    keys.SetKeyValue("abc", 10);
    EXPECT_EQ(keys.GetKeyValue("ABC"), 10u);
    keys.SetKeyValue("new", 4);
    EXPECT_EQ(keys.GetKeyValue("NEW"), 4u);
    std::vector<std::byte> row;
    const auto found = keys.FindKey("zed", &row);
    EXPECT_NE(found, 0u);
    // A key row is the key's bytes, a zero byte, and the value as four little-endian bytes.
    EXPECT_EQ(row, Bytes({'z', 'e', 'd', 0, 3, 0, 0, 0}));
    keys.DeleteKey("aBc");
    EXPECT_EQ(keys.GetKeyValue("abc"), 2u) << "the second row is found once the first is gone";
    keys.DeleteKey("abc");
    EXPECT_EQ(keys.FindKey("abc"), 0u);
    EXPECT_EQ(keys.RowCount(), 2u);
    // A key that contains a zero byte is rejected, since that byte ends the key in the row.
    EXPECT_THROW(keys.AddKey(std::string("a\0b", 3), 1), EGException);
}

TEST_F(SdbTableTest, BTreeKeepsOneEmptyRootPage)
{
    Database db(path);
    auto tree = std::make_unique<TGBTreeIndex>(db.root, "Tree");
    tree->SetModified();
    tree->Flush();
    EXPECT_EQ(tree->PageCount(), 1u);
    EXPECT_EQ(tree->Depth(), 1u);
    const auto firstRoot = tree->RootPage();
    {
        TGBTreePage page(db.cache, firstRoot);
        EXPECT_EQ(page.EntryCount(), 0u);
    }
    // Hang two children below the root by hand, as a filled tree would have them.
    const auto childA = tree->NewPage();
    const auto childB = tree->NewPage();
    {
        TGBTreePage page(db.cache, firstRoot);
        page.SetEntryCount(2);
        // Child page numbers are written by hand at offsets 8 and 20 of the root page. Clear must
        // follow them to free the children.
        page.Set<std::uint32_t>(8, childA);
        page.Set<std::uint32_t>(20, childB);
    }
    const auto freeBefore = db.cache.Header().FreeCount();
    tree->Clear();
    EXPECT_EQ(tree->PageCount(), 1u);
    EXPECT_EQ(tree->Depth(), 1u);
    // Clear frees the root and both children, then takes one page for a new empty root, so the
    // tree is back to one page at depth 1.
    EXPECT_EQ(db.cache.Header().FreeCount(), freeBefore + 2) << "three pages freed, one taken again";
    tree->Flush();
    // The lower-case name finds "Tree", and the stored root page must match the new root.
    auto stored = db.root.FindObject("TGBTreeIndex", "tree");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(static_cast<TGBTreeIndex&>(*stored).RootPage(), tree->RootPage());
    {
        TGBTreePage page(db.cache, tree->RootPage());
        page.SetEntryCount(1);
        // The root now names itself as its own child. Clear must detect this and throw rather than
        // recurse forever.
        page.Set<std::uint32_t>(8, tree->RootPage());
    }
    EXPECT_THROW(tree->Clear(), EGException) << "a page that is its own child";
}

TEST_F(SdbTableTest, DumpListsTheCatalogue)
{
    {
        Database db(path);
        auto table = userTable(db.root, "People");
        table->AddTextRow("Ada");
        table->Flush();
        TGSDBKeyIndex keys(db.root, "LayerPropIndex");
        keys.SetModified();
        TGRTreeIndex tree(db.root, "Places.RTree");
        // These objects are written by their destructors at the end of the block, before the dump
        // reads the file.
        tree.SetModified();
    }
    const auto before = ReadWholeFile(path);
    const auto text = sdb::DumpFile(path);
    // The dump reads the file without writing to it, so the bytes must be unchanged.
    EXPECT_EQ(ReadWholeFile(path), before) << "the dump changes nothing";
    // Left beside the test program, in the build tree, for "orvtool sdb-dump".
    const auto sample = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "MapData-sample.sdb";
    std::filesystem::copy_file(path, sample, std::filesystem::copy_options::overwrite_existing);
    const auto expectedStart = "<SDB PageSize=\"8192\" PageCount=\"11\" FreeCount=\"0\" Filename=\"" + path +
                               "\"><Root Name=\"Root\" Ver=\"1413611520\" Class=\"TGSDBTable\" PageCount=\"0\" "
                               "Rows=\"6\" Deleted=\"0\"><Root Name=\"TGRTreeIndex\" Ver=\"1413611520\" "
                               "Class=\"TGRTreeIndex\" PageCount=\"1\" Rows=\"1\" Deleted=\"0\"><TGRTreeIndex "
                               "Name=\"Places.RTree\" PageCount=\"1\" Depth=\"1\" /></Root><Root Name=\"TGBTreeIndex\"";
    // Only the start of the text is compared exactly: the file header, the root table and the
    // first class table with its one object, in catalogue order.
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(text.find("<TGSDBKeyIndex Name=\"LayerPropIndex\" Ver=\"1413611520\" PageCount=\"1\" Rows=\"0\" "
                        "Deleted=\"0\" />"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<TGSDBTable Name=\"People\" Ver=\"1413611520\" PageCount=\"1\" Rows=\"1\" Deleted=\"0\" />"),
              std::string::npos)
        << text;
}

// ---- damaged files ----------------------------------------------------------------------------

class DamagedTableTest : public SdbTableTest {
protected:
    // A database with one table "T" of three rows on its first page and a 20,000-byte row that
    // runs over two more pages; answers the table's first page.
    std::uint32_t Build()
    {
        // Each 40-byte row takes 2 slots (1–2, 3–4, 5–6), so the long row's head is at slot 7 of
        // the first page. With 248 slots left there, it fills that page and continues over two
        // more.
        Database db(path);
        auto table = userTable(db.root, "T");
        for (int i = 0; i < 3; ++i)
            table->AddRow(patterned(40, static_cast<unsigned>(i)));
        table->AddRow(patterned(20000, 9));
        return table->FirstPage();
    }

    void Patch(std::uint32_t page, std::size_t offset, std::vector<std::byte> bytes)
    {
        auto file = ReadWholeFile(path);
        // Offsets are relative to a page, using the layout above: page n at 4096 + n × 8192.
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(4096 + page * 8192 + offset));
        WriteWholeFile(path, file);
    }

    // Walks and reads every row of "T"; answers the error or "".
    std::string ReadAll()
    {
        try {
            Database db(path, true);
            auto found = db.root.FindObject("TGSDBTable", "T");
            auto& table = static_cast<TGSDBTable&>(*found);
            // Rows are walked twice, once with ForEachRow and once with FirstRow and NextRow, so
            // damage must be caught on both paths.
            table.ForEachRow([&](RowId row) { table.ReadRow(row); });
            for (RowId row = table.FirstRow(); row != 0; row = table.NextRow(row))
                table.ReadRow(row);
            return "";
        } catch (const EGException& error) {
            return error.what();
        }
    }
};

TEST_F(DamagedTableTest, RaisesCorruptInsteadOfLoopingOrOverreading)
{
    struct Case {
        const char* what;
        std::uint32_t pageFromFirst;
        std::size_t offset;
        std::vector<std::byte> bytes;
    };
    // Offsets name slot fields. Within a slot, byte 0 holds the flags, byte 1 the slot count, and
    // bytes 2–5 the length, so 32 × 7 + 2 is the long row's length and 32 + 1 is the first row's
    // slot count. Offset 0 of a page is its next-page link.
    const Case cases[] = {
        {"a slot count of 0", 0, 32 + 1, Bytes({0})},
        {"a page chain that returns to its start", 0, 0, {}},  // patched below
        {"a length far beyond the pages", 0, 32 * 7 + 2, Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
        {"a negative length", 0, 32 * 7 + 2, Bytes({0x00, 0x00, 0x00, 0x80})},
        {"a continuation piece without its flags", 1, 32, Bytes({0})},
        {"a head slot count past the used slots", 0, 32 * 7 + 1, Bytes({250})},
        {"a next page past the page count", 0, 0, Bytes({0xFF, 0xFF, 0x00, 0x00})},
    };
    for (const auto& c : cases) {
        // Each case starts from a new file, so one patch never adds to another.
        std::filesystem::remove(path);
        const auto first = Build();
        // An empty byte list marks the case whose patch depends on where the table's first page
        // is, which is known only after Build.
        if (c.bytes.empty()) {
            // The last page of the long row points back at the first page.
            std::vector<std::byte> link(4);
            writeLittleEndian<std::uint32_t>(link.data(), first);
            Patch(first + 2, 0, link);
        } else {
            Patch(first + c.pageFromFirst, c.offset, c.bytes);
        }
        const auto error = ReadAll();
        EXPECT_NE(error.find("corrupt"), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(DamagedTableTest, TruncatedFileReadsAsCorruptNotAsACrash)
{
    const auto first = Build();
    auto file = ReadWholeFile(path);
    // The file is cut 500 bytes into the long row's second page, so its last page and most of the
    // second are missing.
    file.resize(4096 + (first + 1) * 8192 + 500);
    WriteWholeFile(path, file);
    EXPECT_NE(ReadAll().find("corrupt"), std::string::npos);
}

}  // namespace
}  // namespace orvane::engine
