// A globe showing a spatial database: its layers survive an environment load, a saved layer whose
// stored layer is gone asks the program once, the synchronisation reports its progress, and
// either of the two may be destroyed first.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_pass.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/map_point.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/sdb/spatial_database.h"
#include "engine/core/sources/sdb_object_source.h"
#include "engine/core/tests/sdb_test_support.h"
#include "engine/core/view/cartesian_prj.h"

namespace orvane::engine {
namespace {

// Every test's globe draws through a recording renderer into a 360 by 180 client area, with a flat
// projection fitted to the whole world, so tests can render and paint it and compare its layer
// tree.
std::unique_ptr<TGGlobe> MakeGlobe()
{
    auto globe = std::make_unique<TGGlobe>(std::make_unique<TGRecordingRenderer>());
    globe->SetClientSize(360, 180);
    globe->Projector().SetProjectionClass(TGCartesianPrj::kClassName);
    globe->FitWorld();
    return globe;
}

// Each layer of the tree below `parent` as "name(source class, object count)", depth first.
void Describe(const TGLayer& parent, const std::string& indent, std::vector<std::string>& lines)
{
    for (int i = 0; i < parent.Layers().GetCount(); ++i) {
        const TGLayer& layer = parent.Layers().GetLayer(i);
        const TGObjectSource& source = layer.GetObjectSource();
        // The object count is read through a const_cast on the const source reference; putting it
        // in each line means a layer reloaded without its objects gives a different string.
        lines.push_back(indent + layer.GetName() + "(" + std::string(source.ClassName()) + "," +
                        std::to_string(const_cast<TGObjectSource&>(source).GetObjectCount()) + ")");
        // Children get two more spaces of indent, so a leading "  " in the expected lists marks a
        // layer nested one level down.
        Describe(layer, indent + "  ", lines);
    }
}

// Flattens the tree below the globe's root layer into Describe's strings; the root itself is not
// listed, so a globe with no layers gives an empty vector.
std::vector<std::string> Tree(const TGGlobe& globe)
{
    std::vector<std::string> lines;
    Describe(*globe.RootLayer(), "", lines);
    return lines;
}

class GlobeSpatialDatabaseTest : public ::testing::Test {
protected:
    GlobeSpatialDatabaseTest()
    {
        // Each test gets its own database file in the temporary folder, and it is activated before
        // any layer is created in it.
        database_ = std::make_unique<TGSpatialDatabase>();
        database_->SetDataSourceName(folder_.File("layers.sdb"));
        database_->SetActive(true);
    }

    // A stored layer with `count` points.
    TGGuid AddStoredLayer(const std::string& name, int count)
    {
        // CreateLayer fills guid with the new stored layer's id, which the writer below and the
        // callers use to reach that layer.
        TGGuid guid;
        database_->CreateLayer(name, guid);
        // A writer built with no globe, only the database: points added through it are stored in
        // the layer whose id it is given.
        TGSDBObjectSource writer(nullptr, database_.get());
        writer.SetID(guid);
        for (int i = 0; i < count; ++i) {
            const TGRef<TGMapPoint> point = MakeInterfaced<TGMapPoint>();
            // Point i sits at longitude i and latitude i degrees, so the count points each have
            // their own position.
            point->SetCentroid(DegreesToPointLL(i, i));
            writer.Add(point);
        }
        return guid;
    }

    // Declared before database_, so the folder is built first and destroyed last, after the
    // database whose file lives in it.
    sdbtest::TempFolder folder_;
    std::unique_ptr<TGSpatialDatabase> database_;
};

TEST_F(GlobeSpatialDatabaseTest, DatabaseLayersSurviveAnEnvironmentLoad)
{
    AddStoredLayer("Rivers", 3);
    AddStoredLayer("Roads", 5);
    std::unique_ptr<TGGlobe> globe = MakeGlobe();
    // Attaching the database gives the globe one layer per stored layer, Rivers then Roads.
    globe->SetSpatialDatabase(database_.get());
    ASSERT_EQ(globe->SpatialDatabase(), database_.get());
    // The user groups the roads under a layer of the program's own and saves the environment.
    TGLayerStore& top = globe->RootLayer()->Layers();
    auto group = std::make_unique<TGLayer>(globe.get());
    group->SetName("Transport");
    TGLayer& transport = *group;
    top.Add(std::move(group));
    // After Transport is added, the top store holds Rivers, Roads, Transport, so index 1 is Roads;
    // Remove hands ownership back and the Transport group takes it.
    std::unique_ptr<TGLayer> roads = top.Remove(&top.GetLayer(1));
    transport.Layers().Add(std::move(roads));
    // The user's own group has a memory source with no objects, while the moved Roads keeps its
    // database source and its 5 points.
    const std::vector<std::string> saved = Tree(*globe);
    ASSERT_EQ(saved, (std::vector<std::string>{"Rivers(TGSDBObjectSource,3)", "Transport(TGMemoryObjectSource,0)",
                                               "  Roads(TGSDBObjectSource,5)"}));
    const std::string file = folder_.File("globe.xml");
    ASSERT_TRUE(globe->SaveEnvironmentFile(file));

    // Loaded again, over the same globe and over a fresh one: the same layers with their objects,
    // none twice, and a stored layer added since shows at the end.
    ASSERT_TRUE(globe->SetEnvironmentFile(file));
    EXPECT_EQ(Tree(*globe), saved);
    // Railways is stored after the file was saved, so the file does not name it; the expected tree
    // appends it after the saved layers.
    AddStoredLayer("Railways", 2);
    std::unique_ptr<TGGlobe> fresh = MakeGlobe();
    fresh->SetSpatialDatabase(database_.get());
    ASSERT_TRUE(fresh->SetEnvironmentFile(file));
    std::vector<std::string> expected = saved;
    expected.push_back("Railways(TGSDBObjectSource,2)");
    EXPECT_EQ(Tree(*fresh), expected);
    EXPECT_EQ(Tree(*globe), expected) << "the first globe followed the change too";
}

TEST_F(GlobeSpatialDatabaseTest, ASavedLayerMissingFromTheDatabaseAsksOnceAndIsDropped)
{
    const TGGuid rivers = AddStoredLayer("Rivers", 1);
    AddStoredLayer("Lakes", 1);
    std::unique_ptr<TGGlobe> globe = MakeGlobe();
    globe->SetSpatialDatabase(database_.get());
    const std::string file = folder_.File("globe.xml");
    ASSERT_TRUE(globe->SaveEnvironmentFile(file));
    // Deleting the stored layer takes its layer off the attached globe at once, as the next
    // assertion shows, while the saved file still names Rivers.
    database_->DeleteLayer(rivers);
    ASSERT_EQ(Tree(*globe), (std::vector<std::string>{"Lakes(TGSDBObjectSource,1)"}));

    std::vector<std::string> asked;
    globe->Events().OnMissingLayer = [&](const std::string& layer, const std::string&, const TGXML_Element&,
                                         bool& retry) {
        asked.push_back(layer);
        // Declining the retry makes the load drop the layer, so the loaded tree holds only Lakes.
        retry = false;
    };
    ASSERT_TRUE(globe->SetEnvironmentFile(file));
    // One question, for Rivers only; Lakes is still stored and is not asked about.
    EXPECT_EQ(asked, (std::vector<std::string>{"Rivers"}));
    EXPECT_EQ(Tree(*globe), (std::vector<std::string>{"Lakes(TGSDBObjectSource,1)"}));
}

TEST_F(GlobeSpatialDatabaseTest, TheSynchronisationReportsItsProgressAndItsEnd)
{
    // 120 empty stored layers give the synchronisation enough layers to report progress between
    // its start and its end.
    for (int i = 0; i < 120; ++i)
        AddStoredLayer("Layer " + std::to_string(i), 0);
    std::unique_ptr<TGGlobe> globe = MakeGlobe();
    std::vector<std::string> reports;
    globe->Events().OnProgress = [&](TGProgressType kind, int count, int percentage) {
        reports.push_back(std::to_string(kind) + ":" + std::to_string(count) + ":" + std::to_string(percentage));
    };
    int changes = 0;
    globe->Events().OnLayersChanged = [&] { ++changes; };
    // The synchronisation runs when the database is attached, so both handlers are set before this
    // call.
    globe->SetSpatialDatabase(database_.get());
    const auto start = std::to_string(pProgressStart), step = std::to_string(pProgress), end = std::to_string(pProgressEnd);
    // The start carries the total, 120; steps report counts 0, 50 and 100, with percentages
    // truncated, 50 * 100 / 120 = 41.67 giving 41 and 100 * 100 / 120 = 83.33 giving 83; the end
    // reports 100.
    EXPECT_EQ(reports, (std::vector<std::string>{start + ":120:0", step + ":0:0", step + ":50:41", step + ":100:83",
                                                 end + ":0:100"}));
    // All 120 layers arrive with a single layers-changed notification, not one per layer.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(globe->RootLayer()->Layers().GetCount(), 120);
}

TEST_F(GlobeSpatialDatabaseTest, TheDatabaseMayGoBeforeTheGlobe)
{
    AddStoredLayer("Rivers", 3);
    std::unique_ptr<TGGlobe> globe = MakeGlobe();
    globe->SetSpatialDatabase(database_.get());
    ASSERT_EQ(globe->RootLayer()->Layers().GetCount(), 1);
    // The database is destroyed while the globe still points at it: the globe clears that pointer
    // and drops every layer built from it.
    database_.reset();
    EXPECT_EQ(globe->SpatialDatabase(), nullptr);
    EXPECT_EQ(globe->RootLayer()->Layers().GetCount(), 0) << "no source is left reading a freed layer";
    // A redraw and paint of the now empty tree must still succeed.
    globe->Redraw();
    EXPECT_TRUE(globe->Paint());
    // Detaching when nothing is attached is accepted before the globe goes.
    globe->SetSpatialDatabase(nullptr);
    globe.reset();
}

TEST_F(GlobeSpatialDatabaseTest, TheGlobeMayGoBeforeTheDatabase)
{
    AddStoredLayer("Rivers", 3);
    std::unique_ptr<TGGlobe> globe = MakeGlobe();
    globe->SetSpatialDatabase(database_.get());
    globe.reset();
    // The database no longer reaches the globe: changing and closing it tells nobody.
    AddStoredLayer("Roads", 1);
    // Closing and destroying the database after the globe is gone must not reach the freed globe.
    database_->SetActive(false);
    database_.reset();
}

TEST_F(GlobeSpatialDatabaseTest, AnotherDatabaseTakesTheFirstOnesLayersAway)
{
    AddStoredLayer("Rivers", 3);
    std::unique_ptr<TGGlobe> globe = MakeGlobe();
    globe->SetSpatialDatabase(database_.get());
    TGSpatialDatabase other;
    other.SetDataSourceName(folder_.File("other.sdb"));
    other.SetActive(true);
    TGGuid lakes;
    other.CreateLayer("Lakes", lakes);
    // Attaching a second database replaces the first one's Rivers with the second one's Lakes,
    // which has no points since none were written to it.
    globe->SetSpatialDatabase(&other);
    EXPECT_EQ(Tree(*globe), (std::vector<std::string>{"Lakes(TGSDBObjectSource,0)"}));
    // The first database can go now without the globe noticing.
    database_.reset();
    EXPECT_EQ(globe->SpatialDatabase(), &other);
    // Detaching the database empties the tree altogether.
    globe->SetSpatialDatabase(nullptr);
    EXPECT_TRUE(Tree(*globe).empty());
}

// A database source that counts the objects it makes.
class CountingSource : public TGSDBObjectSource {
public:
    using TGSDBObjectSource::TGSDBObjectSource;
    // Counts each object made before the database source makes it, so the test can see when
    // objects are made during a render.
    TGMapObjectRef ObjectByID(TGObjectID id) override
    {
        ++made;
        return TGSDBObjectSource::ObjectByID(id);
    }
    // Reset by the test between renders.
    int made = 0;
};

// A database source makes each object it hands out: drawn in pieces, its layer makes them piece
// by piece instead of all in its first piece, and draws what one render at once draws.
TEST_F(GlobeSpatialDatabaseTest, ALayerDrawnInPiecesMakesItsObjectsPieceByPiece)
{
    constexpr int kObjects = 60;
    const TGGuid guid = AddStoredLayer("Towns", kObjects);
    std::unique_ptr<TGGlobe> globe = MakeGlobe();
    auto layer = std::make_unique<TGLayer>(globe.get());
    layer->SetName("Towns");
    // Built by hand rather than by attaching the database, which this globe never gets, so the
    // layer reads through the counting source.
    auto source = std::make_unique<CountingSource>(globe.get(), database_.get());
    source->SetID(guid);
    CountingSource& counting = *source;
    layer->SetObjectSource(std::move(source));
    TGLayer& towns = *layer;
    globe->RootLayer()->Layers().Add(std::move(layer));
    std::vector<TGObjectID> drawn;
    // Records the id of each object drawn, in drawing order, so the two renders can be compared.
    globe->Events().OnObjectRender = [&drawn](TGLayer&, IGMapPoint& object, TGRenderStateSet) {
        drawn.push_back(object.GetObjectID());
    };

    globe->Redraw();
    ASSERT_TRUE(globe->Paint());
    const std::vector<TGObjectID> atOnce = drawn;
    ASSERT_EQ(atOnce.size(), static_cast<std::size_t>(kObjects));
    // A render at once makes each of the 60 objects exactly once.
    ASSERT_EQ(counting.made, kObjects);

    counting.made = 0;
    drawn.clear();
    globe->Redraw();
    int pieces = 0;
    // Zero-millisecond slices advance the render one piece at a time until the layer makes its
    // first object; every slice before that must still report Drawing.
    while (counting.made == 0) {
        ASSERT_EQ(globe->RenderSlice(std::chrono::milliseconds(0)), TGRenderSlice::Drawing);
        ++pieces;
    }
    EXPECT_EQ(counting.made, 1) << "the layer's first piece made one object, and listed the rest";
    // Runs the remaining slices until one reports Finished, counting each one, the finishing slice
    // included.
    for (TGRenderSlice piece = TGRenderSlice::Drawing; piece != TGRenderSlice::Finished; ++pieces)
        piece = globe->RenderSlice(std::chrono::milliseconds(0));
    // More pieces than objects: the 60 objects were made across separate pieces, not in one.
    EXPECT_GT(pieces, kObjects);
    EXPECT_EQ(counting.made, kObjects);
    // Drawn in pieces, the same objects come out in the same order as in the render at once.
    EXPECT_EQ(drawn, atOnce);
    EXPECT_EQ(towns.RenderCount(), 0);
}

TEST(LayerPassIDs, ThoseListedTwiceAreKeptWhereTheyWereListedLast)
{
    std::vector<TGObjectID> ids{4, 1, 7, 3, 1, 9, 4};
    // In {4, 1, 7, 3, 1, 9, 4}, 4 is listed at positions 0 and 6 and 1 at positions 1 and 4;
    // dropping the earlier copies leaves 7, 3, 1, 9, 4 with the rest in their order.
    TGLayerPass::KeepLastOfEachID(ids);
    EXPECT_EQ(ids, (std::vector<TGObjectID>{7, 3, 1, 9, 4}));
    std::vector<TGObjectID> unique{5, 2, 8};
    // With no id listed twice the vector comes back unchanged.
    TGLayerPass::KeepLastOfEachID(unique);
    EXPECT_EQ(unique, (std::vector<TGObjectID>{5, 2, 8}));
}

}  // namespace
}  // namespace orvane::engine
