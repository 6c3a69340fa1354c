/*
 * Implements a layer of the globe's layer tree: flags, zoom limits, alpha, an object source
 * created on first use, its own presenters and child layers, and saving to and loading from XML.
 * Clear, SetObjectSource and the destructor make drawn content or queued titles stale, so they
 * drop the render pass or the label renderer's queued titles before objects or presenters go.
 * Rendering is handed to a TGLayerTreePass. Hit testing tries the label renderer's titles at the
 * root layer, then child layers, then this layer's objects from last to first. Presenters are
 * looked up in this layer, its ancestors, then the object source.
 */
#include "engine/core/layers/layer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/exception.h"
#include "engine/core/base/log.h"
#include "engine/core/base/comma_list.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/base/number_text.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/layers/layer_pass.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/layers/layer_classes.h"
#include "engine/core/objects/memory_object_source.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/render/renderer.h"
#include "engine/core/view/projector.h"

namespace orvane::engine {

namespace {

// A layer flag as its bit in the one-byte flags_ mask: flag n gives 1 << n.
constexpr std::uint8_t flagBit(TGLayerFlag flag) { return static_cast<std::uint8_t>(1u << flag); }

// A zoom limit kept in the unit, converted to another.
std::uint32_t convertLimit(std::uint32_t value, TGUnitTypes from, TGUnitTypes to)
{
    // A zero limit means no limit and stays zero in every unit.
    if (value == 0)
        return 0;
    // Goes through globe units and rounds to the nearest whole number; a zero, negative or NaN
    // result becomes 0, and anything at or above the 32-bit maximum is clamped to it.
    const double converted = std::nearbyint(GUToUnits(to, UnitsToGU(from, value)));
    if (!(converted > 0))
        return 0;
    return converted >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(converted);
}

}  // namespace

TGLayer::TGLayer(TGGlobeContext* globe)
    : TGComponent(globe),
      layers_(std::make_unique<TGLayerStore>(globe, *this)),
      presenters_(std::make_unique<TGPresenterStore>(globe)),
      selection_(*this)
{
    // Clear sets the default flags and zoom settings, so a new layer starts in the state of a
    // cleared one.
    RegisterLayerClasses();
    Clear();
}

TGLayer::~TGLayer()
{
    // A pass that still points at this layer is told first, so it stops using it.
    if (pass_)
        pass_->LayerGone();
    forgetQueuedTitles();
    // Children go first: their titles and their back pointers to this layer go with them.
    layers_->Clear();
}


void TGLayer::redraw() const
{
    if (TGGlobeContext* context = Context())
        context->Redraw();
}

void TGLayer::forgetQueuedTitles() const
{
    TGGlobeContext* context = Context();
    if (TGLabelRenderer* labels = context ? context->LabelRenderer() : nullptr)
        labels->RemoveLayer(*this);
}

void TGLayer::Clear()
{
    // A render under way may have drawn the layer's old content, or queued its titles: finished
    // with the new one, its picture would show both. It is drawn again.
    if (TGGlobeContext* context = Context())
        context->DropRenderPass();
    // Resets the flags to selectable, visible, enabled and showing titles, but keeps lfNoInterrupt
    // as it was.
    flags_ = flagBit(lfSelectable) | flagBit(lfVisible) | flagBit(lfEnabled) | flagBit(lfShowTitles) |
             (flags_ & flagBit(lfNoInterrupt));
    zoomMin_ = 0;
    zoomMax_ = 0;
    zoomUnits_ = guKilometer;
    selection_.Clear();
    presenters_->Clear();
    // Ids restart when the objects are refilled: titles queued for the old ones must not answer.
    forgetQueuedTitles();
    // A pass whose piece runs goes on to the piece's end: it must not reach the presenters just
    // freed.
    if (pass_)
        pass_->ForgetPresenters();
    // The source itself is kept; ClearAll goes further and deletes its data.
    GetObjectSource().Clear();
    layers_->Clear();
    redraw();
}

void TGLayer::ClearAll()
{
    Clear();
    GetObjectSource().DeleteData();
}

bool TGLayer::ClearSelection()
{
    // The child's call comes before ||, so every child is cleared even after an earlier one
    // reported a change.
    bool any = selection_.Clear();
    for (int index = 0; index < layers_->GetCount(); ++index)
        any = layers_->GetLayer(index).ClearSelection() || any;
    return any;
}

std::unique_ptr<TGLayer> TGLayer::Clone() const
{
    // The copy is created through the class registry by this object's class name, so a subclass
    // clones to its own type; an unregistered class throws.
    const TGEngineClass* engineClass = FindEngineClassOf<TGLayer>(ClassName());
    std::unique_ptr<TGLayer> copy = engineClass ? engineClass->Create<TGLayer>(Globe()) : nullptr;
    if (!copy)
        throw EGException("TGLayer.Clone: Class " + std::string(ClassName()) + " is not registered");
    copy->Assign(*this);
    return copy;
}

void TGLayer::Assign(const TGLayer& source)
{
    if (&source == this)
        return;
    // Clear comes first so nothing of this layer's old content survives; the values then go
    // through the setters, which redraw and, for flags, may interrupt a render.
    Clear();
    SetAlphaBlend(source.alphaBlend_);
    SetEnabled(source.Enabled());
    // The copy gets its own clone of the source, not the source object itself.
    SetObjectSource(source.GetObjectSource().Clone());
    presenters_->Assign(*source.presenters_);
    name_ = source.name_;
    SetNoInterrupt(source.NoInterrupt());
    renderAllObjects_ = source.renderAllObjects_;
    SetSelectable(source.Selectable());
    SetShowTitles(source.ShowTitles());
    SetSurfaceImageName(source.surfaceImageName_);
    surfaceAlpha_ = source.surfaceAlpha_;
    surfaceTransparentColor_ = source.surfaceTransparentColor_;
    SetTitleColumn(source.titleColumn_);
    SetVisible(source.Visible());
    SetZoomMax(source.zoomMax_);
    SetZoomMin(source.zoomMin_);
    // Through the writer, as the limits were stored: they are converted once more.
    SetZoomUnits(source.zoomUnits_);
    userXML_ = source.userXML_;
}

TGObjectSource& TGLayer::GetObjectSource() const
{
    // Created on first use, even from const methods, so a layer always has a source; it is owned
    // here and told which layer owns it.
    if (!objectSource_) {
        objectSource_ = std::make_unique<TGMemoryObjectSource>(Globe());
        objectSource_->SetOwner(const_cast<TGLayer*>(this));
    }
    return *objectSource_;
}

void TGLayer::SetObjectSource(std::unique_ptr<TGObjectSource> source)
{
    // A null source or the current one changes nothing.
    if (!source || source.get() == objectSource_.get())
        return;
    // The old source goes with its objects and presenters: a render that waits must not go on.
    if (TGGlobeContext* context = Context())
        context->DropRenderPass();
    forgetQueuedTitles();
    objectSource_ = std::move(source);
    objectSource_->SetOwner(this);
}

// An empty name of the layer's own falls back to the source's name.
std::string TGLayer::GetName() const { return name_.empty() ? GetObjectSource().GetName() : name_; }

void TGLayer::SetName(const std::string& value)
{
    const std::string trimmed(TrimBlanks(value));
    // Blanks are trimmed first; a value equal to the current effective name, including the
    // source's, is not stored, so the layer keeps following the source's name.
    if (trimmed != GetName())
        name_ = trimmed;
}

TGGuid TGLayer::GetSourceID() const { return GetObjectSource().ID(); }

// Combines alpha down the parent chain: a layer at 255 takes its parent's effective alpha;
// otherwise the two are multiplied and scaled back to 0–255, so a parent at 128 and a child at 128
// give 64.
std::uint8_t TGLayer::EffectiveAlpha() const
{
    if (!parent_)
        return alphaBlend_;
    const std::uint8_t inherited = parent_->EffectiveAlpha();
    if (alphaBlend_ == 255)
        return inherited;
    return static_cast<std::uint8_t>(MulDiv(inherited, alphaBlend_, 255));
}

TGPresenter* TGLayer::FindPresenter(std::int32_t id) const
{
    // Id 0 finds no presenter.
    if (id == 0)
        return nullptr;
    // Searches this layer, then each ancestor up to the root, so the nearest layer's presenter
    // with the id wins; the object source's presenters come last.
    for (const TGLayer* layer = this; layer; layer = layer->parent_)
        if (TGPresenter* presenter = layer->presenters_->PresenterByID(id))
            return presenter;
    return GetObjectSource().Presenters().PresenterByID(id);
}

void TGLayer::SourceObjectSelected(TGObjectID id, bool selected)
{
    if (selected)
        selection_.Add(id);
    else
        selection_.Remove(id);
}

TGMER TGLayer::GetMER() const
{
    // The extent of the source's objects joined with each child layer's extent, recursively.
    TGMER united = GetObjectSource().GetMER();
    for (int index = 0; index < layers_->GetCount(); ++index)
        united = MERUnion(united, layers_->GetLayer(index).GetMER());
    return united;
}

bool TGLayer::InZoomRange() const
{
    if (!Visible())
        return false;
    TGGlobeContext* context = Context();
    // Without a context, only a layer with no limits counts as in range.
    if (!context)
        return zoomMin_ == 0 && zoomMax_ == 0;
    const auto distance = static_cast<std::uint32_t>(context->Projector().ViewDistance());
    // Limits are compared with the view distance in globe units: with zoomMin at 10 km the layer
    // hides when the view is nearer than 10 km, and zoomMax hides it when the view is farther.
    if (zoomMin_ != 0 && distance < static_cast<std::uint32_t>(UnitsToGU(zoomUnits_, zoomMin_)))
        return false;
    if (zoomMax_ != 0 && distance > static_cast<std::uint32_t>(UnitsToGU(zoomUnits_, zoomMax_)))
        return false;
    return true;
}

bool TGLayer::StopRender() const
{
    const TGGlobeContext* context = Context();
    if (!context)
        return false;
    // Termination always stops a render; an interrupt stops it only when the layer does not have
    // NoInterrupt.
    return (!NoInterrupt() && context->RenderInterrupted()) || context->Terminating();
}

bool TGLayer::CheckInterrupt() const
{
    TGGlobeContext* context = Context();
    // Runs only when periodic updates are on and the layer may be interrupted; after the update it
    // reports whether to stop.
    if (!context || NoInterrupt() || context->PeriodicUpdateTime() <= 0)
        return false;
    context->CheckPeriodicUpdate();
    return StopRender();
}

void TGLayer::Render(bool firstPass, const TGMER& visible)
{
    TGGlobeContext* context = Context();
    if (!context)
        return;
    // Runs the whole tree pass at once, with no budget limit.
    TGLayerTreePass(*this, *context, visible, firstPass).Run(TGRenderBudget::Unbounded());
}

int TGLayer::RenderCount() const { return pass_ ? pass_->RenderCount() : 0; }

const std::vector<TGPresenter*>& TGLayer::UsedPresenters() const
{
    static const std::vector<TGPresenter*> none;
    // Without a pass, a shared empty list is returned.
    return pass_ ? pass_->UsedPresenters() : none;
}

std::int32_t TGLayer::HitTolerance() const
{
    TGGlobeContext* context = Context();
    std::int32_t tolerance = context ? context->Projector().PixelTolerance() : 0;
    // Starts from the projector's pixel tolerance; the layer's own presenters adjust it if it has
    // any, otherwise the source's presenters do.
    if (presenters_->GetCount() > 0)
        presenters_->AdjustHitRadius(tolerance);
    else
        GetObjectSource().Presenters().AdjustHitRadius(tolerance);
    return tolerance;
}

TGMapObjectRef TGLayer::ObjectAtLL(const TGPointLL& point)
{
    if (!Visible() || !Enabled())
        return nullptr;
    TGGlobeContext* context = Context();
    // Only the root layer asks the label renderer, so titles are tested once, before any object
    // geometry.
    if (context && context->RootLayer() == this && context->LabelRenderer())
        if (TGMapObjectRef titled = context->LabelRenderer()->ObjectAtLL(point))
            return titled;
    if (TGMapObjectRef child = layers_->ObjectAtLL(point))
        return child;
    const std::int32_t tolerance = HitTolerance();
    // A point outside the layer's extent, grown by the tolerance, cannot hit anything here.
    if (!MERContainsPoint(InflateMER(GetMER(), tolerance, tolerance), point))
        return nullptr;
    // The search square reaches four tolerances each way: a tolerance of 100 gives a reach of 400
    // and a square 801 units wide. Its start longitude is wrapped, and every value is saturated to
    // 32 bits.
    const std::int64_t reach = 4 * std::int64_t{tolerance};
    const TGMER square = MakeMER(WrapLongitude(SaturateToInt32(point.Longitude - reach)),
                                 SaturateToInt32(point.Latitude - reach), SaturateToInt32(2 * reach + 1),
                                 SaturateToInt32(2 * reach + 1));
    const std::unique_ptr<TGListIterator> found = GetObjectSource().SearchMER(square);
    const std::int32_t testTolerance = context ? PixelsToGlobeUnits(2, context->Projector().ScaleFactor()) : 0;
    TGPresenter* presenter = nullptr;
    std::int32_t presenterID = 0;
    // Walks from last to first, so the object drawn last, on top, is tested first.
    for (TGMapObjectRef object = found->Last(); object; object = found->Prior()) {
        if (object->GetHidden())
            continue;
        // The presenter is looked up again only when the presenter id changes from one object to
        // the next.
        if (!presenter || object->GetPresenterID() != presenterID) {
            presenterID = object->GetPresenterID();
            presenter = FindPresenter(presenterID);
        }
        // An object with no presenter found uses its own containment test; both tests use a
        // tolerance of 2 pixels converted to globe units.
        const bool hit = presenter ? presenter->HitTest(point, *object, testTolerance)
                                   : object->PointInObject(point, testTolerance);
        if (hit)
            return object;
    }
    return nullptr;
}

TGMapObjectRef TGLayer::ObjectAtXY(std::int32_t x, std::int32_t y)
{
    TGGlobeContext* context = Context();
    // Screen lookups also check the zoom range; ObjectAtLL itself checks only visibility and the
    // enabled flag.
    if (!context || !Enabled() || !InZoomRange())
        return nullptr;
    TGPointLL point;
    if (!context->Projector().XYToPointLL(x, y, point))
        return nullptr;
    return ObjectAtLL(point);
}

bool TGLayer::IsValid() const { return GetObjectSource().IsValid(); }

bool TGLayer::LoadImage(TGBitmap& bitmap, std::string& fileName)
{
    // The source gets the first chance; otherwise the globe context loads the image.
    if (GetObjectSource().LoadImage(bitmap, fileName))
        return true;
    TGGlobeContext* context = Context();
    return context && context->LoadImage(bitmap, fileName);
}

int TGLayer::ColumnIndex(const std::string& name) const
{
    const std::vector<std::string> columns = SplitCommaList(GetObjectSource().ColumnNames());
    // Matching ignores ASCII case; an unknown column gives -1.
    const std::string wanted = ToUpperAscii(name);
    for (std::size_t index = 0; index < columns.size(); ++index)
        if (ToUpperAscii(columns[index]) == wanted)
            return static_cast<int>(index);
    return -1;
}

std::string TGLayer::ColumnName(int index) const
{
    const std::vector<std::string> columns = SplitCommaList(GetObjectSource().ColumnNames());
    if (index < 0 || static_cast<std::size_t>(index) >= columns.size())
        return {};
    // Names come back upper-cased; an index out of range gives an empty string.
    return ToUpperAscii(columns[static_cast<std::size_t>(index)]);
}

void TGLayer::SetTitleColumnName(const std::string& name)
{
    const int index = ColumnIndex(name);
    // An unknown name leaves the title column as it is.
    if (index != -1)
        SetTitleColumn(index);
}

bool TGLayer::Flag(TGLayerFlag flag) const { return (flags_ & flagBit(flag)) != 0; }

void TGLayer::SetFlag(TGLayerFlag flag, bool value)
{
    if (Flag(flag) == value)
        return;
    // Sets or clears only the one bit; an unchanged flag has already returned without a redraw.
    flags_ = static_cast<std::uint8_t>(value ? flags_ | flagBit(flag) : flags_ & ~flagBit(flag));
    TGGlobeContext* context = Context();
    if (!context)
        return;
    // NoInterrupt is checked after the change, so switching NoInterrupt on does not itself
    // interrupt the render under way.
    if (!NoInterrupt() && context->PeriodicUpdateTime() > 0)
        context->InterruptRender();
    context->Redraw();
}

void TGLayer::SetZoomMin(std::uint32_t value)
{
    if (value == zoomMin_)
        return;
    zoomMin_ = value;
    redraw();
}

void TGLayer::SetZoomMax(std::uint32_t value)
{
    if (value == zoomMax_)
        return;
    zoomMax_ = value;
    redraw();
}

void TGLayer::SetZoomUnits(TGUnitTypes units)
{
    // Both stored limits are converted into the new units before the switch, so they keep the same
    // distance, up to rounding.
    zoomMin_ = convertLimit(zoomMin_, zoomUnits_, units);
    zoomMax_ = convertLimit(zoomMax_, zoomUnits_, units);
    zoomUnits_ = units;
}

void TGLayer::SetTitleColumn(std::int32_t column)
{
    if (column == titleColumn_)
        return;
    titleColumn_ = column;
    redraw();
}

void TGLayer::SetAlphaBlend(std::uint8_t value)
{
    if (value == alphaBlend_)
        return;
    alphaBlend_ = value;
    redraw();
}

// A root layer reports index 0.
int TGLayer::Index() const { return parent_ ? parent_->layers_->IndexOf(this) : 0; }

void TGLayer::SetIndex(int index)
{
    if (parent_)
        parent_->layers_->Move(Index(), index);
}

void TGLayer::SetSurfaceImageName(const std::string& name)
{
    if (name == surfaceImageName_)
        return;
    surfaceImageName_ = name;
    // An empty name drops the bitmap; otherwise the name is added to the source, and the file name
    // it returns is the one loaded.
    if (name.empty()) {
        surfaceBitmap_.reset();
    } else {
        if (!surfaceBitmap_)
            surfaceBitmap_ = std::make_unique<TGBitmap>();
        std::string fileName = GetObjectSource().AddFile(name);
        GetObjectSource().LoadImage(*surfaceBitmap_, fileName);
    }
    redraw();
}

void TGLayer::SaveEnvironment(TGXML_Element& element) const
{
    TGComponent::SaveEnvironment(element);
    element.SetAttribute("Name", GetName());
    element.SetIntegerAttribute("Alpha", alphaBlend_, 255);
    element.SetBoolAttribute("Enabled", Enabled(), true);
    element.SetBoolAttribute("NoInterrupt", NoInterrupt(), false);
    element.SetBoolAttribute("RenderAll", renderAllObjects_, false);
    element.SetBoolAttribute("Selectable", Selectable(), true);
    element.SetBoolAttribute("ShowTitles", ShowTitles(), true);
    element.SetIntegerAttribute("TitleColumn", titleColumn_, 0);
    element.SetBoolAttribute("Visible", Visible(), true);
    element.SetAttribute("ZoomUnits", UnitsToStr(zoomUnits_), UnitsToStr(guKilometer));
    element.SetFloatAttribute("ZoomMin", zoomMin_, 0);
    element.SetFloatAttribute("ZoomMax", zoomMax_, 0);
    element.SetAttribute("Index", std::to_string(Index()), {}, true);
    element.SetAttribute("Image", surfaceImageName_);
    element.SetIntegerAttribute("ImageAlpha", surfaceAlpha_, 255);
    element.SetAttribute("ImageColor", std::to_string(surfaceTransparentColor_), std::to_string(clNone));
    if (presenters_->GetCount() > 0)
        presenters_->SaveEnvironment(element.AddElement("Presenters"));
    GetObjectSource().SaveEnvironment(element.AddElement("ObjectSource"));
    if (layers_->GetCount() > 0)
        layers_->SaveEnvironment(element.AddElement("Layers"));
    // The user XML is stored as a copy under a User element.
    element.AddElement("User") = userXML_;
}

void TGLayer::LoadEnvironment(const TGXML_Element* element)
{
    if (!element)
        return;
    // Each setting is read with the same default that SaveEnvironment writes against.
    SetName(element->GetAttribute("Name"));
    SetAlphaBlend(static_cast<std::uint8_t>(element->GetIntegerAttribute("Alpha", 255)));
    SetEnabled(element->GetBoolAttribute("Enabled", true));
    SetNoInterrupt(element->GetBoolAttribute("NoInterrupt", false));
    renderAllObjects_ = element->GetBoolAttribute("RenderAll", false);
    SetSelectable(element->GetBoolAttribute("Selectable", true));
    SetShowTitles(element->GetBoolAttribute("ShowTitles", true));
    SetTitleColumn(element->GetIntegerAttribute("TitleColumn", 0));
    SetVisible(element->GetBoolAttribute("Visible", true));
    // The units are written directly, not through SetZoomUnits, so the limits read next are taken
    // in these units without conversion.
    zoomUnits_ = StrToUnits(element->GetAttribute("ZoomUnits", UnitsToStr(guKilometer)));
    SetZoomMin(static_cast<std::uint32_t>(element->GetIntegerAttribute("ZoomMin", 0)));
    SetZoomMax(static_cast<std::uint32_t>(element->GetIntegerAttribute("ZoomMax", 0)));
    SetSurfaceImageName(element->GetAttribute("Image"));
    surfaceAlpha_ = static_cast<std::uint8_t>(element->GetIntegerAttribute("ImageAlpha", 255));
    surfaceTransparentColor_ = static_cast<TColor>(
        StrToInt32(element->GetAttribute("ImageColor")).value_or(static_cast<std::int32_t>(clNone)));
    if (const TGXML_Element* children = element->FindElement("Layers"))
        layers_->LoadEnvironment(children);
    if (const TGXML_Element* sourceElement = element->FindElement("ObjectSource")) {
        std::string className = sourceElement->GetAttribute("Class");
        // With no class named, the current source's class is assumed and the existing source loads
        // the element in place; only a different class makes a new source, with a memory source as
        // the default.
        if (className.empty())
            className = GetObjectSource().ClassName();
        if (className != GetObjectSource().ClassName()) {
            std::unique_ptr<TGObjectSource> source = CreateFromXML<TGObjectSource>(
                Globe(), sourceElement, DefaultTo<TGObjectSource, TGMemoryObjectSource>());
            SetObjectSource(std::move(source));
        } else {
            GetObjectSource().LoadEnvironment(sourceElement);
        }
    }
    presenters_->LoadEnvironment(element->FindElement("Presenters"));
    if (const TGXML_Element* user = element->FindElement("User"))
        userXML_ = *user;
    // The index is applied last and moves the layer among its siblings; with no attribute it stays
    // where it is.
    SetIndex(element->GetIntegerAttribute("Index", Index()));
}

}  // namespace orvane::engine
