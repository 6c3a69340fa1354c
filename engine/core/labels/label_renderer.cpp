/*
 * Queues titles per layer while layers draw, then draws them all in one text batch and answers
 * point lookups against their placed rectangles. BeginLayer opens or reuses the queue that
 * AddTitle appends to, so each title belongs to the layer begun last. Clear hands each queue's
 * storage to the spare arrays for the next render. RenderTitles walks the queues in order and may
 * pause for periodic updates. ObjectAtLL and SelectAt search the same rectangles, and RemoveLayer
 * drops a layer's queue when its objects go away.
 */
#include "engine/core/labels/label_renderer.h"

#include <algorithm>

#include "engine/core/base/scope_exit.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/render/renderer.h"
#include "engine/core/view/projector.h"

namespace orvane::engine {

// Scans one character at a time: a backslash followed by n becomes CR LF and both characters are
// consumed, so "a\nb" gives "a", CR, LF, "b". A lone trailing backslash, or one before any other
// character, is kept as is.
std::string ExpandTitleLineBreaks(std::string_view title)
{
    std::string text;
    text.reserve(title.size());
    for (std::size_t at = 0; at < title.size(); ++at) {
        if (title[at] == '\\' && at + 1 < title.size() && title[at + 1] == 'n') {
            text += "\r\n";
            ++at;
        } else {
            text += title[at];
        }
    }
    return text;
}


void TGLabelRenderer::Clear()
{
    // Each queue's storage goes to the spares before the list is emptied, so the next render's
    // BeginLayer can take it back with its capacity; queues that never allocated are not kept.
    for (TGLayerTitles& layer : layers_)
        spareTitles_.Keep(std::move(layer.Titles));
    layers_.clear();
}

void TGLabelRenderer::BeginLayer(TGLayer& layer)
{
    // A new queue is pushed only when there is none or the last one holds titles; an empty last
    // queue, such as one whose layer queued nothing, is simply retargeted to this layer.
    if (layers_.empty() || !layers_.back().Titles.empty())
        layers_.push_back({nullptr, spareTitles_.Take()});
    layers_.back().Layer = &layer;
}

void TGLabelRenderer::AddTitle(IGMapPoint& object, std::string_view title, const TGFont& font,
                               TGTitleAlignment alignment, std::int32_t offset, TGUnitTypes offsetUnits)
{
    if (title.empty() || alignment == taNone)
        return;
    TGGlobeContext* context = Context();
    if (!context)
        return;
    TGRenderer& renderer = context->Renderer();
    // Titles whose font comes out smaller than the renderer's minimum text size, and never below 2
    // pixels, are dropped before any placing work.
    if (renderer.UnitsToPixels(font.Size(), font.SizeUnit()) < std::max(2, renderer.MinTextPixels()))
        return;
    const TGPointLL centroid = object.GetCentroid();
    TPoint anchor;
    // The anchor is the object's centroid on the screen; a centroid that does not project queues
    // nothing.
    if (!context->Projector().LLToXY(centroid.Longitude, centroid.Latitude, anchor))
        return;
    // A title queued before any layer began keeps a queue of its own, which no click searches.
    if (layers_.empty())
        layers_.push_back({nullptr, spareTitles_.Take()});
    std::vector<TGTitleData>& titles = layers_.back().Titles;
    // Grows a full array by whole steps ahead of emplace_back, so the vector never falls back on
    // its own growth here.
    MakeRoomForOneMore(titles);
    TGTitleData& entry = titles.emplace_back();
    entry.ObjectID = object.GetObjectID();
    entry.Centroid = centroid;
    entry.Selected = object.GetSelected();
    entry.Title = ExpandTitleLineBreaks(title);
    entry.Font = font;
    // The font is set before TitleRect so the rectangle is measured with this title's font.
    renderer.SetFont(&font);
    const std::int32_t offsetPixels = context->UnitsToPixels(offset, offsetUnits);
    entry.Rect = renderer.TitleRect(anchor.X, anchor.Y, entry.Title, alignment, offsetPixels);
}

void TGLabelRenderer::RenderTitles()
{
    TGGlobeContext* context = Context();
    if (!context)
        return;
    TGRenderer& renderer = context->Renderer();
    renderer.BeginTextBatch();
    // The guard ends the batch on every way out of the loops.
    const TGScopeExit endBatch([&renderer] { renderer.EndTextBatch(); });
    int drawn = 0;
    for (const TGLayerTitles& layer : layers_) {
        for (const TGTitleData& title : layer.Titles) {
            renderer.SetFont(&title.Font);
            // Selected titles are drawn in the colour of the renderer's selected pen.
            if (title.Selected)
                renderer.Font().SetColor(renderer.SelectedPen().Color());
            renderer.TextOut(title.Rect, title.Title);
            // After every kTitlesPerInterruptCheck titles (the 256th, 512th and so on), and only
            // when periodic updates are on, the batch is flushed and the render may stop.
            if (++drawn % kTitlesPerInterruptCheck == 0 && context->PeriodicUpdateTime() > 0) {
                // A periodic update shows the picture so far: the titles held back go in first.
                renderer.EndTextBatch();
                context->CheckPeriodicUpdate();
                if (context->RenderInterrupted() || context->Terminating())
                    return;
                renderer.BeginTextBatch();
            }
        }
    }
}

TGMapObjectRef TGLabelRenderer::ObjectAtLL(const TGPointLL& point)
{
    TGGlobeContext* context = Context();
    TPoint screen;
    if (!context || !context->Projector().LLToXY(point.Longitude, point.Latitude, screen))
        return nullptr;
    // Queues are searched in order and titles in the order queued, so the first rectangle hit
    // wins; queues with no layer, and layers that LayerShown rejects, are skipped.
    for (const TGLayerTitles& layer : layers_) {
        if (!layer.Layer || !TGGlobeContext::LayerShown(*layer.Layer))
            continue;
        for (const TGTitleData& title : layer.Titles) {
            const TRect& rect = title.Rect;
            // Rectangles are half-open: Left and Top count as inside, Right and Bottom do not.
            if (rect.Left <= screen.X && screen.X < rect.Right && rect.Top <= screen.Y && screen.Y < rect.Bottom)
                return TGGlobeContext::LayerSource(*layer.Layer).ObjectByID(title.ObjectID);
        }
    }
    return nullptr;
}

bool TGLabelRenderer::SelectAt(const TGMER& mer, bool selected)
{
    TGPointLL center;
    // Only the rectangle's centre is tested, so one call selects at most one titled object.
    MERCenter(mer, center);
    const TGMapObjectRef object = ObjectAtLL(center);
    if (!object)
        return false;
    object->SetSelected(selected);
    return true;
}

void TGLabelRenderer::RemoveLayer(const TGLayer& layer)
{
    // Every queue tied to the layer goes, including a reused one; its storage is freed rather than
    // kept as a spare.
    std::erase_if(layers_, [&layer](const TGLayerTitles& titles) { return titles.Layer == &layer; });
}

}  // namespace orvane::engine
