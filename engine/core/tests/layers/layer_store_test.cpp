/*
 * Exercises the layer tree apart from drawing: hit testing, hit tolerance, presenter lookup, the
 * store's indexing and moves, Clear, column names, XML save and load, and cloning. Layers are made
 * by the fixture's child helper and are owned by their parent's TGLayerStore. Each layer owns an
 * object source with IDs from 1, its own presenters and a child store. Hit tests on the root
 * consult the title queue first, then child layers, then the layer's own objects. Presenter lookup
 * climbs from a layer through its ancestors before it tries the object source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/xml/xml_document.h"
#include "engine/core/tests/objects_test_support.h"

namespace orvane::engine {
namespace {

using testing_support::Chain;
using testing_support::Degrees;
using testing_support::MakePoint;
using testing_support::MakePoly;
using testing_support::RecordingPresenter;
using testing_support::TestGlobe;

class LayerTreeTest : public ::testing::Test {
protected:
    void SetUp() override { RecordingPresenter::Register(); }
    TGLayer& child(TGLayer& parent, const std::string& name)
    {
        auto layer = std::make_unique<TGLayer>(globe.Globe());
        layer->SetName(name);
        TGLayer& added = *layer;
        parent.Layers().Add(std::move(layer));
        return added;
    }
    TestGlobe globe;
    // root refers to the globe's root layer, from which every test's layers hang.
    TGLayer& root = *globe.root;
};

TEST_F(LayerTreeTest, HitTestsTakeTheLastObjectChildLayersFirstAndTitlesBeforeAll)
{
    TGLayer& lower = child(root, "Lower");
    TGLayer& upper = child(root, "Upper");
    lower.GetObjectSource().Add(MakePoint(10, 10));
    upper.GetObjectSource().Add(MakePoint(10, 10));
    upper.GetObjectSource().Add(MakePoint(10.1, 10));
    root.GetObjectSource().Add(MakePoint(10, 10));
    const TGPointLL at = Degrees(10.05, 10);

    // The root has its own point, and two child layers have points at the same spot. The child
    // layers answer first, and within Upper the later object, ID 2, is the one returned.
    TGMapObjectRef hit = root.ObjectAtLL(at);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetLayer(), &upper);
    EXPECT_EQ(hit->GetObjectID(), 2u);

    // A disabled layer and then an invisible one are passed over, until only the root's own point
    // is left.
    upper.SetEnabled(false);
    EXPECT_EQ(root.ObjectAtLL(at)->GetLayer(), &lower);
    lower.SetVisible(false);
    EXPECT_EQ(root.ObjectAtLL(at)->GetLayer(), &root);
    EXPECT_FALSE(root.ObjectAtLL(Degrees(-60, -60)));

    // A title under the point answers first, from the root layer only.
    upper.SetEnabled(true);
    const TGMapObjectRef titled = lower.GetObjectSource().ObjectByID(1);
    lower.SetVisible(true);
    // Once a title is queued on Lower's object, root.ObjectAtLL returns that object before any
    // layer's objects. Upper, which is not the root, does not consult the title queue.
    globe.labels.BeginLayer(lower);
    TGFont font;
    globe.labels.AddTitle(*titled, "Title", font, taCenter, 0, guPixel);
    EXPECT_EQ(root.ObjectAtLL(at).get(), titled.get());
    EXPECT_EQ(upper.ObjectAtLL(at)->GetLayer(), &upper);

    TPoint screen;
    // ObjectAtXY gives the same answer from the projected screen point.
    ASSERT_TRUE(globe.projector.LLToXY(at.Longitude, at.Latitude, screen));
    EXPECT_EQ(root.ObjectAtXY(screen.X, screen.Y).get(), titled.get());
}

TEST_F(LayerTreeTest, HitTestAcross180Degrees)
{
    TGLayer& layer = child(root, "Dateline");
    layer.GetObjectSource().Add(MakePoint(179.9, 0));
    layer.GetObjectSource().Add(MakePoint(0, 0));
    // Hit tests wrap around 180 degrees: -179.95 lies 0.15 degrees from the point at 179.9, while
    // -170 is too far from both points.
    const TGMapObjectRef hit = layer.ObjectAtLL(Degrees(-179.95, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetObjectID(), 1u);
    EXPECT_FALSE(layer.ObjectAtLL(Degrees(-170, 0)));

    // A polygon across the meridian is hit in either half, and in its hole.
    std::vector<std::unique_ptr<TGPointStore>> chains;
    // Each ring lists both 180 and -180 so that it crosses the meridian, and the second ring lies
    // inside the first.
    chains.push_back(Chain(
        {{170, 20}, {180, 20}, {-180, 20}, {-170, 20}, {-170, 40}, {-180, 40}, {180, 40}, {170, 40}}));
    chains.push_back(Chain({{175, 25}, {180, 25}, {-180, 25}, {-175, 25}, {-175, 35}, {-180, 35}, {180, 35}, {175, 35}}));
    layer.GetObjectSource().Add(MakePoly(true, std::move(chains)));
    // -172 and 172 fall between the rings, while 179 and -179 fall inside the inner ring; all four
    // hit the polygon, which is object 3.
    for (const double longitude : {-172.0, 172.0, 179.0, -179.0})
        EXPECT_EQ(layer.ObjectAtLL(Degrees(longitude, 30))->GetObjectID(), 3u) << longitude;
    EXPECT_FALSE(layer.ObjectAtLL(Degrees(150, 30)));
    // InMER also handles the crossing: a 4 by 4 degree rectangle at (177, 28) meets the polygon.
    EXPECT_TRUE(layer.GetObjectSource().ObjectByID(3)->InMER(DegreesToMER(177, 28, 4, 4)));
}

TEST_F(LayerTreeTest, HitToleranceGrowsWithThePresentersSymbols)
{
    TGLayer& layer = child(root, "Symbols");
    // With no presenters, the tolerance is the projector's pixel tolerance.
    const std::int32_t base = layer.HitTolerance();
    EXPECT_EQ(base, globe.projector.PixelTolerance());
    auto source = std::make_unique<RecordingPresenter>(globe.Globe());
    source->extraHitRadius = 100;
    layer.GetObjectSource().Presenters().Add(std::move(source));
    // The object source's presenters add their extra hit radius only while the layer has none of
    // its own. Once it has one, only the layer's presenters count, so 100 is replaced by 7.
    EXPECT_EQ(layer.HitTolerance(), base + 100);
    auto own = std::make_unique<RecordingPresenter>(globe.Globe());
    own->extraHitRadius = 7;
    layer.Presenters().Add(std::move(own));
    EXPECT_EQ(layer.HitTolerance(), base + 7);  // the layer's own presenters win
}

TEST_F(LayerTreeTest, PresentersAreFoundInTheLayerItsAncestorsThenTheSource)
{
    TGLayer& middle = child(root, "Middle");
    TGLayer& leaf = child(middle, "Leaf");
    const auto add = [this](IGPresenterStore& store, std::int32_t id, std::int32_t column) {
        auto made = std::make_unique<RecordingPresenter>(globe.Globe());
        made->SetPresenterID(id);
        made->SetTitleColumn(column);
        store.Add(std::move(made));
    };
    add(root.Presenters(), 1, 10);
    add(middle.Presenters(), 1, 20);
    add(leaf.GetObjectSource().Presenters(), 1, 30);
    add(leaf.GetObjectSource().Presenters(), 2, 40);
    // Lookup tries the leaf, then its ancestors nearest first, then the leaf's object source. ID 1
    // is found in Middle (20) ahead of Root (10) and the source (30), while ID 2 exists only in
    // the source (40). IDs 0 and 3 find nothing.
    EXPECT_EQ(leaf.FindPresenter(1)->TitleColumn(), 20);
    EXPECT_EQ(leaf.FindPresenter(2)->TitleColumn(), 40);
    EXPECT_EQ(leaf.FindPresenter(0), nullptr);
    EXPECT_EQ(leaf.FindPresenter(3), nullptr);
    // LayerOfPresenter searches the store's tree for the layer that owns a given presenter.
    EXPECT_EQ(root.Layers().LayerOfPresenter(middle.Presenters().PresenterByID(1)), &middle);
}

TEST_F(LayerTreeTest, StoreFindsMovesRemovesAndRefusesBadIndexes)
{
    TGLayer& a = child(root, "Alpha");
    TGLayer& b = child(root, "Beta");
    TGLayer& c = child(b, "Gamma");
    TGLayerStore& store = root.Layers();
    // Name lookups ignore case and search only the store's direct children, so Gamma, which sits
    // under Beta, is not found; LayerByID, which looks up by source ID, does reach it.
    EXPECT_EQ(store.IndexOfName("bETA"), 1);
    EXPECT_EQ(store.IndexOfName("Gamma"), -1);
    EXPECT_EQ(store.LayerByName("alpha"), &a);
    EXPECT_EQ(store.LayerByID(c.GetSourceID()), &c);
    EXPECT_EQ(b.Index(), 1);
    // An index outside 0 to count - 1 throws EGException with this message.
    try {
        store.GetLayer(2);
        FAIL() << "no error";
    } catch (const EGException& error) {
        EXPECT_STREQ(error.what(), "TGGlobe.GetLayer: Bad layer index 2");
    }
    EXPECT_THROW(store.GetLayer(-1), EGException);

    const int changes = globe.layerChanges;
    // SetIndex moves the layer within its store and reports one layer change to the globe.
    b.SetIndex(0);
    EXPECT_EQ(store.IndexOf(&b), 0);
    EXPECT_EQ(globe.layerChanges, changes + 1);
    store.Move(0, 5);  // out of range: nothing moves, but the globe hears of it
    EXPECT_EQ(store.IndexOf(&b), 0);

    // Adding a layer that already has a parent moves it out of that parent's store and returns its
    // new index. Adding it again leaves it in place and returns the same index.
    EXPECT_EQ(store.Add(c), 2);  // moved up from Beta
    EXPECT_EQ(c.Parent(), &root);
    EXPECT_EQ(b.Layers().GetCount(), 0);
    EXPECT_EQ(store.Add(c), 2);

    // Remove hands ownership back and clears the parent, and removing nullptr returns an empty
    // pointer.
    std::unique_ptr<TGLayer> removed = store.Remove(&a);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->Parent(), nullptr);
    EXPECT_EQ(store.GetCount(), 2);
    EXPECT_FALSE(store.Remove(nullptr));
}

TEST_F(LayerTreeTest, ClearKeepsNameAndOpacityButDropsEverythingElse)
{
    TGLayer& layer = child(root, "Kept");
    child(layer, "Child");
    layer.SetAlphaBlend(100);
    layer.SetVisible(false);
    layer.SetZoomMin(10);
    layer.GetObjectSource().Add(MakePoint(0, 0));
    layer.Selection().Add(1);
    layer.Presenters().Add(std::make_unique<TGPresenter>(globe.Globe()));
    // Clear keeps the name and alpha but resets Visible to true and the zoom minimum to 0. It also
    // empties the objects, selection, presenters and child layers.
    layer.Clear();
    EXPECT_EQ(layer.GetName(), "Kept");
    EXPECT_EQ(layer.AlphaBlend(), 100);
    EXPECT_TRUE(layer.Visible());
    EXPECT_EQ(layer.ZoomMin(), 0u);
    EXPECT_EQ(layer.GetObjectSource().GetObjectCount(), 0u);
    EXPECT_EQ(layer.Selection().Count(), 0);
    EXPECT_EQ(layer.Presenters().GetCount(), 0);
    EXPECT_EQ(layer.Layers().GetCount(), 0);
}

TEST_F(LayerTreeTest, ColumnsAndTitleColumnByName)
{
    TGLayer& layer = child(root, "Columns");
    // Quoted names may contain spaces. Names are compared without case and returned upper-cased,
    // and an index past the last column gives an empty name.
    layer.GetObjectSource().SetColumnNames("Name,\"Long name\",Size");
    EXPECT_EQ(layer.ColumnIndex("long NAME"), 1);
    EXPECT_EQ(layer.ColumnIndex("Other"), -1);
    EXPECT_EQ(layer.ColumnName(2), "SIZE");
    EXPECT_EQ(layer.ColumnName(3), "");
    layer.SetTitleColumnName("size");
    EXPECT_EQ(layer.TitleColumn(), 2);
    // An unknown title column name leaves the title column unchanged.
    layer.SetTitleColumnName("missing");
    EXPECT_EQ(layer.TitleColumn(), 2);
    EXPECT_EQ(layer.TitleColumnName(), "SIZE");
}

TEST_F(LayerTreeTest, LayerXmlLeavesDefaultsOutAndRoundTrips)
{
    TGLayer& plain = child(root, "Plain");
    TGXML_Document plainDocument("Layer");
    plain.SaveEnvironment(plainDocument.Root());
    const TGXML_Element& saved = plainDocument.Root();
    // A default layer writes only Class, Name and Index, with Class first, plus an ObjectSource
    // element; empty presenter and child stores write no elements.
    EXPECT_EQ(saved.AttributeCount(), 3);
    EXPECT_EQ(saved.AttributeName(0), "Class");
    EXPECT_EQ(saved.GetAttribute("Name"), "Plain");
    EXPECT_EQ(saved.GetAttribute("Index"), "0");
    EXPECT_TRUE(saved.FindElement("ObjectSource"));
    EXPECT_FALSE(saved.FindElement("Presenters"));
    EXPECT_FALSE(saved.FindElement("Layers"));

    TGLayer& full = child(root, "Full");
    full.SetAlphaBlend(90);
    full.SetEnabled(false);
    full.SetNoInterrupt(true);
    full.SetRenderAllObjects(true);
    full.SetSelectable(false);
    full.SetShowTitles(false);
    full.SetTitleColumn(2);
    full.SetZoomUnits(guMile);
    full.SetZoomMin(5);
    full.SetZoomMax(500);
    full.SetSurfaceAlpha(7);
    full.SetSurfaceTransparentColor(clRed);
    full.UserXML().SetAttribute("Mine", "yes");
    full.Presenters().Add(std::make_unique<RecordingPresenter>(globe.Globe()));
    full.GetObjectSource().SetColumnNames("Name");
    child(full, "Inner").SetAlphaBlend(3);
    // A child with no name is left out, so the saved Layers element holds only Inner.
    child(full, "");  // unnamed: not saved
    TGXML_Document document("Layer");
    full.SaveEnvironment(document.Root());
    const std::string text = document.SaveToString();
    EXPECT_EQ(document.Root().FindElement("Layers")->ElementCount("Layer"), 1);

    // Loading into a root of another globe makes the layers anew.
    TestGlobe other;
    TGXML_Document read("Layer");
    read.LoadFromString(text);
    auto loaded = std::make_unique<TGLayer>(other.Globe());
    TGLayer& copy = *loaded;
    other.root->Layers().Add(std::move(loaded));
    other.root->Layers().Add(std::make_unique<TGLayer>(other.Globe()));
    // Loading restores each saved setting, the source ID, the user XML, the presenter and the one
    // named child.
    copy.LoadEnvironment(&read.Root());
    EXPECT_EQ(copy.GetName(), "Full");
    EXPECT_EQ(copy.AlphaBlend(), 90);
    EXPECT_FALSE(copy.Enabled());
    EXPECT_TRUE(copy.NoInterrupt());
    EXPECT_TRUE(copy.RenderAllObjects());
    EXPECT_EQ(copy.ZoomUnits(), guMile);
    EXPECT_EQ(copy.ZoomMax(), 500u);
    EXPECT_EQ(copy.SurfaceTransparentColor(), clRed);
    EXPECT_EQ(copy.UserXML().GetAttribute("Mine"), "yes");
    EXPECT_EQ(copy.Presenters().GetCount(), 1);
    EXPECT_EQ(copy.GetSourceID(), full.GetSourceID());
    ASSERT_EQ(copy.Layers().GetCount(), 1);
    EXPECT_EQ(copy.Layers().GetLayer(0).AlphaBlend(), 3);
    TGXML_Document again("Layer");
    copy.SaveEnvironment(again.Root());
    // Saving the loaded copy reproduces the saved text exactly, so nothing is lost or reordered
    // along the way.
    EXPECT_EQ(again.SaveToString(), text);
}

TEST_F(LayerTreeTest, LoadingFindsLayersByTheirSourceIdOrByName)
{
    TGLayer& byName = child(root, "Named");
    TGLayer& holder = child(root, "Holder");
    TGLayer& byID = child(holder, "Deep");
    const std::string deepID = GuidToString(byID.GetSourceID());

    TGXML_Document document("Layers");
    // The first element matches an existing layer by name and the second by the ID of its object
    // source. The third matches nothing and is created.
    document.LoadFromString("<Layers><Layer Class=\"TGLayer\" Name=\"Named\" Alpha=\"5\"><ObjectSource /></Layer>"
                            "<Layer Class=\"TGLayer\" Name=\"Renamed\"><ObjectSource ID=\"" +
                            deepID +
                            "\" /></Layer>"
                            "<Layer Class=\"TGLayer\" Name=\"New\" /></Layers>");
    TGLayer& target = child(root, "Target");
    target.Layers().LoadEnvironment(&document.Root());
    ASSERT_EQ(target.Layers().GetCount(), 3);
    EXPECT_EQ(&target.Layers().GetLayer(0), &byName);
    EXPECT_EQ(byName.AlphaBlend(), 5);
    // The layer found by source ID moves from its old parent into this store and takes the
    // element's name. The layer found by name takes the element's alpha.
    EXPECT_EQ(&target.Layers().GetLayer(1), &byID);  // moved here from Holder
    EXPECT_EQ(byID.GetName(), "Renamed");
    EXPECT_EQ(holder.Layers().GetCount(), 0);
    EXPECT_EQ(target.Layers().GetLayer(2).GetName(), "New");

    TGXML_Element unknown("Layer");
    unknown.SetAttribute("Class", "TGNoSuchLayer");
    unknown.SetAttribute("Name", "Nowhere");
    // An unknown class name or an unreadable ZoomUnits value makes LoadLayer throw.
    EXPECT_THROW(target.Layers().LoadLayer(unknown), EGException);
    TGXML_Element badUnits("Layer");
    badUnits.SetAttribute("Class", "TGLayer");
    badUnits.SetAttribute("ZoomUnits", "XX");
    EXPECT_THROW(target.Layers().LoadLayer(badUnits), EGException);

    // An element naming an ancestor of the store does not move it below itself.
    TGXML_Element ancestor("Layer");
    ancestor.SetAttribute("Class", "TGLayer");
    ancestor.AddElement("ObjectSource").SetAttribute("ID", GuidToString(target.GetSourceID()));
    // Target's own source ID would move target below itself, so LoadLayer makes a new layer
    // instead and leaves target under the root.
    TGLayer* made = target.Layers().LoadLayer(ancestor);
    ASSERT_TRUE(made);
    EXPECT_NE(made, &target);
    EXPECT_EQ(target.Parent(), &root);
}

TEST_F(LayerTreeTest, CloneAndAssignCopyTheLayerWithItsObjects)
{
    TGLayer& layer = child(root, "Source");
    layer.GetObjectSource().Add(MakePoint(1, 1, 0, "x"));
    layer.SetZoomMin(500);
    layer.SetZoomUnits(guMile);
    layer.Presenters().Add(std::make_unique<RecordingPresenter>(globe.Globe()));
    // Clone copies the name, objects, presenters and zoom settings into a new layer.
    const std::unique_ptr<TGLayer> copy = layer.Clone();
    EXPECT_EQ(copy->GetName(), "Source");
    EXPECT_EQ(copy->GetObjectSource().GetObjectCount(), 1u);
    EXPECT_EQ(copy->GetObjectSource().ObjectByID(1)->GetObjectDataCSL(), "x");
    EXPECT_EQ(copy->Presenters().GetCount(), 1);
    EXPECT_EQ(copy->ZoomUnits(), guMile);

    TGLayerStore& store = root.Layers();
    const int before = store.GetCount();
    // Assign adds a copy of the given layer to the store, so the count grows by one while the
    // source layer stays where it is.
    store.Assign(layer);
    EXPECT_EQ(store.GetCount(), before + 1);
}

}  // namespace
}  // namespace orvane::engine
