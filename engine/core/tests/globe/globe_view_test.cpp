/*
 * Tests of the globe's view: zoom boxes and rotation by mouse drags, resizing, zooming to
 * rectangles, the visible rectangle, projection answers kept between calls, scroll bars, the guard
 * against nested paints and canvas renders, the altitude each render sees, and loading images and
 * environment files. The GlobeViewTest fixture fits the world to a 400 by 300 recording renderer
 * in its constructor. Most view tests read the projector's scale factor and origin before a
 * gesture and compare them afterwards. GlobeImageTest adds a temporary image folder for the
 * process and a decoder that records each file it is given instead of reading it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/globe.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/core/xml/xml_document.h"

namespace orvane::engine {
namespace {

class GlobeViewTest : public ::testing::Test {
protected:
    GlobeViewTest() : globe_(std::make_unique<TGRecordingRenderer>())
    {
        globe_.SetClientSize(400, 300);
        globe_.FitWorld();
    }
    void Drag(TGMouseButton button, TPoint from, TPoint to, TGShiftState shift = {})
    {
        // One press, a single move to the end point and a release there, with the same modifier
        // state throughout; the button decides which gesture runs.
        globe_.MouseDown(button, shift, from.X, from.Y);
        globe_.MouseMove(shift, to.X, to.Y);
        globe_.MouseUp(button, shift, to.X, to.Y);
    }
    TGGlobe globe_;
};

TEST_F(GlobeViewTest, ZoomBoxes)
{
    const double scale = globe_.Projector().ScaleFactor();
    const TPoint origin = globe_.Projector().GetOrigin();
    // Narrower than 10 pixels: only a repaint.
    Drag(mzbRight, {100, 50}, {109, 250});
    EXPECT_EQ(globe_.Projector().ScaleFactor(), scale);
    EXPECT_EQ(globe_.Projector().GetOrigin(), origin);
    // No zoom box is left active after the release.
    EXPECT_FALSE(globe_.ZoomBoxActive());
    // Dragged backwards: the scale halves.
    Drag(mzbRight, {300, 250}, {100, 50});
    EXPECT_DOUBLE_EQ(globe_.Projector().ScaleFactor(), scale * 0.5);
    // A box of a quarter of the view zooms in.
    const double halved = globe_.Projector().ScaleFactor();
    // The box is 100 by 75 pixels, a quarter of 400 by 300 on each side, hence the expected
    // fourfold scale within five percent.
    Drag(mzbRight, {150, 110}, {250, 185});
    EXPECT_NEAR(globe_.Projector().ScaleFactor(), halved * 4, halved * 0.05);
}

TEST_F(GlobeViewTest, ModifiersAndOffMapPressesStartNothing)
{
    TGShiftState ctrl;
    ctrl.Ctrl = true;
    // With Ctrl held, a right press starts no zoom box and a left press starts no rotation.
    globe_.MouseDown(mzbRight, ctrl, 100, 100);
    EXPECT_FALSE(globe_.ZoomBoxActive());
    globe_.MouseDown(mzbLeft, ctrl, 200, 150);
    EXPECT_FALSE(globe_.Rotating());
    globe_.MouseUp(mzbLeft, ctrl, 200, 150);
    // The corner of the view is off the sphere.
    globe_.MouseDown(mzbLeft, {}, 1, 1);
    EXPECT_FALSE(globe_.Rotating());
    globe_.MouseUp(mzbLeft, {}, 1, 1);
}

TEST_F(GlobeViewTest, DragRotatesSoTheAnchorFollowsTheMouse)
{
    // Zero rotations put the view in a known orientation before the anchor is read under the
    // mouse.
    globe_.Projector().SetXRotation(0);
    globe_.Projector().SetYRotation(0);
    TGPointLL anchor;
    ASSERT_TRUE(globe_.Projector().XYToPointLL(200, 150, anchor));
    globe_.MouseDown(mzbLeft, {}, 200, 150);
    EXPECT_TRUE(globe_.Rotating());
    globe_.MouseMove({}, 240, 150);
    globe_.MouseUp(mzbLeft, {}, 240, 150);
    TGPointLL under;
    ASSERT_TRUE(globe_.Projector().XYToPointLL(240, 150, under));
    // After a 40-pixel drag, the point under the mouse at 240,150 is within one degree of the one
    // pressed at 200,150.
    EXPECT_NEAR(under.Longitude, anchor.Longitude, GUPerDegree);
    EXPECT_NEAR(under.Latitude, anchor.Latitude, GUPerDegree);
}

TEST_F(GlobeViewTest, ResizingToNothingAndBackKeepsTheView)
{
    // Tripling the scale moves it off the fitted one, so a refit on resize would show as a changed
    // scale.
    globe_.Projector().SetScaleFactor(globe_.Projector().ScaleFactor() * 3);
    const double scale = globe_.Projector().ScaleFactor();
    const TPoint origin = globe_.Projector().GetOrigin();
    // A zero-size client area cannot paint, and restoring the old size brings back the exact scale
    // and origin.
    globe_.SetClientSize(0, 0);
    EXPECT_FALSE(globe_.Paint());
    globe_.SetClientSize(400, 300);
    EXPECT_DOUBLE_EQ(globe_.Projector().ScaleFactor(), scale);
    EXPECT_EQ(globe_.Projector().GetOrigin(), origin);
    // Growing scales with the diagonal.
    globe_.SetClientSize(800, 600);
    // The diagonal goes from 500 pixels (400 by 300) to 1000 (800 by 600), so the scale doubles.
    EXPECT_NEAR(globe_.Projector().ScaleFactor(), scale * 2, scale * 1e-9);
}

TEST_F(GlobeViewTest, ZoomToRectangles)
{
    const double scale = globe_.Projector().ScaleFactor();
    const TPoint origin = globe_.Projector().GetOrigin();
    // A rectangle whose fitting scale is the current one changes nothing.
    globe_.ZoomToMER(globe_.ViewExtent());
    EXPECT_EQ(globe_.Projector().ScaleFactor(), scale);
    EXPECT_EQ(globe_.Projector().GetOrigin(), origin);
    // An empty rectangle only centres on its corner.
    globe_.Projector().SetXRotation(0);
    ZoomGlobeToMER(globe_, MakeMER(10 * GUPerDegree, 20 * GUPerDegree, 0, 0));
    // The zero width and height leave the scale as it was; the view only centres on 10 and 20
    // degrees, within a hundredth.
    EXPECT_EQ(globe_.Projector().ScaleFactor(), scale);
    EXPECT_NEAR(globe_.Projector().CenterLongitude(), 10, 0.01);
    EXPECT_NEAR(globe_.Projector().CenterLatitude(), 20, 0.01);
}

TEST_F(GlobeViewTest, VisibleRectangle)
{
    globe_.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
    globe_.FitWorld();
    const TGMER whole = globe_.ScreenRectToMER({0, 0, 400, 300});
    // The fitted flat map's whole-screen rectangle is at least this many globe units wide.
    EXPECT_GE(whole.Width, 1'900'000'000);
    // The globe lies wholly outside the view: no sample hits it, so the rectangle is empty.
    globe_.Projector().SetProjectionClass(TGSphericalPrj::kClassName);
    globe_.Projector().SetScaleFactor(TGProjector::kMinScale);
    globe_.Projector().SetOrigin({-100, -100});
    // The empty rectangle shows as a width of zero.
    EXPECT_EQ(globe_.ScreenRectToMER({0, 0, 400, 300}).Width, 0);
    // ... and the render still draws the whole world.
    globe_.Redraw();
    EXPECT_TRUE(globe_.Paint());
}

// The visible rectangle and projected points are kept between calls: after every kind of view
// change they must equal what a projector that never answered before works out.
TEST_F(GlobeViewTest, KeptAnswersFollowEveryViewChange)
{
    const TRect screen{0, 0, 400, 300};
    const TGPointLL point = DegreesToPointLL(10, 20);
    auto expectFreshAnswers = [&](const char* change) {
        SCOPED_TRACE(change);
        // A projector on a fixed-size host of the same size, given a copy of the view's settings,
        // has answered nothing before, so it works each answer out anew.
        TGFixedSizeHost host(400, 300);
        TGProjector fresh(host);
        fresh.Assign(globe_.Projector());
        TPoint kept;
        TPoint unkept;
        // Both the returned result and the output point must match, for PointLLToXY and for
        // LLToXY.
        EXPECT_EQ(globe_.Projector().PointLLToXY(point, kept), fresh.PointLLToXY(point, unkept));
        EXPECT_EQ(kept, unkept);
        EXPECT_EQ(globe_.Projector().LLToXY(point.Longitude, point.Latitude, kept),
                  fresh.LLToXY(point.Longitude, point.Latitude, unkept));
        EXPECT_EQ(kept, unkept);
        // ScreenRectToMER is a globe call, so a second globe with the copied view gives the answer
        // to compare.
        TGGlobe other(std::make_unique<TGRecordingRenderer>());
        other.SetClientSize(400, 300);
        other.Projector().Assign(globe_.Projector());
        EXPECT_EQ(globe_.ScreenRectToMER(screen), other.ScreenRectToMER(screen));
    };
    TGProjector& view = globe_.Projector();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"first view", [] {}},
        {"zoomed", [&] { view.ZoomAt({120, 80}, 3); }},
        {"panned", [&] { view.SetOrigin({view.XOrigin() + 37, view.YOrigin() - 21}); }},
        {"rotated", [&] { view.SetYRotation(45); }},
        {"tilted", [&] { view.SetXRotation(-30); }},
        {"flat", [&] { view.SetProjectionClass(TGCartesianPrj::kClassName); }},
        {"other meridian", [&] { view.SetCentralMeridian(100); }},
        {"Mercator", [&] { view.SetProjectionClass(TGMercatorPrj::kClassName); }},
        {"scaled", [&] { view.SetScaleFactor(view.ScaleFactor() * 0.5); }},
        {"sphere again", [&] { view.SetProjectionClass(TGSphericalPrj::kClassName); }},
    };
    // The changes accumulate: each runs on the view the previous one left, so the kept answers are
    // checked from ten different views.
    for (const auto& [name, change] : changes) {
        change();
        expectFreshAnswers(name);
        // Asked twice: the kept answer is the same as the first.
        expectFreshAnswers(name);
    }
    // Another rectangle of the same view is worked out for itself.
    TGGlobe other(std::make_unique<TGRecordingRenderer>());
    other.SetClientSize(400, 300);
    other.Projector().Assign(view);
    // A second rectangle of the unchanged view must not be answered with the kept full-screen one.
    EXPECT_EQ(globe_.ScreenRectToMER({0, 0, 100, 100}), other.ScreenRectToMER({0, 0, 100, 100}));
}

TEST_F(GlobeViewTest, ScrollBarsWithAnEmptySpanNeitherDivideByZeroNorRecurse)
{
    globe_.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
    globe_.FitWorld();
    globe_.Projector().SetUseMinMaxLimits(true);
    // Equal minimum and maximum latitude leave an empty vertical span; UpdateScrollBars must then
    // disable that bar and leave a positive scale.
    globe_.Projector().SetDegree(ppMinLatitude, 10);
    globe_.Projector().SetDegree(ppMaxLatitude, 10);
    globe_.UpdateScrollBars();
    EXPECT_FALSE(globe_.VerticalBar().Enabled);
    EXPECT_GT(globe_.Projector().ScaleFactor(), 0);
}

TEST_F(GlobeViewTest, ScrollingPansByTheBarsPage)
{
    globe_.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
    globe_.FitWorld();
    // At four times the fitted scale the flat world is wider than the view, so the horizontal bar
    // is enabled.
    globe_.Projector().SetScaleFactor(globe_.Projector().ScaleFactor() * 4);
    globe_.UpdateScrollBars();
    const TGScrollBarState bar = globe_.HorizontalBar();
    EXPECT_TRUE(bar.Enabled);
    const TPoint origin = globe_.Projector().GetOrigin();
    globe_.Scroll(TGScrollAxis::Horizontal, TGScrollAction::PageForward);
    // The origin's shift in pixels divided by the scale gives the move in bar units; a page
    // forward moves half the bar's page, within two pixels' worth.
    const double moved = (origin.X - globe_.Projector().XOrigin()) / globe_.Projector().ScaleFactor();
    EXPECT_NEAR(moved, bar.Page / 2, 2 / globe_.Projector().ScaleFactor());
}

struct Recorder : IGGlobeListener {
    std::vector<TGGlobeNotification> codes;
    // Records each notification code in the order it arrives.
    void GlobeNotify(TGGlobe&, TGGlobeNotification code) override { codes.push_back(code); }
};

TEST_F(GlobeViewTest, PaintingAndRenderingToACanvasDoNotNest)
{
    Recorder listener;
    globe_.AddListener(listener);
    int nestedPaints = 0;
    std::vector<bool> canvasRenders;
    // A Paint called from inside the paint handler must return false, so nestedPaints stays zero.
    globe_.Events().OnPaint = [&] { nestedPaints += globe_.Paint(); };
    // The handler renders to a canvas; the render there calls it again, which must do nothing.
    globe_.Events().OnRender = [&] { canvasRenders.push_back(globe_.RenderToCanvas(100, 100, 96) != nullptr); };
    globe_.Redraw();
    EXPECT_TRUE(globe_.Paint());
    EXPECT_EQ(nestedPaints, 0);
    // The control's render calls the handler, whose canvas render calls it again; that inner
    // request returns null, pushed first as false, then the outer canvas render succeeds.
    EXPECT_EQ(canvasRenders, (std::vector<bool>{false, true}));
    // The canvas's render (2) and paint (1), then the control's render (2) and paint (1).
    EXPECT_EQ(listener.codes,
              (std::vector<TGGlobeNotification>{TGGlobeNotification::Rendered, TGGlobeNotification::Painted,
                                                TGGlobeNotification::Rendered, TGGlobeNotification::Painted}));
    // With no handler set, a canvas render has its own width while the control's renderer keeps
    // 400.
    globe_.Events().OnRender = nullptr;
    const auto canvas = globe_.RenderToCanvas(200, 100, 96);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Width(), 200);
    // The control's own view is untouched.
    EXPECT_EQ(globe_.Renderer().Width(), 400);
    globe_.RemoveListener(listener);
}

// Every render sees the altitude of the view it draws, and its limits: the window's, drawn at
// once or in pieces; a canvas twice as wide its own (the same scale over twice the ground); a
// canvas at a constant scale the window's, which nothing zooms.
TEST_F(GlobeViewTest, EveryRenderSeesTheAltitudeAndLimitsOfTheViewItDraws)
{
    TGProjector& view = globe_.Projector();
    view.SetUseMinMaxLimits(true);
    globe_.FitWorld();
    view.ZoomAt({200, 150}, 3);
    // The altitude of the zoomed window view, which every render below is compared with.
    const std::int32_t own = view.ViewDistance();
    ASSERT_GT(own, 0);
    std::vector<std::int32_t> distances;
    std::vector<bool> limits;
    globe_.Events().OnRender = [&] {
        distances.push_back(globe_.Projector().ViewDistance());
        limits.push_back(globe_.Projector().UseMinMaxLimits());
    };
    globe_.Redraw();
    ASSERT_TRUE(globe_.Paint());
    globe_.Redraw();
    while (globe_.RenderSlice(std::chrono::milliseconds(0)) != TGRenderSlice::Finished)
        ASSERT_TRUE(globe_.RenderUnderWay());
    // 800 pixels against the window's 400 at the same scale, so about twice the altitude.
    ASSERT_NE(globe_.RenderToCanvas(800, 300, 96), nullptr);
    globe_.SetGlobeOptions(goConstantScaleOnResize);
    ASSERT_NE(globe_.RenderToCanvas(800, 300, 96), nullptr);
    ASSERT_EQ(distances.size(), 4u);
    EXPECT_EQ(distances[0], own);
    EXPECT_EQ(distances[1], own) << "in pieces";
    EXPECT_NEAR(distances[2], 2.0 * own, 2) << "a canvas twice as wide";
    EXPECT_EQ(distances[3], own) << "a canvas at a constant scale";
    EXPECT_EQ(limits, (std::vector<bool>{true, true, true, true}));
    // The window's own altitude is unchanged after the canvas renders.
    EXPECT_EQ(view.ViewDistance(), own);
    globe_.Events().OnRender = nullptr;
}

class GlobeImageTest : public GlobeViewTest {
protected:
    GlobeImageTest()
    {
        // The process id in the folder name keeps test processes running at once from sharing one
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("orvane_globe_images_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        globe_.SetImageFolder(folder_);
        // The decoder reads nothing: it records the path and gives a 2 by 2 bitmap, so any file
        // that reaches it loads.
        globe_.SetImageDecoder([this](TGBitmap& bitmap, const std::filesystem::path& file) {
            decoded_.push_back(file);
            bitmap.SetSize(2, 2);
            return true;
        });
    }
    // Removes the folder and everything the tests wrote into it.
    ~GlobeImageTest() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> decoded_;
};

TEST_F(GlobeImageTest, MissingImagesAreAskedForAFewTimesOnly)
{
    int asked = 0;
    globe_.Events().OnMissingImage = [&](const std::string&, bool& retry) {
        ++asked;
        retry = true;  // a handler that always says "try again"
    };
    TGBitmap bitmap;
    EXPECT_FALSE(globe_.LoadImage(bitmap, "missing.png"));
    // A handler that always retries is asked exactly kMissingImageRetries times before LoadImage
    // gives up.
    EXPECT_EQ(asked, TGGlobe::kMissingImageRetries);
}

TEST_F(GlobeImageTest, RelativeNamesResolveInTheFolderAndOnlyRegularFilesAreOpened)
{
    // A regular file, a named pipe and the folder itself are offered; only the regular file
    // reaches the decoder.
    std::ofstream(folder_ / "tile.png") << "x";
    ASSERT_EQ(::mkfifo((folder_ / "pipe.png").c_str(), 0600), 0);
    TGBitmap bitmap;
    EXPECT_TRUE(globe_.LoadImage(bitmap, "tile.png"));
    EXPECT_FALSE(globe_.LoadImage(bitmap, "pipe.png"));
    EXPECT_FALSE(globe_.LoadImage(bitmap, folder_.string()));
    ASSERT_EQ(decoded_.size(), 1u);
    // The relative name was resolved inside the image folder.
    EXPECT_EQ(decoded_.front(), folder_ / "tile.png");
}

TEST_F(GlobeImageTest, EnvironmentFileLoadsColoursAndGraticule)
{
    const auto file = folder_ / "globe.xml";
    std::ofstream(file) << R"(<Globe SurfaceColor="clRed" Width="400" Height="300">)"
                        << R"(<Graticule Class="TGGraticule" LongStep="30" DrawMode="2"/></Globe>)";
    EXPECT_TRUE(globe_.SetEnvironmentFile(file));
    EXPECT_EQ(globe_.SurfaceColor(), clRed);
    EXPECT_EQ(globe_.Graticule().LongitudeStep(), 30);
    // LatStep is absent, so the latitude step reads 0; DrawMode 2 is expected as gdInFront.
    EXPECT_EQ(globe_.Graticule().LatitudeStep(), 0);
    EXPECT_EQ(globe_.Graticule().DrawMode(), gdInFront);
    // A file that does not exist makes SetEnvironmentFile return false.
    EXPECT_FALSE(globe_.SetEnvironmentFile(folder_ / "none.xml"));
}

}  // namespace
}  // namespace orvane::engine
