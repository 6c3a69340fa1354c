#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/presenters/point_presenter.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/tests/objects_test_support.h"
#include "engine/core/view/cartesian_prj.h"

namespace orvane::engine {
namespace {

using testing_support::Chain;
using testing_support::MakePoint;
using testing_support::MakePoly;

// Notes each call with the object's id and how much the renderer had drawn at that moment
// (counted from the first layer begun), so the log shows whether the drawing of an object lies
// between its two calls.
class RecordingEvents final : public TGNoRefCountObject, public IGPresenterEvents {
public:
    void Watch(const TGRecordingRenderer& renderer) { renderer_ = &renderer; }

    void BeforeRender(IGMapPoint& object) override { Note("before", object); }
    void AfterRender(IGMapPoint& object) override { Note("after", object); }
    void BeginLayer(TGLayer&) override
    {
        if (log.empty())
            start_ = Drawn();
        log.push_back("begin layer");
    }
    void EndLayer(TGLayer&) override { log.push_back("end layer"); }

    std::vector<std::string> log;

private:
    std::size_t Drawn() const
    {
        return renderer_->Shapes().size() + renderer_->Chains().size() + renderer_->Pixels().size() +
               renderer_->Titles().size();
    }
    void Note(const std::string& moment, IGMapPoint& object)
    {
        log.push_back(moment + " #" + std::to_string(object.GetObjectID()) + " at " + std::to_string(Drawn() - start_));
    }

    const TGRecordingRenderer* renderer_ = nullptr;
    std::size_t start_ = 0;
};

// A flat world map of 400 x 200 pixels drawn by the root layer's presenters -1 (points) and
// -2 (polys), whose renderer records what it draws.
class PresenterEventsTest : public ::testing::Test {
protected:
    PresenterEventsTest() : globe_(std::make_unique<TGRecordingRenderer>())
    {
        events_.Watch(Recorder());
        globe_.SetClientSize(400, 200);
        globe_.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
        globe_.FitWorld();
    }
    TGRecordingRenderer& Recorder() { return static_cast<TGRecordingRenderer&>(globe_.Renderer()); }
    TGPresenter& RootPresenter(std::int32_t id) { return *globe_.RootLayer()->Presenters().PresenterByID(id); }
    void Listen(std::int32_t presenterID) { RootPresenter(presenterID).SetEvents(TGRef<IGPresenterEvents>(&events_)); }
    void Add(const TGRef<IGMapPoint>& object) { globe_.RootLayer()->GetObjectSource().Add(object); }
    TGRef<IGMapPoint> Square(std::int32_t presenterID)
    {
        std::vector<std::unique_ptr<TGPointStore>> chains;
        chains.push_back(Chain({{0, 0}, {20, 0}, {20, 20}, {0, 20}}));
        return MakePoly(true, std::move(chains), presenterID);
    }

    // Outlives the globe, whose presenters hold it.
    RecordingEvents events_;
    TGGlobe globe_;
};

TEST_F(PresenterEventsTest, EachDrawnObjectIsAnnouncedOnceBeforeAndOnceAfterItsDrawingInOrder)
{
    Listen(-1);
    Listen(-2);
    Add(MakePoint(-50, 10, -1));  // #1: a circle of the point presenter
    Add(Square(-2));              // #2: a polygon of the poly presenter
    Add(Square(-1));              // #3: four circles at the square's corners

    globe_.Render();

    EXPECT_EQ(events_.log, (std::vector<std::string>{"begin layer", "before #1 at 0", "after #1 at 1", "begin layer",
                                                     "before #2 at 1", "after #2 at 2", "before #3 at 2",
                                                     "after #3 at 6", "end layer", "end layer"}));
}

TEST_F(PresenterEventsTest, ObjectsAPresenterSkipsAreNotAnnounced)
{
    // The poly presenter draws nothing for a point object: the chain goes on to the point
    // presenter, which draws it and tells its events.
    RootPresenter(-2).SetNextPresenterID(-1);
    Listen(-1);
    Listen(-2);
    Add(MakePoint(30, 30, -2));

    globe_.Render();

    std::vector<std::string> drawing;
    for (const std::string& entry : events_.log)
        if (entry.rfind("before", 0) == 0 || entry.rfind("after", 0) == 0)
            drawing.push_back(entry);
    EXPECT_EQ(drawing, (std::vector<std::string>{"before #1 at 0", "after #1 at 1"}));
    EXPECT_EQ(Recorder().Shapes().size(), 1u);
}

TEST(PresenterEventsDirectTest, EveryPresenterClassAnnouncesTheObjectsItDraws)
{
    TGGlobe globe(std::make_unique<TGRecordingRenderer>());
    globe.SetClientSize(400, 200);
    globe.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
    globe.FitWorld();
    auto& recorder = static_cast<TGRecordingRenderer&>(globe.Renderer());
    std::vector<std::unique_ptr<TGPresenter>> presenters;
    presenters.push_back(std::make_unique<TGPointPresenter>(&globe));
    presenters.push_back(std::make_unique<TGPolyPresenter>(&globe));
    presenters.push_back(std::make_unique<TGPolygonPresenter>(&globe));
    presenters.push_back(std::make_unique<TGPolylinePresenter>(&globe));
    std::vector<std::unique_ptr<TGPointStore>> chains;
    chains.push_back(Chain({{0, 0}, {20, 0}, {20, 20}}));
    const TGRef<TGMapPoly> poly = MakePoly(false, std::move(chains));
    poly->SetObjectID(7);
    for (const auto& presenter : presenters) {
        SCOPED_TRACE(std::string(presenter->ClassName()));
        recorder.Forget();
        RecordingEvents events;
        events.Watch(recorder);
        presenter->SetEvents(TGRef<IGPresenterEvents>(&events));
        presenter->BeginLayerRender(*globe.RootLayer());
        presenter->RenderObject(*poly, {});
        presenter->EndLayerRender(*globe.RootLayer());
        presenter->SetEvents(nullptr);
        ASSERT_EQ(events.log.size(), 4u);
        EXPECT_EQ(events.log[1], "before #7 at 0");
        EXPECT_NE(events.log[2], "after #7 at 0") << "nothing was drawn between the calls";
        EXPECT_EQ(events.log[2].rfind("after #7 at ", 0), 0u);
    }
}

}  // namespace
}  // namespace orvane::engine
