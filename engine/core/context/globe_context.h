#pragma once

// TGGlobeContext: what layers, object sources, map objects, presenters and the label renderer
// need of the globe control that owns them. Components are made for a context and keep it; the
// globe control implements this interface, tools and tests implement it with a fixed view. It
// sits above render/ and view/ and below everything that draws map objects, so that those reach
// the globe without knowing the control.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/drawing/color.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/units.h"
#include "engine/core/render/render_types.h"

namespace orvane::engine {

class IGMapPoint;
class TGBitmap;
class TGChainBatch;
class TGChainStore;
class TGLabelRenderer;
class TGLayer;
class TGObjectSource;
class TGProjector;
class TGRenderer;
class TGSpatialDatabase;
class TGXML_Element;

class TGGlobeContext {
public:
    TGGlobeContext() = default;
    virtual ~TGGlobeContext() = default;
    TGGlobeContext(const TGGlobeContext&) = delete;
    TGGlobeContext& operator=(const TGGlobeContext&) = delete;

    // The context's projector and renderer; both live as long as the context. Components read the
    // view through the const projector; only drawing needs the renderer itself.
    virtual const TGProjector& Projector() const = 0;
    virtual TGRenderer& Renderer() = 0;
    virtual const TGRenderer& Renderer() const = 0;
    // The label renderer and the root of the layer tree, or nullptr when the context has none.
    virtual TGLabelRenderer* LabelRenderer() const { return nullptr; }
    virtual TGLayer* RootLayer() const { return nullptr; }

    // --- render pass ---------------------------------------------------------------------------
    // Milliseconds between partial updates of the screen during a render; 0 switches them and
    // render interruption off.
    virtual std::int32_t PeriodicUpdateTime() const { return 0; }
    // May show the partial image; layers call it every 128 objects, the label renderer every 256
    // titles.
    virtual void CheckPeriodicUpdate() {}
    virtual bool RenderInterrupted() const { return false; }
    virtual void InterruptRender() {}
    // The layer tree or a layer's objects are about to be replaced: a render drawn in pieces that
    // waits for its next piece is dropped, so that it never reaches what goes.
    virtual void DropRenderPass() {}
    // True while the application shuts down: renders stop early. The program says so through
    // SetApplicationTerminating as it begins to quit (the window side does it for Qt programs).
    virtual bool Terminating() const { return ApplicationTerminating(); }
    static bool ApplicationTerminating();
    static void SetApplicationTerminating(bool terminating);
    virtual void Redraw() {}
    virtual void LayersChanged() {}
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    // Pixel sizes below which layers skip objects or draw them as one pixel.
    virtual double CullObjectPixels() const { return 0.75; }
    virtual double MinObjectPixels() const { return 1.5; }
    virtual TColor MinObjectColor() const { return 0x808080; }
    virtual void BeforeLayerRender(TGLayer&) {}
    virtual void AfterLayerRender(TGLayer&) {}
    // Whether ObjectRender wants to be told of every drawn object.
    virtual bool NotifiesObjectRender() const { return false; }
    virtual void ObjectRender(TGLayer&, IGMapPoint&, TGRenderStateSet) {}
    // A length in device pixels (pixels scale by the device's DPI).
    virtual std::int32_t UnitsToPixels(std::int32_t value, TGUnitTypes units) const;

    // --- drawing the globe does for others -------------------------------------------------------
    // Draws chains as polygons or polylines across the map's edges.
    virtual void RenderChainStore(const TGChainStore& chains, bool closed, TGRenderStateSet state);
    // Draws the open chain of each object of the batch whose rectangle shows (MERVisible), as
    // RenderChainStore draws it with the state MERVisible gives, one object after the other.
    // `beforeFirstShown` runs once, before the first chain that shows is drawn: it sets up the
    // renderer for all of them.
    virtual void RenderOpenChainBatch(const TGChainBatch& batch, const std::function<void()>& beforeFirstShown);
    // Maps a triangle of the bitmap (texture points) onto a triangle of the globe; the globe
    // control cuts it at the map's edge, and marks the vertices with `showVertices`.
    virtual void RenderTextureTriangle(const TGTriangle& texture, const std::array<TGPointLL, 3>& corners,
                                       const TGBitmap& bitmap, bool showVertices);
    // Drapes an image over the globe's surface.
    virtual void RenderSurfaceImage(const TGBitmap&) {}
    // Loads an image file (a name relative to the globe's image folder); false when it cannot be
    // read. The globe control may ask the user for a missing file a few times first.
    virtual bool LoadImage(TGBitmap&, const std::string& /*fileName*/) { return false; }

    // --- the spatial database ---------------------------------------------------------------------
    // The database whose layers the context shows, or nullptr; a database object source made by
    // class name (from a saved layer tree) reads it.
    virtual TGSpatialDatabase* SpatialDatabase() const { return nullptr; }
    // A saved layer names a database layer that is found neither by GUID nor by name: the program
    // may make it available and set `retry` to look again.
    virtual void MissingLayer(const std::string& /*layerName*/, const std::string& /*sourceName*/,
                              const TGXML_Element& /*user*/, bool& /*retry*/)
    {
    }

    // --- the layers being drawn ------------------------------------------------------------------
    // What presenters and the label renderer read of the layers they draw for, so that they need
    // not know layers: the alpha a layer draws with (its own times its parents'), an image loaded
    // for it (from its object source first, then through its globe's context), whether it shows
    // (visible and enabled), and its object source. Defined with the layers
    // (layers/layer_services.cpp), the floor that knows them.
    static std::uint8_t LayerAlpha(const TGLayer& layer);
    static bool LoadLayerImage(TGLayer& layer, TGBitmap& bitmap, std::string& fileName);
    static bool LayerShown(const TGLayer& layer);
    static TGObjectSource& LayerSource(const TGLayer& layer);

    // Expires when the context goes, so that components which outlive their globe stop reaching
    // it (TGComponent keeps one).
    std::weak_ptr<const void> Lifetime() const { return alive_; }

private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace orvane::engine
