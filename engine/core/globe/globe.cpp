#include "engine/core/globe/globe.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/base/vector_state.h"
#include "engine/core/base/exception.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/geometry/units.h"
#include "engine/core/globe/globe_classes.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/presenters/point_presenter.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/xml/xml_document.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {
namespace {

constexpr int kInitialSize = 150;
constexpr int kSampleSteps = 64;
constexpr std::int32_t kWidestView = 1'782'000'000;  // 330 degrees
constexpr std::int32_t kMinZoomBox = 10;
constexpr std::int64_t kBarLimit = 1'073'741'823;

// Clears a flag when the scope ends, whatever happens.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

bool ButtonMatches(TGMouseButton pressed, TGMouseButton configured)
{
    return configured != mzbNone && pressed == configured;
}

std::int32_t ClampBar(std::int64_t value) { return static_cast<std::int32_t>(std::clamp(value, -kBarLimit, kBarLimit)); }

}  // namespace

TGGlobe::TGGlobe(std::unique_ptr<TGRenderer> renderer)
    : TGGlobeContext(this),
      renderer_(std::move(renderer)),
      projector_(std::make_unique<TGProjector>(static_cast<TGProjectorHost&>(*this))),
      graticule_(std::make_unique<TGGraticule>(this))
{
    if (!renderer_)
        throw EGException("A globe needs a renderer");
    RegisterGlobeClasses();
    // Made once every member has its value: layers reach the globe while they are made.
    labelRenderer_ = std::make_unique<TGLabelRenderer>(this);
    rootLayer_ = std::make_unique<TGLayer>(this);
    renderer_->SetProjector(projector_.get());
    drawing_ = std::make_unique<TGGlobeDrawing>(*projector_, *renderer_);
    graticule_->SetOnChange([this] { Redraw(); });
    surfacePen_.SetStyle(gpsClear);
    SetClientSize(kInitialSize, kInitialSize);
    projector_->SetProjectionClass(TGSphericalPrj::kClassName);
    FitWorld();
    ResetRootLayer();
}

TGGlobe::~TGGlobe()
{
    try {
        NotifyListeners(0);
    } catch (...) {
        // A listener's failure must not escape the destructor.
    }
    // Layers and labels reach the globe while they go; they go first.
    rootLayer_.reset();
    labelRenderer_.reset();
}

void TGGlobe::ResetRootLayer()
{
    rootLayer_->Clear();
    auto points = std::make_unique<TGPointPresenter>(this);
    points->SetPresenterID(-1);
    points->SetPointUnit(guPixel);
    rootLayer_->Presenters().Add(std::move(points));
    auto polys = std::make_unique<TGPolyPresenter>(this);
    polys->SetPresenterID(-2);
    rootLayer_->Presenters().Add(std::move(polys));
}

void TGGlobe::RenderChainStore(const TGChainStore& chains, bool closed, TGRenderStateSet state)
{
    if (closed)
        state.Include(rsClosed);
    else
        state.Exclude(rsClosed);
    drawing_->RenderChainStore(chains, state);
}

void TGGlobe::RemoveListener(IGGlobeListener& listener)
{
    std::erase(listeners_, &listener);
}

void TGGlobe::NotifyListeners(int code)
{
    const std::vector<IGGlobeListener*> listeners = listeners_;
    for (IGGlobeListener* listener : listeners)
        listener->GlobeNotify(*this, code);
}

void TGGlobe::SetRenderer(std::unique_ptr<TGRenderer> renderer)
{
    if (!renderer || renderer == renderer_)
        return;
    renderer_ = std::move(renderer);
    renderer_->SetProjector(projector_.get());
    if (clientWidth_ > 0 && clientHeight_ > 0)
        renderer_->Resize(clientWidth_, clientHeight_);
    renderer_->SetDPI(kScreenDPI);
    drawing_ = std::make_unique<TGGlobeDrawing>(*projector_, *renderer_);
    Redraw();
}

void TGGlobe::SetLabelRenderer(std::unique_ptr<TGLabelRenderer> labels)
{
    if (labels && labels == labelRenderer_)
        return;
    labelRenderer_ = labels ? std::move(labels) : std::make_unique<TGLabelRenderer>(this);
    Redraw();
}

void TGGlobe::SetGraticule(std::unique_ptr<TGGraticule> graticule)
{
    if (!graticule || graticule == graticule_)
        return;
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

void TGGlobe::SetMouseButtons(TGMouseButton zoom, TGMouseButton select, TGMouseButton rotate)
{
    zoomButton_ = zoom;
    selectButton_ = select;
    rotateButton_ = rotate;
}

void TGGlobe::SetSurfaceTextureName(const std::string& name)
{
    const auto first = name.find_first_not_of(" \t\r\n");
    const std::string trimmed =
        first == std::string::npos ? std::string{} : name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
    surfaceImage_.Clear();
    surfaceTextureName_ = trimmed;
    if (!trimmed.empty()) {
        const auto file = ResolveImage(trimmed);
        if (!file || !imageDecoder_ || !imageDecoder_(surfaceImage_, *file))
            surfaceImage_.Clear();
    }
    if (surfaceImage_.Empty())
        surfaceTextureName_.clear();
    Redraw();
}

// --- size and rendering ----------------------------------------------------------------------

void TGGlobe::SetClientSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == clientWidth_ && height == clientHeight_)
        return;
    clientWidth_ = width;
    clientHeight_ = height;
    // An empty control has no view to scale: fitting the world into nothing would give the
    // closest zoom, which the control would keep when it grows back.
    if (width == 0 || height == 0)
        return;
    renderer_->Resize(width, height);
    renderer_->SetDPI(kScreenDPI);
    const bool firstSize = viewWidth_ == 0 || viewHeight_ == 0;
    if (firstSize || projector_->ScaleFactor() <= 0) {
        projector_->SetOrigin({width / 2, height / 2});
    } else if (!(options_ & goConstantScaleOnResize)) {
        const double factor = std::hypot(height, width) / std::hypot(viewHeight_, viewWidth_);
        const TPoint origin = projector_->GetOrigin();
        projector_->ZoomAt({0, 0}, factor);
        projector_->SetOrigin({RoundToInt32(factor * origin.X), RoundToInt32(factor * origin.Y)});
    }
    viewWidth_ = width;
    viewHeight_ = height;
    Redraw();
}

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
    if (updateCount_ == 0)
        Redraw();
}

void TGGlobe::InterruptRender()
{
    // Without periodic updates a render always runs to its end.
    if (periodicUpdateTime_ > 0)
        renderInterrupted_ = true;
}

bool TGGlobe::Paint()
{
    if (painting_ || clientWidth_ <= 0 || clientHeight_ <= 0)
        return false;
    FlagScope painting(painting_);
    Fire(events_.OnBeforeRender);
    do {
        renderInterrupted_ = false;
        if ((updateCount_ == 0 && needsRender_) || !renderer_->DoubleBuffer())
            Render();
    } while (renderInterrupted_);
    needsRender_ = false;
    Fire(events_.OnPaint);
    NotifyListeners(1);
    Fire(events_.OnAfterRender);
    return true;
}

void TGGlobe::ResetDrawing() { renderer_->ResetAttributes(); }

void TGGlobe::RenderBackground()
{
    renderer_->SetBackgroundColor(color_);
    CaptureBackground();
    if (backgroundImage_.Empty())
        renderer_->Clear();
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
        (backgroundImage_.Width() != renderer_->Width() || backgroundImage_.Height() != renderer_->Height()))
        DropCapturedBackground();
    if (!(options_ & goTransparentBackground) || !backgroundImage_.Empty() || !events_.OnCaptureBackground)
        return;
    backgroundImage_.SetSize(renderer_->Width(), renderer_->Height());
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
    const int lastX = renderer_->Width() / width * width;
    const int lastY = renderer_->Height() / height * height;
    for (int y = 0; y <= lastY; y += height)
        for (int x = 0; x <= lastX; x += width)
            renderer_->CopyBitmap(x, y, backgroundImage_);
}

void TGGlobe::RenderSurface()
{
    if (surfaceColor_ != clNone) {
        surfaceBrush_.Define(surfaceColor_, surfaceColor_, gbsSolid);
        renderer_->SetPen(&surfacePen_);
        renderer_->SetBrush(&surfaceBrush_);
        projector_->Model().RenderWorldOutline(*renderer_);
    }
    if (!surfaceImage_.Empty()) {
        projector_->Model().RenderSurfaceImage(surfaceImage_, [this](const TGSurfaceTriangle& triangle) {
            drawing_->RenderTextureTriangle(triangle.Texture, triangle.Corners, surfaceImage_, false);
        });
    }
}

void TGGlobe::PaintGraticule()
{
    ResetDrawing();
    graticule_->Render(*renderer_, *drawing_);
}

void TGGlobe::Render()
{
    ClearWideVectorState();
    ResetDrawing();
    TGMER visible = ScreenRectToMER({0, 0, renderer_->Width(), renderer_->Height()});
    if (MERIsEmpty(visible))
        visible = WorldMER();
    RenderBackground();
    RenderSurface();
    if (graticule_->DrawMode() == gdBehind)
        PaintGraticule();
    labelRenderer_->Clear();
    ResetDrawing();
    rootLayer_->Render(true, visible);
    if (content_) {
        ResetDrawing();
        content_->Render(*this, visible);
    }
    if (graticule_->DrawMode() == gdInFront)
        PaintGraticule();
    if (renderInterrupted_)
        return;
    ResetDrawing();
    labelRenderer_->RenderTitles();
    if (content_) {
        ResetDrawing();
        content_->RenderTitles(*this);
    }
    if (renderInterrupted_)
        return;
    Fire(events_.OnRender);
    NotifyListeners(2);
}

std::unique_ptr<TGRenderer> TGGlobe::RenderToCanvas(int width, int height, int dpi)
{
    if (renderingToCanvas_ || width <= 0 || height <= 0)
        return nullptr;
    FlagScope rendering(renderingToCanvas_);
    std::unique_ptr<TGProjector> savedProjector = std::move(projector_);
    std::unique_ptr<TGRenderer> savedRenderer = std::move(renderer_);
    std::unique_ptr<TGGlobeDrawing> savedDrawing = std::move(drawing_);
    // Puts the control's own parts back; the renderer first, because the clone projector asks
    // the globe for the renderer's size while it goes.
    auto restore = [&] {
        std::unique_ptr<TGRenderer> clone = std::move(renderer_);
        renderer_ = std::move(savedRenderer);
        drawing_ = std::move(savedDrawing);
        std::unique_ptr<TGProjector> cloneProjector = std::move(projector_);
        projector_ = std::move(savedProjector);
        if (clone)
            clone->SetProjector(projector_.get());
        cloneProjector.reset();
        return clone;
    };
    std::unique_ptr<TGRenderer> result;
    try {
        // The clone is sized to the target before the projector is made and the view copied,
        // so that fitting and zooming see the target's size.
        renderer_ = savedRenderer->Clone();
        renderer_->SetDoubleBuffer(true);
        renderer_->Resize(width, height);
        renderer_->SetDPI(dpi > 0 ? dpi : kScreenDPI);
        projector_ = std::make_unique<TGProjector>(static_cast<TGProjectorHost&>(*this));
        projector_->Assign(*savedProjector);
        renderer_->SetProjector(projector_.get());
        renderer_->ResetAttributes();
        drawing_ = std::make_unique<TGGlobeDrawing>(*projector_, *renderer_);
        ScaleView(width, height);
        Render();
    } catch (...) {
        restore();
        throw;
    }
    result = restore();
    Fire(events_.OnAfterRender);
    return result;
}

bool TGGlobe::ScaleView(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    const int controlWidth = viewWidth_ > 0 ? viewWidth_ : width;
    const int controlHeight = viewHeight_ > 0 ? viewHeight_ : height;
    TGProjector& view = *projector_;
    TGPointLL centre;
    const bool centreOnMap = view.XYToPointLL(controlWidth / 2, controlHeight / 2, centre);
    const double factor = std::min(static_cast<double>(width) / controlWidth, static_cast<double>(height) / controlHeight);
    TPoint target{SaturateToInt32(std::int64_t{view.XOrigin()} * width / controlWidth),
                  SaturateToInt32(std::int64_t{view.YOrigin()} * height / controlHeight)};
    if (!(options_ & goConstantScaleOnResize) && view.ScaleFactor() > 0) {
        const double scale = view.ScaleFactor();
        double newScale = std::min(scale * factor, 1.0);
        newScale = std::max(newScale, std::max(width, height) / 2147483647.0);
        const TPoint origin{RoundToInt32((view.XOrigin() - controlWidth / 2.0L) / scale * newScale + width / 2.0L),
                            RoundToInt32((view.YOrigin() - controlHeight / 2.0L) / scale * newScale + height / 2.0L)};
        view.ZoomAt({0, 0}, newScale / scale);
        view.SetOrigin(origin);
    }
    if (options_ & goFixedCenterXYOnResize)
        return true;
    if (centreOnMap) {
        TPoint screen;
        view.PointLLToXY(centre, screen);
        target = {SaturateToInt32(std::int64_t{width / 2} + view.XOrigin() - screen.X),
                  SaturateToInt32(std::int64_t{height / 2} + view.YOrigin() - screen.Y)};
    }
    view.SetOrigin(target);
    return true;
}

TGMER TGGlobe::ScreenRectToMER(const TRect& rect) const
{
    const TRect r = NormalizeRect(rect);
    const long double width = static_cast<long double>(r.Right) - r.Left;
    const long double height = static_cast<long double>(r.Bottom) - r.Top;
    const long double step = width / kSampleSteps;
    TGPointStore hits;
    auto test = [&](long double x, std::int32_t y) {
        TGPointLL point;
        const bool onMap = projector_->XYToPointLL(static_cast<std::int32_t>(x), y, point);
        if (onMap)
            hits.Add(point);
        return onMap;
    };
    for (int row = 0; row <= kSampleSteps; ++row) {
        const auto y = static_cast<std::int32_t>(r.Top + std::trunc(height / kSampleSteps * row));
        bool carried = test(r.Left, y);
        for (int column = 1; column <= kSampleSteps; ++column) {
            const long double x = r.Left + std::trunc(step * column);
            const bool visible = test(x, y);
            if (visible == carried)
                continue;
            // The edge of the map lies between the last sample and this one: find it.
            long double half = step / 2;
            long double probe = x - half;
            bool last = visible;
            while (half >= 1) {
                last = test(probe, y);
                half /= 2;
                probe += last == carried ? half : -half;
            }
            carried = last;
        }
    }
    if (hits.Count() <= 10)
        return {};
    const TGMER mer = hits.GetMER();
    return mer.Width > kWidestView ? WorldMER() : mer;
}

std::int32_t TGGlobe::UnitsToGlobeUnits(TGUnitTypes units, std::int32_t value) const
{
    if (units == guPixel) {
        const double scale = projector_->ScaleFactor();
        return scale > 0 ? RoundToInt32(value / static_cast<long double>(scale)) : 0;
    }
    return UnitsToGU(units, value);
}

std::int32_t TGGlobe::UnitsToPixels(std::int32_t value, TGUnitTypes units) const
{
    if (units == guPixel)
        return SaturateToInt32(std::int64_t{value} * renderer_->DPI() / kScreenDPI);
    return RoundToInt32(static_cast<long double>(UnitsToGlobeUnits(units, value)) * projector_->ScaleFactor());
}

// --- view ------------------------------------------------------------------------------------

void TGGlobe::ZoomToMER(const TGMER& mer)
{
    TGProjector& view = *projector_;
    const int width = renderer_->Width();
    const int height = renderer_->Height();
    if (mer.Width == 0 || mer.Height == 0) {
        FitWorld();
        return;
    }
    const double scale = view.ScaleFactor();
    double fit = std::min(static_cast<double>(height) / mer.Height, static_cast<double>(width) / mer.Width);
    fit = std::min(fit, 1.0);
    if (view.MaxZoom() > view.MinZoom())
        fit = std::clamp(fit, view.MinZoom(), view.MaxZoom());
    if (!(fit > 0) || !(scale > 0))
        return;
    const TPoint origin{
        RoundToInt32(fit * (view.XOrigin() / static_cast<long double>(scale) - (mer.Left + mer.Width / 2))) + width / 2,
        RoundToInt32(fit * (view.YOrigin() / static_cast<long double>(scale) - (mer.Bottom + mer.Height / 2))) +
            height / 2};
    if (std::max(width, height) / fit > 2147483647.0)
        fit = std::max(width, height) / 2147483647.0;
    // Rounding of the rectangle must not count as a new scale.
    if (std::fabs(fit - scale) > scale * 1e-9) {
        try {
            view.ZoomAt({0, 0}, fit / scale);
            view.SetOrigin(origin);
        } catch (const std::exception&) {
            // A zoom the view cannot take leaves it where it was.
        }
    }
    UpdateScrollBars();
}

void TGGlobe::FitWorld()
{
    const int width = renderer_->Width();
    const int height = renderer_->Height();
    if (width <= 0 || height <= 0)
        return;
    const TRect extent = projector_->GetWorldExtent();
    const double extentWidth = std::fabs(static_cast<double>(std::int64_t{extent.Right} - extent.Left));
    const double extentHeight = std::fabs(static_cast<double>(std::int64_t{extent.Bottom} - extent.Top));
    const double fit = std::min(height / extentHeight, width / extentWidth);
    if (!(fit > 0) || !std::isfinite(fit))
        return;
    projector_->SetOrigin({width / 2, height / 2});
    projector_->SetScaleFactor(fit);
}

void ZoomGlobeToMER(TGGlobe& globe, const TGMER& mer)
{
    globe.Projector().SetOrigin({globe.Renderer().Width() / 2, globe.Renderer().Height() / 2});
    if (mer.Width > 0 && mer.Height > 0)
        globe.ZoomToMER(MakeMER(0, 0, mer.Width, mer.Height));
    globe.CenterOnLL(SaturateToInt32(std::int64_t{mer.Left} + mer.Width / 2),
                     SaturateToInt32(std::int64_t{mer.Bottom} + mer.Height / 2));
}

void TGGlobe::CenterOnLL(std::int32_t longitude, std::int32_t latitude)
{
    projector_->SetCenterLongitude(WrapLongitude(longitude) / static_cast<double>(GUPerDegree));
    projector_->SetCenterLatitude(latitude / static_cast<double>(GUPerDegree));
}

void TGGlobe::PanBy(std::int32_t dx, std::int32_t dy)
{
    if (dx != 0 || dy != 0) {
        const double scale = projector_->ScaleFactor();
        const TPoint origin = projector_->GetOrigin();
        projector_->SetOrigin({SaturateToInt32(origin.X - std::int64_t{RoundToInt32(dx * static_cast<long double>(scale))}),
                               SaturateToInt32(origin.Y - std::int64_t{RoundToInt32(dy * static_cast<long double>(scale))})});
        Panned();
    }
    UpdateScrollBars();
    Redraw();
}

TGScrollBarState TGGlobe::ComputeBar(TGScrollAxis axis)
{
    TGProjector& view = *projector_;
    const bool vertical = axis == TGScrollAxis::Vertical;
    const double scale = view.ScaleFactor();
    const TRect extent = view.GetWorldExtent();
    const std::int64_t bound = vertical ? 486'000'000 : 972'000'000;
    std::int64_t lo = vertical ? extent.Top : extent.Left;
    std::int64_t hi = vertical ? extent.Bottom : extent.Right;
    if (view.UseMinMaxLimits()) {
        lo = std::max<std::int64_t>(RoundToInt32((vertical ? view.MinLatitude() : view.MinLongitude()) * GUPerDegree), lo);
        hi = std::min<std::int64_t>(RoundToInt32((vertical ? view.MaxLatitude() : view.MaxLongitude()) * GUPerDegree), hi);
    }
    const std::int64_t page =
        std::min<std::int64_t>(vertical ? 972'000'000 : 1'944'000'000, vertical ? viewExtent_.Height : viewExtent_.Width);
    const long double half = page / 2.0L;
    const std::int64_t minimum = lo < -bound ? -bound : ClampBar(lo);
    const std::int64_t maximum = hi > bound ? bound : ClampBar(hi);
    const int size = vertical ? renderer_->Height() : renderer_->Width();
    const std::int64_t span = maximum - minimum;
    // An empty span has nothing to scroll and nothing to divide by.
    if (span <= 0 || !(scale > 0))
        return {static_cast<std::int32_t>(minimum), static_cast<std::int32_t>(maximum), 0, static_cast<std::int32_t>(minimum), false};
    long double centre = vertical ? (view.YOrigin() - size / 2) / static_cast<long double>(scale)
                                  : (size / 2 - view.XOrigin()) / static_cast<long double>(scale);
    const long double low = minimum + half;
    const long double high = maximum - half;
    centre = low <= high ? std::clamp(centre, low, high) : (minimum + maximum) / 2.0L;
    if (view.UseMinMaxLimits()) {
        if (span < page) {
            view.SetScaleFactor(static_cast<double>(size) / static_cast<double>(span));
        } else if (vertical) {
            view.SetYOrigin(RoundToInt32(centre * scale) + size / 2);
        } else {
            view.SetXOrigin(size / 2 - RoundToInt32(centre * scale));
        }
    }
    const std::int32_t position = vertical ? SaturateToInt32(maximum + minimum - std::int64_t{RoundToInt32(half + centre)})
                                           : -RoundToInt32(half - centre);
    return {static_cast<std::int32_t>(minimum), static_cast<std::int32_t>(maximum), static_cast<std::int32_t>(page),
            position, page < span};
}

void TGGlobe::UpdateScrollBars()
{
    // Setting the scale with limits updates the bars again; the clamp is done once per call.
    if (renderingToCanvas_ || updatingScrollBars_)
        return;
    FlagScope updating(updatingScrollBars_);
    verticalBar_ = ComputeBar(TGScrollAxis::Vertical);
    horizontalBar_ = ComputeBar(TGScrollAxis::Horizontal);
    if (events_.OnScrollBars)
        events_.OnScrollBars(horizontalBar_, verticalBar_);
}

void TGGlobe::Scroll(TGScrollAxis axis, TGScrollAction action, std::int32_t trackPosition)
{
    const TGScrollBarState& bar = axis == TGScrollAxis::Vertical ? verticalBar_ : horizontalBar_;
    const auto page = static_cast<std::uint32_t>(std::max(bar.Page, 0));
    std::int64_t delta = 0;
    switch (action) {
    case TGScrollAction::LineBack: delta = -static_cast<std::int64_t>(page / 20); break;
    case TGScrollAction::LineForward: delta = page / 20; break;
    case TGScrollAction::PageBack: delta = -static_cast<std::int64_t>(page / 2); break;
    case TGScrollAction::PageForward: delta = page / 2; break;
    case TGScrollAction::Track: delta = std::int64_t{trackPosition} - bar.Position; break;
    }
    InterruptRender();
    if (axis == TGScrollAxis::Vertical)
        PanBy(0, SaturateToInt32(delta));
    else
        PanBy(SaturateToInt32(delta), 0);
}

// --- notifications of the projector ----------------------------------------------------------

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

// --- mouse -----------------------------------------------------------------------------------

void TGGlobe::EndZoomBox(TRect& rect)
{
    if (!zoomBoxActive_) {
        rect = {};
        return;
    }
    rect = zoomBox_;
    zoomBoxActive_ = false;
    Invalidate();
}

void TGGlobe::MouseDown(TGMouseButton button, TGShiftState shift, int x, int y)
{
    if (zoomBoxActive_) {
        TRect ignored;
        EndZoomBox(ignored);
        zoomButtonDown_ = false;
        return;
    }
    if (shift.Any())
        return;
    if (ButtonMatches(button, zoomButton_)) {
        zoomButtonDown_ = true;
        zoomBoxActive_ = true;
        zoomBox_ = {x, y, x, y};
        Invalidate();
    }
    if (ButtonMatches(button, rotateButton_) && projector_->XYToPointLL(x, y, rotateAnchor_))
        rotating_ = true;
}

void TGGlobe::MouseMove(TGShiftState /*shift*/, int x, int y)
{
    if (zoomBoxActive_) {
        zoomBox_.Right = x;
        zoomBox_.Bottom = y;
        Invalidate();
    }
    TGPointLL point;
    if (rotating_ && projector_->XYToPointLL(x, y, point)) {
        TGProjector& view = *projector_;
        const double dx = (static_cast<double>(rotateAnchor_.Latitude) - point.Latitude) / GUPerDegree;
        const double dy = WrapLongitude(SaturateToInt32(std::int64_t{rotateAnchor_.Longitude} - point.Longitude)) /
                          static_cast<double>(GUPerDegree);
        view.SetXRotation(view.XRotation() + dx);
        view.SetYRotation(view.YRotation() + dy);
        InterruptRender();
        Redraw();
    }
}

void TGGlobe::MouseUp(TGMouseButton button, TGShiftState /*shift*/, int x, int y)
{
    if (zoomButtonDown_) {
        zoomButtonDown_ = false;
        TRect box;
        EndZoomBox(box);
        const bool backwards = box.Right < box.Left || box.Bottom < box.Top;
        const TRect normal = NormalizeRect(box);
        const double scale = projector_->ScaleFactor();
        if (normal.Right - normal.Left >= kMinZoomBox && normal.Bottom - normal.Top >= kMinZoomBox && scale > 0) {
            if (backwards) {
                projector_->SetScaleFactor(scale * 0.5);
            } else {
                auto unscaled = [scale](std::int32_t v) { return RoundToInt32(v / static_cast<long double>(scale)); };
                const std::int32_t left = unscaled(normal.Left);
                const std::int32_t top = unscaled(normal.Top);
                ZoomToMER(MakeMER(left, top, SaturateToInt32(std::int64_t{unscaled(normal.Right)} - left),
                                  SaturateToInt32(std::int64_t{unscaled(normal.Bottom)} - top)));
            }
            Redraw();
        }
    }
    rotating_ = false;
    std::optional<std::uint32_t> object;
    if (const TGMapObjectRef found = rootLayer_->ObjectAtXY(x, y)) {
        object = found->GetObjectID();
        if (!(options_ & goMultiSelect) && ButtonMatches(button, selectButton_)) {
            rootLayer_->ClearSelection();
            found->SetSelected(!found->GetSelected());
        }
    } else if (content_) {
        object = content_->ObjectAt(*this, {x, y});
    }
    if (!object)
        return;
    if (!(options_ & goMultiSelect) && ButtonMatches(button, selectButton_)) {
        Fire(events_.OnSelectionChange);
        Redraw();
    }
    if (button == mzbLeft && events_.OnObjectClick)
        events_.OnObjectClick(*object);
}

// --- environment -----------------------------------------------------------------------------

void TGGlobe::LoadEnvironment(const TGXML_Element* element)
{
    BeginUpdate();
    FlagScope loading(loading_);
    if (element) {
        SetSurfaceTextureName(element->GetAttribute("SurfaceTextureName", surfaceTextureName_));
        SetSurfaceColor(StringToColor(element->GetAttribute("SurfaceColor", "clAqua")));
        SetMinObjectColor(StringToColor(element->GetAttribute("MinObjectColor", "clGray")));
        const std::int32_t width = element->GetIntegerAttribute("Width", clientWidth_);
        const std::int32_t height = element->GetIntegerAttribute("Height", clientHeight_);
        SetGraticule(TGComponent::CreateFromXML<TGGraticule>(this, element->FindElement("Graticule"),
                                                             TGComponent::DefaultTo<TGGraticule, TGGraticule>()));
        projector_->LoadEnvironment(element->FindElement("Projector"));
        renderer_->LoadEnvironment(element->FindElement("Renderer"));
        ResetRootLayer();
        if (const TGXML_Element* layers = element->FindElement("LayerStore")) {
            rootLayer_->Presenters().LoadEnvironment(element->FindElement("Presenters"));
            rootLayer_->Layers().LoadEnvironment(layers);
        } else if (const TGXML_Element* root = element->FindElement("GlobeLayer")) {
            rootLayer_->LoadEnvironment(root);
        }
        const double saved = std::hypot(static_cast<double>(height), static_cast<double>(width));
        if (saved > 0 && clientWidth_ > 0 && clientHeight_ > 0) {
            const double factor = std::hypot(clientHeight_, clientWidth_) / saved;
            const TPoint origin = projector_->GetOrigin();
            projector_->ZoomAt({0, 0}, factor);
            projector_->SetOrigin({RoundToInt32(factor * origin.X), RoundToInt32(factor * origin.Y)});
        }
    }
    UpdateScrollBars();
    EndUpdate();
}

bool TGGlobe::SetEnvironmentFile(const std::filesystem::path& file)
{
    environmentFile_ = file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    TGXML_Document document("");
    try {
        if (!document.LoadFromFile(file) || !document.HasRoot())
            return false;
        LoadEnvironment(&document.Root());
    } catch (const std::exception&) {
        return false;
    }
    if (events_.OnLoadEnvironment)
        events_.OnLoadEnvironment(document);
    return true;
}

std::optional<std::filesystem::path> TGGlobe::ResolveImage(const std::string& name) const
{
    if (name.empty())
        return std::nullopt;
    std::filesystem::path file(name);
    if (file.is_relative() && !imageFolder_.empty())
        file = imageFolder_ / file;
    std::error_code error;
    // Only regular files: a pipe or device would block the program or never end.
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

bool TGGlobe::LoadImage(TGBitmap& bitmap, const std::string& name)
{
    for (int attempt = 0; attempt <= kMissingImageRetries; ++attempt) {
        if (const auto file = ResolveImage(name))
            return imageDecoder_ && imageDecoder_(bitmap, *file);
        if (!events_.OnMissingImage || attempt == kMissingImageRetries)
            return false;
        bool retry = false;
        events_.OnMissingImage(name, retry);
        if (!retry)
            return false;
    }
    return false;
}

}  // namespace orvane::engine
