/*
 * Collects the labels of each render layer by layer, then places and draws them its own way.
 * BeginLayer opens a label layer and, for a symbol layer, records the screen square of each
 * object's symbol. AddTitle measures a label and keeps it in the last label layer. RenderTitles
 * passes the layers and squares to the placer and draws each label not marked hidden. Clear
 * returns the label arrays to a spare pool, so a render runs Clear, then BeginLayer and AddTitle
 * per layer, then RenderTitles. ObjectAtLL and SelectAt search the kept labels of shown symbol
 * layers.
 */
#include "atlas/core/labels/ov_label_renderer.h"

#include <algorithm>
#include <array>

#include "atlas/core/markers/marker.h"
#include "atlas/core/markers/marker_object.h"
#include "atlas/core/markers/marker_presenters.h"
#include "atlas/core/markers/print_scale.h"
#include "engine/core/base/scope_exit.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/render/renderer.h"
#include "engine/core/view/projector.h"

namespace orvane::atlas {
namespace {

// Points of a base-map object's label that must lie on the object for the label to be kept, and
// the tolerance in globe units they are tested with.
constexpr int kPointsOnObject = 2;
constexpr std::int32_t kOnObjectTolerance = 2;

// A layer counts as a symbol layer only when its first presenter is a TOVSymbolPresenter; a layer
// with no presenters never does.
bool IsSymbolLayer(const engine::TGLayer& layer)
{
    const engine::TGPresenterStore& presenters = layer.Presenters();
    return presenters.GetCount() > 0 && dynamic_cast<const TOVSymbolPresenter*>(&presenters.GetPresenter(0));
}

// Half the symbol and its border, scaled, in pixels; 0 for an object of no marker set.
int SymbolHalf(const engine::IGMapPoint& object, float scale)
{
    const auto* marker = dynamic_cast<const TMarkerObject*>(&object);
    if (!marker || !marker->Marker())
        return 0;
    const TOVSymbolArtist& artist = marker->Marker()->SymbolArtist();
    // Before scaling, a marker of Size 10 and BorderSize 2 gives (10 + 2) / 2 = 6.0.
    return ScaledPixels((artist.Size + artist.BorderSize) / 2.0, scale);
}

// Whether the layer and every layer above it are shown and enabled.
bool ShownAndEnabled(const engine::TGLayer& layer)
{
    // Walks up through Parent until null, so one hidden or disabled ancestor is enough to rule the
    // layer out.
    for (const engine::TGLayer* at = &layer; at; at = at->Parent())
        if (!at->Visible() || !at->Enabled())
            return false;
    return true;
}

}  // namespace

float TOVLabelRenderer::Scale() const
{
    engine::TGGlobeContext* context = Context();
    // Without a context there is no renderer to ask, and the scale is 1.
    return context ? PrintScaleOf(context->Renderer()) : 1.0f;
}

void TOVLabelRenderer::Clear()
{
    TGLabelRenderer::Clear();
    // Moving each array into the spare pool keeps its allocated room for the next render; layers_
    // is cleared only afterwards, so no emptied entries remain.
    for (TOVLabelLayer& layer : layers_)
        spareLabels_.Keep(std::move(layer.Labels));
    layers_.clear();
    symbolRects_.clear();
}

void TOVLabelRenderer::BeginLayer(engine::TGLayer& layer)
{
    // A new entry is pushed only when there is none or the last already holds labels, so layers
    // that gave no labels do not pile up.
    if (layers_.empty() || !layers_.back().Labels.empty())
        layers_.push_back({.Labels = spareLabels_.Take()});
    TOVLabelLayer& current = layers_.back();
    current.Layer = &layer;
    current.IsSymbolLayer = IsSymbolLayer(layer);
    // Read once per layer so that AddTitle sizes labels with the same scale as this layer's symbol
    // squares.
    scale_ = Scale();
    engine::TGGlobeContext* context = Context();
    if (!current.IsSymbolLayer || !context)
        return;
    const float scale = scale_;
    const engine::TGProjector& projector = context->Projector();
    engine::TGObjectSource& source = layer.GetObjectSource();
    // An ID of 0 ends the walk over the layer's objects.
    for (engine::TGObjectID id = source.FirstID(); id != 0; id = source.NextID(id)) {
        const engine::TGMapObjectRef object = source.ObjectByID(id);
        if (!object)
            continue;
        const engine::TGPointLL centre = object->GetCentroid();
        engine::TPoint at;
        if (!projector.LLToXY(centre.Longitude, centre.Latitude, at))
            continue;
        // The square is centred on the projected centroid: at (100, 50) with r = 6 it is (94, 44,
        // 106, 56).
        const int r = SymbolHalf(*object, scale);
        engine::MakeRoomForOneMore(symbolRects_);
        symbolRects_.push_back({at.X - r, at.Y - r, at.X + r, at.Y + r});
    }
}

void TOVLabelRenderer::AddTitle(engine::IGMapPoint& object, std::string_view title, const engine::TGFont& font,
                                engine::TGTitleAlignment alignment, std::int32_t /*offset*/,
                                engine::TGUnitTypes offsetUnits)
{
    // The presenter's alignment and offset only say whether a label is wanted: this renderer
    // places labels its own way.
    if (title.empty() || alignment == engine::taNone)
        return;
    engine::TGGlobeContext* context = Context();
    if (!context)
        return;
    engine::TGRenderer& renderer = context->Renderer();
    // Before any layer has begun, scale_ has not been read for this render, so the scale is read
    // fresh.
    const float scale = layers_.empty() ? Scale() : scale_;
    // The scaled font size, in pixels, must reach the larger of 2 and the renderer's least text
    // size; a smaller label is never kept.
    if (renderer.UnitsToPixels(ScaledPixels(font.Size(), scale), font.SizeUnit()) <
        std::max(2, renderer.MinTextPixels()))
        return;
    const engine::TGPointLL centre = object.GetCentroid();
    engine::TPoint anchor;
    const engine::TGProjector& projector = context->Projector();
    if (!projector.LLToXY(centre.Longitude, centre.Latitude, anchor))
        return;
    // A label given before any layer began keeps a layer of its own, which no click searches.
    if (layers_.empty())
        layers_.push_back({.Labels = spareLabels_.Take()});
    TOVLabelLayer& layer = layers_.back();

    TOVLabelData label;
    label.ObjectID = object.GetObjectID();
    label.Text = engine::ExpandTitleLineBreaks(title);
    label.Font = font;
    label.AnchorX = anchor.X;
    label.AnchorY = anchor.Y;
    renderer.SetFont(&label.Font);
    // Base-map labels are centred on the anchor with no offset; symbol labels are aligned taLeft
    // and pushed past half the symbol plus a scaled gap of 4.
    engine::TGTitleAlignment placedAlignment = engine::taCenter;
    int offsetPixels = 0;
    if (layer.IsSymbolLayer) {
        placedAlignment = engine::taLeft;
        offsetPixels = context->UnitsToPixels(SymbolHalf(object, scale) + ScaledPixels(4, scale), offsetUnits);
    }
    label.Rect = renderer.TitleRect(anchor.X, anchor.Y, label.Text, placedAlignment, offsetPixels);

    if (!layer.IsSymbolLayer) {
        // A base-map label is kept only where it mostly lies on its object.
        int onObject = object.PointInObject(centre, kOnObjectTolerance) ? 1 : 0;
        const engine::TRect& r = label.Rect;
        const std::array<engine::TPoint, 4> corners{
            {{r.Left, r.Top}, {r.Right, r.Top}, {r.Left, r.Bottom}, {r.Right, r.Bottom}}};
        for (const engine::TPoint& corner : corners) {
            engine::TGPointLL point;
            // A corner that does not convert back to a globe point counts as off the object.
            if (projector.XYToPointLL(corner.X, corner.Y, point) && object.PointInObject(point, kOnObjectTolerance))
                ++onObject;
        }
        if (onObject < kPointsOnObject)
            return;
    }
    engine::MakeRoomForOneMore(layer.Labels);
    layer.Labels.push_back(std::move(label));
}

void TOVLabelRenderer::RenderTitles()
{
    engine::TGGlobeContext* context = Context();
    if (!context)
        return;
    engine::TGRenderer& renderer = context->Renderer();
    // Hidden labels come out of the placer marked lpHidden and are skipped below.
    PrepareLabels(layers_, symbolRects_);
    placer_.Place(layers_, symbolRects_, renderer.Width(), renderer.Height(), ScaledPixels(4, Scale()));
    // Labels of one colour and face go to the painter together; the order of colours stays.
    renderer.BeginTextBatch();
    // Closes the batch once the loops finish.
    const engine::TGScopeExit endBatch([&renderer] { renderer.EndTextBatch(); });
    int drawn = 0;
    for (const TOVLabelLayer& layer : layers_) {
        for (const TOVLabelData& label : layer.Labels) {
            if (label.Placement == lpHidden)
                continue;
            renderer.SetFont(&label.Font);
            renderer.TextOut(label.Rect, label.Text);
            // Only every kTitlesPerInterruptCheck drawn labels, and only when periodic updates are
            // on, does the render stop to show progress.
            if (++drawn % kTitlesPerInterruptCheck == 0 && context->PeriodicUpdateTime() > 0) {
                // A periodic update shows the picture so far: the labels held back go in first.
                renderer.EndTextBatch();
                context->CheckPeriodicUpdate();
                // An interrupted render leaves the remaining labels undrawn.
                if (context->RenderInterrupted() || context->Terminating())
                    return;
                renderer.BeginTextBatch();
            }
        }
    }
}

engine::TGMapObjectRef TOVLabelRenderer::ObjectAtLL(const engine::TGPointLL& point)
{
    engine::TGGlobeContext* context = Context();
    engine::TPoint screen;
    // Labels are kept in screen pixels, so the point is projected first; a point that does not
    // project finds nothing.
    if (!context || !context->Projector().LLToXY(point.Longitude, point.Latitude, screen))
        return nullptr;
    for (const TOVLabelLayer& layer : layers_) {
        // The layer of labels given before any layer began has no Layer and is skipped, as are
        // base-map layers.
        if (!layer.Layer || !layer.IsSymbolLayer || !ShownAndEnabled(*layer.Layer))
            continue;
        for (const TOVLabelData& label : layer.Labels) {
            const engine::TRect& r = label.Rect;
            // Right and bottom edges are excluded: for a rect (10, 10, 50, 20) the point (50, 15)
            // misses. The first match in layer order wins.
            if (label.Placement != lpHidden && r.Left <= screen.X && screen.X < r.Right && r.Top <= screen.Y &&
                screen.Y < r.Bottom)
                return layer.Layer->GetObjectSource().ObjectByID(label.ObjectID);
        }
    }
    return nullptr;
}

bool TOVLabelRenderer::SelectAt(const engine::TGMER& mer, bool selected)
{
    engine::TGPointLL centre;
    // Only the rectangle's centre is tested, not its whole area.
    engine::MERCenter(mer, centre);
    const engine::TGMapObjectRef object = ObjectAtLL(centre);
    if (!object)
        return false;
    object->SetSelected(selected);
    return true;
}

void TOVLabelRenderer::RemoveLayer(const engine::TGLayer& layer)
{
    TGLabelRenderer::RemoveLayer(layer);
    // Drops every label layer tied to the removed layer so no pointer to it remains; its symbol
    // squares stay until the next Clear.
    std::erase_if(layers_, [&layer](const TOVLabelLayer& labels) { return labels.Layer == &layer; });
}

}  // namespace orvane::atlas
