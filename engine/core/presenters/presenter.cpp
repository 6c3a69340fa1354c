/*
 * These are the parts every presenter shares: name and ids, title settings and alpha, their XML
 * form, and the per-layer state that BeginLayerRender sets. That state is the renderer, the view
 * distance, the effective alpha and the title decision. Event hooks also run around each object.
 * Subclasses call these base methods first in their own load, save and layer callbacks. Assign,
 * and through it Clone, copies a presenter by saving it to XML and loading that into the target.
 */
#include "engine/core/presenters/presenter.h"

#include <cstdlib>
#include <typeinfo>

#include "engine/core/base/exception.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/presenters/font_xml.h"
#include "engine/core/view/projector.h"
#include "engine/core/xml/xml_document.h"

namespace orvane::engine {

// a * b / c in 64 bits, rounded half away from zero, and 0 when c is 0. For example, MulDiv(200,
// 128, 255) = (25600 + 127) / 255 = 100.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return 0;
    const std::int64_t product = std::int64_t{a} * b;
    const std::int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

TGPresenter::TGPresenter(TGGlobeContext* globe, std::string name) : TGComponent(globe), name_(std::move(name)) {}

TGPresenter::~TGPresenter() = default;


// Cached after the first lookup; BeginLayerRender clears it, so each layer takes the context's
// renderer afresh. It stays null without a context.
TGRenderer* TGPresenter::GetRenderer()
{
    if (!renderer_) {
        if (TGGlobeContext* context = Context())
            renderer_ = &context->Renderer();
    }
    return renderer_;
}

void TGPresenter::Assign(const TGPresenter& source)
{
    if (&source == this)
        return;
    // Only what the source's SaveEnvironment writes and the target's LoadEnvironment reads is
    // copied.
    TGXML_Document document("Presenter");
    source.SaveEnvironment(document.Root());
    LoadEnvironment(&document.Root());
}

void TGPresenter::SaveEnvironment(TGXML_Element& element) const
{
    TGComponent::SaveEnvironment(element);
    element.SetAttribute("Name", name_);
    element.SetIntegerAttribute("PresenterID", presenterID_, 0);
    element.SetIntegerAttribute("NextID", nextPresenterID_, 0);
    element.SetIntegerAttribute("Alignment", titleAlignment_, taCenter);
    element.SetIntegerAttribute("Offset", titleOffset_, 0);
    element.SetAttribute("OffsetUnit", UnitsToStr(titleOffsetUnits_), UnitsToStr(guPixel));
    element.SetIntegerAttribute("Column", titleColumn_, 0);
    element.SetBoolAttribute("Hidden", hidden_, false);
    element.SetIntegerAttribute("Alpha", alphaBlend_, 255);
    element.SetIntegerAttribute("ZoomMax", titleZoomMax_, 0);
    element.SetIntegerAttribute("ZoomMin", titleZoomMin_, 0);
    // ZoomUnit is written only when a zoom limit is set; loading falls back to kilometres.
    if (titleZoomMax_ != 0 || titleZoomMin_ != 0)
        element.SetAttribute("ZoomUnit", UnitsToStr(titleZoomUnits_), UnitsToStr(guKilometer));
    SaveFontXML(titleFont_, element.AddElement("TitleFont"));
}

void TGPresenter::LoadEnvironment(const TGXML_Element* element)
{
    if (!element)
        return;
    name_ = element->GetAttribute("Name");
    presenterID_ = element->GetIntegerAttribute("PresenterID", 0);
    nextPresenterID_ = element->GetIntegerAttribute("NextID", 0);
    const std::int32_t alignment = element->GetIntegerAttribute("Alignment", taCenter);
    // An alignment outside taNone..taBottomRight becomes taCenter.
    titleAlignment_ = alignment >= taNone && alignment <= taBottomRight ? static_cast<TGTitleAlignment>(alignment)
                                                                        : taCenter;
    titleOffset_ = element->GetIntegerAttribute("Offset", 0);
    titleOffsetUnits_ = StrToUnits(element->GetAttribute("OffsetUnit", UnitsToStr(guPixel)));
    titleColumn_ = element->GetIntegerAttribute("Column", 0);
    hidden_ = element->GetBoolAttribute("Hidden", false);
    // Only the low 8 bits are kept, so a stored 300 reads as 44.
    alphaBlend_ = static_cast<std::uint8_t>(element->GetIntegerAttribute("Alpha", 255));
    titleZoomMax_ = element->GetIntegerAttribute("ZoomMax", 0);
    titleZoomMin_ = element->GetIntegerAttribute("ZoomMin", 0);
    titleZoomUnits_ = StrToUnits(element->GetAttribute("ZoomUnit", UnitsToStr(guKilometer)));
    LoadFontXML(titleFont_, element->FindElement("TitleFont"));
}

void TGPresenter::BeginLayerRender(TGLayer& layer)
{
    renderer_ = nullptr;
    TGGlobeContext* context = Context();
    currentZoom_ = context ? context->Projector().ViewDistance() : 0;
    // Cleared per layer, so TitleVisible decides once for each layer against that layer's view
    // distance.
    titleState_ = TGTitleState::Undecided;
    // The layer's alpha scaled by the presenter's: layer 200 and Alpha 128 give MulDiv(200, 128,
    // 255) = 100.
    effectiveAlpha_ = MulDiv(TGGlobeContext::LayerAlpha(layer), alphaBlend_, 255);
    if (events_)
        events_->BeginLayer(layer);
}

void TGPresenter::EndLayerRender(TGLayer& layer)
{
    if (events_)
        events_->EndLayer(layer);
}

bool TGPresenter::HitTest(const TGPointLL& point, IGMapPoint& object, std::int32_t tolerance)
{
    // The default test asks whether the point lies in the object's MER, widened by the tolerance
    // on both axes.
    return MERContainsPoint(InflateMER(object.GetMER(), tolerance, tolerance), point);
}

std::unique_ptr<TGPresenter> TGPresenter::Clone() const
{
    // A class registered under ClassName is created first. Otherwise only an exact TGPresenter is
    // made directly, and any unregistered subclass throws.
    const TGEngineClass* engineClass = FindEngineClassOf<TGPresenter>(ClassName());
    std::unique_ptr<TGPresenter> copy = engineClass ? engineClass->Create<TGPresenter>(Globe()) : nullptr;
    if (!copy && typeid(*this) == typeid(TGPresenter))
        copy = std::make_unique<TGPresenter>(Globe());
    if (!copy)
        throw EGException("TGPresenter.Clone: Class " + std::string(ClassName()) + " is not registered");
    copy->Assign(*this);
    return copy;
}

bool TGPresenter::IsEqual(const TGPresenter& other) const
{
    // Name, ids and Hidden are left out of the comparison.
    return alphaBlend_ == other.alphaBlend_ && titleAlignment_ == other.titleAlignment_ &&
           titleColumn_ == other.titleColumn_ && titleFont_.Equals(other.titleFont_) &&
           titleOffset_ == other.titleOffset_ && titleOffsetUnits_ == other.titleOffsetUnits_ &&
           titleZoomMax_ == other.titleZoomMax_ && titleZoomMin_ == other.titleZoomMin_ &&
           titleZoomUnits_ == other.titleZoomUnits_;
}

// The base presenter draws nothing; it only fires the events around the object.
void TGPresenter::RenderObject(IGMapPoint& object, TGRenderStateSet)
{
    FireBeforeRender(object);
    FireAfterRender(object);
}

void TGPresenter::FireBeforeRender(IGMapPoint& object)
{
    if (events_)
        events_->BeforeRender(object);
}

void TGPresenter::FireAfterRender(IGMapPoint& object)
{
    if (events_)
        events_->AfterRender(object);
}

bool TGPresenter::TitleVisible()
{
    // Shown only when not hidden and aligned. Then either both limits are equal in globe units, as
    // when both are 0, or the view distance lies strictly between them; min above max never shows.
    if (titleState_ == TGTitleState::Undecided) {
        bool shown = false;
        if (!hidden_ && titleAlignment_ != taNone) {
            const std::int32_t min = UnitsToGU(titleZoomUnits_, titleZoomMin_);
            const std::int32_t max = UnitsToGU(titleZoomUnits_, titleZoomMax_);
            shown = min == max || (min < currentZoom_ && currentZoom_ < max);
        }
        titleState_ = shown ? TGTitleState::Shown : TGTitleState::Hidden;
    }
    return titleState_ == TGTitleState::Shown;
}

void TGPresenter::RenderTitle(IGMapPoint& object, TGRenderStateSet)
{
    if (!TitleVisible())
        return;
    TGGlobeContext* context = Context();
    // Titles are only queued, with the text of column titleColumn_, and only when the context has
    // a label renderer.
    TGLabelRenderer* labels = context ? context->LabelRenderer() : nullptr;
    if (labels)
        labels->AddTitle(object, object.GetColumnText(titleColumn_), titleFont_, titleAlignment_, titleOffset_,
                         titleOffsetUnits_);
}

}  // namespace orvane::engine
