#pragma once

// TGLayer: one node of the tree of layers a globe draws. It holds an object source with its map
// objects, presenters that draw them, a selection of object ids, child layers, visibility and
// zoom limits, an opacity, an optional surface image and a title column. It renders its objects
// through their presenters (the drawing state of each render lives in a TGLayerPass), answers
// hit tests and saves itself as engine XML.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/xml/component.h"
#include "engine/core/drawing/color.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/units.h"
#include "engine/core/objects/guid.h"
#include "engine/core/layers/layer_selection.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/objects/object_source_owner.h"
#include "engine/core/render/render_types.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {

class TGBitmap;
class TGGlobeContext;
class TGLayerPass;
class TGLayerStore;
class TGObjectSource;
class TGPolyPresenter;
class TGPresenter;
class TGPresenterStore;

// The indexes of the layer's flags in their shared writer (no flag has index 2).
enum TGLayerFlag : std::uint8_t {
    lfSelectable = 0,
    lfVisible = 1,
    lfShowTitles = 3,
    lfNoInterrupt = 4,
    lfEnabled = 5,
};

class TGLayer : public TGComponent, public IGObjectSourceOwner {
public:
    // Objects visited between two checks for an interrupted render.
    static constexpr int kObjectsPerInterruptCheck = 128;

    explicit TGLayer(TGGlobeContext* globe);
    ~TGLayer() override;
    TGLayer(const TGLayer&) = delete;
    TGLayer& operator=(const TGLayer&) = delete;

    std::string_view ClassName() const override { return "TGLayer"; }

    // Resets flags and zoom limits, and drops the selection, presenters, objects and children.
    void Clear();
    // Clear, then deletes the source's stored data for good.
    void ClearAll();
    // Clears this layer's selection and its children's; whether any held an id.
    bool ClearSelection();
    std::unique_ptr<TGLayer> Clone() const;
    void Assign(const TGLayer& source);

    TGObjectSource& GetObjectSource() const;
    void SetObjectSource(std::unique_ptr<TGObjectSource> source);
    // The own name, else the source's.
    std::string GetName() const;
    void SetName(const std::string& value);
    TGGuid GetSourceID() const;
    std::uint8_t EffectiveAlpha() const;
    // This layer's presenters, then each ancestor's from the parent up, then the source's.
    TGPresenter* FindPresenter(std::int32_t id) const;

    // What the layer's object source asks of it: the layer, its selection, its presenters.
    TGLayer* OwnerLayer() override { return this; }
    void SourceObjectSelected(TGObjectID id, bool selected) override;
    bool SourceObjectIsSelected(TGObjectID id) const override { return selection_.Contains(id); }
    TGPresenter* PresenterOfID(std::int32_t id) const override { return FindPresenter(id); }
    TGMER GetMER() const;
    bool InZoomRange() const;
    bool StopRender() const;
    bool CheckInterrupt() const;
    void Render(bool firstPass, const TGMER& visible);
    TGMapObjectRef ObjectAtLL(const TGPointLL& point);
    TGMapObjectRef ObjectAtXY(std::int32_t x, std::int32_t y);
    std::int32_t HitTolerance() const;
    bool IsValid() const;
    bool LoadImage(TGBitmap& bitmap, std::string& fileName);
    // The position of the name among the source's column names (ignoring ASCII case); -1.
    int ColumnIndex(const std::string& name) const;
    // The upper-cased name of the column; empty past the last.
    std::string ColumnName(int index) const;

    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;

    // --- properties --------------------------------------------------------------------------
    TGLayer* Parent() const { return parent_; }
    TGLayerStore& Layers() const { return *layers_; }
    TGPresenterStore& Presenters() const { return *presenters_; }
    TGLayerSelection& Selection() { return selection_; }
    const TGLayerSelection& Selection() const { return selection_; }
    bool Flag(TGLayerFlag flag) const;
    void SetFlag(TGLayerFlag flag, bool value);
    bool Selectable() const { return Flag(lfSelectable); }
    bool Visible() const { return Flag(lfVisible); }
    bool ShowTitles() const { return Flag(lfShowTitles); }
    bool NoInterrupt() const { return Flag(lfNoInterrupt); }
    bool Enabled() const { return Flag(lfEnabled); }
    void SetSelectable(bool value) { SetFlag(lfSelectable, value); }
    void SetVisible(bool value) { SetFlag(lfVisible, value); }
    void SetShowTitles(bool value) { SetFlag(lfShowTitles, value); }
    void SetNoInterrupt(bool value) { SetFlag(lfNoInterrupt, value); }
    void SetEnabled(bool value) { SetFlag(lfEnabled, value); }
    // Objects visited by the pass under way; 0 outside a pass.
    int RenderCount() const;
    std::uint32_t ZoomMin() const { return zoomMin_; }
    std::uint32_t ZoomMax() const { return zoomMax_; }
    void SetZoomMin(std::uint32_t value);
    void SetZoomMax(std::uint32_t value);
    TGUnitTypes ZoomUnits() const { return zoomUnits_; }
    // Converts both limits to the new unit, so they keep their meaning.
    void SetZoomUnits(TGUnitTypes units);
    std::int32_t MinObjectSize() const { return minObjectSize_; }
    std::int32_t TitleColumn() const { return titleColumn_; }
    void SetTitleColumn(std::int32_t column);
    std::string TitleColumnName() const { return ColumnName(titleColumn_); }
    void SetTitleColumnName(const std::string& name);
    std::uint8_t AlphaBlend() const { return alphaBlend_; }
    void SetAlphaBlend(std::uint8_t value);
    bool RenderAllObjects() const { return renderAllObjects_; }
    void SetRenderAllObjects(bool value) { renderAllObjects_ = value; }
    // The position in the parent's store; 0 for a layer without a parent.
    int Index() const;
    void SetIndex(int index);
    const std::string& SurfaceImageName() const { return surfaceImageName_; }
    void SetSurfaceImageName(const std::string& name);
    const TGBitmap* SurfaceBitmap() const { return surfaceBitmap_.get(); }
    std::uint8_t SurfaceAlpha() const { return surfaceAlpha_; }
    void SetSurfaceAlpha(std::uint8_t value) { surfaceAlpha_ = value; }
    TColor SurfaceTransparentColor() const { return surfaceTransparentColor_; }
    void SetSurfaceTransparentColor(TColor color) { surfaceTransparentColor_ = color; }
    TGXML_Element& UserXML() { return userXML_; }
    const TGXML_Element& UserXML() const { return userXML_; }
    // Presenters met by the pass under way, in order of first use; none outside a pass.
    const std::vector<TGPresenter*>& UsedPresenters() const;

private:
    friend class TGLayerStore;
    friend class TGLayerPass;

    void redraw() const;
    void forgetQueuedTitles() const;

    TGLayer* parent_ = nullptr;
    std::unique_ptr<TGLayerStore> layers_;
    std::string name_;
    std::unique_ptr<TGPresenterStore> presenters_;
    // The pass drawing this layer, while one is under way (it tells the layer when it ends).
    TGLayerPass* pass_ = nullptr;
    TGLayerSelection selection_;
    std::uint8_t flags_ = 0;
    std::uint32_t zoomMin_ = 0;
    std::uint32_t zoomMax_ = 0;
    std::int32_t minObjectSize_ = 0;
    TGUnitTypes zoomUnits_ = guKilometer;
    mutable std::unique_ptr<TGObjectSource> objectSource_;
    std::int32_t titleColumn_ = 0;
    std::unique_ptr<TGBitmap> surfaceBitmap_;
    std::string surfaceImageName_;
    std::uint8_t surfaceAlpha_ = 255;
    TColor surfaceTransparentColor_ = clNone;
    TGXML_Element userXML_{"User"};
    bool renderAllObjects_ = false;
    std::uint8_t alphaBlend_ = 255;
};

}  // namespace orvane::engine
