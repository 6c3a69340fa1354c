// A render drawn in pieces from the event loop: it draws what one render at once draws, hands back
// between the background, the surface, the layers and every few objects, runs to its end with the
// view and size it began with while the view, the size or what is shown changes (the next render
// draws the newest state), is dropped when a change of the layer tree, its presenters, the
// renderer or an empty size leaves it nothing it can go on with, never reaches what was freed
// between two pieces, shows partial images with periodic updates, gives way to a paint or a
// canvas, is not tried again after it failed until something changes, and stops when the program
// quits.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/globe.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/tests/objects_test_support.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/spherical_prj.h"

namespace orvane::engine {
namespace {

using namespace std::chrono_literals;
using testing_support::MakePoint;
using testing_support::RecordingPresenter;

// A piece that hands back at the first chance: after the background, the surface and the
// graticule behind, before each layer, every 16 objects and before the titles.
constexpr std::chrono::milliseconds kNoTime{0};
constexpr int kPointsPerLayer = 40;

// A flat world of 360 x 180 pixels with the layers "A", "B" and "C", 40 titled points each drawn
// by a recording presenter of the layer's own; the events that tell of the render are logged.
class GlobeSlicesTest : public ::testing::Test {
protected:
    GlobeSlicesTest() : globe_(std::make_unique<TGRecordingRenderer>())
    {
        RecordingPresenter::Register();
        globe_.SetClientSize(360, 180);
        globe_.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
        globe_.Projector().SetXRotation(0);
        globe_.Projector().SetYRotation(0);
        globe_.FitWorld();
        for (const char* name : {"A", "B", "C"}) {
            auto layer = std::make_unique<TGLayer>(&globe_);
            layer->SetName(name);
            auto presenter = std::make_unique<RecordingPresenter>(&globe_);
            presenter->SetPresenterID(1);
            presenter->SetTitleAlignment(taCenter);
            layer->Presenters().Add(std::move(presenter));
            for (int i = 0; i < kPointsPerLayer; ++i)
                layer->GetObjectSource().Add(MakePoint(-170 + 8 * i, -40 + 30 * static_cast<int>(layers_.size()), 1,
                                                       std::string(name) + std::to_string(i)));
            layers_.push_back(layer.get());
            globe_.RootLayer()->Layers().Add(std::move(layer));
        }
        TGGlobeEvents& events = globe_.Events();
        events.OnBeforeRender = [this] { log_.push_back("BeforeRender"); };
        events.OnAfterRender = [this] { log_.push_back("AfterRender"); };
        events.OnPaint = [this] { log_.push_back("Paint"); };
        events.OnBeforeLayerRender = [this](TGLayer& layer) {
            if (!layer.GetName().empty())
                log_.push_back("Layer:" + layer.GetName());
        };
        Finish(1h);
        Forget();
    }

    TGRecordingRenderer& renderer() { return static_cast<TGRecordingRenderer&>(globe_.Renderer()); }
    void Forget()
    {
        log_.clear();
        RecordingPresenter::Log().clear();
        renderer().Forget();
    }
    // Runs pieces until the picture is finished; how many it took.
    int Finish(std::chrono::milliseconds budget = kNoTime)
    {
        for (int pieces = 1; pieces < 10'000; ++pieces) {
            const TGRenderSlice piece = globe_.RenderSlice(budget);
            if (piece == TGRenderSlice::Finished || piece == TGRenderSlice::Idle)
                return pieces;
        }
        ADD_FAILURE() << "the render never finished";
        return 0;
    }
    // Starts a render and runs `pieces` pieces of no time.
    void StartPieces(int pieces)
    {
        globe_.Redraw();
        for (int i = 0; i < pieces; ++i)
            ASSERT_EQ(globe_.RenderSlice(kNoTime), TGRenderSlice::Drawing) << "piece " << i;
        ASSERT_TRUE(globe_.RenderUnderWay());
    }
    std::vector<std::string> Drawn() const { return RecordingPresenter::Log(); }

    TGGlobe globe_;
    std::vector<TGLayer*> layers_;
    std::vector<std::string> log_;
};

TEST_F(GlobeSlicesTest, PiecesDrawWhatOneRenderAtOnceDraws)
{
    globe_.Redraw();
    ASSERT_TRUE(globe_.Paint());
    const std::vector<std::string> atOnceLog = log_;
    const std::vector<std::string> atOnceDrawn = Drawn();
    const auto atOnceShapes = renderer().Shapes();
    const auto atOnceTitles = renderer().Titles();
    ASSERT_EQ(atOnceShapes.size(), 3u * kPointsPerLayer);
    ASSERT_EQ(atOnceTitles.size(), 3u * kPointsPerLayer);
    Forget();

    globe_.Redraw();
    std::vector<std::vector<std::string>> pieces;
    for (TGRenderSlice piece = TGRenderSlice::Drawing; piece == TGRenderSlice::Drawing;) {
        piece = globe_.RenderSlice(kNoTime);
        pieces.push_back(std::exchange(log_, {}));
    }
    // A piece each for the background, the surface, the graticule behind and the root layer, a
    // piece before each layer, every 16 objects, and one for the titles.
    EXPECT_EQ(pieces, (std::vector<std::vector<std::string>>{{"BeforeRender"}, {}, {}, {},
                                                             {"Layer:A"}, {}, {},
                                                             {"Layer:B"}, {}, {},
                                                             {"Layer:C"}, {}, {},
                                                             {"Paint", "AfterRender"}}));
    EXPECT_EQ(Drawn(), atOnceDrawn);
    EXPECT_EQ(renderer().Shapes().size(), atOnceShapes.size());
    for (std::size_t i = 0; i < atOnceShapes.size() && i < renderer().Shapes().size(); ++i)
        EXPECT_EQ(renderer().Shapes()[i].Rect, atOnceShapes[i].Rect) << i;
    ASSERT_EQ(renderer().Titles().size(), atOnceTitles.size());
    for (std::size_t i = 0; i < atOnceTitles.size(); ++i)
        EXPECT_EQ(renderer().Titles()[i].Text, atOnceTitles[i].Text) << i;
    EXPECT_FALSE(globe_.RenderUnderWay());
    EXPECT_FALSE(globe_.NeedsRender());
    EXPECT_EQ(globe_.TitlesView(), globe_.Projector().ViewKey());
    EXPECT_EQ(globe_.RenderSlice(kNoTime), TGRenderSlice::Idle) << "nothing changed since";
    // A budget that covers the render draws it in one piece, with the events of a paint.
    log_.clear();
    globe_.Redraw();
    EXPECT_EQ(Finish(1h), 1);
    EXPECT_EQ(log_, atOnceLog);
}

TEST_F(GlobeSlicesTest, TheLayerTellsOfThePassUnderWayOnly)
{
    StartPieces(5);  // the first 16 objects of "A"
    TGLayer& a = *layers_[0];
    EXPECT_EQ(a.RenderCount(), 16);
    ASSERT_EQ(a.UsedPresenters().size(), 1u);
    EXPECT_EQ(a.UsedPresenters()[0], a.Presenters().PresenterByID(1));
    EXPECT_EQ(layers_[1]->RenderCount(), 0);
    Finish();
    EXPECT_EQ(a.RenderCount(), 0);
    EXPECT_TRUE(a.UsedPresenters().empty());
}

TEST_F(GlobeSlicesTest, TheTitlesOfThePictureShownAnswerUntilTheNextIsFinished)
{
    TGLabelRenderer* shown = globe_.LabelRenderer();
    StartPieces(4);
    EXPECT_EQ(globe_.LabelRenderer(), shown);
    Finish();
    EXPECT_NE(globe_.LabelRenderer(), shown);
    EXPECT_EQ(globe_.TitlesView(), globe_.Projector().ViewKey());
}

TEST_F(GlobeSlicesTest, ARenderRunsToItsEndWithItsViewAndSizeAndTheNewestStateIsDrawnNext)
{
    // The picture of the view as it is, drawn at once.
    globe_.Redraw();
    ASSERT_TRUE(globe_.Paint());
    const auto oldShapes = renderer().Shapes();
    Forget();
    // Each change comes twice while the render is under way, between two pieces.
    TGProjector& view = globe_.Projector();
    struct Case {
        const char* change;
        std::function<void(int)> make;
    };
    const std::vector<Case> cases{
        {"turned", [&view](int i) { view.SetYRotation(10.0 * (i + 1)); }},
        {"zoomed", [&view](int) { view.ZoomAt({100, 60}, 1.5); }},
        {"panned", [this](int i) { globe_.PanBy(10 * GUPerDegree * (i + 1), 0); }},
        {"another projection",
         [&view](int i) { view.SetProjectionClass(i == 0 ? TGMercatorPrj::kClassName : TGSphericalPrj::kClassName); }},
        {"resized", [this](int i) { globe_.SetClientSize(300 + 40 * i, 150 + 20 * i); }},
        {"recoloured", [this](int i) { globe_.SetSurfaceColor(i == 0 ? clRed : clNavy); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const TGProjectorViewKey oldView = view.ViewKey();
        StartPieces(8);  // into "B"
        ASSERT_EQ(log_, (std::vector<std::string>{"BeforeRender", "Layer:A", "Layer:B"}));
        log_.clear();
        TGRenderer& drawing = globe_.PictureRenderer();
        const std::uint64_t begun = globe_.RendersBegun();
        c.make(0);
        ASSERT_EQ(globe_.RenderSlice(kNoTime), TGRenderSlice::Drawing);
        c.make(1);
        Finish();
        // The render went on, drew the view it began with to the end, at its size, and was shown.
        EXPECT_EQ(globe_.RendersBegun(), begun);
        EXPECT_EQ(log_, (std::vector<std::string>{"Layer:C", "Paint", "AfterRender"}));
        EXPECT_EQ(&globe_.PictureRenderer(), &drawing);
        EXPECT_EQ(globe_.PictureRenderer().Width(), 360);
        const auto& shapes = static_cast<TGRecordingRenderer&>(globe_.PictureRenderer()).Shapes();
        ASSERT_EQ(shapes.size(), oldShapes.size());
        for (std::size_t i = 0; i < oldShapes.size(); ++i)
            EXPECT_EQ(shapes[i].Rect, oldShapes[i].Rect) << i;
        EXPECT_EQ(globe_.TitlesView(), oldView);
        // The newest state comes next, in one render.
        EXPECT_TRUE(globe_.NeedsRender());
        log_.clear();
        Finish();
        EXPECT_EQ(log_,
                  (std::vector<std::string>{"BeforeRender", "Layer:A", "Layer:B", "Layer:C", "Paint", "AfterRender"}));
        EXPECT_EQ(globe_.RendersBegun(), begun + 1);
        EXPECT_EQ(globe_.TitlesView(), view.ViewKey());
        EXPECT_EQ(&globe_.PictureRenderer(), &globe_.Renderer());
        EXPECT_EQ(globe_.PictureRenderer().Width(), globe_.ClientWidth());
        EXPECT_FALSE(globe_.NeedsRender());
        // Back to the view of the first picture for the next case.
        view.SetProjectionClass(TGCartesianPrj::kClassName);
        view.SetXRotation(0);
        view.SetYRotation(0);
        globe_.SetClientSize(360, 180);
        globe_.FitWorld();
        globe_.SetSurfaceColor(clAqua);
        Finish();
        Forget();
    }
}

TEST_F(GlobeSlicesTest, ARenderNeverReachesWhatWasFreedBetweenTwoPieces)
{
    // Each change frees something the render under way had met (run under the address sanitizer,
    // a read of it fails the test): the render is dropped and the next one draws what is left.
    struct Case {
        const char* change;
        std::function<void()> make;
        std::vector<std::string> layersAfter;
    };
    const std::vector<Case> cases{
        // Freed and made again, possibly at the same address.
        {"the presenter replaced by one of the same id",
         [this] {
             auto presenter = std::make_unique<RecordingPresenter>(&globe_);
             presenter->SetPresenterID(1);
             presenter->SetTitleAlignment(taCenter);
             layers_[0]->Presenters().Add(std::move(presenter));
         },
         {"Layer:A", "Layer:B", "Layer:C"}},
        {"the presenter deleted",
         [this] { layers_[0]->Presenters().Delete(layers_[0]->Presenters().PresenterByID(1)); },
         {"Layer:A", "Layer:B", "Layer:C"}},
        {"the layer cleared", [this] { layers_[0]->Clear(); }, {"Layer:A", "Layer:B", "Layer:C"}},
        {"the source replaced", [this] { layers_[1]->SetObjectSource(layers_[2]->GetObjectSource().Clone()); },
         {"Layer:A", "Layer:B", "Layer:C"}},
        {"the label renderer replaced", [this] { globe_.SetLabelRenderer(nullptr); }, {"Layer:A", "Layer:B", "Layer:C"}},
        {"the renderer replaced", [this] { globe_.SetRenderer(std::make_unique<TGRecordingRenderer>()); },
         {"Layer:A", "Layer:B", "Layer:C"}},
        {"the size emptied and given back",
         [this] {
             globe_.SetClientSize(0, 0);
             globe_.SetClientSize(360, 180);
         },
         {"Layer:A", "Layer:B", "Layer:C"}},
        // Last: the layer is gone for good.
        {"the layer deleted", [this] { globe_.RootLayer()->Layers().Delete(layers_[1]); }, {"Layer:A", "Layer:C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // In the middle of "B" (or of "A" for the changes to "A").
        StartPieces(c.layersAfter.size() == 2 ? 8 : 5);
        log_.clear();
        c.make();
        Finish();
        std::vector<std::string> expected{"AfterRender", "BeforeRender"};
        expected.insert(expected.end(), c.layersAfter.begin(), c.layersAfter.end());
        expected.insert(expected.end(), {"Paint", "AfterRender"});
        EXPECT_EQ(log_, expected);
        EXPECT_FALSE(globe_.RenderUnderWay());
    }
}

TEST_F(GlobeSlicesTest, ObjectsLetGoOfBetweenTwoPiecesLiveUntilTheRenderIsOver)
{
    StartPieces(5);  // 16 of the 40 objects of "A" drawn
    renderer().Forget();
    // The source lets go of its objects, and nobody asks for a new picture: the render goes on
    // with the objects it holds.
    TGObjectSource& source = layers_[0]->GetObjectSource();
    while (const TGMapObjectRef object = source.First())
        source.Remove(*object);
    ASSERT_EQ(source.GetObjectCount(), 0u);
    Finish();
    EXPECT_EQ(renderer().Shapes().size(), 24u + 2u * kPointsPerLayer);
    renderer().Forget();
    globe_.Redraw();
    Finish();
    EXPECT_EQ(renderer().Shapes().size(), 2u * kPointsPerLayer);
}

TEST_F(GlobeSlicesTest, APaintOrACanvasMeetingARenderUnderWayDropsItFirst)
{
    StartPieces(3);
    log_.clear();
    EXPECT_TRUE(globe_.Paint());
    EXPECT_FALSE(globe_.RenderUnderWay());
    EXPECT_EQ(log_, (std::vector<std::string>{"AfterRender", "BeforeRender", "Layer:A", "Layer:B", "Layer:C", "Paint",
                                              "AfterRender"}));

    StartPieces(3);
    EXPECT_NE(globe_.RenderToCanvas(100, 50, 96), nullptr);
    EXPECT_FALSE(globe_.RenderUnderWay());
    EXPECT_TRUE(globe_.NeedsRender()) << "the window's picture is still to be drawn";
}

TEST_F(GlobeSlicesTest, WithPeriodicUpdatesAPieceEndsWhenAPartialImageIsDue)
{
    // 300 objects in "A": the layer looks at the clock after 128 and 256 of them.
    for (int i = 0; i < 300 - kPointsPerLayer; ++i)
        layers_[0]->GetObjectSource().Add(MakePoint(i % 180, 0, 1, "p"));
    int partialImages = 0;
    int periodicUpdates = 0;
    globe_.Events().OnShowPartialImage = [&] { ++partialImages; };
    globe_.Events().OnPeriodicUpdate = [&] { ++periodicUpdates; };
    globe_.Events().OnBeforeLayerRender = [](TGLayer&) { std::this_thread::sleep_for(3ms); };
    globe_.SetPeriodicUpdateTime(1);
    globe_.Redraw();
    std::vector<TGRenderSlice> pieces;
    for (TGRenderSlice piece = TGRenderSlice::Drawing; piece != TGRenderSlice::Finished;)
        pieces.push_back(piece = globe_.RenderSlice(1h));
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces.front(), TGRenderSlice::PartialImage);
    EXPECT_EQ(partialImages, static_cast<int>(pieces.size()) - 1);
    EXPECT_EQ(periodicUpdates, partialImages);

    // Without periodic updates the same render takes one piece.
    globe_.SetPeriodicUpdateTime(0);
    globe_.Redraw();
    EXPECT_EQ(Finish(1h), 1);
}

TEST_F(GlobeSlicesTest, AnInterruptionBetweenPiecesDrawsTheViewAgain)
{
    globe_.SetPeriodicUpdateTime(1000);
    StartPieces(1);
    globe_.InterruptRender();
    log_.clear();
    Finish();
    EXPECT_EQ(log_, (std::vector<std::string>{"AfterRender", "BeforeRender", "Layer:A", "Layer:B", "Layer:C", "Paint",
                                              "AfterRender"}));
}

TEST_F(GlobeSlicesTest, ARenderThatFailsIsNotTriedAgainUntilSomethingChangesAndItsErrorIsToldOnce)
{
    globe_.Events().OnRender = [] { throw std::runtime_error("no room"); };
    const std::uint64_t begun = globe_.RendersBegun();
    globe_.Redraw();
    EXPECT_THROW(Finish(1h), std::runtime_error);
    EXPECT_FALSE(globe_.RenderUnderWay());
    EXPECT_TRUE(globe_.RenderFailed());
    EXPECT_EQ(log_.back(), "AfterRender");
    // Nothing changed: the same render is not tried again.
    EXPECT_FALSE(globe_.NeedsRender());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(globe_.RenderSlice(1h), TGRenderSlice::Idle);
    EXPECT_EQ(globe_.RendersBegun(), begun + 1);
    // A change is drawn; failing again, it is written to the log and not thrown again.
    globe_.SetColor(clNavy);
    EXPECT_NO_THROW(EXPECT_EQ(globe_.RenderSlice(1h), TGRenderSlice::Idle));
    EXPECT_EQ(globe_.RendersBegun(), begun + 2);
    EXPECT_TRUE(globe_.RenderFailed());
    EXPECT_EQ(globe_.RenderSlice(1h), TGRenderSlice::Idle);
    // Once a render succeeds, the next failure is told again.
    globe_.Events().OnRender = nullptr;
    globe_.Redraw();
    EXPECT_EQ(Finish(1h), 1);
    EXPECT_FALSE(globe_.RenderFailed());
    globe_.Events().OnBeforeRender = [] { throw std::runtime_error("no room"); };
    globe_.Redraw();
    EXPECT_THROW(Finish(1h), std::runtime_error);
    EXPECT_FALSE(globe_.NeedsRender());
    globe_.Events().OnBeforeRender = nullptr;
}

TEST_F(GlobeSlicesTest, ALayerRefilledBetweenTwoPiecesIsDrawnAgainWithItsNewPresenter)
{
    // Short lines of one style: the layer draws them in batches through its presenter. Between
    // two pieces the layer is cleared, which frees the presenter, and filled again: the render
    // under way, which drew some of the old lines, must not reach the freed presenter, nor show
    // old lines beside new ones; the map is drawn again.
    auto lines = std::make_unique<TGLayer>(&globe_);
    lines->SetName("Lines");
    const auto fill = [this](TGLayer& layer) {
        auto presenter = std::make_unique<TGPolylinePresenter>(&globe_);
        presenter->SetPresenterID(7);
        layer.Presenters().Add(std::move(presenter));
        for (int i = 0; i < 100; ++i) {
            std::vector<std::unique_ptr<TGPointStore>> chains;
            chains.push_back(testing_support::Chain({{-170.0 + 3 * i, 60}, {-167.5 + 3 * i, 61}}));
            layer.GetObjectSource().Add(testing_support::MakePoly(false, std::move(chains), 7));
        }
    };
    globe_.Redraw();
    renderer().Forget();
    Finish(1h);
    const std::size_t withoutLines = renderer().Chains().size();
    fill(*lines);
    TGLayer& layer = *lines;
    globe_.RootLayer()->Layers().Add(std::move(lines));
    Finish(1h);
    globe_.Redraw();
    while (layer.RenderCount() == 0)
        ASSERT_EQ(globe_.RenderSlice(kNoTime), TGRenderSlice::Drawing);
    layer.Clear();
    EXPECT_FALSE(globe_.RenderUnderWay());
    fill(layer);
    renderer().Forget();
    log_.clear();
    Finish();
    EXPECT_FALSE(globe_.RenderUnderWay());
    EXPECT_EQ(log_, (std::vector<std::string>{"BeforeRender", "Layer:A", "Layer:B", "Layer:C", "Layer:Lines", "Paint",
                                              "AfterRender"}));
    EXPECT_EQ(renderer().Chains().size(), withoutLines + 100);
}

TEST_F(GlobeSlicesTest, WhileTheProgramQuitsNoLayerIsDrawn)
{
    TGGlobeContext::SetApplicationTerminating(true);
    EXPECT_TRUE(globe_.Terminating());
    globe_.Redraw();
    Finish(1h);
    TGGlobeContext::SetApplicationTerminating(false);
    EXPECT_FALSE(globe_.Terminating());
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(renderer().Shapes().empty());
    globe_.Redraw();
    Finish(1h);
    EXPECT_EQ(renderer().Shapes().size(), 3u * kPointsPerLayer);
}

}  // namespace
}  // namespace orvane::engine
