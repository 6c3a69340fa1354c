#pragma once

// TGLayerPass: one layer's part of one render: the presenters it met, the batch of small open
// chains it collects, the objects it has still to draw and how many it visited. A pass is made
// for each layer each time the map is drawn, so that the layer itself holds only its model.
//
// TGLayerTreePass walks a layer and its children the way a layer renders its tree: its objects,
// the end of its presenters, each child in turn, then the after-layer event. Given a budget, the
// walk stops when the budget is spent and goes on from there at the next call, drawing exactly
// what one uninterrupted walk draws. Between two calls the layer tree, its presenters and its
// objects may change: whoever drives the walk drops it when the tree changes, and a walk whose
// presenters may no longer be those it began with (PresentersCurrent) must be dropped too. The
// objects still to be drawn of a source that holds its objects are held by the walk, so they
// outlive their source's letting go; a source that makes its objects (from a database) is asked
// again for them by id, so that the first piece does not make every object in view.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/geometry/chain_batch.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/render/render_types.h"

namespace orvane::engine {

class TGGlobeContext;
class TGLayer;
class TGObjectSource;
class TGPolyPresenter;
class TGPresenter;

// How long a piece of a render may run: until a point in time, or until a flag outside is set
// (a partial image is due); unbounded runs to the end. The time is read from `now` when one is
// given (it outlives the budget), else from the steady clock.
class TGRenderBudget {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    static TGRenderBudget Unbounded() { return TGRenderBudget(); }
    TGRenderBudget(Clock::time_point end, const bool* stopNow, const Now* now = nullptr)
        : bounded_(true), end_(end), stopNow_(stopNow), now_(now && *now ? now : nullptr)
    {
    }

    bool Bounded() const { return bounded_; }
    bool Spent() const { return bounded_ && ((stopNow_ && *stopNow_) || (now_ ? (*now_)() : Clock::now()) >= end_); }

private:
    TGRenderBudget() = default;

    bool bounded_ = false;
    Clock::time_point end_{};
    const bool* stopNow_ = nullptr;
    const Now* now_ = nullptr;
};

// A pixel size in globe units at the scale, rounded halves to even and kept in range; 0 for no scale.
std::int32_t PixelsToGlobeUnits(double pixels, double scale);

class TGLayerPass {
public:
    // Objects drawn between two looks at the budget; a source that makes the objects it hands
    // out is looked at after each.
    static constexpr int kObjectsPerBudgetCheck = 16;

    TGLayerPass(TGLayer& layer, TGGlobeContext& context, const TGMER& visible);
    ~TGLayerPass();
    TGLayerPass(const TGLayerPass&) = delete;
    TGLayerPass& operator=(const TGLayerPass&) = delete;

    // Starts the layer's part: its surface image, its size filters and the before-layer event
    // (with `firstPass`). False when the layer draws nothing this time: the render was stopped, or
    // the layer is hidden or out of its zoom range.
    bool Begin(bool firstPass);
    // Draws the layer's objects; false when the budget ran out first (the next call goes on).
    bool DrawObjects(const TGRenderBudget& budget);
    // Ends the presenters used; false when the render was stopped (then neither the children nor
    // the after-layer event follow).
    bool EndObjects();
    // The after-layer event, unless the render was stopped meanwhile.
    void Finish();

    TGLayer& Layer() const { return *layer_; }
    // False once the layer went, or a store the pass found its presenters in (the layer's, its
    // parents' or its source's) changed since: a presenter it met may be freed or replaced, and
    // the pass must not go on.
    bool PresentersCurrent() const;
    int RenderCount() const { return renderCount_; }
    // Presenters met in this pass, in order of first use.
    const std::vector<TGPresenter*>& UsedPresenters() const { return usedPresenters_; }
    // The layer's presenters were cleared: none is to be reached again.
    void ForgetPresenters();
    // The layer is going (called by the layer): the pass lets go of it.
    void LayerGone() { layer_ = nullptr; }

    // Keeps the last of ids listed more than once, in their order (see walkMadeObjects).
    static void KeepLastOfEachID(std::vector<TGObjectID>& ids);

private:
    // The first piece: walks the source, drawing until the budget is spent and listing the rest:
    // the objects themselves of a source that holds them, the ids of one that makes them.
    void walkHeldObjects(TGObjectSource& source, const TGRenderBudget& budget);
    void walkMadeObjects(TGObjectSource& source, const TGRenderBudget& budget);
    // The next pieces: draws what the walk listed; false when the budget ran out first.
    bool drawPending(TGObjectSource& source, const TGRenderBudget& budget);
    void renderObject(IGMapPoint& object, bool& stop);
    // Draws one object: as a pixel when it is that small, else through its presenters when its
    // rectangle shows.
    void renderShownObject(IGMapPoint& object, const TGMER& mer);
    // Takes the object into the batch of small open chains when its presenter draws nothing but
    // its one short open chain, with nothing to tell anyone; false leaves it to be drawn alone.
    bool batchOpenChain(IGMapPoint& object, const TGDrawingFacts& facts);
    // The presenter of that id when it may draw its objects' chains in a batch, begun for the pass.
    const TGPolyPresenter* batchingPresenter(std::int32_t id);
    // Draws the batched chains, as their objects would have been drawn one by one, and empties it.
    void flushOpenChains();
    // Draws the object through its presenter chain, or by default when no presenter answers.
    void renderThroughPresenters(IGMapPoint& object, TGRenderStateSet state);
    TGPresenter* presenterForPass(std::int32_t id);
    // The presenter as a poly presenter of the engine's own whose open chains the renderer may
    // collect across objects; null for any other presenter.
    const TGPolyPresenter* plainPolyPresenter(TGPresenter* presenter);
    void renderByDefault(IGMapPoint& object, TGRenderStateSet state);
    // What is drawn so far goes to the renderer before the pass hands back: batched chains, and
    // the open chains the renderer holds.
    void drawWhatIsHeld();

    TGLayer* layer_;
    TGGlobeContext& context_;
    const TGMER visible_;
    // The change stamps of the stores presenters are found in, from the layer's own up through
    // its parents to its source's, taken as the first presenter was met.
    std::vector<std::uint64_t> storeStamps() const;

    std::vector<TGPresenter*> usedPresenters_;
    std::vector<std::uint64_t> usedStoreStamps_;
    TGPresenter* lastPresenter_ = nullptr;
    TGPresenter* lastChecked_ = nullptr;
    const TGPolyPresenter* lastPlainPoly_ = nullptr;
    // The batch of small open chains, all of objects of `batchPresenter_`, with the objects kept
    // alive until they are drawn (by the source itself when it holds the objects it visits).
    TGChainBatch openChains_;
    std::vector<TGMapObjectRef> batchedObjects_;
    bool sourceHoldsObjects_ = false;
    const TGPolyPresenter* batchPresenter_ = nullptr;
    // A presenter id found unfit for batching in this pass (0 for none).
    std::int32_t unbatchedPresenterID_ = 0;
    // The context's NotifiesObjectRender, asked as a batch begins: handlers run only while the
    // batch is empty (an object drawn on its own, a periodic update), never within a batch.
    bool notifiesObjectRender_ = false;
    bool presenterLoopLogged_ = false;
    int renderCount_ = 0;
    // The walk of the source: done once; what it found after the budget ran out waits, held in
    // `pending_` or by id in `pendingIDs_`, and is drawn from `nextPending_` on.
    bool walked_ = false;
    bool handedBack_ = false;
    std::vector<TGMapObjectRef> pending_;
    std::vector<TGObjectID> pendingIDs_;
    std::size_t nextPending_ = 0;
};

class TGLayerTreePass {
public:
    // The walk of `layer` and its children within the visible rectangle; `firstPass` is handed to
    // the layer's own before-layer event (its children always get it).
    TGLayerTreePass(TGLayer& layer, TGGlobeContext& context, const TGMER& visible, bool firstPass = true);
    ~TGLayerTreePass();
    TGLayerTreePass(const TGLayerTreePass&) = delete;
    TGLayerTreePass& operator=(const TGLayerTreePass&) = delete;

    // Draws until the walk is over (true) or the budget is spent (false).
    bool Run(const TGRenderBudget& budget);
    // Every layer under way is still there with the presenters it met.
    bool PresentersCurrent() const;

private:
    enum class Stage : std::uint8_t { Objects, Children, After };
    struct Frame {
        std::unique_ptr<TGLayerPass> Pass;
        Stage At = Stage::Objects;
        int NextChild = 0;
    };
    void enter(TGLayer& layer, bool firstPass);

    TGGlobeContext& context_;
    const TGMER visible_;
    std::vector<Frame> frames_;
};

}  // namespace orvane::engine
