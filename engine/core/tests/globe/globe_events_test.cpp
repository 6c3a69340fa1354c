// The globe's events and settings: what fires, in which order, around a paint, a render into a
// canvas and the other triggers; clicks handing over the object; the setters that redraw.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/globe/globe.h"
#include "engine/core/layers/globe_selection.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/tests/objects_test_support.h"
#include "engine/core/tests/sdb_test_support.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/xml/xml_document.h"

namespace orvane::engine {
namespace {

using testing_support::MakePoint;

// A flat world of 360 x 180 pixels (a pixel a degree) with a layer "Cities" holding Lyon.
class GlobeEventsTest : public ::testing::Test, private IGGlobeListener {
protected:
    // Setup steps run before the fixture is added as a listener, so any notifications they raise
    // never reach log_.
    GlobeEventsTest() : globe_(std::make_unique<TGRecordingRenderer>())
    {
        globe_.SetClientSize(360, 180);
        globe_.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
        globe_.Projector().SetXRotation(0);
        globe_.Projector().SetYRotation(0);
        globe_.FitWorld();
        globe_.Graticule().SetDrawMode(gdBehind);
        auto cities = std::make_unique<TGLayer>(&globe_);
        cities->SetName("Cities");
        // Kept in the fixture so the click test can check that OnObjectClick receives this same
        // object rather than an equal one.
        lyon_ = MakePoint(4.8, 45.8, -1, "Lyon");
        cities->GetObjectSource().Add(lyon_);
        // The pointer is taken before the move hands ownership to the root layer's store; it stays
        // usable only while that store keeps the layer.
        cities_ = cities.get();
        globe_.RootLayer()->Layers().Add(std::move(cities));
        globe_.AddListener(*this);
    }
    // Members are destroyed in reverse order, so log_ is gone before globe_; removing the listener
    // first keeps globe_'s teardown from calling GlobeNotify into a destroyed vector.
    ~GlobeEventsTest() override { globe_.RemoveListener(*this); }

    // Records every event and listener code into log_.
    void RecordAll()
    {
        TGGlobeEvents& events = globe_.Events();
        // The outer lambda takes the label by value and the returned handler captures its own
        // copy, so every event keeps its own name after note returns.
        auto note = [this](std::string what) { return [this, what] { log_.push_back(what); }; };
        events.OnBeforeRender = note("BeforeRender");
        events.OnAfterRender = note("AfterRender");
        events.OnRender = note("Render");
        events.OnPaint = note("Paint");
        events.OnPaintGraticule = note("PaintGraticule");
        // The root layer has an empty name, so its pass is logged as a bare "BeforeLayer:" around
        // the nested "Cities" entries.
        events.OnBeforeLayerRender = [this](TGLayer& layer) { log_.push_back("BeforeLayer:" + layer.GetName()); };
        events.OnAfterLayerRender = [this](TGLayer& layer) { log_.push_back("AfterLayer:" + layer.GetName()); };
        // Objects are named by their CSL data, so Lyon, made with the text "Lyon", is logged as
        // "Object:Cities/Lyon".
        events.OnObjectRender = [this](TGLayer& layer, IGMapPoint& object, TGRenderStateSet) {
            log_.push_back("Object:" + layer.GetName() + "/" + object.GetObjectDataCSL());
        };
        events.OnMouseEnter = note("MouseEnter");
        events.OnMouseLeave = note("MouseLeave");
        events.OnSaveEnvironment = [this](TGXML_Document&) { log_.push_back("SaveEnvironment"); };
    }

    // Projects a longitude and latitude in degrees to a client pixel with the current view, so the
    // mouse tests can press exactly where an object is drawn.
    TPoint Screen(double longitude, double latitude)
    {
        TPoint at;
        globe_.Projector().PointLLToXY(DegreesToPointLL(longitude, latitude), at);
        return at;
    }

    TGGlobe globe_;
    TGLayer* cities_ = nullptr;
    TGMapObjectRef lyon_;
    std::vector<std::string> log_;

private:
    // The code is logged as a plain number; the tests expect the values 1 and 2 without naming
    // them.
    void GlobeNotify(TGGlobe&, TGGlobeNotification code) override
    {
        log_.push_back("Listener:" + std::to_string(static_cast<int>(code)));
    }
};

TEST_F(GlobeEventsTest, EachEventFiresInOrderAroundItsTrigger)
{
    sdbtest::TempFolder folder;
    struct Case {
        const char* trigger;
        std::function<void(TGGlobe&)> run;
        std::vector<std::string> expected;
    };
    // The layer passes of one render, as the layers and the listeners see them.
    const std::vector<std::string> render{"PaintGraticule", "BeforeLayer:", "BeforeLayer:Cities",
                                          "Object:Cities/Lyon", "Listener:2", "AfterLayer:Cities",
                                          "AfterLayer:", "Render", "Listener:2"};
    // Builds one trigger's full expectation: its leading events, the nine entries of a render,
    // then its trailing ones; for a paint that is 1 + 9 + 3 = 13 entries.
    auto around = [&](std::vector<std::string> before, std::vector<std::string> after) {
        before.insert(before.end(), render.begin(), render.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    // A paint and a render into a canvas expect the same sequence; the mouse and save triggers
    // expect only their own single event and no render.
    const std::vector<Case> cases{
        {"paint", [](TGGlobe& g) { g.Redraw(); g.Paint(); },
         around({"BeforeRender"}, {"Paint", "Listener:1", "AfterRender"})},
        {"render to a canvas", [](TGGlobe& g) { g.RenderToCanvas(200, 100, 96); },
         around({"BeforeRender"}, {"Paint", "Listener:1", "AfterRender"})},
        {"mouse entering", [](TGGlobe& g) { g.MouseEnter(); }, {"MouseEnter"}},
        {"mouse leaving", [](TGGlobe& g) { g.MouseLeave(); }, {"MouseLeave"}},
        {"saving the environment",
         [&](TGGlobe& g) { EXPECT_TRUE(g.SaveEnvironmentFile(folder.File("globe.xml"))); },
         {"SaveEnvironment"}},
    };
    // The handlers stay installed for every case, so only the log is reset between triggers.
    RecordAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        // Each case is compared on its own, without entries left over from the case before it.
        log_.clear();
        c.run(globe_);
        EXPECT_EQ(log_, c.expected);
    }
}

TEST_F(GlobeEventsTest, AnEnvironmentThatCannotBeWrittenLeavesTheOldFile)
{
    sdbtest::TempFolder folder;
    const std::string file = folder.File("globe.xml");
    // A save into a subfolder that was never created must report failure rather than create the
    // folder.
    EXPECT_FALSE(globe_.SaveEnvironmentFile(folder.File("missing/globe.xml")));
    // A successful save gives the content and the path that the failed saves below must leave
    // untouched.
    ASSERT_TRUE(globe_.SaveEnvironmentFile(file));
    const auto saved = sdbtest::ReadWholeFile(file);
    // A folder in the file's place cannot be replaced by the written file.
    const std::string folderInTheWay = folder.File("taken");
    // A directory holding a child sits at the target path, so writing a file there cannot succeed.
    std::filesystem::create_directories(folderInTheWay + "/inside");
    EXPECT_FALSE(globe_.SaveEnvironmentFile(folderInTheWay));
    EXPECT_TRUE(std::filesystem::is_directory(folderInTheWay + "/inside"));
    // The check looks for a leftover at the target path with ".saving" appended.
    EXPECT_FALSE(std::filesystem::exists(folderInTheWay + ".saving")) << "nothing is left beside it";
    EXPECT_EQ(sdbtest::ReadWholeFile(file), saved);
    // The failed saves leave EnvironmentFile reporting the last path that was saved successfully.
    EXPECT_EQ(globe_.EnvironmentFile(), file);
}

// In a full render, "Listener:2" follows both the object entry and the render entry; clearing
// OnObjectRender should leave only the second.
TEST_F(GlobeEventsTest, WithoutObjectRenderTheLayersDoNotReportObjects)
{
    RecordAll();
    globe_.Events().OnObjectRender = nullptr;
    globe_.Redraw();
    globe_.Paint();
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "Listener:2"), 1) << "only the render's own";
}

// 600 points plus Lyon give 601 objects, so checks fall after objects 128, 256, 384 and 512.
TEST_F(GlobeEventsTest, ALongRenderShowsPartialImagesEveryPeriod)
{
    // Enough objects for several interruption checks (one every 128 objects).
    for (int i = 0; i < 600; ++i)
        cities_->GetObjectSource().Add(MakePoint(-170 + (i % 340), -80 + (i / 340) * 10, -1, "P"));
    int partial = 0;
    int periodic = 0;
    std::vector<std::string> order;
    globe_.Events().OnShowPartialImage = [&] { ++partial; order.push_back("show"); };
    globe_.Events().OnPeriodicUpdate = [&] { ++periodic; order.push_back("update"); };
    // Each object takes a little time, so every check finds its deadline passed.
    globe_.Events().OnObjectRender = [](TGLayer&, IGMapPoint&, TGRenderStateSet) {
        // Each object takes 20 µs, so 128 objects take about 2.56 ms, which exceeds the 1 ms
        // period set below.
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    };

    globe_.Redraw();
    globe_.Paint();
    // No period has been set yet, so the value of 0 means no periodic updates.
    EXPECT_EQ(periodic, 0) << "PeriodicUpdateTime 0 means never";

    globe_.SetPeriodicUpdateTime(1);
    globe_.Redraw();
    globe_.Paint();
    EXPECT_GE(periodic, 2);
    // Each periodic update is paired with exactly one partial image.
    EXPECT_EQ(partial, periodic);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "show") << "the image is shown before the event";

    // A render into a canvas shows no partial images.
    periodic = 0;
    globe_.RenderToCanvas(200, 100, 96);
    EXPECT_EQ(periodic, 0);
    // A negative period is clamped to 0.
    globe_.SetPeriodicUpdateTime(-5);
    EXPECT_EQ(globe_.PeriodicUpdateTime(), 0);
}

TEST_F(GlobeEventsTest, ALeftClickHandsTheObjectToObjectClick)
{
    std::vector<TGMapObjectRef> clicked;
    int selectionChanges = 0;
    globe_.Events().OnObjectClick = [&](const TGMapObjectRef& object) { clicked.push_back(object); };
    globe_.Events().OnSelectionChange = [&] { ++selectionChanges; };
    globe_.Redraw();
    globe_.Paint();
    // These are the same coordinates Lyon was made with, so the click lands on its drawn point.
    const TPoint lyon = Screen(4.8, 45.8);

    // A press followed by a release at the same pixel counts as a click.
    globe_.MouseDown(mzbLeft, {}, lyon.X, lyon.Y);
    globe_.MouseUp(mzbLeft, {}, lyon.X, lyon.Y);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0].get(), lyon_.get());
    EXPECT_EQ(clicked[0]->GetObjectDataCSL(), "Lyon");
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_TRUE(lyon_->GetSelected());
    // The click both hands Lyon over and selects it, raising the selection change once.
    EXPECT_EQ(globe_.Selection().Count(), 1);

    // The right button draws a zoom box; a left click on the empty sea hands nothing over.
    globe_.MouseDown(mzbRight, {}, lyon.X, lyon.Y);
    // Pressing and releasing the right button at one pixel gives a zoom box of no size, not an
    // object click.
    globe_.MouseUp(mzbRight, {}, lyon.X, lyon.Y);
    // Nothing is drawn at (-150, -60); Lyon is the fixture's only object.
    const TPoint sea = Screen(-150, -60);
    globe_.MouseDown(mzbLeft, {}, sea.X, sea.Y);
    globe_.MouseUp(mzbLeft, {}, sea.X, sea.Y);
    EXPECT_EQ(clicked.size(), 1u);

    // Clearing the selection tells of the change once, and only when something was selected.
    EXPECT_TRUE(globe_.ClearSelection());
    // Clearing a non-empty selection returns true and raises the change exactly once.
    EXPECT_EQ(selectionChanges, 2);
    EXPECT_FALSE(lyon_->GetSelected());
    // With nothing selected, clearing returns false and raises no event.
    EXPECT_FALSE(globe_.ClearSelection());
    EXPECT_EQ(selectionChanges, 2);
}

TEST_F(GlobeEventsTest, ZoomBoxesCanBeDrivenFromOutside)
{
    TRect box{1, 1, 1, 1};
    globe_.EndZoomBox(box);
    EXPECT_EQ(box.Right - box.Left, 0) << "no box active: an empty rectangle";
    // Starting a box from outside makes ZoomBoxActive true before any mouse press, and the
    // following MouseMove extends the box.
    globe_.BeginZoomBox(30, 40);
    EXPECT_TRUE(globe_.ZoomBoxActive());
    globe_.MouseMove({}, 10, 90);
    globe_.EndZoomBox(box);
    EXPECT_FALSE(globe_.ZoomBoxActive());
    EXPECT_EQ(box.Left, 30);
    EXPECT_EQ(box.Top, 40);
    // The box keeps the drag's start and end corners as they are, so here Right (10) is less than
    // Left (30).
    EXPECT_EQ(box.Right, 10) << "as dragged, not normalised";
    EXPECT_EQ(box.Bottom, 90);
}

TEST_F(GlobeEventsTest, SettingsRedrawAndTheDefaultRendererComesBack)
{
    globe_.Redraw();
    globe_.Paint();
    ASSERT_FALSE(globe_.NeedsRender());
    // Setting the value it already has must not mark the view for a new render.
    globe_.SetCullObjectPixels(globe_.CullObjectPixels());
    EXPECT_FALSE(globe_.NeedsRender()) << "an unchanged value draws nothing";
    globe_.SetCullObjectPixels(3);
    EXPECT_EQ(globe_.CullObjectPixels(), 3);
    EXPECT_TRUE(globe_.NeedsRender());
    // The paint clears the flag, so the check after SetMinObjectPixels reflects that setter alone.
    globe_.Paint();
    globe_.SetMinObjectPixels(4);
    EXPECT_EQ(globe_.MinObjectPixels(), 4);
    EXPECT_TRUE(globe_.NeedsRender());

    int styleChanges = 0;
    globe_.Events().OnWindowStyleChanged = [&] { ++styleChanges; };
    EXPECT_EQ(globe_.ScrollBars(), TGScrollBars::Both);
    globe_.SetScrollBars(TGScrollBars::Vertical);
    // Repeating the same scroll bar setting must not raise OnWindowStyleChanged a second time.
    globe_.SetScrollBars(TGScrollBars::Vertical);
    EXPECT_EQ(styleChanges, 1);

    // Without a default the renderer stays; with one, null installs a fresh renderer of the size.
    // The renderer in use is marked by a setting a fresh one lacks (an address would tell nothing:
    // the fresh one may be made where the freed one was).
    globe_.Renderer().SetMinTextHeight(17);
    // No default factory is installed yet, so null leaves the current renderer, and its 17, in
    // place.
    globe_.SetRenderer(nullptr);
    EXPECT_EQ(globe_.Renderer().MinTextHeight(), 17);
    globe_.SetDefaultRendererFactory([] { return std::make_unique<TGRecordingRenderer>(); });
    globe_.SetRenderer(nullptr);
    EXPECT_NE(globe_.Renderer().MinTextHeight(), 17);
    // The fresh renderer is given the current client size of 360 x 180.
    EXPECT_EQ(globe_.Renderer().Width(), 360);
    EXPECT_EQ(globe_.Renderer().Height(), 180);
    globe_.Redraw();
    EXPECT_TRUE(globe_.Paint());
}

}  // namespace
}  // namespace orvane::engine
