#pragma once

// TGPolyPresenter: draws the chains of a poly object as polygons or polylines with a pen and a
// brush; TGPolygonPresenter and TGPolylinePresenter are fixed to closed and open drawing.

#include <cstdint>

#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/pen.h"
#include "engine/core/presenters/presenter.h"

namespace orvane::engine {

enum TGPolyRenderMode : std::uint8_t { prmNormal, prmClosed, prmOpen };

class TGPolyPresenter : public TGPresenter {
public:
    static constexpr const char* kClassName = "TGPolyPresenter";

    explicit TGPolyPresenter(TGGlobeContext* globe) : TGPolyPresenter(globe, "Poly Presenter", prmNormal) {}

    std::string_view ClassName() const override { return kClassName; }
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;
    bool HitTest(const TGPointLL& point, IGMapPoint& object, std::int32_t tolerance) override;
    bool IsEqual(const TGPresenter& other) const override;
    void PaintPreview(TGRenderer& renderer, const TRect& rect) override;
    void RenderObject(IGMapPoint& object, TGRenderStateSet state) override;

    // prmClosed and prmOpen decide; prmNormal takes the object's own flag (closed without one).
    bool IsClosed(IGMapPoint* object) const;
    // The same for a poly object whose own flag is `polyClosed`.
    bool ClosesPoly(bool polyClosed) const { return renderMode_ == prmNormal ? polyClosed : renderMode_ == prmClosed; }
    // Whether drawing the object only adds open chains with this presenter's own pen, so the
    // renderer may collect them with those of the objects before and after it: no events to
    // tell, not selected, not closed.
    bool DrawsPlainOpenChains(IGMapPoint& object, TGRenderStateSet state) const
    {
        return TellsNoEvents() && !state.Contains(rsSelected) && !IsClosed(&object);
    }
    // No events are told of what it draws.
    bool TellsNoEvents() const { return !HasEvents(); }

    TGPen& PolyPen() { return polyPen_; }
    TGBrush& PolyBrush() { return polyBrush_; }
    const TGPen& PolyPen() const { return polyPen_; }
    const TGBrush& PolyBrush() const { return polyBrush_; }
    TGPolyRenderMode PolyRenderMode() const { return renderMode_; }
    void SetPolyRenderMode(TGPolyRenderMode mode) { renderMode_ = mode; }

protected:
    TGPolyPresenter(TGGlobeContext* globe, std::string name, TGPolyRenderMode mode);

private:
    TGPen polyPen_;
    TGBrush polyBrush_;
    TGPolyRenderMode renderMode_;
};

class TGPolygonPresenter : public TGPolyPresenter {
public:
    static constexpr const char* kClassName = "TGPolygonPresenter";
    explicit TGPolygonPresenter(TGGlobeContext* globe) : TGPolyPresenter(globe, "Polygon Presenter", prmClosed) {}
    std::string_view ClassName() const override { return kClassName; }
};

class TGPolylinePresenter : public TGPolyPresenter {
public:
    static constexpr const char* kClassName = "TGPolylinePresenter";
    explicit TGPolylinePresenter(TGGlobeContext* globe) : TGPolyPresenter(globe, "Polyline Presenter", prmOpen) {}
    std::string_view ClassName() const override { return kClassName; }
};

}  // namespace orvane::engine
