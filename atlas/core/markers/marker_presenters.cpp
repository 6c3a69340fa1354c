/*
 * Implements the two marker presenters and their registration. Each layer pass starts in
 * BeginLayerRender, which turns the set's pixel sizes into globe-unit radii at the current scale.
 * AdjustHitRadius and HitTest use those radii, so hit tests follow the scale of the last pass. The
 * symbol presenter draws each symbol at its projected centroid with the set's artist and queues
 * one label per run of equal shown text. The connector presenter holds a globe drawing only for
 * the span of a pass, from BeginLayerRender to EndLayerRender, and draws arcs between consecutive
 * places whose years are shown.
 */
#include "atlas/core/markers/marker_presenters.h"

#include <algorithm>
#include <cstdlib>

#include "atlas/core/markers/marker.h"
#include "atlas/core/markers/marker_connector.h"
#include "atlas/core/markers/marker_symbol.h"
#include "atlas/core/markers/print_scale.h"
#include "engine/core/base/class_registry.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/globe_drawing.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/render/renderer.h"
#include "engine/core/view/projector.h"

namespace orvane::atlas {
namespace {

// Pixels at the current scale as globe units; 0 before the view has a scale.
std::int32_t PixelsToGU(engine::TGGlobeContext* context, std::int32_t pixels)
{
    // A zero or negative scale, or no context, gives 0 rather than a division. For example, 12
    // pixels at scale factor 0.5 give 24 globe units.
    const double scale = context ? context->Projector().ScaleFactor() : 0;
    return scale > 0 ? engine::RoundToInt32(pixels / static_cast<long double>(scale)) : 0;
}

}  // namespace

// --- symbols -----------------------------------------------------------------------------------

TOVSymbolPresenter::TOVSymbolPresenter(engine::TGGlobeContext* globe) : TGPresenter(globe, "OV Symbol Presenter") {}

void TOVSymbolPresenter::BeginLayerRender(engine::TGLayer& layer)
{
    TGPresenter::BeginLayerRender(layer);
    // Size plus border is the symbol's full width in pixels, and halving after the conversion
    // gives the radius. For example, 10 + 2 pixels at scale 0.25 give 48 units and a radius of 24.
    const std::int32_t pixels = marker_ ? marker_->SymbolArtist().Size + marker_->SymbolArtist().BorderSize : 0;
    symbolRadius_ = PixelsToGU(Context(), pixels) / 2;
    // Read again for each pass: the renderer's scale may have changed in between.
    scaledRenderer_ = nullptr;
}

// Widens the caller's radius to the symbol's radius and never narrows it.
void TOVSymbolPresenter::AdjustHitRadius(std::int32_t& radius) { radius = std::max(radius, symbolRadius_); }

bool TOVSymbolPresenter::HitTest(const engine::TGPointLL& point, engine::IGMapPoint& object, std::int32_t)
{
    const engine::TGPointLL centre = object.GetCentroid();
    // This is a square test: each axis is checked on its own against the radius. Longitude goes
    // through LongitudeDiff, latitude is a plain difference, and both are widened to 64 bits
    // before abs so the negation cannot overflow.
    return std::abs(std::int64_t{engine::LongitudeDiff(centre.Longitude, point.Longitude)}) <= symbolRadius_ &&
           std::abs(std::int64_t{point.Latitude} - centre.Latitude) <= symbolRadius_;
}

void TOVSymbolPresenter::RenderObject(engine::IGMapPoint& object, engine::TGRenderStateSet)
{
    engine::TGGlobeContext* context = Context();
    engine::TGRenderer* renderer = GetRenderer();
    if (!marker_ || !context || !renderer)
        return;
    const engine::TGPointLL centre = object.GetCentroid();
    engine::TPoint screen;
    // A centroid that does not project to the screen is skipped before the render events fire.
    if (!context->Projector().LLToXY(centre.Longitude, centre.Latitude, screen))
        return;
    FireBeforeRender(object);
    renderer->SetAlpha(255);
    // The print scale is read once per renderer. BeginLayerRender clears scaledRenderer_, so each
    // pass reads it afresh.
    if (renderer != scaledRenderer_) {
        scaledRenderer_ = renderer;
        printScale_ = PrintScaleOf(*renderer);
    }
    marker_->SymbolArtist().DrawOnRenderer(*renderer, screen, -1, printScale_);
    FireAfterRender(object);
}

void TOVSymbolPresenter::RenderTitle(engine::IGMapPoint& object, engine::TGRenderStateSet state)
{
    if (!TitleVisible())
        return;
    auto* symbol = dynamic_cast<TMarkerSymbol*>(&object);
    // Only objects whose class name is exactly TMarkerSymbol get the line labels. A derived class
    // that reports another name gets the base title.
    if (!symbol || object.GetClassName() != TMarkerSymbol::kClassName) {
        TGPresenter::RenderTitle(object, state);
        return;
    }
    engine::TGGlobeContext* context = Context();
    engine::TGLabelRenderer* labels = context ? context->LabelRenderer() : nullptr;
    if (!marker_ || !labels)
        return;
    const std::span<const TMarkerSymbolEvent> lines = symbol->Events();
    // shown is indexed in step with lines.
    const TMarkerSymbol::TShownLines shown = symbol->ShownLines();
    int queued = 0;
    for (auto line = lines.begin(); line != lines.end();) {
        if (!shown[static_cast<std::size_t>(line - lines.begin())]) {
            ++line;
            continue;
        }
        labels->AddTitle(object, line->Text, TitleFont(), TitleAlignment(), TitleOffset(), TitleOffsetUnits());
        // At most kShownLines labels are queued for one symbol.
        if (++queued == TMarkerSymbol::kShownLines)
            break;
        // The lines are sorted by text: the other lines of this text would say it again.
        if (symbol->LinesShareOneText())
            break;
        const std::string& text = line->Text;
        // The lines are sorted by text, so equal texts sit next to each other. partition_point
        // skips the rest of this run and lands on the next different text, which the loop then
        // checks for being shown. For example, with texts A, A, B, after A is queued the loop
        // moves to B.
        line = std::partition_point(line + 1, lines.end(),
                                    [&text](const TMarkerSymbolEvent& other) { return other.Text == text; });
    }
}

// --- connecting lines --------------------------------------------------------------------------

TOVConnectorPresenter::TOVConnectorPresenter(engine::TGGlobeContext* globe) : TGPresenter(globe, "OV Connector Presenter")
{
}

TOVConnectorPresenter::~TOVConnectorPresenter() = default;

void TOVConnectorPresenter::BeginLayerRender(engine::TGLayer& layer)
{
    TGPresenter::BeginLayerRender(layer);
    engine::TGGlobeContext* context = Context();
    // Half the connector's pixel width, as globe units at this pass's scale.
    lineRadius_ = PixelsToGU(context, marker_ ? marker_->SymbolArtist().ConnectorSize : 0) / 2;
    // The previous pass's drawing is dropped first. Without a context none is made, and
    // RenderObject then draws nothing.
    drawing_.reset();
    if (context)
        drawing_ = std::make_unique<engine::TGGlobeDrawing>(context->Projector(), context->Renderer());
}

void TOVConnectorPresenter::EndLayerRender(engine::TGLayer& layer)
{
    drawing_.reset();
    TGPresenter::EndLayerRender(layer);
}

void TOVConnectorPresenter::AdjustHitRadius(std::int32_t& radius) { radius = std::max(radius, lineRadius_); }

bool TOVConnectorPresenter::HitTest(const engine::TGPointLL& point, engine::IGMapPoint& object, std::int32_t)
{
    return object.PointInObject(point, lineRadius_);
}

void TOVConnectorPresenter::RenderObject(engine::IGMapPoint& object, engine::TGRenderStateSet)
{
    auto* connector = dynamic_cast<TMarkerConnector*>(&object);
    engine::TGRenderer* renderer = GetRenderer();
    // At least two places are needed to form an arc.
    if (!marker_ || !connector || !renderer || !drawing_ || connector->Places().size() < 2)
        return;
    FireBeforeRender(object);
    renderer->SetAlpha(255);
    renderer->SetPen(&marker_->SymbolArtist().ConnectorPen());
    const std::vector<TMarkerPlace>& places = connector->Places();
    const std::vector<engine::TGPointLL>& points = connector->Points();
    bool previousShown = false;
    // points is indexed in step with places. An arc is drawn only between neighbours that both
    // pass the time window, so a hidden place breaks the chain: shown, hidden, shown draws no arc.
    // A genealogy place has no date and is judged on the empty date's year range.
    for (std::size_t at = 0; at < places.size(); ++at) {
        const genealogy::FlexYearRange years = genealogy::FlexDateYearRange(DateOfPlace(places[at]));
        const bool shown = marker_->YearsShown(years.firstYear, years.lastYear);
        if (at > 0 && previousShown && shown)
            drawing_->RenderGreatCircle(points[at - 1], points[at], engine::TGGreatCircleMode::ShorterArc);
        previousShown = shown;
    }
    FireAfterRender(object);
}

void RegisterMarkerPresenterClasses()
{
    // The function-local static runs both registrations once, and its initialisation is
    // thread-safe in C++11. Later calls only touch the flag.
    static const bool registered = [] {
        engine::RegisterEngineClass<TOVSymbolPresenter>(TOVSymbolPresenter::kClassName, "OV Symbol Presenter");
        engine::RegisterEngineClass<TOVConnectorPresenter>(TOVConnectorPresenter::kClassName,
                                                           "OV Connector Presenter");
        return true;
    }();
    (void)registered;
}

}  // namespace orvane::atlas
