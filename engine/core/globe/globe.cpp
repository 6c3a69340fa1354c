#include "engine/core/globe/globe.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/base/log.h"
#include "engine/core/base/scope_exit.h"
#include "engine/core/base/vector_state.h"
#include "engine/core/base/ascii_text.h"
#include "engine/core/base/exception.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/geometry/units.h"
#include "engine/core/globe/flag_scope.h"
#include "engine/core/globe/globe_classes.h"
#include "engine/core/globe/globe_render_pass.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/core/xml/xml_document.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {
namespace {

// The size of a control before it is first given one.
constexpr int kInitialSize = 150;

}  // namespace

TGGlobe::TGGlobe(std::unique_ptr<TGRenderer> renderer)
    : TGGlobeContext(),
      renderer_(std::move(renderer)),
      view_(static_cast<TGProjectorHost&>(*this)),
      graticule_(std::make_unique<TGGraticule>(this))
{
    if (!renderer_)
        throw EGException("A globe needs a renderer");
    RegisterGlobeClasses();
    // Made once every member has its value: layers reach the globe while they are made.
    labelRenderer_ = std::make_unique<TGLabelRenderer>(this);
    model_ = std::make_unique<TGGlobeModel>(*this);
    renderer_->SetViewScale(view_.OwnProjector().ViewScale());
    drawing_ = std::make_unique<TGGlobeDrawing>(view_.OwnProjector(), *renderer_);
    graticule_->SetOnChange([this] { Redraw(); });
    surfacePen_.SetStyle(gpsClear);
    SetClientSize(kInitialSize, kInitialSize);
    view_.OwnProjector().SetProjectionClass(TGSphericalPrj::kClassName);
    FitWorld();
    ResetRootLayer();
}

TGGlobe::~TGGlobe()
{
    // A render drawn in pieces holds on to layers and presenters: it goes before them.
    slicedPass_.reset();
    passLabels_.reset();
    try {
        NotifyListeners(TGGlobeNotification::Destroyed);
    } catch (...) {
        // A listener's failure must not escape the destructor.
        LogCaughtError("A globe listener failed while the globe went");
    }
    // The database's listener, the selection and the layers go with the model (in that order);
    // layers and labels reach the globe while they go, so they go first.
    model_.reset();
    labelRenderer_.reset();
}

void TGGlobe::ResetRootLayer() { model_->ResetRootLayer(); }

void TGGlobe::RenderChainStore(const TGChainStore& chains, bool closed, TGRenderStateSet state)
{
    if (closed)
        state.Include(rsClosed);
    else
        state.Exclude(rsClosed);
    Drawing().RenderChainStore(chains, state);
}

void TGGlobe::RenderOpenChainBatch(const TGChainBatch& batch, const std::function<void()>& beforeFirstShown)
{
    Drawing().RenderOpenChainBatch(batch, beforeFirstShown);
}

void TGGlobe::RenderTextureTriangle(const TGTriangle& texture, const std::array<TGPointLL, 3>& corners,
                                    const TGBitmap& bitmap, bool showVertices)
{
    Drawing().RenderTextureTriangle(texture, corners, bitmap, showVertices);
}

void TGGlobe::RemoveListener(IGGlobeListener& listener)
{
    std::erase(listeners_, &listener);
}

void TGGlobe::NotifyListeners(TGGlobeNotification code)
{
    const std::vector<IGGlobeListener*> listeners = listeners_;
    for (IGGlobeListener* listener : listeners)
        listener->GlobeNotify(*this, code);
}

void TGGlobe::SetRenderer(std::unique_ptr<TGRenderer> renderer)
{
    if (renderer && renderer == renderer_)
        return;
    if (!renderer && defaultRenderer_)
        renderer = defaultRenderer_();
    if (!renderer)
        return;
    DropRenderPass();
    passRenderer_.reset();
    renderer_ = std::move(renderer);
    renderer_->SetViewScale(view_.OwnProjector().ViewScale());
    if (ClientWidth() > 0 && ClientHeight() > 0)
        renderer_->Resize(ClientWidth(), ClientHeight());
    renderer_->SetDPI(kScreenDPI);
    drawing_ = std::make_unique<TGGlobeDrawing>(view_.OwnProjector(), *renderer_);
    Redraw();
}

void TGGlobe::SetLabelRenderer(std::unique_ptr<TGLabelRenderer> labels)
{
    if (labels && labels == labelRenderer_)
        return;
    DropRenderPass();
    labelRenderer_ = labels ? std::move(labels) : std::make_unique<TGLabelRenderer>(this);
    Redraw();
}

void TGGlobe::SetGraticule(std::unique_ptr<TGGraticule> graticule)
{
    if (!graticule || graticule == graticule_)
        return;
    DropRenderPass();
    graticule_ = std::move(graticule);
    graticule_->SetOnChange([this] { Redraw(); });
    Redraw();
}

// --- properties ------------------------------------------------------------------------------

void TGGlobe::SetColor(TColor color)
{
    color_ = color;
    Redraw();
}

void TGGlobe::SetSurfaceColor(TColor color)
{
    if (color == surfaceColor_)
        return;
    surfaceColor_ = color;
    Redraw();
}

void TGGlobe::SetMinObjectColor(TColor color)
{
    if (color == minObjectColor_)
        return;
    minObjectColor_ = color;
    Redraw();
}

void TGGlobe::SetCullObjectPixels(double pixels)
{
    if (pixels == cullObjectPixels_)
        return;
    cullObjectPixels_ = pixels;
    Redraw();
}

void TGGlobe::SetMinObjectPixels(double pixels)
{
    if (pixels == minObjectPixels_)
        return;
    minObjectPixels_ = pixels;
    Redraw();
}

void TGGlobe::SetScrollBars(TGScrollBars bars)
{
    if (!scrollBars_.SetShown(bars))
        return;
    Fire(events_.OnWindowStyleChanged);
    UpdateScrollBars();
}

bool TGGlobe::ClearSelection()
{
    const bool any = model_->ClearSelection();
    if (any) {
        Fire(events_.OnSelectionChange);
        Redraw();
    }
    return any;
}

void TGGlobe::SetGlobeOptions(std::uint8_t options)
{
    const bool transparencyChanged = ((options ^ options_) & goTransparentBackground) != 0;
    options_ = options;
    if (transparencyChanged) {
        DropCapturedBackground();
        Fire(events_.OnWindowStyleChanged);
    }
    UpdateScrollBars();
    Redraw();
}

void TGGlobe::SetBackgroundImage(const TGBitmap& image)
{
    backgroundImage_.Assign(image);
    backgroundCaptured_ = false;
    Redraw();
}

// --- rendering -------------------------------------------------------------------------------

void TGGlobe::Invalidate() { Fire(events_.OnInvalidate); }

void TGGlobe::Redraw()
{
    if (renderingToCanvas_ || needsRender_)
        return;
    needsRender_ = true;
    Invalidate();
}

void TGGlobe::EndUpdate()
{
    if (updateCount_ > 0)
        --updateCount_;
    if (updateCount_ > 0)
        return;
    model_->SynchroniseLayersIfPending();
    Redraw();
}

void TGGlobe::InterruptRender()
{
    // Without periodic updates a render always runs to its end.
    if (periodicUpdateTime_ > 0)
        renderInterrupted_ = true;
}

void TGGlobe::CheckPeriodicUpdate()
{
    // Only the window's own renders show partial images; a canvas gets the finished one.
    if (renderingToCanvas_ || !(painting_ || slicing_) || periodicUpdateTime_ < 1)
        return;
    const auto now = Now();
    if (now < updateDeadline_)
        return;
    if (slicing_) {
        // The piece ends, and the window shows the image as it stands.
        partialImageDue_ = true;
        updateDeadline_ = now + std::chrono::milliseconds(periodicUpdateTime_);
        return;
    }
    Fire(events_.OnShowPartialImage);
    updateDeadline_ = now + std::chrono::milliseconds(periodicUpdateTime_);
    Fire(events_.OnPeriodicUpdate);
}

void TGGlobe::BeforeLayerRender(TGLayer& layer)
{
    if (!events_.OnBeforeLayerRender)
        return;
    ResetDrawing();
    events_.OnBeforeLayerRender(layer);
}

void TGGlobe::AfterLayerRender(TGLayer& layer)
{
    if (!events_.OnAfterLayerRender)
        return;
    ResetDrawing();
    events_.OnAfterLayerRender(layer);
}

void TGGlobe::ObjectRender(TGLayer& layer, IGMapPoint& object, TGRenderStateSet state)
{
    if (!events_.OnObjectRender)
        return;
    ResetDrawing();
    events_.OnObjectRender(layer, object, state);
    NotifyListeners(TGGlobeNotification::Rendered);
}

void TGGlobe::LayersChanged()
{
    DropRenderPass();
    Redraw();
}

bool TGGlobe::Paint()
{
    if (painting_ || ClientWidth() <= 0 || ClientHeight() <= 0)
        return false;
    // Drawn here at once, in the globe's own renderer: a render in pieces under way is not needed
    // any more.
    DropRenderPass();
    passRenderer_.reset();
    TGFlagScope painting(painting_);
    Fire(events_.OnBeforeRender);
    do {
        renderInterrupted_ = false;
        if ((updateCount_ == 0 && needsRender_) || !Renderer().DoubleBuffer())
            Render();
    } while (renderInterrupted_);
    needsRender_ = false;
    ++finishedPictures_;
    Fire(events_.OnPaint);
    NotifyListeners(TGGlobeNotification::Painted);
    Fire(events_.OnAfterRender);
    return true;
}

void TGGlobe::ResetDrawing() { Renderer().ResetAttributes(); }

void TGGlobe::RenderBackground()
{
    Renderer().SetBackgroundColor(color_);
    CaptureBackground();
    if (backgroundImage_.Empty())
        Renderer().Clear();
    else
        TileBackground();
}

void TGGlobe::CaptureBackground()
{
    // A canvas of another size draws with what the window showed; it captures nothing itself.
    if (renderingToCanvas_)
        return;
    // After a resize the capture shows the window as it was: take it again.
    if (backgroundCaptured_ &&
        (backgroundImage_.Width() != Renderer().Width() || backgroundImage_.Height() != Renderer().Height()))
        DropCapturedBackground();
    if (!(options_ & goTransparentBackground) || !backgroundImage_.Empty() || !events_.OnCaptureBackground)
        return;
    backgroundImage_.SetSize(Renderer().Width(), Renderer().Height());
    backgroundCaptured_ = events_.OnCaptureBackground(backgroundImage_) && !backgroundImage_.Empty();
    if (!backgroundCaptured_)
        backgroundImage_.Clear();
}

void TGGlobe::DropCapturedBackground()
{
    if (!backgroundCaptured_)
        return;
    backgroundImage_.Clear();
    backgroundCaptured_ = false;
}

void TGGlobe::TileBackground()
{
    const int width = backgroundImage_.Width();
    const int height = backgroundImage_.Height();
    const int lastX = Renderer().Width() / width * width;
    const int lastY = Renderer().Height() / height * height;
    for (int y = 0; y <= lastY; y += height)
        for (int x = 0; x <= lastX; x += width)
            Renderer().CopyBitmap(x, y, backgroundImage_);
}

void TGGlobe::RenderSurface()
{
    if (surfaceColor_ != clNone) {
        surfaceBrush_.Define(surfaceColor_, surfaceColor_, gbsSolid);
        Renderer().SetPen(&surfacePen_);
        Renderer().SetBrush(&surfaceBrush_);
        const std::vector<TPoint> outline = Projector().Model().WorldOutline();
        Renderer().DrawPoly(outline, true);
    }
    if (!model_->SurfaceImage().Empty())
        RenderSurfaceImage(model_->SurfaceImage());
}

void TGGlobe::RenderSurfaceImage(const TGBitmap& bitmap)
{
    Projector().Model().RenderSurfaceImage(bitmap, [this, &bitmap](const TGSurfaceTriangle& triangle) {
        Drawing().RenderTextureTriangle(triangle.Texture, triangle.Corners, bitmap, false);
    });
}

void TGGlobe::PaintGraticule()
{
    ResetDrawing();
    if (events_.OnPaintGraticule)
        events_.OnPaintGraticule();
    else
        graticule_->Render(Renderer(), Drawing());
}

void TGGlobe::SetTarget(const TGRenderTarget& target)
{
    target_ = target;
    view_.SetTargetProjector(target.Projector);
}

void TGGlobe::Render(const TGRenderTarget& target)
{
    const TGRenderTarget previous = target_;
    SetTarget(target);
    const TGScopeExit restore([this, previous] { SetTarget(previous); });
    Render();
}

std::unique_ptr<TGRenderer> TGGlobe::RenderToCanvas(int width, int height, int dpi)
{
    if (renderingToCanvas_ || width <= 0 || height <= 0)
        return nullptr;
    // The layers' passes go with the canvas's render: one under way for the window would lose them.
    DropRenderPass();
    TGFlagScope rendering(renderingToCanvas_);
    // The clone is sized to the target before the projector is made and the view copied, so that
    // fitting and zooming see the target's size: the projector asks its host, the globe, for the
    // size of the renderer being drawn into, which is the target's while it is active.
    std::unique_ptr<TGRenderer> renderer = renderer_->Clone();
    renderer->SetDoubleBuffer(true);
    renderer->Resize(width, height);
    renderer->SetDPI(dpi > 0 ? dpi : kScreenDPI);
    std::unique_ptr<TGProjector> projector;
    std::unique_ptr<TGGlobeDrawing> drawing;
    // The globe's own parts (or those of a piece of a render that asked for this canvas) come back
    // before the clone projector goes, because it asks the globe for the renderer's size while it
    // goes; declared last, the guard runs first on an error.
    const TGRenderTarget previous = target_;
    const TGScopeExit ownPartsAgain([this, previous] { SetTarget(previous); });
    TGRenderTarget canvas;
    canvas.Renderer = renderer.get();
    SetTarget(canvas);
    projector = std::make_unique<TGProjector>(static_cast<TGProjectorHost&>(*this));
    canvas.Projector = projector.get();
    SetTarget(canvas);
    // The whole view: with a constant scale nothing zooms the copy, which keeps the window's
    // altitude.
    projector->CopyView(view_.OwnProjector());
    renderer->SetViewScale(projector->ViewScale());
    renderer->ResetAttributes();
    drawing = std::make_unique<TGGlobeDrawing>(*projector, *renderer);
    canvas.Drawing = drawing.get();
    SetTarget(canvas);
    // The titles of the picture in the window keep answering the pointer: the canvas's go elsewhere.
    const std::unique_ptr<TGLabelRenderer> labels = labelRenderer_->CreateEmpty();
    canvas.Labels = labels.get();
    SetTarget(canvas);
    ScaleView(width, height);
    Fire(events_.OnBeforeRender);
    Render();
    Fire(events_.OnPaint);
    NotifyListeners(TGGlobeNotification::Painted);
    SetTarget(previous);
    renderer->SetViewScale(view_.OwnProjector().ViewScale());
    drawing.reset();
    projector.reset();
    Fire(events_.OnAfterRender);
    return renderer;
}

// --- view -----------------------------------------------------------------------------------

void TGGlobe::SetClientSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == ClientWidth() && height == ClientHeight())
        return;
    // A render under way goes on at the size it began with, unless nothing of it can be shown
    // (or a piece runs: its renderer is the one about to be resized).
    if (width == 0 || height == 0 || slicing_)
        DropRenderPass();
    else
        KeepRendererForRenderUnderWay();
    view_.SetClientSize(width, height);
    if (width == 0 || height == 0)
        return;
    Renderer().Resize(width, height);
    Renderer().SetDPI(kScreenDPI);
    view_.FollowClientSize((options_ & goConstantScaleOnResize) != 0);
    Redraw();
}

void TGGlobe::KeepRendererForRenderUnderWay()
{
    if (!slicedPass_ || passRenderer_)
        return;
    // The render keeps the renderer it draws into, its picture so far and all; the globe goes on
    // with a copy of its settings, which the new size is given.
    passRenderer_ = std::move(renderer_);
    renderer_ = passRenderer_->Clone();
    drawing_ = std::make_unique<TGGlobeDrawing>(view_.OwnProjector(), *renderer_);
}

bool TGGlobe::ScaleView(int width, int height)
{
    return view_.ScaleView(width, height, (options_ & goConstantScaleOnResize) != 0,
                           (options_ & goFixedCenterXYOnResize) != 0);
}

TGMER TGGlobe::ScreenRectToMER(const TRect& rect) const { return view_.ScreenRectToMER(rect); }

std::int32_t TGGlobe::UnitsToGlobeUnits(TGUnitTypes units, std::int32_t value) const
{
    return view_.UnitsToGlobeUnits(units, value);
}

std::int32_t TGGlobe::UnitsToPixels(std::int32_t value, TGUnitTypes units) const
{
    return view_.UnitsToPixels(value, units);
}

void TGGlobe::ZoomToMER(const TGMER& mer)
{
    if (view_.ZoomToMER(mer))
        UpdateScrollBars();
}

void TGGlobe::FitWorld() { view_.FitWorld(); }

void TGGlobe::CenterOnLL(std::int32_t longitude, std::int32_t latitude) { view_.CenterOnLL(longitude, latitude); }

void TGGlobe::PanBy(std::int32_t dx, std::int32_t dy)
{
    if (view_.PanBy(dx, dy))
        Panned();
    UpdateScrollBars();
    Redraw();
}

void TGGlobe::UpdateScrollBars()
{
    // A render into a canvas changes a copy of the view, which has no scroll bars.
    if (!renderingToCanvas_)
        scrollBars_.Update();
}

void TGGlobe::Panned()
{
    if (!renderingToCanvas_ && !loading_)
        Fire(events_.OnPanned);
}

void TGGlobe::Zoomed()
{
    if (!renderingToCanvas_ && !loading_)
        Fire(events_.OnZoomed);
}

void TGGlobe::Rotated()
{
    if (renderingToCanvas_)
        return;
    if (events_.OnRotated && !loading_)
        events_.OnRotated();
    else
        Panned();
}

void ZoomGlobeToMER(TGGlobe& globe, const TGMER& mer)
{
    globe.Projector().SetOrigin({globe.Renderer().Width() / 2, globe.Renderer().Height() / 2});
    if (mer.Width > 0 && mer.Height > 0)
        globe.ZoomToMER(MakeMER(0, 0, mer.Width, mer.Height));
    globe.CenterOnLL(SaturateToInt32(std::int64_t{mer.Left} + mer.Width / 2),
                     SaturateToInt32(std::int64_t{mer.Bottom} + mer.Height / 2));
}

}  // namespace orvane::engine
