#pragma once

// TGPresenter: decides how map objects look. A layer finds the presenter named by an object's
// PresenterID and asks it to draw the object, queue its title with the label renderer and answer
// hit tests; NextPresenterID chains further presenters that draw the same object again. The base
// draws nothing and keeps the title settings every presenter shares.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/xml/component.h"
#include "engine/core/base/interfaced.h"
#include "engine/core/drawing/font.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/screen_point.h"
#include "engine/core/geometry/units.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/render/render_types.h"

namespace orvane::engine {

class TGGlobeContext;
class TGLayer;
class TGRenderer;

// Told of a presenter's drawing; nothing in the engine assigns one, the application may.
class IGPresenterEvents : public virtual IGInterface {
public:
    virtual void BeforeRender(IGMapPoint& object) = 0;
    virtual void AfterRender(IGMapPoint& object) = 0;
    virtual void BeginLayer(TGLayer& layer) = 0;
    virtual void EndLayer(TGLayer& layer) = 0;

protected:
    ~IGPresenterEvents() = default;
};

// Whether the titles of a presenter show in the current layer pass.
enum class TGTitleState : std::uint8_t { Undecided = 0, Hidden = 1, Shown = 2 };

class TGPresenter : public TGComponent {
public:
    // `name` is the presenter's initial Name: its class name, or a display name of a descendant.
    explicit TGPresenter(TGGlobeContext* globe, std::string name = "TGPresenter");
    ~TGPresenter() override;

    std::string_view ClassName() const override { return "TGPresenter"; }

    // Takes every setting of the other presenter through its XML form.
    virtual void Assign(const TGPresenter& source);
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;
    // Enlarges a hit radius in globe units to the presenter's symbol size.
    virtual void AdjustHitRadius(std::int32_t& /*radius*/) {}
    virtual void BeginLayerRender(TGLayer& layer);
    virtual void EndLayerRender(TGLayer& layer);
    // Whether the point lies in the object's rectangle grown by the tolerance.
    virtual bool HitTest(const TGPointLL& point, IGMapPoint& object, std::int32_t tolerance);
    // A presenter of the same class for the same globe with the same settings. Throws
    // EGException when the class is not registered.
    virtual std::unique_ptr<TGPresenter> Clone() const;
    virtual bool IsEqual(const TGPresenter& other) const;
    virtual void PaintPreview(TGRenderer& /*renderer*/, const TRect& /*rect*/) {}
    virtual void RenderObject(IGMapPoint& object, TGRenderStateSet state);
    // Queues the object's title with the globe's label renderer when titles show.
    virtual void RenderTitle(IGMapPoint& object, TGRenderStateSet state);
    virtual bool TitleVisible();

    // The globe's renderer, looked up once per layer pass; nullptr without a globe.
    TGRenderer* GetRenderer();

    std::uint8_t AlphaBlend() const { return alphaBlend_; }
    void SetAlphaBlend(std::uint8_t value) { alphaBlend_ = value; }
    bool Hidden() const { return hidden_; }
    void SetHidden(bool value) { hidden_ = value; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& value) { name_ = value; }
    std::int32_t NextPresenterID() const { return nextPresenterID_; }
    void SetNextPresenterID(std::int32_t id) { nextPresenterID_ = id; }
    std::int32_t PresenterID() const { return presenterID_; }
    void SetPresenterID(std::int32_t id) { presenterID_ = id; }
    std::int32_t TitleColumn() const { return titleColumn_; }
    void SetTitleColumn(std::int32_t column) { titleColumn_ = column; }
    TGFont& TitleFont() { return titleFont_; }
    const TGFont& TitleFont() const { return titleFont_; }
    TGTitleAlignment TitleAlignment() const { return titleAlignment_; }
    void SetTitleAlignment(TGTitleAlignment alignment) { titleAlignment_ = alignment; }
    std::int32_t TitleOffset() const { return titleOffset_; }
    void SetTitleOffset(std::int32_t offset) { titleOffset_ = offset; }
    TGUnitTypes TitleOffsetUnits() const { return titleOffsetUnits_; }
    void SetTitleOffsetUnits(TGUnitTypes units) { titleOffsetUnits_ = units; }
    std::int32_t TitleZoomMin() const { return titleZoomMin_; }
    void SetTitleZoomMin(std::int32_t value) { titleZoomMin_ = value; }
    std::int32_t TitleZoomMax() const { return titleZoomMax_; }
    void SetTitleZoomMax(std::int32_t value) { titleZoomMax_ = value; }
    TGUnitTypes TitleZoomUnits() const { return titleZoomUnits_; }
    void SetTitleZoomUnits(TGUnitTypes units) { titleZoomUnits_ = units; }
    TGTitleState TitleState() const { return titleState_; }
    std::int32_t CurrentZoom() const { return currentZoom_; }
    // The layer's opacity times the presenter's, for the current pass.
    std::int32_t EffectiveAlpha() const { return effectiveAlpha_; }
    void SetEvents(TGRef<IGPresenterEvents> events) { events_ = std::move(events); }

protected:
    // Tell the assigned events that an object is about to be drawn, and that it was drawn.
    // Descendants call them around their drawing of each object they draw, never for objects
    // they skip.
    void FireBeforeRender(IGMapPoint& object);
    void FireAfterRender(IGMapPoint& object);
    bool HasEvents() const { return static_cast<bool>(events_); }

private:
    std::uint8_t alphaBlend_ = 255;
    bool hidden_ = false;
    std::string name_;
    std::int32_t nextPresenterID_ = 0;
    std::int32_t presenterID_ = 0;
    std::int32_t titleColumn_ = 0;
    TGFont titleFont_;
    TGTitleAlignment titleAlignment_ = taNone;
    std::int32_t titleOffset_ = 0;
    TGUnitTypes titleOffsetUnits_ = guPixel;
    TGTitleState titleState_ = TGTitleState::Undecided;
    std::int32_t titleZoomMin_ = 0;
    std::int32_t titleZoomMax_ = 0;
    TGUnitTypes titleZoomUnits_ = guKilometer;
    std::int32_t currentZoom_ = 0;
    TGRenderer* renderer_ = nullptr;
    std::int32_t effectiveAlpha_ = 255;
    TGRef<IGPresenterEvents> events_;
};

// a x b / c rounded to the nearest integer (halves away from zero), the integer multiply-divide
// opacities are combined with; 0 for c = 0.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

}  // namespace orvane::engine
