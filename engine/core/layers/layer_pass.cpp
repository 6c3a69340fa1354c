#include "engine/core/layers/layer_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

#include "engine/core/base/log.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/render/renderer.h"
#include "engine/core/view/projector.h"

namespace orvane::engine {

std::int32_t PixelsToGlobeUnits(double pixels, double scale)
{
    if (!(scale > 0))
        return 0;
    const double units = std::nearbyint(pixels / scale);
    if (!(units < static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(units);
}

TGLayerPass::TGLayerPass(TGLayer& layer, TGGlobeContext& context, const TGMER& visible)
    : layer_(&layer), context_(context), visible_(visible)
{
    layer.pass_ = this;
}

TGLayerPass::~TGLayerPass()
{
    if (layer_ && layer_->pass_ == this)
        layer_->pass_ = nullptr;
}

bool TGLayerPass::Begin(bool firstPass)
{
    TGLayer& layer = *layer_;
    if (layer.StopRender() || !layer.InZoomRange())
        return false;
    if (layer.surfaceBitmap_ && !layer.surfaceBitmap_->Empty()) {
        layer.surfaceBitmap_->SetAlphaBlend(layer.surfaceAlpha_);
        layer.surfaceBitmap_->SetTransparentColor(layer.surfaceTransparentColor_);
        context_.RenderSurfaceImage(*layer.surfaceBitmap_);
    }
    TGObjectSource& source = layer.GetObjectSource();
    if (layer.renderAllObjects_) {
        source.SetCullSize(0);
        layer.minObjectSize_ = 0;
    } else {
        const double scale = context_.Projector().ScaleFactor();
        source.SetCullSize(PixelsToGlobeUnits(context_.CullObjectPixels(), scale));
        layer.minObjectSize_ = PixelsToGlobeUnits(context_.MinObjectPixels(), scale);
    }
    if (firstPass)
        context_.BeforeLayerRender(layer);
    return true;
}

namespace {

// Draws the open chains the renderer collected, however the block is left.
struct ReleaseHeldChains {
    TGRenderer& Renderer;
    ~ReleaseHeldChains() { Renderer.HoldOpenChains(false); }
};

}  // namespace

bool TGLayerPass::DrawObjects(const TGRenderBudget& budget)
{
    // Presenters are checked again after a pause: only the ids found are kept across it.
    lastChecked_ = nullptr;
    lastPlainPoly_ = nullptr;
    handedBack_ = false;
    const ReleaseHeldChains release{context_.Renderer()};
    TGObjectSource& source = layer_->GetObjectSource();
    // Objects the source lets go of while this piece draws live until their batched chains are drawn.
    const TGObjectSource::PassHold hold(source);
    if (walked_)
        return drawPending(source, budget);
    walked_ = true;
    sourceHoldsObjects_ = source.HoldsVisitedObjects();
    if (sourceHoldsObjects_)
        walkHeldObjects(source, budget);
    else
        walkMadeObjects(source, budget);
    flushOpenChains();
    return pending_.empty() && pendingIDs_.empty();
}

void TGLayerPass::walkHeldObjects(TGObjectSource& source, const TGRenderBudget& budget)
{
    int visited = 0;
    source.VisitInMER(visible_, [this, &budget, &visited](IGMapPoint& object, bool& stop) {
        // Once the budget is spent, the rest of the walk only lists what is still to draw.
        if (handedBack_) {
            pending_.emplace_back(&object);
            return;
        }
        renderObject(object, stop);
        if (!stop && ++visited % kObjectsPerBudgetCheck == 0 && budget.Spent())
            handedBack_ = true;
    });
}

void TGLayerPass::walkMadeObjects(TGObjectSource& source, const TGRenderBudget& budget)
{
    // A source that makes each object as it hands it out (a database source reads and decodes
    // it) would make every object of the rectangle in this piece: once the budget is spent the
    // walk lists only their ids, and the objects are made piece by piece. Making one takes long
    // enough to look at the budget after each. Otherwise this is VisitInMER's walk: an id without
    // an object is passed over.
    source.ForEachInMER(visible_, [this, &source, &budget](TGObjectID id, bool& stop) {
        if (handedBack_) {
            pendingIDs_.push_back(id);
            return;
        }
        if (const TGMapObjectRef object = source.ObjectByID(id)) {
            renderObject(*object, stop);
            if (!stop && budget.Spent())
                handedBack_ = true;
        }
    });
    KeepLastOfEachID(pendingIDs_);
}

void TGLayerPass::KeepLastOfEachID(std::vector<TGObjectID>& ids)
{
    // A database source reports an object its caches hold after the walk of its index too, and
    // hands out no object for it while it walks the index: the object is drawn where the caches
    // report it.
    if (ids.size() < 2)
        return;
    std::unordered_map<TGObjectID, std::size_t> last;
    last.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        last[ids[i]] = i;
    if (last.size() == ids.size())
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (last[ids[i]] == i)
            ids[kept++] = ids[i];
    ids.resize(kept);
}

bool TGLayerPass::drawPending(TGObjectSource& source, const TGRenderBudget& budget)
{
    const bool made = !sourceHoldsObjects_;
    const std::size_t count = made ? pendingIDs_.size() : pending_.size();
    int visited = 0;
    while (nextPending_ < count) {
        const std::size_t at = nextPending_++;
        // An object made by the source lives while it is drawn; one it let go of meanwhile is
        // not made any more.
        const TGMapObjectRef madeObject = made ? source.ObjectByID(pendingIDs_[at]) : TGMapObjectRef();
        IGMapPoint* object = made ? madeObject.get() : pending_[at].get();
        if (!object)
            continue;
        bool stop = false;
        renderObject(*object, stop);
        if (stop)
            break;
        const bool look = made || ++visited % kObjectsPerBudgetCheck == 0;
        if (look && nextPending_ < count && budget.Spent()) {
            handedBack_ = true;
            flushOpenChains();
            return false;
        }
    }
    flushOpenChains();
    pending_.clear();
    pendingIDs_.clear();
    nextPending_ = 0;
    return true;
}

bool TGLayerPass::EndObjects()
{
    if (layer_->StopRender())
        return false;
    for (TGPresenter* presenter : usedPresenters_)
        presenter->EndLayerRender(*layer_);
    return true;
}

void TGLayerPass::Finish()
{
    if (!layer_->StopRender())
        context_.AfterLayerRender(*layer_);
}

std::vector<std::uint64_t> TGLayerPass::storeStamps() const
{
    std::vector<std::uint64_t> stamps;
    for (const TGLayer* layer = layer_; layer; layer = layer->Parent())
        stamps.push_back(layer->Presenters().ChangeStamp());
    stamps.push_back(layer_->GetObjectSource().Presenters().ChangeStamp());
    return stamps;
}

bool TGLayerPass::PresentersCurrent() const
{
    if (!layer_)
        return false;
    return usedPresenters_.empty() || storeStamps() == usedStoreStamps_;
}

void TGLayerPass::ForgetPresenters()
{
    usedPresenters_.clear();
    usedStoreStamps_.clear();
    lastPresenter_ = nullptr;
    lastChecked_ = nullptr;
    lastPlainPoly_ = nullptr;
    // The batch is drawn by its presenter: it goes with it, its chains with it.
    openChains_.Clear();
    batchedObjects_.clear();
    batchPresenter_ = nullptr;
    unbatchedPresenterID_ = 0;
}

namespace {

// The first chain of a poly object whose chains are in memory: the projection can often tell
// from it alone whether the object shows.
const TGPointStore* firstLoadedChain(IGMapPoint& object)
{
    const IGMapPoly* poly = object.AsMapPoly();
    const TGChainStore* chains = poly ? poly->LoadedChains() : nullptr;
    return chains && chains->Count() > 0 ? &chains->Chain(0) : nullptr;
}

}  // namespace

void TGLayerPass::renderObject(IGMapPoint& object, bool& stop)
{
    const TGDrawingFacts facts = object.DrawingFacts();
    if (facts.Hidden)
        return;
    // Only a poly whose chains are in memory is batched: anything else is not even asked.
    if (!facts.Chains || !batchOpenChain(object, facts)) {
        // What was batched before is drawn before this object.
        flushOpenChains();
        renderShownObject(object, facts.MER);
    }
    if (++renderCount_ % TGLayer::kObjectsPerInterruptCheck == 0) {
        // A periodic update shows what is drawn so far.
        if (!layer_->NoInterrupt() && context_.PeriodicUpdateTime() > 0)
            flushOpenChains();
        stop = layer_->CheckInterrupt();
    }
}

void TGLayerPass::renderShownObject(IGMapPoint& object, const TGMER& mer)
{
    TGRenderStateSet state;
    const TGProjector& projector = context_.Projector();
    const std::int32_t minObjectSize = layer_->minObjectSize_;
    TPoint corner;
    bool drawn = false;
    if (mer.Width == 1 && mer.Height == 1) {
        drawn = projector.LLToXY(mer.Left, mer.Bottom, corner);
        if (drawn)
            renderThroughPresenters(object, state);
    } else if (minObjectSize < mer.Width || minObjectSize < mer.Height) {
        TGRenderer& renderer = context_.Renderer();
        drawn = projector.Model().MERVisible(mer, firstLoadedChain(object), state, renderer.Width(), renderer.Height());
        if (drawn)
            renderThroughPresenters(object, state);
    } else if (projector.LLToXY(mer.Left, mer.Bottom, corner)) {
        context_.Renderer().HoldOpenChains(false);
        context_.Renderer().SetPixel(corner.X, corner.Y, context_.MinObjectColor(), 255);
        drawn = true;
    }
    if (drawn && context_.NotifiesObjectRender()) {
        context_.Renderer().HoldOpenChains(false);
        context_.ObjectRender(*layer_, object, state);
    }
}

bool TGLayerPass::batchOpenChain(IGMapPoint& object, const TGDrawingFacts& facts)
{
    // Chains of up to this many points are short enough that their objects' own work would
    // cost more than drawing them.
    constexpr std::size_t kMostBatchedPoints = 16;
    constexpr std::size_t kMostBatchedObjects = 512;
    const TGMER& mer = facts.MER;
    const std::int32_t minObjectSize = layer_->minObjectSize_;
    if ((mer.Width == 1 && mer.Height == 1) || !(minObjectSize < mer.Width || minObjectSize < mer.Height))
        return false;
    const TGChainStore* chains = facts.Chains;
    const TGPointStore* only = chains ? chains->OnlyChain() : nullptr;
    if (!only)
        return false;
    const TGPointStore& chain = *only;
    const std::size_t points = TGChainBatch::PointCount(chain);
    if (chain.Hidden() || points < 2 || points > kMostBatchedPoints)
        return false;
    const std::int32_t id = facts.PresenterID;
    if (openChains_.Empty())
        notifiesObjectRender_ = context_.NotifiesObjectRender();
    if (id == 0 || id == unbatchedPresenterID_ || facts.Selected || notifiesObjectRender_)
        return false;
    const TGPolyPresenter* presenter =
        batchPresenter_ && batchPresenter_->PresenterID() == id ? batchPresenter_ : batchingPresenter(id);
    if (!presenter || presenter->ClosesPoly(facts.Closed))
        return false;
    if (presenter != batchPresenter_ || openChains_.Size() >= kMostBatchedObjects)
        flushOpenChains();
    batchPresenter_ = presenter;
    openChains_.Add(*chains, chain, mer, points);
    if (!sourceHoldsObjects_)
        batchedObjects_.emplace_back(&object);
    return true;
}

const TGPolyPresenter* TGLayerPass::batchingPresenter(std::int32_t id)
{
    if (batchPresenter_ && batchPresenter_->PresenterID() == id)
        return batchPresenter_;
    TGPresenter* found = nullptr;
    if (lastPresenter_ && lastPresenter_->PresenterID() == id)
        found = lastPresenter_;
    for (std::size_t i = 0; !found && i < usedPresenters_.size(); ++i)
        if (usedPresenters_[i]->PresenterID() == id)
            found = usedPresenters_[i];
    if (!found)
        found = layer_->FindPresenter(id);
    // A presenter with events is begun only when an object of it shows, as drawing one by one
    // begins it; one that chains further presenters draws more than the chain.
    const TGPolyPresenter* plain =
        found && !found->Hidden() && found->NextPresenterID() == 0 && found->Context() != nullptr
            ? plainPolyPresenter(found)
            : nullptr;
    if (plain && !plain->TellsNoEvents())
        plain = nullptr;
    if (plain) {
        presenterForPass(id);
        // Titles are queued object by object.
        if (layer_->ShowTitles() && found->TitleVisible())
            plain = nullptr;
    }
    if (!plain)
        unbatchedPresenterID_ = id;
    return plain;
}

void TGLayerPass::flushOpenChains()
{
    if (openChains_.Empty())
        return;
    TGRenderer& renderer = context_.Renderer();
    const TGPolyPresenter& presenter = *batchPresenter_;
    // What the presenter sets before drawing each object's chain; the same for all of them.
    context_.RenderOpenChainBatch(openChains_, [&renderer, &presenter] {
        renderer.HoldOpenChains(true);
        renderer.SetAlpha(static_cast<std::uint8_t>(presenter.EffectiveAlpha()));
        renderer.SetPen(&presenter.PolyPen());
    });
    openChains_.Clear();
    batchedObjects_.clear();
}

TGPresenter* TGLayerPass::presenterForPass(std::int32_t id)
{
    if (lastPresenter_ && lastPresenter_->PresenterID() == id)
        return lastPresenter_;
    for (TGPresenter* used : usedPresenters_)
        if (used->PresenterID() == id)
            return lastPresenter_ = used;
    TGPresenter* found = layer_->FindPresenter(id);
    if (found) {
        if (usedPresenters_.empty())
            usedStoreStamps_ = storeStamps();
        found->BeginLayerRender(*layer_);
        usedPresenters_.push_back(found);
        lastPresenter_ = found;
    }
    return found;
}

namespace {

// The presenter ids met along one object's chain. Chains are short: the first few ids stay in
// place (no allocation for each object drawn), longer chains go on in a set.
class VisitedPresenters {
public:
    bool Insert(std::int32_t id)
    {
        const auto end = few_.begin() + static_cast<std::ptrdiff_t>(count_);
        if (std::find(few_.begin(), end, id) != end)
            return false;
        if (count_ < few_.size()) {
            few_[count_++] = id;
            return true;
        }
        if (!more_)
            more_ = std::make_unique<std::unordered_set<std::int32_t>>();
        return more_->insert(id).second;
    }

private:
    std::array<std::int32_t, 8> few_{};
    std::size_t count_ = 0;
    // Only for chains longer than `few_`: nothing to make or free for each object drawn.
    std::unique_ptr<std::unordered_set<std::int32_t>> more_;
};

}  // namespace

void TGLayerPass::renderThroughPresenters(IGMapPoint& object, TGRenderStateSet state)
{
    if (object.GetSelected())
        state.Include(rsSelected);
    std::int32_t id = object.GetPresenterID();
    if (id == 0) {
        renderByDefault(object, state);
        return;
    }
    // A chain that comes back to a presenter would draw forever: it ends at the first repeat.
    VisitedPresenters met;
    while (id != 0) {
        if (!met.Insert(id)) {
            if (!presenterLoopLogged_) {
                LogError("TGLayer.Render: Presenter chain of layer \"" + layer_->GetName() +
                         "\" returns to presenter " + std::to_string(id));
                presenterLoopLogged_ = true;
            }
            break;
        }
        TGPresenter* presenter = presenterForPass(id);
        if (!presenter) {
            renderByDefault(object, state);
            return;
        }
        if (presenter->Hidden())
            break;
        const TGPolyPresenter* plainPoly = plainPolyPresenter(presenter);
        context_.Renderer().HoldOpenChains(plainPoly && plainPoly->DrawsPlainOpenChains(object, state));
        presenter->RenderObject(object, state);
        if (layer_->ShowTitles())
            presenter->RenderTitle(object, state);
        id = presenter->NextPresenterID();
    }
}

const TGPolyPresenter* TGLayerPass::plainPolyPresenter(TGPresenter* presenter)
{
    if (presenter != lastChecked_) {
        lastChecked_ = presenter;
        // Only the engine's own classes: a descendant may draw more than the chains.
        const std::string_view name = presenter->ClassName();
        const bool engineClass = name == TGPolyPresenter::kClassName || name == TGPolygonPresenter::kClassName ||
                                 name == TGPolylinePresenter::kClassName;
        lastPlainPoly_ = engineClass ? dynamic_cast<const TGPolyPresenter*>(presenter) : nullptr;
    }
    return lastPlainPoly_;
}

void TGLayerPass::renderByDefault(IGMapPoint& object, TGRenderStateSet state)
{
    TGRenderer& renderer = context_.Renderer();
    renderer.HoldOpenChains(false);
    if (state.Contains(rsSelected)) {
        renderer.SetBrush(&renderer.SelectedBrush());
        renderer.SetPen(&renderer.SelectedPen());
    } else {
        renderer.SetBrush(nullptr);
        renderer.SetPen(nullptr);
        renderer.SetAlpha(layer_->EffectiveAlpha());
    }
    object.Render(context_);
}

// --- the walk of a tree of layers ---------------------------------------------------------------

TGLayerTreePass::TGLayerTreePass(TGLayer& layer, TGGlobeContext& context, const TGMER& visible, bool firstPass)
    : context_(context), visible_(visible)
{
    enter(layer, firstPass);
}

TGLayerTreePass::~TGLayerTreePass() = default;

void TGLayerTreePass::enter(TGLayer& layer, bool firstPass)
{
    auto pass = std::make_unique<TGLayerPass>(layer, context_, visible_);
    if (pass->Begin(firstPass))
        frames_.push_back({std::move(pass)});
}

bool TGLayerTreePass::Run(const TGRenderBudget& budget)
{
    // Every call draws something before it hands back, so that the walk always gets on.
    bool drawn = false;
    while (!frames_.empty()) {
        Frame& frame = frames_.back();
        switch (frame.At) {
        case Stage::Objects:
            drawn = true;
            if (!frame.Pass->DrawObjects(budget))
                return false;
            if (!frame.Pass->EndObjects()) {
                frames_.pop_back();
                break;
            }
            frame.At = Stage::Children;
            break;
        case Stage::Children: {
            const TGLayerStore& children = frame.Pass->Layer().Layers();
            // The store stops as soon as the render is interrupted, after the child that saw it.
            const bool stopped = frame.NextChild > 0 && (context_.RenderInterrupted() || context_.Terminating());
            if (stopped || frame.NextChild >= children.GetCount()) {
                frame.At = Stage::After;
                break;
            }
            if (drawn && budget.Spent())
                return false;
            drawn = true;
            TGLayer& child = children.GetLayer(frame.NextChild++);
            if (TGLabelRenderer* labels = context_.LabelRenderer())
                labels->BeginLayer(child);
            // May add a frame: `frame` is not used after this.
            enter(child, true);
            break;
        }
        case Stage::After:
            frame.Pass->Finish();
            frames_.pop_back();
            break;
        }
    }
    return true;
}

bool TGLayerTreePass::PresentersCurrent() const
{
    return std::all_of(frames_.begin(), frames_.end(), [](const Frame& frame) { return frame.Pass->PresentersCurrent(); });
}

}  // namespace orvane::engine
