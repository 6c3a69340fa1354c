#pragma once

// TGLabelRenderer: titles are not drawn with their objects. Presenters hand them over while the
// layers draw; each is measured and placed at once and queued per layer, and after the last
// layer the globe has them all drawn above the map. The queue also answers clicks on titles
// until the next render. A layer that is cleared or freed takes its titles out of the queue, so
// that no click reaches objects that are gone.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/xml/component.h"
#include "engine/core/drawing/font.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/screen_point.h"
#include "engine/core/labels/title_arrays.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/render/render_types.h"

namespace orvane::engine {

class TGGlobeContext;
class TGLayer;

struct TGTitleData {
    TGObjectID ObjectID = 0;
    TGPointLL Centroid;
    bool Selected = false;
    // Backslash-n in the presenter's text is a line break (CR LF) here.
    std::string Title;
    TRect Rect;
    // A copy: the presenter that gave the font may be gone before the titles are drawn.
    TGFont Font;
};

struct TGLayerTitles {
    TGLayer* Layer = nullptr;
    std::vector<TGTitleData> Titles;
};

class TGLabelRenderer : public TGComponent {
public:
    // The titles drawn between two checks for an interrupted render.
    static constexpr int kTitlesPerInterruptCheck = 256;

    explicit TGLabelRenderer(TGGlobeContext* globe) : TGComponent(globe) {}
    std::string_view ClassName() const override { return "TGLabelRenderer"; }
    // An empty label renderer of the same kind for the same globe: the one a render fills while
    // this one's titles still answer for the picture on the screen.
    virtual std::unique_ptr<TGLabelRenderer> CreateEmpty() const { return std::make_unique<TGLabelRenderer>(Context()); }

    virtual void Clear();
    // Starts the queue of a layer; the last queue is reused when it holds no titles.
    virtual void BeginLayer(TGLayer& layer);
    virtual void AddTitle(IGMapPoint& object, std::string_view title, const TGFont& font, TGTitleAlignment alignment,
                          std::int32_t offset, TGUnitTypes offsetUnits);
    virtual void RenderTitles();
    // The object whose title lies under the point, among visible and enabled layers.
    virtual TGMapObjectRef ObjectAtLL(const TGPointLL& point);
    // Selects or unselects the object whose title lies under the rectangle's centre; whether
    // there was one.
    virtual bool SelectAt(const TGMER& mer, bool selected);
    // Drops the layer's queued titles; the layer is being cleared or freed. Label renderers that
    // keep titles of their own drop theirs too.
    virtual void RemoveLayer(const TGLayer& layer);

    const std::vector<TGLayerTitles>& Layers() const { return layers_; }

private:
    std::vector<TGLayerTitles> layers_;
    // Emptied queues of earlier renders, so a map drawn again and again stops allocating once
    // its queues have grown.
    TGSpareTitleArrays<TGTitleData> spareTitles_;
};

// The text with every backslash-n replaced by CR LF.
std::string ExpandTitleLineBreaks(std::string_view title);

}  // namespace orvane::engine
