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

void TGGlobeRenderPass::drawBackground()
{
    TGGlobe& globe = globe_;
    globe.ResetDrawing();
    globe.updateDeadline_ = globe.Now() + std::chrono::milliseconds(globe.periodicUpdateTime_);
    visible_ = globe.ScreenRectToMER({0, 0, globe.Renderer().Width(), globe.Renderer().Height()});
    if (MERIsEmpty(visible_))
        visible_ = WorldMER();
    globe.RenderBackground();
}

void TGGlobeRenderPass::drawGraticuleBehind()
{
    TGGlobe& globe = globe_;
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
        case Stage::Background:
            drawBackground();
            stage_ = Stage::Surface;
            if (budget.Spent())
                return false;
            break;
        case Stage::Surface:
            globe.RenderSurface();
            stage_ = Stage::GraticuleBehind;
            if (budget.Spent())
                return false;
            break;
        case Stage::GraticuleBehind:
            drawGraticuleBehind();
            stage_ = Stage::Layers;
            if (budget.Spent())
                return false;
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

void TGGlobe::Render() { TGGlobeRenderPass(*this, Projector().ViewKey()).Run(TGRenderBudget::Unbounded()); }

std::chrono::steady_clock::time_point TGGlobe::Now() const
{
    return renderClock_ ? renderClock_() : std::chrono::steady_clock::now();
}

void TGGlobe::BeginSlicedPass()
{
    ++rendersBegun_;
    // The picture of the last render, if it was finished in a renderer of its own, has been shown.
    passRenderer_.reset();
    Fire(events_.OnBeforeRender);
    // After the event: what its handler asks to redraw is in this render.
    needsRender_ = false;
    renderInterrupted_ = false;
    passStale_ = false;
    partialImageDue_ = false;
    passLabels_ = labelRenderer_->CreateEmpty();
    // The render draws the view as it is now, whatever the view does before it is finished.
    passProjector_ = std::make_unique<TGProjector>(static_cast<TGProjectorHost&>(*this));
    passProjector_->CopyView(view_.OwnProjector());
    passDrawing_ = std::make_unique<TGGlobeDrawing>(*passProjector_, *renderer_);
    slicedPass_ = std::make_unique<TGGlobeRenderPass>(*this, view_.OwnProjector().ViewKey());
}

void TGGlobe::AbandonFailedPass()
{
    slicedPass_.reset();
    passLabels_.reset();
    passDrawing_.reset();
    passProjector_.reset();
    passRenderer_.reset();
    renderInterrupted_ = false;
    partialImageDue_ = false;
    passStale_ = false;
    // Not drawn again until something changes: the same render would fail the same way.
    needsRender_ = false;
    renderFailed_ = true;
    try {
        Fire(events_.OnAfterRender);
    } catch (...) {
        LogCaughtError("The map's after-render handler failed after a failed render");
    }
}

TGRenderSlice TGGlobe::RenderSlice(std::chrono::milliseconds budget)
{
    if (slicing_ || painting_ || renderingToCanvas_)
        return TGRenderSlice::Idle;
    // A render under way goes on whatever was asked since (the next render draws it), unless it
    // cannot: parts it holds were freed or replaced, or it was interrupted.
    if (slicedPass_ && (renderInterrupted_ || passStale_ || !slicedPass_->PresentersCurrent()))
        DropRenderPass();
    if (!slicedPass_ && (!needsRender_ || updateCount_ > 0 || ClientWidth() <= 0 || ClientHeight() <= 0))
        return TGRenderSlice::Idle;
    const bool failedBefore = renderFailed_;
    bool over = false;
    try {
        if (!slicedPass_)
            BeginSlicedPass();
        const TGFlagScope slicing(slicing_);
        // The piece draws with the render's copy of the view. The titles of the picture under way
        // go to a label renderer of its own: until it is finished, the titles of the picture
        // shown answer the pointer.
        TGRenderTarget piece;
        piece.Renderer = passRenderer_.get();
        piece.Projector = passProjector_.get();
        piece.Drawing = passDrawing_.get();
        piece.Labels = passLabels_.get();
        SetTarget(piece);
        const TGScopeExit ownParts([this] { SetTarget({}); });
        over = slicedPass_->Run(TGRenderBudget(Now() + budget, &partialImageDue_, &renderClock_));
    } catch (...) {
        AbandonFailedPass();
        if (!failedBefore)
            throw;
        LogCaughtError("The map could not be drawn, again");
        return TGRenderSlice::Idle;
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
    passDrawing_.reset();
    passProjector_.reset();
    labelRenderer_ = std::move(passLabels_);
    titlesView_ = view;
    ++finishedPictures_;
    renderFailed_ = false;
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
    passDrawing_.reset();
    passProjector_.reset();
    passRenderer_.reset();
    renderInterrupted_ = false;
    partialImageDue_ = false;
    passStale_ = false;
    // Its picture was never finished.
    Redraw();
    Fire(events_.OnAfterRender);
}

}  // namespace orvane::engine
