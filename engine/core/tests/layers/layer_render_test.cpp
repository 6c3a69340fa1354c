/*
 * Renders layer trees of a test globe into a recording renderer and checks what was drawn, in what
 * order, and when drawing stops. Each test builds layers under the globe's root and adds points
 * and polygons whose presenter IDs pick RecordingPresenter instances. Those presenters write each
 * begin, draw and end to a static log. After RenderAll the tests compare that log, the globe's
 * before, after and check events, and the renderer's shapes, chains, pixels and titles. Objects
 * whose presenter ID is 0 or unknown get the layer's default drawing. The interrupt fixture fills
 * the root with enough objects to reach the periodic checks that the globe counts and can trigger.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/tests/objects_test_support.h"

namespace orvane::engine {
namespace {

using testing_support::Chain;
using testing_support::Degrees;
using testing_support::MakePoint;
using testing_support::MakePoly;
using testing_support::RecordingPresenter;
using testing_support::TestGlobe;

class LayerRenderTest : public ::testing::Test {
protected:
    // RecordingPresenter's log is static and shared by every test, so it is cleared before each
    // one. The root is named so that log lines and events can refer to it.
    void SetUp() override
    {
        RecordingPresenter::Register();
        RecordingPresenter::Log().clear();
        globe.root->SetName("Root");
    }
    TGLayer& child(TGLayer& parent, const std::string& name)
    {
        auto layer = std::make_unique<TGLayer>(globe.Globe());
        layer->SetName(name);
        TGLayer& added = *layer;
        parent.Layers().Add(std::move(layer));
        return added;
    }
    // Adds a RecordingPresenter with the given ID; a nonzero next ID chains another presenter
    // after it for the same object.
    RecordingPresenter& presenter(TGPresenterStore& store, std::int32_t id, std::int32_t next = 0)
    {
        auto made = std::make_unique<RecordingPresenter>(globe.Globe());
        made->SetPresenterID(id);
        made->SetNextPresenterID(next);
        RecordingPresenter& kept = *made;
        store.Add(std::move(made));
        return kept;
    }
    std::vector<std::string> shapeKinds() const
    {
        std::vector<std::string> kinds;
        for (const auto& shape : globe.renderer.Shapes())
            kinds.push_back(shape.ShapeKind == TGRecordingRenderer::Shape::Ellipse ? "ellipse" : "rectangle");
        return kinds;
    }
    TestGlobe globe;
};

TEST_F(LayerRenderTest, ATreeOfLayersDrawsThroughItsPresentersInOrder)
{
    TGLayer& root = *globe.root;
    RecordingPresenter& titled = presenter(root.Presenters(), 1);
    titled.SetTitleAlignment(taCenter);
    root.GetObjectSource().Add(MakePoint(0, 0, 1, "A"));

    TGLayer& towns = child(root, "Towns");
    presenter(towns.Presenters(), 2, 3);
    presenter(towns.Presenters(), 3);
    towns.GetObjectSource().Add(MakePoint(10, 10, 2, "One"));
    towns.GetObjectSource().Add(MakePoint(20, 20, 1, "Two"));  // the root's presenter draws it
    towns.GetObjectSource().Add(MakePoint(30, 30, 0, "Three"));
    const auto hidden = MakePoint(40, 40, 2);
    hidden->SetHidden(true);
    towns.GetObjectSource().Add(hidden);

    TGLayer& roads = child(root, "Roads");
    std::vector<std::unique_ptr<TGPointStore>> line;
    line.push_back(Chain({{-10, -10}, {-20, -10}}));
    roads.GetObjectSource().Add(MakePoly(false, std::move(line)));
    std::vector<std::unique_ptr<TGPointStore>> area;
    area.push_back(Chain({{-30, -30}, {-40, -30}, {-40, -40}}));
    roads.GetObjectSource().Add(MakePoly(true, std::move(area), 9));  // no presenter 9: default drawing

    globe.RenderAll();

    // Presenter passes are per layer, so presenter 1 begins again in Towns for object Two. Chained
    // presenters 2 and 3 both draw object One. Three (ID 0) and the hidden object reach no
    // presenter. The ends come after all of a layer's objects, in the order the passes began.
    EXPECT_EQ(RecordingPresenter::Log(),
              (std::vector<std::string>{"begin 1 Root", "draw 1 #1", "end 1 Root", "begin 2 Towns", "draw 2 #1",
                                        "begin 3 Towns", "draw 3 #1", "begin 1 Towns", "draw 1 #2", "end 2 Towns",
                                        "end 3 Towns", "end 1 Towns"}));
    // Child layers render between the parent's before and after events, one after another in store
    // order.
    EXPECT_EQ(globe.events, (std::vector<std::string>{"before Root", "before Towns", "after Towns", "before Roads",
                                                      "after Roads", "after Root"}));
    // RecordingPresenter draws a 2 by 2 rectangle, and the default drawing of point Three is a 4
    // by 4 ellipse. So only the last shape is an ellipse, and shape 2 is presenter 3's copy of
    // One.
    EXPECT_EQ(shapeKinds(), (std::vector<std::string>{"rectangle", "rectangle", "rectangle", "rectangle", "ellipse"}));
    const auto& shapes = globe.renderer.Shapes();
    // 3 pixels a degree from the centre (540, 270).
    EXPECT_EQ(shapes[0].Rect, (TRect{539, 269, 541, 271}));
    // Latitude grows upward: (10, 10) is 30 pixels right of and 30 above the centre, which gives a
    // rectangle around (570, 240).
    EXPECT_EQ(shapes[1].Rect, (TRect{569, 239, 571, 241}));
    EXPECT_EQ(shapes[3].Rect, (TRect{599, 209, 601, 211}));
    EXPECT_EQ(shapes[4].Rect, (TRect{628, 178, 632, 182}));
    ASSERT_EQ(globe.renderer.Chains().size(), 2u);
    EXPECT_FALSE(globe.renderer.Chains()[0].Closed);
    // The open road starts at (-10, -10): 540 - 30 = 510 and 270 + 30 = 300.
    EXPECT_EQ(globe.renderer.Chains()[0].Points.front(), (TPoint{510, 300}));
    // The area names presenter 9, which no store holds, so it falls back to a default closed
    // chain.
    EXPECT_TRUE(globe.renderer.Chains()[1].Closed);
    ASSERT_EQ(globe.renderer.Titles().size(), 2u);
    // Only objects drawn by presenter 1, the one with a title alignment, get titles: A in the root
    // and Two in Towns.
    EXPECT_EQ(globe.renderer.Titles()[0].Text, "A");
    EXPECT_EQ(globe.renderer.Titles()[1].Text, "Two");
}

TEST_F(LayerRenderTest, ZoomLimitsAreInclusiveAndKeepTheirMeaningAcrossUnits)
{
    TGLayer& layer = child(*globe.root, "Zoomed");
    // The current view distance in globe units, used as the exact edge of each zoom limit.
    const auto distance = static_cast<std::uint32_t>(globe.projector.ViewDistance());
    ASSERT_GT(distance, 1u);
    layer.SetZoomUnits(guGlobeUnit);
    struct Case {
        std::uint32_t min, max;
        bool shown;
    };
    // A limit of 0 means no limit, and both limits are inclusive. A minimum one above the distance
    // hides the layer, and so does a maximum one below it.
    for (const Case& c : {Case{0, 0, true}, Case{distance, 0, true}, Case{distance + 1, 0, false},
                          Case{0, distance, true}, Case{0, distance - 1, false}, Case{distance, distance, true}}) {
        layer.SetZoomMin(c.min);
        layer.SetZoomMax(c.max);
        EXPECT_EQ(layer.InZoomRange(), c.shown) << c.min << ".." << c.max;
    }
    // An invisible layer is never in zoom range, even with no limits.
    layer.SetVisible(false);
    layer.SetZoomMin(0);
    layer.SetZoomMax(0);
    EXPECT_FALSE(layer.InZoomRange());

    layer.SetZoomUnits(guKilometer);
    layer.SetZoomMin(500);
    layer.SetZoomMax(0);
    // Changing units converts the stored limits: 500 km is about 310.7 miles, kept as 311, while a
    // 0 limit stays 0.
    layer.SetZoomUnits(guMile);
    EXPECT_EQ(layer.ZoomMin(), 311u);
    EXPECT_EQ(layer.ZoomMax(), 0u);
}

TEST_F(LayerRenderTest, SmallObjectsBecomeOnePixelUnlessAllObjectsAreRendered)
{
    TGLayer& layer = *globe.root;
    std::vector<std::unique_ptr<TGPointStore>> tiny;
    tiny.push_back(Chain({{10, 10}, {10.4, 10}, {10.4, 10.4}}));  // 1.2 pixels wide
    layer.GetObjectSource().Add(MakePoly(true, std::move(tiny)));
    globe.RenderAll();
    // 1.5 and 0.75 pixels at 3 pixels a degree.
    EXPECT_EQ(layer.MinObjectSize(), 2'700'000);
    // At 3 pixels a degree, 1.5 pixels is half a degree, or 2'700'000 units, and the 0.75-pixel
    // cull size is half that. The polygon's 1.2 pixels lie between the two, so it is not culled
    // but is drawn as a single pixel.
    EXPECT_EQ(layer.GetObjectSource().CullSize(), 1'350'000);
    ASSERT_EQ(globe.renderer.Pixels().size(), 1u);
    // The pixel sits at x = 540 + 3 × 10 = 570, the projection of the polygon's longitude 10.
    EXPECT_EQ(globe.renderer.Pixels()[0].X, 570);
    EXPECT_EQ(globe.renderer.Pixels()[0].Color, 0x808080u);
    EXPECT_TRUE(globe.renderer.Chains().empty());

    globe.renderer.Forget();
    // With RenderAllObjects both sizes drop to 0, and the polygon is drawn as its chain.
    layer.SetRenderAllObjects(true);
    globe.RenderAll();
    EXPECT_EQ(layer.MinObjectSize(), 0);
    EXPECT_EQ(layer.GetObjectSource().CullSize(), 0);
    EXPECT_TRUE(globe.renderer.Pixels().empty());
    EXPECT_EQ(globe.renderer.Chains().size(), 1u);
}

TEST_F(LayerRenderTest, DefaultDrawingUsesTheEffectiveAlphaOrTheSelectedAttributes)
{
    TGLayer& parent = child(*globe.root, "Parent");
    TGLayer& layer = child(parent, "Layer");
    parent.SetAlphaBlend(128);
    layer.SetAlphaBlend(128);
    // Effective alpha combines the layer's alpha with its parent's on a 0 to 255 scale: 128 × 128
    // / 255 ≈ 64, and 255 × 128 / 255 = 128.
    EXPECT_EQ(layer.EffectiveAlpha(), 64);
    layer.SetAlphaBlend(255);
    EXPECT_EQ(layer.EffectiveAlpha(), 128);
    layer.SetAlphaBlend(128);

    std::vector<std::unique_ptr<TGPointStore>> chains;
    chains.push_back(Chain({{0, 0}, {10, 0}, {10, 10}}));
    layer.GetObjectSource().Add(MakePoly(true, std::move(chains)));
    std::vector<std::unique_ptr<TGPointStore>> selectedChains;
    selectedChains.push_back(Chain({{20, 0}, {30, 0}, {30, 10}}));
    layer.GetObjectSource().Add(MakePoly(true, std::move(selectedChains)));
    layer.GetObjectSource().ObjectByID(2)->SetSelected(true);
    globe.renderer.SelectedPen().SetColor(clRed);
    globe.RenderAll();
    ASSERT_EQ(globe.renderer.Chains().size(), 2u);
    // Default drawing uses the effective alpha and a black pen, except for a selected object,
    // which takes the renderer's selected pen.
    EXPECT_EQ(globe.renderer.Chains()[0].Alpha, 64);
    EXPECT_EQ(globe.renderer.Chains()[0].Pen.Color(), clBlack);
    EXPECT_EQ(globe.renderer.Chains()[1].Pen.Color(), clRed);
}

// The interrupt tests share one tree. The root holds a hidden point, 300 default-drawn points and
// one point for presenter 1, and it has a child layer with one more point. 302 shapes therefore
// means every visible object was drawn.
class LayerInterruptTest : public LayerRenderTest {
protected:
    // 300 points drawn by default, after one hidden point, with a child layer.
    void fill()
    {
        TGLayer& layer = *globe.root;
        const auto hidden = MakePoint(0, 0);
        hidden->SetHidden(true);
        layer.GetObjectSource().Add(hidden);
        for (int i = 0; i < 300; ++i)
            layer.GetObjectSource().Add(MakePoint(i % 100, i / 100));
        presenter(layer.Presenters(), 1);
        layer.GetObjectSource().Add(MakePoint(5, 5, 1));  // its presenter's pass never ends
        child(layer, "Child").GetObjectSource().Add(MakePoint(-5, -5));
    }
};

TEST_F(LayerInterruptTest, NoChecksWithoutPeriodicUpdates)
{
    fill();
    globe.RenderAll();
    EXPECT_EQ(globe.periodicChecks, 0);
    // Without a periodic update time no check is made and all 302 shapes appear: 300 default
    // points, one presenter rectangle and the child's point.
    EXPECT_EQ(globe.renderer.Shapes().size(), 302u);
}

TEST_F(LayerInterruptTest, ChecksEvery128VisibleObjectsAndStopsEverythingWhenInterrupted)
{
    fill();
    globe.periodicUpdateTime = 50;
    globe.RenderAll();
    EXPECT_EQ(globe.periodicChecks, 2);  // after 128 and 256 of the 301 objects of the root
    EXPECT_EQ(globe.renderer.Shapes().size(), 302u);

    globe.renderer.Forget();
    globe.events.clear();
    globe.periodicChecks = 0;
    // The first check interrupts, so drawing stops after the 128 counted objects. The root's after
    // event never comes, the child layer is skipped, and presenter 1 never begins.
    globe.interruptAtCheck = 1;
    RecordingPresenter::Log().clear();
    globe.RenderAll();
    // The hidden first object is not counted: all 128 visible ones before the check are drawn.
    EXPECT_EQ(globe.periodicChecks, 1);
    EXPECT_EQ(globe.renderer.Shapes().size(), 128u);
    EXPECT_EQ(globe.events, (std::vector<std::string>{"before Root", "check"}));
    EXPECT_TRUE(RecordingPresenter::Log().empty());
}

TEST_F(LayerInterruptTest, ALayerThatMustNotBeInterruptedDrawsToTheEnd)
{
    fill();
    globe.periodicUpdateTime = 50;
    globe.interruptAtCheck = 1;
    // NoInterrupt makes the root skip its checks altogether, so the interrupt set for check 1 is
    // never reached.
    globe.root->SetNoInterrupt(true);
    globe.RenderAll();
    EXPECT_EQ(globe.periodicChecks, 0);
    EXPECT_GE(globe.renderer.Shapes().size(), 301u);
}

// Collects the engine log's lines.
class CapturedLog : public TGLogSink {
public:
    void WriteLine(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

TEST_F(LayerRenderTest, PresenterChainsStopAtHiddenPresentersAndAtTheFirstRepeat)
{
    TGLayer& layer = *globe.root;
    presenter(layer.Presenters(), 5, 6);
    presenter(layer.Presenters(), 6, 5);
    presenter(layer.Presenters(), 7, 8).SetHidden(true);
    presenter(layer.Presenters(), 8);
    layer.GetObjectSource().Add(MakePoint(0, 0, 5));
    layer.GetObjectSource().Add(MakePoint(1, 1, 5));
    layer.GetObjectSource().Add(MakePoint(2, 2, 7));
    // Created before rendering so that the pass's log lines are collected.
    CapturedLog log;
    globe.RenderAll();
    // Presenter 5 chains to 6 and back to 5; the chain stops at the repeat, so each point is drawn
    // once by each presenter. Presenter 7 is hidden, so it begins but draws nothing, and its next
    // presenter, 8, is never reached. The ends follow in begin order.
    EXPECT_EQ(RecordingPresenter::Log(),
              (std::vector<std::string>{"begin 5 Root", "draw 5 #1", "begin 6 Root", "draw 6 #1", "draw 5 #2",
                                        "draw 6 #2", "begin 7 Root", "end 5 Root", "end 6 Root", "end 7 Root"}));
    ASSERT_EQ(log.lines.size(), 1u);  // once a pass, not once an object
    EXPECT_NE(log.lines[0].find("returns to presenter 5"), std::string::npos);
}

TEST_F(LayerRenderTest, TitlesOnlyWhenTheLayerShowsThem)
{
    TGLayer& layer = *globe.root;
    presenter(layer.Presenters(), 1).SetTitleAlignment(taCenter);
    layer.GetObjectSource().Add(MakePoint(0, 0, 1, "Ayr"));
    // With ShowTitles off, the presenter's title alignment is ignored.
    layer.SetShowTitles(false);
    globe.RenderAll();
    EXPECT_TRUE(globe.renderer.Titles().empty());
    layer.SetShowTitles(true);
    globe.RenderAll();
    EXPECT_EQ(globe.renderer.Titles().size(), 1u);
}

TEST_F(LayerRenderTest, FlagChangesInterruptOnlyWithPeriodicUpdates)
{
    TGLayer& layer = *globe.root;
    const int redraws = globe.redraws;
    // Changing a flag requests one redraw without interrupting, and setting the same value again
    // requests nothing.
    layer.SetSelectable(false);
    EXPECT_FALSE(globe.interrupted);
    EXPECT_EQ(globe.redraws, redraws + 1);
    layer.SetSelectable(false);
    EXPECT_EQ(globe.redraws, redraws + 1);
    // With periodic updates on, a flag change interrupts the current render instead.
    globe.periodicUpdateTime = 10;
    layer.SetSelectable(true);
    EXPECT_TRUE(globe.interrupted);
}

}  // namespace
}  // namespace orvane::engine
