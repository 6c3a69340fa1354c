#pragma once

// TGGlobe: the map control of the engine without any window. A window (the Qt widget) forwards
// its events here, paints the finished image and shows the scroll bars this class computes.
//
// The globe renders; the rest of its work is done by parts it owns, each with one job:
// - TGGlobeModel (globe_model.h): what is shown: the layer tree and its selection, the spatial
//   database it follows, the environment file, the world texture and image files.
// - TGGlobeViewState (globe_view_state.h): how it is seen: the projector (projection, scale,
//   centre, rotation), the view extent, the client size, and zooming, fitting and panning.
// - TGGlobeMouse (globe_mouse.h) and TGGlobeScrollBars (globe_scroll_bars.h): the input: mouse
//   buttons, zoom box, rotation and clicks; the scroll bars and scrolling.
// The globe keeps the renderer, the graticule, the label renderer, the drawing properties
// (colours, background, pixel limits, options), the render in progress and the notifications.
//
// Notifications: three channels, each for its own audience.
// - Events (TGGlobeEvents, Events()): one handler for each kind of event, set by the globe's one
//   owner, the window that shows it (or the tool or test that drives it); setting a handler
//   replaces the one before, an empty handler is not called. They fire at once, on the thread
//   that drives the globe, at the moment each names: around each render and paint, for each layer
//   and (only while set) each drawn object, after pans, rotations and zooms (not while an
//   environment loads or a canvas is rendered), for clicks and selection changes, when an
//   environment file was loaded or is being saved, for the progress of synchronising with the
//   database, for missing layers and images, and when the layer tree was synchronised. Some are
//   requests the windowless globe makes of its window: OnInvalidate, OnShowPartialImage,
//   OnScrollBars, OnCaptureBackground, OnWindowStyleChanged.
// - Listeners (IGGlobeListener, AddListener/RemoveListener): any number of observers besides the
//   owner that follow the globe's life with the codes of TGGlobeNotification: Destroyed as the
//   globe goes, Painted after each finished picture, Rendered after each complete render (and
//   after each drawn object while OnObjectRender is set), LayersSynchronised after the layer tree
//   followed its database. They are told in the order they were added; a listener removes itself
//   before it goes.
// - Context hooks (the virtual functions of TGGlobeContext, which the globe implements): for the
//   components the globe owns (layers, object sources, presenters, the label renderer, the
//   graticule), which call up into their globe while they draw, load or change: partial updates
//   and interruption of the render, drawing across the map's edge, image files and database
//   layers, and changes of the layer tree (LayersChanged, DropRenderPass, Redraw, BeginUpdate and
//   EndUpdate). Nothing outside those components calls them; the globe turns some into events
//   (BeforeLayerRender, AfterLayerRender and ObjectRender into OnBeforeLayerRender,
//   OnAfterLayerRender and OnObjectRender, MissingLayer into OnMissingLayer, a missing image in
//   LoadImage into OnMissingImage).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/drawing/color.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/screen_point.h"
#include "engine/core/globe/globe_drawing.h"
#include "engine/core/globe/globe_model.h"
#include "engine/core/globe/globe_mouse.h"
#include "engine/core/globe/globe_scroll_bars.h"
#include "engine/core/globe/globe_view_state.h"
#include "engine/core/globe/graticule.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/objects/data_reader.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/render/renderer.h"
#include "engine/core/view/projector.h"

namespace orvane::engine {

class TGXML_Element;
class TGXML_Document;
class TGLabelRenderer;
class TGLayer;
class TGGlobeSelection;
class TGSpatialDatabase;

enum TGGlobeOption : std::uint8_t {
    goMultiSelect = 1,
    goConstantScaleOnResize = 2,
    goFixedCenterXYOnResize = 4,
    goTransparentBackground = 8,
};

// What a globe tells its listeners; the numbers are those the codes always had.
enum class TGGlobeNotification : std::uint8_t {
    Destroyed = 0,            // the globe is going, and its layer tree with it
    Painted = 1,              // after each paint
    Rendered = 2,             // after each complete render, and after each drawn object while
                              // OnObjectRender is set
    LayersSynchronised = 3,   // after the layer tree was synchronised with a database
};

// Told of globe events.
class IGGlobeListener {
public:
    virtual void GlobeNotify(class TGGlobe& globe, TGGlobeNotification code) = 0;

protected:
    ~IGGlobeListener() = default;
};

// What the globe draws on its surface between the graticule passes, and finds under the mouse.
// The layer tree plugs in here; tools and tests give their own.
class IGGlobeContent {
public:
    virtual ~IGGlobeContent() = default;
    // Draws the map objects that may show in `visible`.
    virtual void Render(class TGGlobe& globe, const TGMER& visible) = 0;
    // Draws the titles queued while rendering, on top of everything.
    virtual void RenderTitles(class TGGlobe&) {}
    // The id of the object drawn at a screen point, if any.
    virtual std::optional<std::uint32_t> ObjectAt(class TGGlobe&, TPoint) { return std::nullopt; }
};

// The notifications of a globe; each is called only when set.
struct TGGlobeEvents {
    std::function<void()> OnBeforeRender;
    std::function<void()> OnAfterRender;
    std::function<void()> OnRender;
    std::function<void()> OnPaint;
    // Draws the graticule in place of the globe's own drawing of it.
    std::function<void()> OnPaintGraticule;
    std::function<void(TGLayer& layer)> OnBeforeLayerRender;
    std::function<void(TGLayer& layer)> OnAfterLayerRender;
    // Each object a layer drew; set only when needed, as it slows rendering down.
    std::function<void(TGLayer& layer, IGMapPoint& object, TGRenderStateSet state)> OnObjectRender;
    // A partial image of a long render was shown (every PeriodicUpdateTime milliseconds).
    std::function<void()> OnPeriodicUpdate;
    std::function<void()> OnPanned;
    std::function<void()> OnRotated;
    std::function<void()> OnZoomed;
    std::function<void()> OnSelectionChange;
    // A left click on an object of the layer tree.
    std::function<void(const TGMapObjectRef& object)> OnObjectClick;
    // A left click on a feature of the globe's content, by its id.
    std::function<void(std::uint32_t featureId)> OnContentClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    // A missing image: set `retry` after making the file available to look again.
    std::function<void(const std::string& name, bool& retry)> OnMissingImage;
    // A saved layer names a database layer found neither by GUID nor by name: set `retry` after
    // making it available to look again.
    std::function<void(const std::string& layerName, const std::string& sourceName, const TGXML_Element& user,
                       bool& retry)>
        OnMissingLayer;
    // Progress of synchronising the layer tree with the spatial database.
    std::function<void(TGProgressType kind, int count, int percentage)> OnProgress;
    // The layer tree was synchronised with the spatial database.
    std::function<void()> OnLayersChanged;
    std::function<void(const TGXML_Document&)> OnLoadEnvironment;
    // The environment was saved into the document, which the handler may add to.
    std::function<void(TGXML_Document&)> OnSaveEnvironment;
    // The window must be painted again (the globe has no window of its own).
    std::function<void()> OnInvalidate;
    // During a long render: the window shows the renderer's image as it stands.
    std::function<void()> OnShowPartialImage;
    // The scroll bars changed.
    std::function<void(const TGScrollBarState& horizontal, const TGScrollBarState& vertical)> OnScrollBars;
    // Asked, with a transparent background, for what the window shows behind the globe: fill
    // the bitmap, already sized to the renderer, and answer true; false when nothing could be
    // captured (the background is then cleared with Color).
    std::function<bool(TGBitmap& background)> OnCaptureBackground;
    // An option that shapes the window changed (goTransparentBackground, ScrollBars): the
    // window applies the options again.
    std::function<void()> OnWindowStyleChanged;
};

// What a render draws into: a renderer, the projector that maps the globe onto it, the drawing
// over both and the label renderer that collects the titles. A part left empty is the globe's
// own.
struct TGRenderTarget {
    TGRenderer* Renderer = nullptr;
    TGProjector* Projector = nullptr;
    TGGlobeDrawing* Drawing = nullptr;
    TGLabelRenderer* Labels = nullptr;
};

// How a piece of a render drawn in pieces ended.
enum class TGRenderSlice : std::uint8_t {
    Idle,          // nothing needed drawing
    Drawing,       // the render goes on in the next piece
    PartialImage,  // the same, and a partial image is due: the renderer's image shows the render so far
    Finished,      // the renderer's image is the finished picture
};

class TGGlobeRenderPass;

class TGGlobe : private TGProjectorHost, public TGGlobeContext {
public:
    // How many times a missing image is asked for before the globe gives up.
    static constexpr int kMissingImageRetries = 3;
    // Pictures above this many pixels are not decoded.
    static constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;

    using ImageDecoder = TGImageDecoder;

    // The globe draws with `renderer` (sized to the control), on a spherical projection that
    // fits the world, in a control of 150 x 150 pixels.
    explicit TGGlobe(std::unique_ptr<TGRenderer> renderer);
    ~TGGlobe() override;
    TGGlobe(const TGGlobe&) = delete;
    TGGlobe& operator=(const TGGlobe&) = delete;

    // The projector and renderer of the render target: the globe's own, except while a render
    // into another target (RenderToCanvas, Render(target)) runs.
    TGProjector& Projector() { return view_.Projector(); }
    const TGProjector& Projector() const override { return view_.Projector(); }
    TGRenderer& Renderer() override { return target_.Renderer ? *target_.Renderer : *renderer_; }
    const TGRenderer& Renderer() const override { return target_.Renderer ? *target_.Renderer : *renderer_; }
    // The label renderer of the render under way; otherwise the one whose titles answer for the
    // picture last drawn in the window.
    TGLabelRenderer* LabelRenderer() const override { return target_.Labels ? target_.Labels : labelRenderer_.get(); }
    // Frees the label renderer and installs `labels` (null installs a plain TGLabelRenderer);
    // the queued titles go with the old one, and the view is drawn again.
    void SetLabelRenderer(std::unique_ptr<TGLabelRenderer> labels);
    // The root of the layer tree; its presenters -1 (points) and -2 (polys) draw objects that
    // name no presenter of their own layer.
    TGLayer* RootLayer() const override { return model_ ? &model_->RootLayer() : nullptr; }
    void ResetRootLayer();
    // Replaces the renderer (null installs the default renderer) and sizes it to the control.
    void SetRenderer(std::unique_ptr<TGRenderer> renderer);
    // Makes the renderer SetRenderer(nullptr) installs; the window side sets one, without it
    // SetRenderer(nullptr) keeps the current renderer.
    using RendererFactory = std::function<std::unique_ptr<TGRenderer>()>;
    void SetDefaultRendererFactory(RendererFactory factory) { defaultRenderer_ = std::move(factory); }
    TGGraticule& Graticule() { return *graticule_; }
    void SetGraticule(std::unique_ptr<TGGraticule> graticule);
    TGGlobeDrawing& Drawing() { return target_.Drawing ? *target_.Drawing : *drawing_; }
    TGGlobeEvents& Events() { return events_; }
    // The selected objects of the whole layer tree.
    TGGlobeSelection& Selection() { return model_->Selection(); }
    // Clears the selection of the whole layer tree; when anything was selected, OnSelectionChange
    // fires and the view is drawn again. Answers whether anything was selected.
    bool ClearSelection();
    void SetContent(IGGlobeContent* content)
    {
        DropRenderPass();
        content_ = content;
    }
    void AddListener(IGGlobeListener& listener) { listeners_.push_back(&listener); }
    void RemoveListener(IGGlobeListener& listener);

    // --- properties -------------------------------------------------------------------------
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TColor SurfaceColor() const { return surfaceColor_; }
    void SetSurfaceColor(TColor color);
    TColor MinObjectColor() const override { return minObjectColor_; }
    void SetMinObjectColor(TColor color);
    double CullObjectPixels() const override { return cullObjectPixels_; }
    void SetCullObjectPixels(double pixels);
    double MinObjectPixels() const override { return minObjectPixels_; }
    void SetMinObjectPixels(double pixels);
    std::uint8_t GlobeOptions() const { return options_; }
    void SetGlobeOptions(std::uint8_t options);
    // Tiled behind the map from the top-left corner when not empty; with a transparent
    // background and none set, it holds what the window showed behind the globe.
    const TGBitmap& BackgroundImage() const { return backgroundImage_; }
    // Takes a copy of the pixels; the tiles are always opaque.
    void SetBackgroundImage(const TGBitmap& image);
    TGMouseButton MouseZoomButton() const { return mouse_.ZoomButton(); }
    TGMouseButton MouseSelectButton() const { return mouse_.SelectButton(); }
    TGMouseButton MouseRotateButton() const { return mouse_.RotateButton(); }
    void SetMouseButtons(TGMouseButton zoom, TGMouseButton select, TGMouseButton rotate)
    {
        mouse_.SetButtons(zoom, select, rotate);
    }
    std::int32_t PeriodicUpdateTime() const override { return periodicUpdateTime_; }
    // Milliseconds between partial images shown during a long render; 0 (or less) never.
    void SetPeriodicUpdateTime(std::int32_t milliseconds) { periodicUpdateTime_ = std::max(milliseconds, 0); }
    TGScrollBars ScrollBars() const { return scrollBars_.Shown(); }
    void SetScrollBars(TGScrollBars bars);
    const TGMER& ViewExtent() const { return view_.ViewExtent(); }
    const TGBitmap& SurfaceImage() const { return model_->SurfaceImage(); }
    const std::string& SurfaceTextureName() const { return model_->SurfaceTextureName(); }
    void SetSurfaceTextureName(const std::string& name);
    void SetImageDecoder(ImageDecoder decoder) { model_->SetImageDecoder(std::move(decoder)); }
    // Relative image names are looked for in this folder (the document's or the layer's).
    void SetImageFolder(std::filesystem::path folder) { model_->SetImageFolder(std::move(folder)); }

    // --- size and rendering -----------------------------------------------------------------
    int ClientWidth() const { return view_.ClientWidth(); }
    int ClientHeight() const { return view_.ClientHeight(); }
    // The control got a new client size: the renderer follows, and the view scales with the
    // diagonal so the same part of the world stays in view. A size of 0 leaves the view alone.
    void SetClientSize(int width, int height);
    // The image must be rendered again before the next paint.
    void Redraw() override;
    bool NeedsRender() const { return needsRender_; }
    // Renders when needed (nothing for an empty control or during a paint); true when the
    // renderer's image is ready to be shown.
    bool Paint();
    void Render();
    // Renders into another target; its empty parts are the globe's own.
    void Render(const TGRenderTarget& target);

    // --- rendering in pieces ----------------------------------------------------------------
    // A window that must answer its user while the map is drawn calls this from its event loop
    // instead of Paint, and shows its last finished picture meanwhile. Each call draws for about
    // `budget` and hands back. A render draws the view as it was when it began (a copy of the
    // projector), whatever the view does meanwhile.
    //
    // A render runs to its end: a Redraw while it is under way (a new view, a change of what is
    // shown) only marks the map as changed, and the render that follows the finished one draws
    // the newest state, so that a hand that keeps moving the map sees a picture every frame time.
    // A new size does not stop it either: it goes on in the renderer it began in, at the size it
    // began with (PictureRenderer), while the globe's renderer takes the new size. A render that
    // cannot go on is dropped and the current state drawn from the start: an interruption (only
    // with periodic updates), a change of the layer tree, its sources or presenters, the
    // renderer, the label renderer or the graticule, an empty size, or a picture drawn otherwise
    // (Paint, RenderToCanvas).
    //
    // OnBeforeRender fires when a render starts; OnPaint and OnAfterRender when it is finished
    // (OnAfterRender also when it is dropped). With a PeriodicUpdateTime above 0 a piece also ends
    // when a partial image is due, and OnShowPartialImage and OnPeriodicUpdate fire. The titles of
    // the render under way go to a label renderer of its own, which becomes the globe's when the
    // picture is finished.
    //
    // A render that fails is dropped and not tried again until the next Redraw (a real change);
    // its error is thrown to the caller, the first time only: a render that fails again before one
    // succeeds is written to the log instead, so the user is told once.
    TGRenderSlice RenderSlice(std::chrono::milliseconds budget);
    // A render drawn in pieces is started and neither finished nor dropped.
    bool RenderUnderWay() const { return slicedPass_ != nullptr; }
    // The renderer that holds the picture of the render under way (partial images), or else the
    // last finished one: the globe's own, unless the size changed while that render ran; then the
    // one it began in, until the next render begins.
    TGRenderer& PictureRenderer() { return passRenderer_ ? *passRenderer_ : *renderer_; }
    // The clock that times the renders: a piece's budget and the partial images due. The steady
    // clock unless set (an empty one sets it back); a test sets a clock that moves with the work
    // it makes believe to do, so that what it sees does not hang on how busy the machine is.
    using RenderClock = std::function<std::chrono::steady_clock::time_point()>;
    void SetRenderClock(RenderClock clock) { renderClock_ = std::move(clock); }
    // Counts the renders begun in pieces (finished, dropped or under way).
    std::uint64_t RendersBegun() const { return rendersBegun_; }
    // The last render drawn in pieces that ended, finished or failed, failed.
    bool RenderFailed() const { return renderFailed_; }
    // Counts the pictures finished in the globe's own renderer, by Paint or in pieces: a window
    // that shows a copy of the last one knows from it when its copy is behind.
    std::uint64_t FinishedPictures() const { return finishedPictures_; }
    // Drops a render drawn in pieces (after the piece that runs, when one runs); the view is drawn
    // again.
    void DropRenderPass() override;
    // The view the label renderer's titles were placed in: they answer for points of that view
    // only.
    const TGProjectorViewKey& TitlesView() const { return titlesView_; }
    // Renders the current view fitted into another size, into a target made of clones of the
    // projector and the renderer, and returns that renderer; null while one is already running or
    // for an empty size. The globe's own renderer and projector are not touched.
    std::unique_ptr<TGRenderer> RenderToCanvas(int width, int height, int dpi);
    // Fits the current view into a target size; false for an empty size.
    bool ScaleView(int width, int height);
    // The globe rectangle seen through a screen rectangle; empty when ten or fewer samples hit.
    // The last answer is kept until the view or the rectangle changes.
    TGMER ScreenRectToMER(const TRect& rect) const;

    void BeginUpdate() override { ++updateCount_; }
    bool Updating() const { return updateCount_ > 0; }
    void EndUpdate() override;
    void InterruptRender() override;
    bool RenderInterrupted() const override { return renderInterrupted_; }
    void CheckPeriodicUpdate() override;
    bool Painting() const { return painting_; }
    void LayersChanged() override;
    void BeforeLayerRender(TGLayer& layer) override;
    void AfterLayerRender(TGLayer& layer) override;
    bool NotifiesObjectRender() const override { return static_cast<bool>(events_.OnObjectRender); }
    void ObjectRender(TGLayer& layer, IGMapPoint& object, TGRenderStateSet state) override;
    // Drapes a layer's surface image over the globe at the image's alpha.
    void RenderSurfaceImage(const TGBitmap& bitmap) override;

    // Units to globe units and to device pixels at the current scale.
    std::int32_t UnitsToGlobeUnits(TGUnitTypes units, std::int32_t value) const;
    std::int32_t UnitsToPixels(std::int32_t value, TGUnitTypes units) const override;
    // Chains of the layers' objects, cut at the map's edge.
    void RenderChainStore(const TGChainStore& chains, bool closed, TGRenderStateSet state) override;
    void RenderOpenChainBatch(const TGChainBatch& batch, const std::function<void()>& beforeFirstShown) override;
    // Textured triangles of raster objects, cut at the map's edge.
    void RenderTextureTriangle(const TGTriangle& texture, const std::array<TGPointLL, 3>& corners,
                               const TGBitmap& bitmap, bool showVertices) override;

    // --- view -------------------------------------------------------------------------------
    // Fits the whole world into the control, centred. (The projector takes a scale of 0 as
    // the same request, but ignores it while its scale is still 0.)
    void FitWorld();
    // A rectangle in unscaled screen units (screen pixels divided by the scale).
    void ZoomToMER(const TGMER& mer);
    void CenterOnLL(std::int32_t longitude, std::int32_t latitude) override;
    void CenterOnPointLL(const TGPointLL& point) { CenterOnLL(point.Longitude, point.Latitude); }
    // Moves the view by globe units.
    void PanBy(std::int32_t dx, std::int32_t dy);
    // Recomputes both scroll bars (and, with limits, keeps the view inside them).
    void UpdateScrollBars() override;
    const TGScrollBarState& HorizontalBar() const { return scrollBars_.Horizontal(); }
    const TGScrollBarState& VerticalBar() const { return scrollBars_.Vertical(); }
    // A scroll bar was moved by the user.
    void Scroll(TGScrollAxis axis, TGScrollAction action, std::int32_t trackPosition = 0)
    {
        scrollBars_.Scroll(axis, action, trackPosition);
    }

    // --- mouse ------------------------------------------------------------------------------
    void MouseDown(TGMouseButton button, TGShiftState shift, int x, int y) { mouse_.Down(button, shift, x, y); }
    void MouseMove(TGShiftState shift, int x, int y) { mouse_.Move(shift, x, y); }
    void MouseUp(TGMouseButton button, TGShiftState shift, int x, int y) { mouse_.Up(button, shift, x, y); }
    // The mouse entered or left the window.
    void MouseEnter() { Fire(events_.OnMouseEnter); }
    void MouseLeave() { Fire(events_.OnMouseLeave); }
    // Starts a zoom box at a point (the window captures the mouse while it is active).
    void BeginZoomBox(int x, int y) { mouse_.BeginZoomBox(x, y); }
    // Ends an active zoom box and gives its rectangle (as dragged, not normalised); an empty
    // rectangle when none was active.
    void EndZoomBox(TRect& rect) { mouse_.EndZoomBox(rect); }
    bool ZoomBoxActive() const { return mouse_.ZoomBoxActive(); }
    const TRect& ZoomBox() const { return mouse_.ZoomBox(); }
    bool Rotating() const { return mouse_.Rotating(); }

    // --- environment ------------------------------------------------------------------------
    // Loads the surface, colours, graticule, view and layer tree of a globe element, then shows
    // the spatial database's layers again (a saved database layer takes its stored layer back).
    void LoadEnvironment(const TGXML_Element* element);
    // Saves the same into an element: what LoadEnvironment reads back.
    void SaveEnvironment(TGXML_Element& element) const;
    // Writes the environment file (the root element "Globe"); OnSaveEnvironment may add to the
    // document first. False when the file could not be written.
    bool SaveEnvironmentFile(const std::filesystem::path& file);
    // Remembers the name and loads the file when it is a readable regular file.
    bool SetEnvironmentFile(const std::filesystem::path& file);
    const std::filesystem::path& EnvironmentFile() const { return model_->EnvironmentFile(); }
    // Loads an image file; a missing one is asked for a few times through OnMissingImage.
    bool LoadImage(TGBitmap& bitmap, const std::string& name) override;

    // --- spatial database -------------------------------------------------------------------
    // The database whose layers the globe shows (not owned); null shows none. The globe's layer
    // tree follows the database as it opens, closes and changes; when the database is destroyed
    // first, the globe lets go of it.
    TGSpatialDatabase* SpatialDatabase() const override;
    void SetSpatialDatabase(TGSpatialDatabase* database);
    void MissingLayer(const std::string& layerName, const std::string& sourceName, const TGXML_Element& user,
                      bool& retry) override;
    // Reports the progress of a synchronisation and its end (used by the synchronisation).
    void Progress(TGProgressType kind, int count, int percentage);
    void LayersSynchronised();

    void NotifyListeners(TGGlobeNotification code);

private:
    // The render pass draws the globe's parts; the mouse asks the content what lies under it and
    // invalidates the window for its zoom box.
    friend class TGGlobeRenderPass;
    friend class TGGlobeMouse;

    // TGProjectorHost
    int RendererWidth() const override { return Renderer().Width(); }
    int RendererHeight() const override { return Renderer().Height(); }
    int RendererDPI() const override { return Renderer().DPI(); }
    void Rotated() override;
    void Panned() override;
    void Zoomed() override;
    void SetViewExtent(const TGMER& extent) override { view_.SetViewExtent(extent); }
    void ZoomToViewExtent() override { ZoomToMER(view_.ViewExtent()); }
    bool Loading() const override { return loading_; }
    // Points the render at a target; its empty parts are the globe's own.
    void SetTarget(const TGRenderTarget& target);

    void Invalidate();
    // Before the globe's renderer takes a new size: a render under way goes on in the renderer it
    // began in.
    void KeepRendererForRenderUnderWay();
    // RenderSlice's parts: begins a render of the current view, ends one that failed.
    void BeginSlicedPass();
    void AbandonFailedPass();
    // The time by the render clock.
    std::chrono::steady_clock::time_point Now() const;
    void Fire(const std::function<void()>& handler) const
    {
        if (handler)
            handler();
    }
    void RenderBackground();
    void CaptureBackground();
    void DropCapturedBackground();
    void TileBackground();
    void RenderSurface();
    void PaintGraticule();
    void ResetDrawing();

    // Where the render in progress draws; empty parts are the globe's own (the projector of the
    // target is the view state's). First of the members: the projector asks for the renderer's
    // size while it is made.
    TGRenderTarget target_;
    std::unique_ptr<TGRenderer> renderer_;
    TGGlobeViewState view_;
    std::unique_ptr<TGGraticule> graticule_;
    std::unique_ptr<TGGlobeDrawing> drawing_;
    std::unique_ptr<TGLabelRenderer> labelRenderer_;
    TGProjectorViewKey titlesView_{};
    IGGlobeContent* content_ = nullptr;
    std::vector<IGGlobeListener*> listeners_;
    TGGlobeEvents events_;
    // Made in the constructor's body, once every member has its value: its layers reach the globe
    // while they are made. Null until then, and while it goes.
    std::unique_ptr<TGGlobeModel> model_;
    RendererFactory defaultRenderer_;

    std::uint8_t options_ = 0;
    TColor color_ = clBlack;
    TColor surfaceColor_ = clAqua;
    TColor minObjectColor_ = clGray;
    double cullObjectPixels_ = 0.75;
    double minObjectPixels_ = 1.5;
    std::int32_t periodicUpdateTime_ = 0;
    std::chrono::steady_clock::time_point updateDeadline_{};
    TGBitmap backgroundImage_;
    // The background image holds a capture of the window, not an image that was set.
    bool backgroundCaptured_ = false;
    TGPen surfacePen_;
    TGBrush surfaceBrush_;

    // The render drawn in pieces, the label renderer its titles go to, the renderer it went on in
    // when the size changed under it (null: the globe's own), and the copy of the view it draws
    // with the drawing over that copy and that renderer.
    std::unique_ptr<TGGlobeRenderPass> slicedPass_;
    std::unique_ptr<TGLabelRenderer> passLabels_;
    std::unique_ptr<TGRenderer> passRenderer_;
    std::unique_ptr<TGProjector> passProjector_;
    std::unique_ptr<TGGlobeDrawing> passDrawing_;
    RenderClock renderClock_;
    std::uint64_t rendersBegun_ = 0;
    bool renderFailed_ = false;
    bool slicing_ = false;
    // Something the render under way holds changed during its piece.
    bool passStale_ = false;
    bool partialImageDue_ = false;

    TGGlobeMouse mouse_{*this};
    TGGlobeScrollBars scrollBars_{*this};
    bool painting_ = false;
    bool loading_ = false;
    bool renderingToCanvas_ = false;
    bool needsRender_ = false;
    std::uint64_t finishedPictures_ = 0;
    bool renderInterrupted_ = false;
    std::int32_t updateCount_ = 0;
};

// Zooms a globe to a rectangle in globe units: the scale fits its size, then the view centres
// on its middle. An empty rectangle only centres on its corner.
void ZoomGlobeToMER(TGGlobe& globe, const TGMER& mer);

}  // namespace orvane::engine
