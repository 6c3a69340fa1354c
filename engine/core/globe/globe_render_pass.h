#pragma once

// TGGlobeRenderPass: one render of a globe's map: background, surface, the graticule behind,
// the layer tree, the globe's content, the graticule in front, then the titles and the render
// event. Run to its end at once it is the globe's Render; given a budget it stops when the budget
// is spent and goes on at the next call, drawing exactly what the render at once draws, so that a
// window can answer its user between the pieces (TGGlobe::RenderSlice).

#include <memory>

#include "engine/core/geometry/mer.h"
#include "engine/core/layers/layer_pass.h"
#include "engine/core/view/projector.h"

namespace orvane::engine {

class TGGlobe;

class TGGlobeRenderPass {
public:
    // A render of the globe's current target; `view` is the key of the view it draws, for the
    // titles it places.
    TGGlobeRenderPass(TGGlobe& globe, const TGProjectorViewKey& view) : globe_(globe), view_(view) {}
    ~TGGlobeRenderPass();
    TGGlobeRenderPass(const TGGlobeRenderPass&) = delete;
    TGGlobeRenderPass& operator=(const TGGlobeRenderPass&) = delete;

    // Draws until the render is over (true) or the budget is spent (false).
    bool Run(const TGRenderBudget& budget);
    // The layers under way still have the presenters they met.
    bool PresentersCurrent() const { return !layers_ || layers_->PresentersCurrent(); }
    // Over without an interruption: the picture is whole, titles and all.
    bool Whole() const { return whole_; }
    // The view the render draws.
    const TGProjectorViewKey& View() const { return view_; }

private:
    // Each stage ends a piece when the budget is spent: the background, the surface and the
    // graticule behind may each take a while on a large window.
    enum class Stage : std::uint8_t { Background, Surface, GraticuleBehind, Layers, Content, Titles, Over };
    void drawBackground();
    void drawGraticuleBehind();
    // The titles and the render event; false when the render was interrupted.
    bool finish();

    TGGlobe& globe_;
    Stage stage_ = Stage::Background;
    TGProjectorViewKey view_;
    TGMER visible_{};
    std::unique_ptr<TGLayerTreePass> layers_;
    bool whole_ = false;
};

}  // namespace orvane::engine
