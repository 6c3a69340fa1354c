/*
 * Tests for spatial-database layers: the fixed byte layout of a GUID and an object record, and
 * what layers keep through a reopen, record edits, deferred indexing, copies, deletion, read-only
 * mode and listener notifications. Each test opens a database file in a temporary folder through
 * openDatabase. It stores objects with storeObject, which posts a TGSDBDataLink, and checks the
 * spatial index through search, which reads the layer's R-tree. Objects are always read back
 * through fresh links, so the answers come from what was posted and not from a link's own fields.
 */
#include "engine/core/base/stream.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/sdb/sdb_data_link.h"
#include "engine/core/sdb/sdb_dump.h"
#include "engine/core/sdb/sdb_stored_object.h"
#include "engine/core/sdb/spatial_database.h"

#include "engine/core/tests/sdb_test_support.h"

#include <gtest/gtest.h>

namespace orvane::engine {
namespace {

using sdbtest::TempFolder;

// Parsed once and shared. The dereference assumes StringToGuid accepts this literal.
const TGGuid kGuid = *StringToGuid("{01234567-89AB-CDEF-0123-456789ABCDEF}");

// Keeps every notification code in arrival order, so a test can compare the whole sequence,
// duplicates included.
class Listener final : public IGSDBListener {
public:
    void DatabaseNotify(TGSpatialDatabase&, SDBNotifyCode code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// Read-only mode and the file name are set before SetActive(true), which opens the file. Opening a
// missing file read-only throws (see ReadOnlyDatabaseNeverCreatesOrChangesTheFile).
std::unique_ptr<TGSpatialDatabase> openDatabase(const std::string& path, bool readOnly = false)
{
    auto db = std::make_unique<TGSpatialDatabase>();
    db->SetReadOnly(readOnly);
    db->SetDataSourceName(path);
    db->SetActive(true);
    return db;
}

// Stores one object through a record link and answers its id.
RowId storeObject(TGSDBLayer& layer, const TGMER& mer, const std::string& csl, std::int32_t presenter = 1)
{
    // Id 0 asks for a new record. GetID after Post answers the row the record was given.
    TGSDBDataLink link(layer, 0);
    link.SetKind(1);
    link.SetMER(mer);
    link.SetCSL(csl);
    link.SetPresenterID(presenter);
    link.Post();
    return link.GetID();
}

// The R-tree may answer ids in any order, so they are sorted before being compared with expected
// lists.
std::vector<std::uint32_t> search(TGSDBLayer& layer, const TGMER& window)
{
    std::vector<std::uint32_t> ids;
    layer.RTree().SearchMER(window, 0, ids);
    std::sort(ids.begin(), ids.end());
    return ids;
}

class SdbLayerTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.File("layers.sdb");
};

TEST(SdbLayerFormat, HeaderAndRecordBytes)
{
    // The GUID's first three groups are little-endian, the last eight bytes as written.
    const auto guid = GuidBytes(kGuid);
    // The expected bytes follow the rule in the comment above, applied to kGuid. GuidFromBytes
    // must invert GuidBytes exactly.
    EXPECT_EQ(guid, (std::array<std::byte, 16>{std::byte{0x67}, std::byte{0x45}, std::byte{0x23}, std::byte{0x01},
                                               std::byte{0xAB}, std::byte{0x89}, std::byte{0xEF}, std::byte{0xCD},
                                               std::byte{0x01}, std::byte{0x23}, std::byte{0x45}, std::byte{0x67},
                                               std::byte{0x89}, std::byte{0xAB}, std::byte{0xCD}, std::byte{0xEF}}));
    EXPECT_EQ(GuidFromBytes(guid), kGuid);

    // The offsets checked below give the record's packed layout: Kind 0, State 1, DateTime 2–9,
    // PresenterID 10–11, MER 12–27, Centroid 28–39, ChainsRow 40, CSLRow 44, UserIDRow 48, zero
    // bytes 52–55, for 56 bytes in all.
    SdbObjectRecord record;
    record.Kind = 1;
    record.State = 2;
    record.DateTime = 1.5;  // 0x3FF8000000000000
    record.PresenterID = 0x0304;
    record.MER = MakeMER(5, 6, 7, 8);
    record.Centroid = {9, 10, 11};
    record.ChainsRow = 12;
    record.CSLRow = 13;
    record.UserIDRow = 14;
    const auto bytes = record.Bytes();
    const auto at = [&](std::size_t offset) { return std::to_integer<int>(bytes[offset]); };
    EXPECT_EQ(at(0), 1);
    EXPECT_EQ(at(1), 2);
    // 1.5 is stored little-endian from offset 2, so its two high bytes, 0xF8 and 0x3F, are the
    // last two, at offsets 8 and 9.
    EXPECT_EQ(at(8), 0xF8);
    EXPECT_EQ(at(9), 0x3F);  // the float64 is unaligned, at offset 2
    // PresenterID takes only two bytes here. This matches the later test, where 65536 + 5 reads
    // back as 5.
    EXPECT_EQ(at(10), 0x04);
    EXPECT_EQ(at(11), 0x03);
    EXPECT_EQ(at(12), 5);
    EXPECT_EQ(at(24), 8);
    EXPECT_EQ(at(28), 9);
    EXPECT_EQ(at(36), 11);
    EXPECT_EQ(at(40), 12);
    EXPECT_EQ(at(44), 13);
    EXPECT_EQ(at(48), 14);
    EXPECT_EQ(at(52) + at(53) + at(54) + at(55), 0);
    SdbObjectRecord back;
    ASSERT_TRUE(SdbObjectRecord::Parse(bytes, back));
    EXPECT_EQ(back.Bytes(), bytes);
    // A span one byte short of 56 must be rejected rather than half-parsed.
    EXPECT_FALSE(SdbObjectRecord::Parse(std::span<const std::byte>(bytes).first(55), back));
}

TEST_F(SdbLayerTest, NewLayerOwnsSixObjectsAndReopenKeepsEverything)
{
    TGGuid guid;
    RowId point = 0;
    RowId poly = 0;
    {
        auto db = openDatabase(path);
        auto& layer = db->CreateLayer("Countries", guid);
        // CreateLayer fills in the guid, and the later checks use it to find the layer's catalogue
        // objects.
        EXPECT_FALSE(guid.IsEmpty());
        TGMetaData meta;
        meta.SetValue("ColumnNames", "NAME,ISO_N3");
        layer.SetMetaData(meta);
        point = storeObject(layer, MakeMER(100, 200, 0, 0), "\"Saint Kitts\",659");
        poly = storeObject(layer, MakeMER(-1000, -1000, 5000, 5000), "France,250", 3);
        // Reopens the stored polygon by id to attach an empty chain store and a user id. The
        // second Post updates that record instead of creating a new one.
        TGSDBDataLink link(layer, poly);
        TGChainStore chains;
        TGMemoryStream stream;
        chains.SaveToStream(stream);
        link.WriteChains(stream);
        link.SetUserID(" user-7 ");
        link.Post();
    }
    // Everything below reads from the file written by the block above, through a fresh read-only
    // database.
    auto db = openDatabase(path, true);
    EXPECT_TRUE(db->GetReadOnly());
    ASSERT_EQ(db->LayerList().Count(), 1u);
    TGSDBLayer* layer = db->LayerList().LayerByName("Countries");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(db->LayerList().LayerByName("countries"), nullptr) << "names compare exactly";
    EXPECT_EQ(layer->GetLayerID(), guid);
    EXPECT_EQ(layer->GetMetaData().Value("ColumnNames"), "NAME,ISO_N3");
    EXPECT_EQ(layer->GetObjectCount(), 2u);
    // Each layer's tables and indexes are named in the catalogue as its GUID string plus a fixed
    // suffix.
    for (const char* suffix : {".Data", ".Blob", ".Chains", ".Objects"})
        EXPECT_NE(db->Catalogue().FindObject("TGSDBTable", GuidToString(guid) + suffix), nullptr) << suffix;
    EXPECT_NE(db->Catalogue().FindObject("TGBTreeIndex", GuidToString(guid) + ".BTree"), nullptr);
    EXPECT_NE(FindStoredObject<TGRTreeIndex>(db->Catalogue(), GuidToString(guid) + ".RTree"), nullptr);

    TGSDBDataLink pointLink(*layer, point);
    EXPECT_EQ(pointLink.GetMER(), MakeMER(100, 200, 1, 1)) << "a side of 0 is answered as 1";
    EXPECT_EQ(pointLink.GetCSL(), "\"Saint Kitts\",659");
    TGSDBDataLink polyLink(*layer, poly);
    EXPECT_EQ(polyLink.GetPresenterID(), 3);
    // The user id was stored as " user-7 ", so it comes back trimmed.
    EXPECT_EQ(polyLink.GetUserID(), "user-7");
    EXPECT_NE(polyLink.GetChainsRow(), 0u);
    // The window 0..300 holds the point at (100, 200) and overlaps the polygon's -1000..4000. The
    // window -900..-890 overlaps only the polygon.
    EXPECT_EQ(search(*layer, MakeMER(0, 0, 300, 300)), (std::vector<std::uint32_t>{point, poly}));
    EXPECT_EQ(search(*layer, MakeMER(-900, -900, 10, 10)), (std::vector<std::uint32_t>{poly}));
}

TEST_F(SdbLayerTest, RecordChangesKeepTextsAndIndexInStep)
{
    auto db = openDatabase(path);
    TGGuid guid;
    auto& layer = db->CreateLayer("L", guid);
    const RowId id = storeObject(layer, MakeMER(0, 0, 10, 10), "a");
    // Noted so the test can check that replacing the CSL text leaves the Data table with the same
    // number of rows.
    const auto dataRows = layer.Data().RowCount();
    {
        TGSDBDataLink link(layer, id);
        // 65541 overflows the two-byte presenter field and is read back as 5.
        link.SetPresenterID(65536 + 5);
        link.SetMER(MakeMER(1000, 1000, 10, 10));
        link.SetCSL("b");
        link.Post();
    }
    EXPECT_EQ(layer.Data().RowCount(), dataRows) << "the old text row is deleted";
    TGSDBDataLink moved(layer, id);
    EXPECT_EQ(moved.GetPresenterID(), 5);
    EXPECT_EQ(moved.GetCSL(), "b");
    // Moving the MER must remove the old R-tree entry, not just add a new one.
    EXPECT_TRUE(search(layer, MakeMER(0, 0, 20, 20)).empty());
    EXPECT_EQ(search(layer, MakeMER(1005, 1005, 1, 1)), (std::vector<std::uint32_t>{id}));

    // Delete removes the record, its text row and its index entry, and resets the link's id to 0.
    moved.Delete();
    EXPECT_EQ(moved.GetID(), 0u);
    EXPECT_EQ(layer.Objects().RowCount(), 0u);
    EXPECT_EQ(layer.Data().RowCount(), 0u);
    EXPECT_TRUE(search(layer, WorldMER()).empty());
}

TEST_F(SdbLayerTest, DeferredIndexLeavesTheTreeAloneAndEndingItIndexesEveryObjectOnce)
{
    auto db = openDatabase(path);
    TGGuid guid;
    auto& layer = db->CreateLayer("L", guid);
    const RowId kept = storeObject(layer, MakeMER(0, 0, 10, 10), "indexed before");
    // From here until EndDeferredIndex, posts and deletes leave the R-tree as it was.
    layer.BeginDeferredIndex();
    const RowId moved = storeObject(layer, MakeMER(500, 500, 10, 10), "moved");
    const RowId gone = storeObject(layer, MakeMER(700, 700, 10, 10), "deleted");
    {
        TGSDBDataLink link(layer, moved);
        link.SetMER(MakeMER(2000, 2000, 5, 5));
        link.Post();
        TGSDBDataLink(layer, gone).Delete();
    }
    EXPECT_EQ(search(layer, WorldMER()), (std::vector<std::uint32_t>{kept})) << "nothing indexed while deferred";
    // Ending the deferral indexes each object as it now stands. The moved object goes in at its
    // new MER, the deleted one not at all, so the tree holds exactly two items.
    layer.EndDeferredIndex();
    EXPECT_EQ(search(layer, WorldMER()), (std::vector<std::uint32_t>{kept, moved}));
    EXPECT_EQ(search(layer, MakeMER(2000, 2000, 1, 1)), (std::vector<std::uint32_t>{moved}));
    EXPECT_TRUE(search(layer, MakeMER(500, 500, 10, 10)).empty());
    EXPECT_EQ(layer.RTree().ItemCount(), 2);
    // Changes after the deferral ended go straight into the index again.
    const RowId later = storeObject(layer, MakeMER(9000, 9000, 5, 5), "later");
    EXPECT_EQ(search(layer, MakeMER(9001, 9001, 1, 1)), (std::vector<std::uint32_t>{later}));
}

TEST_F(SdbLayerTest, CopiesKeepTheirGuidAcrossDatabasesButNotWithinOne)
{
    auto source = openDatabase(path);
    TGGuid guid;
    auto& layer = source->CreateLayer("States", guid);
    TGMetaData meta;
    meta.SetValue("ColumnNames", "NAME");
    layer.SetMetaData(meta);
    for (int i = 0; i < 50; ++i)
        storeObject(layer, MakeMER(i * 1000, 0, 500, 500), "s" + std::to_string(i));
    layer.StoreFile("flag.png", std::vector<std::byte>(100, std::byte{7}));
    layer.Flush();

    auto target = openDatabase(folder.File("target.sdb"));
    // Adding to another database keeps the layer GUID, the metadata, the index and the blob files.
    TGSDBLayer* copy = target->LayerList().AddLayer(layer);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLayerID(), guid);
    EXPECT_EQ(copy->Name(), "States");
    EXPECT_EQ(copy->GetObjectCount(), 50u);
    EXPECT_EQ(copy->GetMetaData().Value("ColumnNames"), "NAME");
    EXPECT_EQ(search(*copy, MakeMER(10000, 0, 1, 1)).size(), 1u);
    ASSERT_EQ(copy->BlobFiles().size(), 1u);
    EXPECT_EQ(copy->BlobFiles()[0].first, "flag.png");
    EXPECT_EQ(copy->Blob().ReadRow(copy->BlobFiles()[0].second).size(), 100u);

    // A copy inside the same database gets a new GUID, so two layers there never share one. The
    // objects still come across: the first row holds "s0".
    TGSDBLayer* inside = source->LayerList().CopyLayer(layer, "Clone of States");
    ASSERT_NE(inside, nullptr);
    EXPECT_NE(inside->GetLayerID(), guid);
    EXPECT_EQ(TGSDBDataLink(*inside, inside->Objects().FirstRow()).GetCSL(), "s0");
}

TEST_F(SdbLayerTest, DeletedLayerLeavesNoCatalogueObjectsOrKey)
{
    TGGuid keep;
    TGGuid gone;
    {
        auto db = openDatabase(path);
        auto& kept = db->CreateLayer("Kept", keep);
        auto& deleted = db->CreateLayer("Deleted", gone);
        for (auto* layer : {&kept, &deleted}) {
            TGMetaData meta;
            meta.SetValue("SourceName", layer->Name());
            layer->SetMetaData(meta);
            storeObject(*layer, MakeMER(0, 0, 5, 5), "x");
        }
        // Flushed before the listener is added, so the only notification heard is the one from
        // DeleteLayer.
        db->Flush();
        Listener listener;
        db->AddListener(listener);
        db->DeleteLayer(gone);
        // Deleting a layer sends exactly one kSDBChanged.
        EXPECT_EQ(listener.codes, (std::vector<int>{kSDBChanged}));
        EXPECT_EQ(db->LayerList().LayerByID(gone), nullptr);
        db->RemoveListener(listener);
    }
    // The dump of the closed file must hold neither the deleted layer's GUID nor its name, while
    // the kept layer's objects stay.
    const std::string dump = sdb::DumpFile(path);
    EXPECT_EQ(dump.find(GuidToString(gone)), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"Deleted\""), std::string::npos);
    EXPECT_NE(dump.find(GuidToString(keep) + ".RTree"), std::string::npos);

    auto db = openDatabase(path);
    ASSERT_EQ(db->LayerList().Count(), 1u);
    EXPECT_EQ(db->LayerList().Layer(0).GetMetaData().Value("SourceName"), "Kept");
    // The layer property key index answers 0 for the deleted GUID, so its key row was removed.
    EXPECT_EQ(db->LayerList().PropIndex().GetKeyValue(GuidToString(gone)), 0u);
}

TEST_F(SdbLayerTest, ReadOnlyDatabaseNeverCreatesOrChangesTheFile)
{
    // A read-only open of a missing file throws and must not create the file as a side effect.
    EXPECT_THROW(openDatabase(path, true), EGException);
    EXPECT_FALSE(std::filesystem::exists(path));

    // Creates the file with a normal open and closes it at once, so the read-only open below
    // succeeds.
    openDatabase(path).reset();
    auto db = openDatabase(path, true);
    TGGuid guid;
    try {
        db->CreateLayer("x", guid);
        ADD_FAILURE() << "created a layer in a read-only database";
    } catch (const EGException& error) {
        EXPECT_STREQ(error.what(), "CreateLayer: SDB is ReadOnly");
    }
    try {
        // guid was never filled in here. The read-only check comes before any lookup, so the
        // read-only error is what is thrown.
        db->DeleteLayer(guid);
        ADD_FAILURE() << "deleted a layer in a read-only database";
    } catch (const EGException& error) {
        EXPECT_STREQ(error.what(), "DeleteLayer: SDB is ReadOnly");
    }
}

TEST_F(SdbLayerTest, ListenersHearOpeningClosingAndNothingDuringUpdates)
{
    // The listener outlives the database, which tells it that it goes.
    Listener listener;
    // Declared after the listener, so the database is destroyed first and can still send its
    // closing notices to a live listener.
    TGSpatialDatabase db;
    db.AddListener(listener);
    db.SetDataSourceName("   ");
    db.SetActive(true);
    EXPECT_FALSE(db.Active()) << "a blank name keeps the database closed";
    db.SetDataSourceName(path);
    db.SetActive(true);
    // Between BeginUpdate and EndUpdate, CreateLayer sends nothing. The expected list holds a
    // single kSDBChanged for both creations.
    db.BeginUpdate();
    TGGuid guid;
    db.CreateLayer("quiet", guid);
    db.EndUpdate();
    db.CreateLayer("loud", guid);
    db.SetActive(false);
    EXPECT_EQ(listener.codes, (std::vector<int>{kSDBOpening, kSDBOpened, kSDBChanged, kSDBClosing, kSDBClosed}));
}

}  // namespace
}  // namespace orvane::engine
