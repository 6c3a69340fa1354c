/*
 * Tests TGSDBObjectSource against a spatial database opened on a file in a private temp folder,
 * where SetUp creates one layer, Capitals, and keeps its guid and address. A source finds its
 * layer by guid, then by name, and otherwise calls a missing-layer handler that may create the
 * layer and ask for a retry. Further tests store and reread points and polys, merge objects under
 * edit into searches, store and decode embedded images, refuse pipes and oversized files, check
 * class registration and delete a layer with its data.
 */
#include "engine/core/base/class_registry.h"
#include "engine/core/base/stream.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/objects/map_poly.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/sources/sdb_object_source.h"

#include "engine/core/tests/sdb_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::engine {
namespace {

class SdbObjectSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CreateLayer writes the new layer's id into guid; tests hand that id to SetID and compare
        // against the returned layer's address.
        db.SetDataSourceName(folder.File("source.sdb"));
        db.SetActive(true);
        stored = &db.CreateLayer("Capitals", guid);
    }

    TGMapObjectRef pointAt(double longitude, double latitude, const std::string& name)
    {
        const TGRef<TGMapPoint> point = MakeInterfaced<TGMapPoint>();
        point->SetCentroid(DegreesToPointLL(longitude, latitude));
        point->SetObjectDataCSL(name);
        return point;
    }

    // Sorted so comparisons do not depend on search order.
    static std::vector<TGObjectID> ids(TGListIterator& found)
    {
        auto list = found.IDs();
        std::sort(list.begin(), list.end());
        return list;
    }

    // folder is declared before db, so it exists before the database opens its file and is removed
    // only after db is destroyed.
    sdbtest::TempFolder folder;
    TGSpatialDatabase db;
    TGGuid guid;
    TGSDBLayer* stored = nullptr;
};

TEST_F(SdbObjectSourceTest, FindsItsLayerByGuidThenByNameAndReportsAMissingOne)
{
    TGSDBObjectSource byGuid(nullptr, &db);
    byGuid.SetID(guid);
    EXPECT_TRUE(byGuid.IsValid());
    EXPECT_EQ(byGuid.GetName(), "Capitals");

    TGSDBObjectSource byName(nullptr, &db);
    byName.SetName("Capitals");
    // The fresh guid matches no layer, so the source falls back to the name Capitals and takes
    // over the stored layer's guid.
    byName.SetID(NewGuid());
    EXPECT_EQ(byName.SDBLayer(), stored);
    EXPECT_EQ(byName.ID(), guid);

    int asked = 0;
    TGSDBObjectSource missing(nullptr, &db);
    missing.SetName("Rivers");
    missing.SetSourceName("rivers.shp");
    // The handler gets the name and source name and leaves retry false, so it runs once and the
    // source ends invalid with its id cleared.
    missing.SetMissingLayerHandler([&](const std::string& name, const std::string& sourceName, const TGXML_Element&, bool&) {
        ++asked;
        EXPECT_EQ(name, "Rivers");
        EXPECT_EQ(sourceName, "rivers.shp");
    });
    missing.SetID(NewGuid());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_TRUE(missing.ID().IsEmpty());

    // A handler that supplies the layer and asks to look again.
    TGSDBObjectSource supplied(nullptr, &db);
    supplied.SetName("Lakes");
    // Creating the layer and setting retry makes SetID look again, and this time it finds Lakes.
    supplied.SetMissingLayerHandler([&](const std::string& name, const std::string&, const TGXML_Element&, bool& retry) {
        TGGuid made;
        db.CreateLayer(name, made);
        retry = true;
    });
    supplied.SetID(NewGuid());
    EXPECT_TRUE(supplied.IsValid());
    EXPECT_EQ(supplied.GetName(), "Lakes");
}

TEST_F(SdbObjectSourceTest, StoresObjectsAndReadsThemBack)
{
    TGSDBObjectSource source(nullptr, &db);
    source.SetID(guid);
    const auto paris = pointAt(2.35, 48.86, "Paris");
    source.Add(paris);
    // Add assigns the stored object an id other than 0.
    ASSERT_NE(paris->GetObjectID(), 0u);

    const TGRef<TGMapPoly> square = MakeInterfaced<TGMapPoly>();
    auto chains = std::make_unique<TGChainStore>();
    auto ring = std::make_unique<TGPointStore>();
    // The ring repeats its first point at the end, and all four points come back, closing point
    // included.
    for (const auto& [lon, lat] : std::vector<std::pair<double, double>>{{10, 10}, {11, 10}, {11, 11}, {10, 10}})
        ring->Add(DegreesToPointLL(lon, lat));
    chains->Add(std::move(ring));
    square->SetChains(std::move(chains));
    square->SetClosed(true);
    square->SetObjectDataCSL("Square,1");
    source.Add(TGMapObjectRef(square));
    EXPECT_EQ(source.GetObjectCount(), 2u);

    const TGMapObjectRef reread = source.ObjectByID(square->GetObjectID());
    ASSERT_TRUE(reread);
    const auto* poly = dynamic_cast<IGMapPoly*>(reread.get());
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(const_cast<IGMapPoly*>(poly)->GetChains().Chain(0).Count(), 4);
    EXPECT_EQ(reread->GetObjectDataCSL(), "Square,1");
    // The reread object points back to the source that loaded it.
    EXPECT_EQ(reread->GetObjectSource(), &source);

    // This window returns only Paris, while the world-wide walk below visits both objects.
    auto found = source.SearchMER(DegreesToMER(0, 40, 5, 10));
    EXPECT_EQ(ids(*found), (std::vector<TGObjectID>{paris->GetObjectID()}));
    std::vector<TGObjectID> walked;
    source.ForEachInMER(WorldMER(), [&](TGObjectID id, bool&) { walked.push_back(id); });
    EXPECT_EQ(walked.size(), 2u);
    // Looking up id 0 gives a null reference rather than throwing.
    EXPECT_EQ(source.ObjectByID(0), nullptr);
}

TEST_F(SdbObjectSourceTest, EditedObjectsAreMergedIntoSearches)
{
    TGSDBObjectSource source(nullptr, &db);
    source.SetID(guid);
    source.Add(pointAt(2.35, 48.86, "Paris"));
    source.Add(pointAt(13.40, 52.52, "Berlin"));
    // The id after the first is taken as Berlin's.
    const TGObjectID berlin = source.NextID(source.FirstID());
    const TGMapObjectRef edited = source.ObjectByID(berlin);
    source.BeginEdit(*edited);
    edited->SetCentroid(DegreesToPointLL(-74.0, 40.7));  // moved, not yet written

    const TGMER europe = DegreesToMER(-10, 35, 40, 25);
    const TGMER america = DegreesToMER(-80, 35, 10, 10);
    EXPECT_EQ(source.SearchMER(europe)->IDs().size(), 1u) << "the moved object left the window";
    EXPECT_EQ(ids(*source.SearchMER(america)), (std::vector<TGObjectID>{berlin})) << "and entered the other";
    std::vector<TGObjectID> walked;
    source.ForEachInMER(america, [&](TGObjectID id, bool&) { walked.push_back(id); });
    EXPECT_EQ(walked, (std::vector<TGObjectID>{berlin}));
    // Ending the edit leaves the database's edit cache empty.
    source.EndEdit(*edited);
    EXPECT_EQ(db.EditCache().Count(), 0u);
}

TEST_F(SdbObjectSourceTest, EmbeddedImagesAreDecodedFromMemory)
{
    TGSDBObjectSource source(nullptr, &db);
    source.SetID(guid);
    const std::vector<std::byte> png(64, std::byte{0x42});
    TGMemoryStream stream(png);
    // The image is stored as flag.png in the layer from a memory stream, without a file on disk.
    source.StoreFile("flag.png", stream);

    std::vector<std::byte> seen;
    // The decoder is static and shared by every source, so the test sets it back to empty
    // afterwards.
    TGSDBObjectSource::SetImageDecoder([&](std::span<const std::byte> bytes, TGBitmap& bitmap) {
        seen.assign(bytes.begin(), bytes.end());
        bitmap.SetSize(2, 2);
        return true;
    });
    TGBitmap bitmap;
    std::string name = "/some/where/else/flag.png";
    // Only the base name flag.png is matched, so the directory in the request does not matter.
    EXPECT_TRUE(source.LoadImage(bitmap, name));
    EXPECT_EQ(seen, png);
    EXPECT_EQ(bitmap.Width(), 2);
    std::string other = "other.png";
    EXPECT_FALSE(source.LoadImage(bitmap, other));
    TGSDBObjectSource::SetImageDecoder({});
    // No _TG_TMP_ file may be left in the folder, as the image is decoded from memory.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder.File("x")).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("_TG_TMP_"), std::string::npos) << entry.path();

    TGMemoryStream read;
    source.ReadFile("dir/flag.png", read);
    // 64 stored bytes plus the 4-byte count give 68.
    EXPECT_EQ(read.Size(), 4 + 64) << "a byte count and the bytes";
}

// Names from saved layers point anywhere: a pipe must not block the program, and a file too large
// for a stored row or for a 32-bit byte count must be refused before it is read.
TEST_F(SdbObjectSourceTest, FilesFromDiskAreReadOnlyWhenRegularAndSmallEnough)
{
    TGSDBObjectSource source(nullptr, &db);
    source.SetID(guid);
    const std::string small = folder.File("small.png");
    sdbtest::WriteWholeFile(small, sdbtest::Bytes({1, 2, 3}));
    const std::string pipe = folder.File("pipe.png");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Resizing an empty file gives the wanted length without writing data.
    auto sparse = [&](const std::string& name, std::uintmax_t size) {
        const std::string file = folder.File(name);
        sdbtest::WriteWholeFile(file, {});
        std::filesystem::resize_file(file, size);
        return file;
    };
    const std::string overRow = sparse("huge.png", TGSDBObjectSource::kMaxStoredFileBytes + 1);
    // 1 << 32 bytes is one more than a 32-bit count can hold.
    const std::string overCount = sparse("vast.png", std::uintmax_t{1} << 32);

    enum class Call { AddFile, ReadFile };
    enum class Outcome { Stored, Nothing, Refused };
    struct Case {
        const char* what;
        Call call;
        std::string file;
        Outcome expected;
        std::size_t streamBytes;
    };
    // The small file is read as a 4-byte count plus its 3 bytes; pipes give nothing and no error;
    // both oversized files throw.
    const std::vector<Case> cases{
        {"a small file is stored", Call::AddFile, small, Outcome::Stored, 0},
        {"a small file is read with its count", Call::ReadFile, small, Outcome::Nothing, 4 + 3},
        {"a pipe is not stored", Call::AddFile, pipe, Outcome::Nothing, 0},
        {"a pipe is not read", Call::ReadFile, pipe, Outcome::Nothing, 0},
        {"a file larger than a row is refused", Call::AddFile, overRow, Outcome::Refused, 0},
        {"a file of 4 GiB is refused by the count", Call::ReadFile, overCount, Outcome::Refused, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t filesBefore = stored->BlobFiles().size();
        TGMemoryStream stream;
        // Each call runs on another thread, so one that blocks on the pipe is caught by the
        // one-second wait instead of hanging the test.
        auto run = std::async(std::launch::async, [&] {
            if (c.call == Call::AddFile)
                source.AddFile(c.file);
            else
                source.ReadFile(c.file, stream);
        });
        if (run.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
            ADD_FAILURE() << "still reading after a second";
            // Give a blocked reader a writer and then the end of the pipe, so the test can end.
            const int writer = ::open(c.file.c_str(), O_RDWR | O_NONBLOCK);
            run.wait_for(std::chrono::milliseconds(100));
            ::close(writer);
        }
        bool refused = false;
        try {
            // get rethrows an exception from the call, which marks the case as refused.
            run.get();
        } catch (const EGException&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.expected == Outcome::Refused);
        // Only a stored case adds one blob file to the layer.
        EXPECT_EQ(stored->BlobFiles().size() - filesBefore, c.expected == Outcome::Stored ? 1u : 0u);
        EXPECT_EQ(static_cast<std::size_t>(stream.Size()), c.streamBytes);
    }
}

// Needs no database: registration alone makes the class findable under TGSDBObjectSource with its
// display name.
TEST(SdbObjectSourceClass, IsRegisteredUnderItsDisplayName)
{
    RegisterSDBObjectSourceClass();
    const TGEngineClass* found = FindEngineClass("TGSDBObjectSource");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->DisplayName(), "SDB Object Source");
}

TEST_F(SdbObjectSourceTest, DeletingTheDataDeletesTheStoredLayer)
{
    TGSDBObjectSource source(nullptr, &db);
    source.SetID(guid);
    source.Add(pointAt(0, 0, "Null Island"));
    // Deleting the data removes the layer from the database itself, so the source turns invalid
    // and the list is left empty.
    source.DeleteData();
    EXPECT_FALSE(source.IsValid());
    EXPECT_EQ(db.LayerList().LayerByID(guid), nullptr);
    EXPECT_EQ(db.LayerList().Count(), 0u);
}

}  // namespace
}  // namespace orvane::engine
