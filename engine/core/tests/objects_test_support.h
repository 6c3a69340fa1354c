/*
 * Supplies engine tests with a globe context that owns its projector, recording renderer, label
 * renderer and root layer, plus helpers that build point and poly objects from degree coordinates.
 * Components made with Globe() call back into TestGlobe, which counts redraws and layer changes
 * and appends to events, so a test can read afterwards what was asked of the globe and in what
 * order. RecordingPresenter writes to one static log shared by every instance, so a test that
 * reads that log should clear it first.
 */
#pragma once

// A globe for engine object tests: a flat world map of 1080 x 540 pixels (3 pixels a degree,
// 0,0 at the centre) drawing into the recording renderer, with a label renderer, a root layer,
// and a log of what the layers tell their globe. Also a presenter that notes what it is asked
// to draw.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/class_registry.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/objects/map_poly.h"
#include "engine/core/presenters/presenter.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/projector.h"

namespace orvane::engine::testing_support {

// Wraps DegreesToPointLL with longitude first, which is the order the helpers below pass their
// arguments in.
inline TGPointLL Degrees(double longitude, double latitude) { return DegreesToPointLL(longitude, latitude); }

class TestGlobe : public TGGlobeContext {
public:
    // Members are built in declaration order, so host exists before projector takes it and labels
    // is made before root. The projector is fully configured before the renderer copies its view
    // scale, so the renderer gets the scale of the finished projection.
    TestGlobe() : host(1080, 540), projector(host), labels(Globe())
    {
        projector.SetProjectionClass("TGCartesianPrj");
        projector.SetXRotation(0);
        projector.SetYRotation(0);
        projector.SetZRotation(0);
        projector.SetCentralMeridian(0);
        projector.SetScaleFactor(0);
        renderer.Resize(1080, 540);
        renderer.SetViewScale(projector.ViewScale());
        root = std::make_unique<TGLayer>(Globe());
    }
    // The root layer is torn down here while every other member is still alive; by declaration
    // order, the counters and events would otherwise be destroyed before it.
    ~TestGlobe() override { root.reset(); }

    // The context components are made for.
    TGGlobeContext* Globe() { return this; }
    const TGProjector& Projector() const override { return projector; }
    TGRenderer& Renderer() override { return renderer; }
    const TGRenderer& Renderer() const override { return renderer; }
    // The method is const but hands out a non-const pointer, which is why labels is declared
    // mutable.
    TGLabelRenderer* LabelRenderer() const override { return &labels; }
    TGLayer* RootLayer() const override { return root.get(); }
    std::int32_t PeriodicUpdateTime() const override { return periodicUpdateTime; }
    void CheckPeriodicUpdate() override
    {
        ++periodicChecks;
        events.push_back("check");
        // An interruptAtCheck of 0 never interrupts; with 3, the third check sets interrupted.
        // Nothing in TestGlobe clears the flag, so a test must reset it before rendering again.
        if (interruptAtCheck != 0 && periodicChecks >= interruptAtCheck)
            interrupted = true;
    }
    bool RenderInterrupted() const override { return interrupted; }
    void InterruptRender() override { interrupted = true; }
    void Redraw() override { ++redraws; }
    void LayersChanged() override { ++layerChanges; }
    void BeforeLayerRender(TGLayer& layer) override { events.push_back("before " + layer.GetName()); }
    void AfterLayerRender(TGLayer& layer) override { events.push_back("after " + layer.GetName()); }

    // Renders the root layer and the titles as the globe control does.
    void RenderAll()
    {
        // Attributes and labels are reset first so each call starts from the same renderer and
        // label state, whatever earlier renders left behind.
        renderer.ResetAttributes();
        labels.Clear();
        labels.BeginLayer(*root);
        root->Render(true, WorldMER());
        // Titles are drawn only when the layer pass was not interrupted.
        if (!interrupted)
            labels.RenderTitles();
    }

    TGFixedSizeHost host;
    TGProjector projector;
    TGRecordingRenderer renderer;
    mutable TGLabelRenderer labels;
    std::unique_ptr<TGLayer> root;
    std::int32_t periodicUpdateTime = 0;
    int periodicChecks = 0;
    int interruptAtCheck = 0;
    bool interrupted = false;
    int redraws = 0;
    int layerChanges = 0;
    // Holds "check" for each periodic check and "before"/"after" plus the layer name around each
    // layer render, in call order.
    std::vector<std::string> events;
};

// Notes every call in a log shared by all recording presenters, and draws a 2 x 2 rectangle at
// the object's centroid so the order of drawing shows in the renderer too.
class RecordingPresenter : public TGPresenter {
public:
    // "Recording" goes to the base class as the presenter's name; ClassName returns the registered
    // name so the class can be saved and made again by name.
    explicit RecordingPresenter(TGGlobeContext* globe) : TGPresenter(globe, "Recording") {}
    std::string_view ClassName() const override { return "TGTestRecordingPresenter"; }

    // A function-local static gives one log for all instances, created on first use.
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
    // Lets a presenter store create this class from the class name "TGTestRecordingPresenter" when
    // loading XML.
    static void Register() { RegisterEngineClass<RecordingPresenter>("TGTestRecordingPresenter", "Test Presenter"); }

    void BeginLayerRender(TGLayer& layer) override
    {
        // The base class runs first so its own layer setup is kept; the log line is added on top.
        TGPresenter::BeginLayerRender(layer);
        Log().push_back("begin " + std::to_string(PresenterID()) + " " + layer.GetName());
    }
    void EndLayerRender(TGLayer& layer) override
    {
        TGPresenter::EndLayerRender(layer);
        Log().push_back("end " + std::to_string(PresenterID()) + " " + layer.GetName());
    }
    void RenderObject(IGMapPoint& object, TGRenderStateSet state) override
    {
        // For example, presenter 3 drawing object 12 in the selected state logs "draw 3 #12
        // selected".
        Log().push_back("draw " + std::to_string(PresenterID()) + " #" + std::to_string(object.GetObjectID()) +
                        (state.Contains(rsSelected) ? " selected" : ""));
        TGRenderer* renderer = GetRenderer();
        TPoint at;
        const TGPointLL centroid = object.GetCentroid();
        // The rectangle is skipped when there is no renderer or the centroid does not project; a
        // centroid at pixel (100, 50) gives the rectangle (99, 49) to (101, 51).
        if (renderer && Globe()->Projector().LLToXY(centroid.Longitude, centroid.Latitude, at))
            renderer->Rectangle({at.X - 1, at.Y - 1, at.X + 1, at.Y + 1});
    }
    // Widens whatever radius the caller passes in by extraHitRadius, which is 0 unless a test sets
    // it.
    void AdjustHitRadius(std::int32_t& radius) override { radius += extraHitRadius; }

    std::int32_t extraHitRadius = 0;
};

// The defaults give presenter ID 0 and an empty object data string.
inline TGRef<TGMapPoint> MakePoint(double longitude, double latitude, std::int32_t presenterID = 0,
                                   const std::string& csl = {})
{
    TGRef<TGMapPoint> point = MakeInterfaced<TGMapPoint>();
    point->SetCentroid(Degrees(longitude, latitude));
    point->SetPresenterID(presenterID);
    point->SetObjectDataCSL(csl);
    return point;
}

// A chain through the points given in degrees.
inline std::unique_ptr<TGPointStore> Chain(std::initializer_list<std::pair<double, double>> points)
{
    auto chain = std::make_unique<TGPointStore>();
    // Each pair is read as (longitude, latitude) and added in the order given.
    for (const auto& [longitude, latitude] : points)
        chain->Add(Degrees(longitude, latitude));
    return chain;
}

inline TGRef<TGMapPoly> MakePoly(bool closed, std::vector<std::unique_ptr<TGPointStore>> chains,
                                 std::int32_t presenterID = 0)
{
    TGRef<TGMapPoly> poly = MakeInterfaced<TGMapPoly>();
    auto store = std::make_unique<TGChainStore>();
    for (auto& chain : chains)
        store->Add(std::move(chain));
    // The chains are moved into the poly, leaving the caller's vector holding empty pointers.
    poly->SetChains(std::move(store));
    poly->SetClosed(closed);
    poly->SetPresenterID(presenterID);
    // Called after the chains are set so the poly's MER is worked out from the new points rather
    // than kept from before.
    poly->InvalidateMER();
    return poly;
}

}  // namespace orvane::engine::testing_support
