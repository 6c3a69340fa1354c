#pragma once

// TGGlobeContext: what layers, object sources, map objects, presenters and the label renderer
// need of the globe control that owns them. Components are made for a TGGlobe pointer; the globe
// control implements this interface and names itself as its identity, so that a component finds
// its globe's services from the pointer it was made with (GlobeContextOf) while the control
// itself is defined elsewhere. Tools and tests implement it with a fixed view.

#include <cstdint>
#include <string>

#include "engine/core/drawing/color.h"
#include "engine/core/geometry/units.h"
#include "engine/core/render/render_types.h"

namespace orvane::engine {

class IGMapPoint;
class TGBitmap;
class TGChainStore;
class TGGlobe;
class TGLabelRenderer;
class TGLayer;
class TGProjector;
class TGRenderer;

class TGGlobeContext {
public:
    // The context stands for `identity`; without one it stands for a globe pointer of its own
    // (see Globe). Two live contexts never share an identity: the later one is not found.
    explicit TGGlobeContext(TGGlobe* identity = nullptr);
    virtual ~TGGlobeContext();
    TGGlobeContext(const TGGlobeContext&) = delete;
    TGGlobeContext& operator=(const TGGlobeContext&) = delete;

    // The globe pointer to make components for.
    TGGlobe* Globe() const { return identity_; }

    virtual TGProjector& Projector() = 0;
    virtual TGRenderer& Renderer() = 0;
    virtual TGLabelRenderer* LabelRenderer() { return nullptr; }
    virtual TGLayer* RootLayer() { return nullptr; }

    // --- render pass ---------------------------------------------------------------------------
    // Milliseconds between partial updates of the screen during a render; 0 switches them and
    // render interruption off.
    virtual std::int32_t PeriodicUpdateTime() const { return 0; }
    // May show the partial image; layers call it every 128 objects, the label renderer every 256
    // titles.
    virtual void CheckPeriodicUpdate() {}
    virtual bool RenderInterrupted() const { return false; }
    virtual void InterruptRender() {}
    // True while the application shuts down: renders stop early.
    virtual bool Terminating() const { return false; }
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
    virtual std::int32_t UnitsToPixels(std::int32_t value, TGUnitTypes units);

    // --- drawing the globe does for others -------------------------------------------------------
    // Draws chains as polygons or polylines across the map's edges.
    virtual void RenderChainStore(const TGChainStore& chains, bool closed, TGRenderStateSet state);
    // Drapes an image over the globe's surface.
    virtual void RenderSurfaceImage(const TGBitmap&) {}
    // Loads an image file; may ask the user for another name.
    virtual bool LoadImage(TGBitmap&, std::string& /*fileName*/) { return false; }

private:
    TGGlobe* identity_;
};

// The context standing for the globe, or nullptr (no globe, or none registered for it).
TGGlobeContext* GlobeContextOf(const TGGlobe* globe);

}  // namespace orvane::engine
