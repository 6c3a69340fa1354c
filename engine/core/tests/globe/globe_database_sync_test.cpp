#include "engine/core/basemap/base_map_layers.h"
#include "engine/core/basemap/base_map_presenters.h"
#include "engine/core/basemap/map_data_builder.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/globe.h"
#include "engine/core/globe/globe_database_sync.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/sources/sdb_object_source.h"
#include "engine/core/sdb/spatial_database.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/projection_model.h"

#include "engine/core/tests/sdb_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace orvane::engine {
namespace {

using basemap::Feature;
using basemap::MapDataLayer;

// A square of land from 10 W to 10 E and 10 S to 10 N, one ring closed on its first point.
Feature Square(const std::string& name)
{
    return {"1", name, {{{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}}}}, {}};
}

// A database file with the given layers, each holding the square with presenter id 3.
class SmallBaseMap : public ::testing::Test {
protected:
    void Write(const std::vector<std::string>& layerNames)
    {
        std::vector<MapDataLayer> layers;
        for (const std::string& name : layerNames)
            layers.push_back({name, "NAME,ID", {Square(name)}, {3}});
        basemap::WriteMapData(path_, layers);
    }
    void Open(bool readOnly = true)
    {
        database_.SetReadOnly(readOnly);
        database_.SetDataSourceName(path_);
        database_.SetActive(true);
    }
    static std::vector<std::string> ChildNames(const TGLayer& parent)
    {
        std::vector<std::string> names;
        for (int i = 0; i < parent.Layers().GetCount(); ++i)
            names.push_back(parent.Layers().GetLayer(i).GetName());
        return names;
    }

    sdbtest::TempFolder folder_;
    std::string path_ = folder_.File("MapData.sdb");
    TGSpatialDatabase database_;  // outlives the globe, whose sources read from it
    TGGlobe globe_{std::make_unique<TGRecordingRenderer>()};
};

TEST_F(SmallBaseMap, EveryLayerStoresFourDistinctLandPresentersWithAThinBorder)
{
    Write({"CountriesSimple", "Counties"});
    Open();
    for (std::size_t i = 0; i < database_.LayerList().Count(); ++i) {
        TGPresenterStore store(nullptr);
        store.LoadFromXMLString(database_.LayerList().Layer(i).GetMetaData().Value("PresenterXML"));
        ASSERT_EQ(store.GetCount(), 4);
        std::set<TColor> colours;
        for (std::int32_t id = 1; id <= 4; ++id) {
            auto* presenter = dynamic_cast<TGPolygonPresenter*>(store.PresenterByID(id));
            ASSERT_NE(presenter, nullptr) << "presenter " << id;
            colours.insert(presenter->PolyBrush().Color());
            EXPECT_NE(presenter->PolyBrush().Color(), globe_.SurfaceColor()) << "land never looks like water";
            EXPECT_EQ(presenter->PolyPen().Width(), 1);
            EXPECT_EQ(presenter->PolyPen().WidthUnit(), guPixel);
        }
        EXPECT_EQ(colours.size(), 4u);
    }
}

TEST_F(SmallBaseMap, SyncGivesEachStoredLayerOneGlobeLayerAndDropsThoseDeleted)
{
    Write({"CountriesSimple", "Countries", "StatesSimple"});
    Open(false);
    // A layer of the program's own, kept in memory, is never taken for a database layer.
    auto own = std::make_unique<TGLayer>(&globe_);
    own->SetName("Markers");
    globe_.RootLayer()->Layers().Add(std::move(own));

    const TGGlobeDatabaseSync sync(globe_, database_);
    TGLayer& root = *globe_.RootLayer();
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Markers", "CountriesSimple", "Countries", "StatesSimple"}));
    for (int i = 1; i < 4; ++i) {
        const TGLayer& layer = root.Layers().GetLayer(i);
        EXPECT_EQ(layer.GetSourceID(), database_.LayerList().Layer(static_cast<std::size_t>(i - 1)).GetLayerID());
        EXPECT_TRUE(layer.IsValid());
        EXPECT_EQ(layer.GetObjectSource().GetObjectCount(), 1u);
        EXPECT_NE(layer.FindPresenter(3), nullptr) << "the stored presenters come with the source";
    }

    // A layer the user moved into a group is found there again, not shown twice.
    TGLayer& group = root.Layers().GetLayer(0);
    group.Layers().Add(root.Layers().GetLayer(2));
    SyncDatabaseLayers(globe_, database_);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Markers", "CountriesSimple", "StatesSimple"}));
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"Countries"}));

    // Deleting a stored layer takes its globe layer away at once, wherever it was.
    database_.DeleteLayer(database_.LayerList().LayerByName("Countries")->GetLayerID());
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Markers", "CountriesSimple", "StatesSimple"}));
    EXPECT_TRUE(ChildNames(group).empty());

    // Closing takes the rest away, and taking a layer off the globe never deletes what it stores.
    database_.SetActive(false);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Markers"}));
    database_.SetActive(true);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Markers", "CountriesSimple", "StatesSimple"}));
    EXPECT_EQ(root.Layers().GetLayer(1).GetObjectSource().GetObjectCount(), 1u);
    EXPECT_EQ(root.Layers().GetLayer(2).GetObjectSource().GetObjectCount(), 1u);
}

TEST_F(SmallBaseMap, AWorldViewDrawsOnlyTheSimpleCountriesInTheirPresentersColour)
{
    Write({"CountriesSimple", "Countries", "StatesSimple", "States", "CountiesSimple", "Counties"});
    Open();
    globe_.SetClientSize(1000, 500);
    globe_.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
    globe_.FitWorld();
    SyncDatabaseLayers(globe_, database_);
    basemap::ApplyDefaultZoomRanges(*globe_.RootLayer());
    globe_.Redraw();
    globe_.Paint();

    const auto& recorder = static_cast<const TGRecordingRenderer&>(globe_.Renderer());
    std::vector<const TGRecordingRenderer::Chain*> land;
    for (const auto& chain : recorder.Chains())
        if (chain.Closed && chain.Brush.Color() == basemap::kLandColours[2])
            land.push_back(&chain);
    ASSERT_EQ(land.size(), 1u) << "one layer of detail at a time";
    EXPECT_EQ(land[0]->Pen.Color(), basemap::kBorderColour);

    // The square lies around the point (0, 0): its outline surrounds that point's pixel.
    TPoint centre;
    ASSERT_TRUE(globe_.Projector().LLToXY(0, 0, centre));
    const auto& points = land[0]->Points;
    const auto [left, right] = std::minmax_element(points.begin(), points.end(), [](TPoint a, TPoint b) { return a.X < b.X; });
    const auto [top, bottom] = std::minmax_element(points.begin(), points.end(), [](TPoint a, TPoint b) { return a.Y < b.Y; });
    EXPECT_LT(left->X, centre.X);
    EXPECT_GT(right->X, centre.X);
    EXPECT_LT(top->Y, centre.Y);
    EXPECT_GT(bottom->Y, centre.Y);
    // 20 degrees of a 360-degree world 1000 pixels wide: about 56 pixels across.
    EXPECT_NEAR(right->X - left->X, 56, 3);
}

}  // namespace
}  // namespace orvane::engine
