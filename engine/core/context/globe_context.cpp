/*
 * Holds the process-wide shutdown flag, builds a component's link to its context, and gives
 * TGGlobeContext its plain drawing of chains, chain batches and texture triangles. Each drawing
 * call projects points through the projector's model and hands the screen points to the context's
 * renderer. The shutdown flag is static, so setting it reaches every context at once.
 */
#include "engine/core/context/globe_context.h"

#include <atomic>
#include <vector>

#include "engine/core/geometry/chain_batch.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/render/renderer.h"
#include "engine/core/view/projector.h"
#include "engine/core/xml/component.h"

namespace orvane::engine {
namespace {

// Process-wide: the application ends once, for every globe in it.
std::atomic<bool> applicationTerminating{false};

}  // namespace

// Relaxed loads and stores order nothing else around the flag; a render only needs to see it set
// at some later check.
bool TGGlobeContext::ApplicationTerminating() { return applicationTerminating.load(std::memory_order_relaxed); }

void TGGlobeContext::SetApplicationTerminating(bool terminating)
{
    applicationTerminating.store(terminating, std::memory_order_relaxed);
}

// A null globe gives an empty weak pointer, which reads as expired from the start, just as one
// taken from a context that has since gone.
TGComponent::TGComponent(TGGlobeContext* globe) : globe_(globe), alive_(globe ? globe->Lifetime() : std::weak_ptr<const void>()) {}

std::int32_t TGGlobeContext::UnitsToPixels(std::int32_t value, TGUnitTypes units) const
{
    return Renderer().UnitsToPixels(value, units);
}

void TGGlobeContext::RenderChainStore(const TGChainStore& chains, bool closed, TGRenderStateSet)
{
    // Plain projection chain by chain; the globe control replaces this with drawing that splits
    // chains at the map's edges.
    TGRenderer& renderer = Renderer();
    const TGProjectionModel& model = Projector().Model();
    // Kept outside the loop so each chain reuses the capacity the previous one grew.
    std::vector<TGPointLL> points;
    renderer.BeginPolyPoly(closed);
    for (std::int32_t index = 0; index < chains.Count(); ++index) {
        const TGPointStore& chain = chains.Chain(index);
        // Hidden or empty chains add no poly to the group at all.
        if (chain.Hidden() || chain.Count() == 0)
            continue;
        points.clear();
        for (std::int32_t at = 0; at < chain.Count(); ++at)
            points.push_back(chain.GetPoint(at));
        // The renderer's buffer must hold every point before PointsToXY writes into it; AddPoly
        // then takes the count PointsToXY reports, not points.size().
        renderer.EnsurePointCapacity(points.size());
        const std::size_t count = model.PointsToXY(points, renderer.PointBuffer());
        renderer.AddPoly(count, 0);
    }
    // Closes the group begun above even when every chain was skipped.
    renderer.EndPolyPoly();
}

void TGGlobeContext::RenderOpenChainBatch(const TGChainBatch& batch, const std::function<void()>& beforeFirstShown)
{
    const TGRenderer& renderer = Renderer();
    const TGProjectionModel& model = Projector().Model();
    bool prepared = false;
    for (const TGChainBatch::Entry& entry : batch.Entries()) {
        // MERVisible fills the state, which is then passed on to RenderChainStore for that entry.
        TGRenderStateSet state;
        if (!model.MERVisible(entry.MER, entry.Chain, state, renderer.Width(), renderer.Height()))
            continue;
        // The setup call runs lazily, so a batch with nothing on screen never calls
        // beforeFirstShown.
        if (!prepared) {
            beforeFirstShown();
            prepared = true;
        }
        RenderChainStore(*entry.Chains, false, state);
    }
}

void TGGlobeContext::RenderTextureTriangle(const TGTriangle& texture, const std::array<TGPointLL, 3>& corners,
                                           const TGBitmap& bitmap, bool)
{
    // Plain projection of the three corners; the globe control cuts triangles at the map's edge.
    std::array<TPoint, 3> screen;
    // A triangle whose corners TriangleToXY cannot project is not drawn.
    if (!Projector().TriangleToXY(corners, screen))
        return;
    Renderer().TextureTriangle(texture, MakeTriangle(screen[0].X, screen[0].Y, screen[1].X, screen[1].Y, screen[2].X, screen[2].Y),
                               bitmap);
}

}  // namespace orvane::engine
