#include "engine/core/globe/globe_render_pass.h"

#include <chrono>

#include "engine/core/base/scope_exit.h"
#include "engine/core/base/vector_state.h"
#include "engine/core/globe/flag_scope.h"
#include "engine/core/globe/globe.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/layers/layer.h"

namespace orvane::engine {

TGGlobeRenderPass::~TGGlobeRenderPass() = default;

void TGGlobeRenderPass::start()
{
    TGGlobe& globe = globe_;
    globe.ResetDrawing();
    globe.updateDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(globe.periodicUpdateTime_);
    view_ = globe.Projector().ViewKey();
    visible_ = globe.ScreenRectToMER({0, 0, globe.Renderer().Width(), globe.Renderer().Height()});
    if (MERIsEmpty(visible_))
        visible_ = WorldMER();
    globe.RenderBackground();
    globe.RenderSurface();
    if (globe.graticule_->DrawMode() == gdBehind)
        globe.PaintGraticule();
    globe.LabelRenderer()->Clear();
    globe.ResetDrawing();
    layers_ = std::make_unique<TGLayerTreePass>(*globe.RootLayer(), globe, visible_, true);
}

bool TGGlobeRenderPass::finish()
{
    TGGlobe& globe = globe_;
    globe.ResetDrawing();
    globe.LabelRenderer()->RenderTitles();
    if (globe.content_) {
        globe.ResetDrawing();
        globe.content_->RenderTitles(globe);
    }
    if (globe.renderInterrupted_)
        return false;
    if (!globe.view_.DrawsIntoTarget() && !globe.target_.Labels)
        globe.titlesView_ = view_;
    globe.Fire(globe.events_.OnRender);
    globe.NotifyListeners(TGGlobeNotification::Rendered);
    return true;
}

bool TGGlobeRenderPass::Run(const TGRenderBudget& budget)
{
    TGGlobe& globe = globe_;
    // The renderer sizes pens and fonts given in ground units by the scale of the frame it draws.
    globe.Renderer().SetViewScale(globe.Projector().ViewScale());
    ClearWideVectorState();
    for (;;) {
        switch (stage_) {
        case Stage::Start:
            start();
            stage_ = Stage::Layers;
            break;
        case Stage::Layers:
            if (!layers_->Run(budget))
                return false;
            layers_.reset();
            stage_ = Stage::Content;
            break;
        case Stage::Content:
            if (globe.content_) {
                globe.ResetDrawing();
                globe.content_->Render(globe, visible_);
            }
            if (globe.graticule_->DrawMode() == gdInFront)
                globe.PaintGraticule();
            if (globe.renderInterrupted_) {
                stage_ = Stage::Over;
                return true;
            }
            stage_ = Stage::Titles;
            // Placing the titles is a piece of its own.
            if (budget.Spent())
                return false;
            break;
        case Stage::Titles:
            stage_ = Stage::Over;
            whole_ = finish();
            return true;
        case Stage::Over:
            return true;
        }
    }
}

// --- TGGlobe: rendering in pieces ---------------------------------------------------------------

void TGGlobe::Render() { TGGlobeRenderPass(*this).Run(TGRenderBudget::Unbounded()); }

TGRenderSlice TGGlobe::RenderSlice(std::chrono::milliseconds budget)
{
    if (slicing_ || painting_ || renderingToCanvas_)
        return TGRenderSlice::Idle;
    // What changed since the last piece makes the picture under way stale: a new view, an
    // interruption, or presenters freed or replaced.
    if (slicedPass_ && (needsRender_ || renderInterrupted_ || passStale_ || !slicedPass_->PresentersCurrent()))
        DropRenderPass();
    if (!slicedPass_) {
        if (!needsRender_ || updateCount_ > 0 || ClientWidth() <= 0 || ClientHeight() <= 0)
            return TGRenderSlice::Idle;
        Fire(events_.OnBeforeRender);
        // After the event: what its handler asks to redraw is in this render.
        needsRender_ = false;
        renderInterrupted_ = false;
        passStale_ = false;
        partialImageDue_ = false;
        passLabels_ = labelRenderer_->CreateEmpty();
        slicedPass_ = std::make_unique<TGGlobeRenderPass>(*this);
    }
    bool over = false;
    try {
        const TGFlagScope slicing(slicing_);
        // The titles of the picture under way go to a label renderer of its own: until it is
        // finished, the titles of the picture shown answer the pointer.
        target_.Labels = passLabels_.get();
        const TGScopeExit ownLabels([this] { target_.Labels = nullptr; });
        over = slicedPass_->Run(TGRenderBudget(std::chrono::steady_clock::now() + budget, &partialImageDue_));
    } catch (...) {
        target_.Labels = nullptr;
        DropRenderPass();
        throw;
    }
    if (passStale_) {
        DropRenderPass();
        return TGRenderSlice::Drawing;
    }
    if (!over) {
        if (!partialImageDue_)
            return TGRenderSlice::Drawing;
        partialImageDue_ = false;
        Fire(events_.OnShowPartialImage);
        Fire(events_.OnPeriodicUpdate);
        return TGRenderSlice::PartialImage;
    }
    if (!slicedPass_->Whole()) {
        // Interrupted while drawing: the current view is drawn again.
        DropRenderPass();
        return TGRenderSlice::Drawing;
    }
    const TGProjectorViewKey view = slicedPass_->View();
    slicedPass_.reset();
    labelRenderer_ = std::move(passLabels_);
    titlesView_ = view;
    ++finishedPictures_;
    Fire(events_.OnPaint);
    NotifyListeners(TGGlobeNotification::Painted);
    Fire(events_.OnAfterRender);
    return TGRenderSlice::Finished;
}

void TGGlobe::DropRenderPass()
{
    if (!slicedPass_)
        return;
    // Not while a piece runs: it ends first, and the pass goes then.
    if (slicing_) {
        passStale_ = true;
        return;
    }
    slicedPass_.reset();
    passLabels_.reset();
    renderInterrupted_ = false;
    partialImageDue_ = false;
    passStale_ = false;
    // Its picture was never finished.
    Redraw();
    Fire(events_.OnAfterRender);
}

}  // namespace orvane::engine
