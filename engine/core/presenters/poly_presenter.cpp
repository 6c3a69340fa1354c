/*
 * HitTest, PaintPreview and RenderObject share one closed-or-open decision from IsClosed. In
 * prmNormal that decision comes from the object, and otherwise from the render mode. RenderObject
 * sets pen, brush and alpha from that decision and hands the chains to the globe context's
 * RenderChainStore.
 */
#include "engine/core/presenters/poly_presenter.h"

#include <array>

#include "engine/core/base/interfaced.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/render/renderer.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {

TGPolyPresenter::TGPolyPresenter(TGGlobeContext* globe, std::string name, TGPolyRenderMode mode)
    : TGPresenter(globe, std::move(name)), renderMode_(mode)
{
    // A solid white fill by default, which is used only when drawing closed.
    polyBrush_.Define(clWhite, clWhite, gbsSolid);
}

void TGPolyPresenter::LoadEnvironment(const TGXML_Element* element)
{
    TGPresenter::LoadEnvironment(element);
    if (!element)
        return;
    const std::int32_t mode = element->GetIntegerAttribute("RenderMode", prmNormal);
    // A stored mode outside prmNormal..prmOpen falls back to prmNormal.
    renderMode_ = mode >= prmNormal && mode <= prmOpen ? static_cast<TGPolyRenderMode>(mode) : prmNormal;
    polyPen_.LoadEnvironment(element->FindElement("Pen"));
    polyBrush_.LoadEnvironment(element->FindElement("Brush"));
}

void TGPolyPresenter::SaveEnvironment(TGXML_Element& element) const
{
    TGPresenter::SaveEnvironment(element);
    element.SetIntegerAttribute("RenderMode", renderMode_, prmNormal);
    polyPen_.SaveEnvironment(element.AddElement("Pen"));
    polyBrush_.SaveEnvironment(element.AddElement("Brush"));
}

bool TGPolyPresenter::IsClosed(IGMapPoint* object) const
{
    switch (renderMode_) {
    case prmClosed: return true;
    case prmOpen: return false;
    case prmNormal: break;
    }
    // Without an object, as in the preview, or for an object that is not a poly, prmNormal counts
    // as closed.
    if (!object)
        return true;
    auto* poly = object->AsMapPoly();
    return poly ? poly->GetClosed() : true;
}

bool TGPolyPresenter::HitTest(const TGPointLL& point, IGMapPoint& object, std::int32_t tolerance)
{
    auto* poly = object.AsMapPoly();
    if (!poly)
        return false;
    if (IsClosed(&object))
        return poly->PolygonHitTest(point, tolerance);
    return poly->PolylineHitTest(point, tolerance, poly->GetClosed());
}

bool TGPolyPresenter::IsEqual(const TGPresenter& other) const
{
    const auto* poly = dynamic_cast<const TGPolyPresenter*>(&other);
    return poly && TGPresenter::IsEqual(other) && renderMode_ == poly->renderMode_ &&
           polyPen_.Equals(poly->polyPen_) && polyBrush_.Equals(poly->polyBrush_);
}

void TGPolyPresenter::PaintPreview(TGRenderer& renderer, const TRect& rect)
{
    renderer.SetPen(&polyPen_);
    renderer.SetBrush(&polyBrush_);
    renderer.PrepareCanvas();
    // With no object, this is closed for prmNormal and prmClosed, so the preview rectangle is
    // filled unless the mode is prmOpen.
    const bool closed = IsClosed(nullptr);
    const std::array<TPoint, 4> corners{{{rect.Left, rect.Top},
                                         {rect.Right, rect.Top},
                                         {rect.Right, rect.Bottom},
                                         {rect.Left, rect.Bottom}}};
    renderer.DrawPoly(corners, closed);
}

void TGPolyPresenter::RenderObject(IGMapPoint& object, TGRenderStateSet state)
{
    auto* poly = object.AsMapPoly();
    TGGlobeContext* context = Context();
    TGRenderer* renderer = GetRenderer();
    if (!poly || !context || !renderer)
        return;
    FireBeforeRender(object);
    const bool closed = IsClosed(&object);
    // rsClosed is forced to match the decision, whatever the caller passed, before the state
    // reaches RenderChainStore.
    if (closed)
        state.Include(rsClosed);
    else
        state.Exclude(rsClosed);
    // Selected objects use the selection pen and brush and leave alpha as it is. Otherwise the
    // brush is set only when closed, so open chains leave the renderer's current brush in place.
    if (state.Contains(rsSelected)) {
        renderer->SetBrush(&renderer->SelectedBrush());
        renderer->SetPen(&renderer->SelectedPen());
    } else {
        renderer->SetAlpha(static_cast<std::uint8_t>(EffectiveAlpha()));
        renderer->SetPen(&polyPen_);
        if (closed)
            renderer->SetBrush(&polyBrush_);
    }
    context->RenderChainStore(poly->GetChains(), closed, state);
    FireAfterRender(object);
}

}  // namespace orvane::engine
