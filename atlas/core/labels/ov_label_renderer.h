#pragma once

// TOVLabelRenderer: the label renderer the map frame installs in its globe, in place of the
// engine's placement. It remembers, for every layer of marker symbols, the screen square of every
// symbol, and places each label so that it covers no other label and no symbol
// (label_placement.h). Marker labels stand to the left of their symbols and may move around them;
// base-map labels are centred on their objects and kept only where they mostly lie on them. It
// also answers which object lies under a point of a shown label, so clicks and hints work on
// labels as on symbols.
//
// The labels stay until the next render, or until their layer is cleared or freed. Their arrays
// keep their room from render to render and grow as the engine's title queues do.

#include <memory>
#include <vector>

#include "atlas/core/labels/label_placement.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/labels/title_arrays.h"

namespace orvane::atlas {

class TOVLabelRenderer : public engine::TGLabelRenderer {
public:
    explicit TOVLabelRenderer(engine::TGGlobeContext* globe) : TGLabelRenderer(globe) {}
    std::string_view ClassName() const override { return "TOVLabelRenderer"; }
    std::unique_ptr<engine::TGLabelRenderer> CreateEmpty() const override
    {
        return std::make_unique<TOVLabelRenderer>(Context());
    }

    // Drops every layer's labels and the symbol squares.
    void Clear() override;
    // Starts the labels of a layer (the last label layer is reused while it has none); for a
    // symbol layer, adds the square of every symbol whose place is in view.
    void BeginLayer(engine::TGLayer& layer) override;
    // Measures and keeps a label of the current layer (see the file comment); empty texts,
    // taNone, too small fonts and objects out of view give none.
    void AddTitle(engine::IGMapPoint& object, std::string_view title, const engine::TGFont& font,
                  engine::TGTitleAlignment alignment, std::int32_t offset, engine::TGUnitTypes offsetUnits) override;
    // Sorts, thins out and places the labels, then draws those not hidden.
    void RenderTitles() override;
    // The object whose shown label, on a visible and enabled symbol layer, holds the point.
    engine::TGMapObjectRef ObjectAtLL(const engine::TGPointLL& point) override;
    // Selects or unselects the object found at the rectangle's centre; whether there was one.
    bool SelectAt(const engine::TGMER& mer, bool selected) override;
    void RemoveLayer(const engine::TGLayer& layer) override;

    const std::vector<TOVLabelLayer>& LabelLayers() const { return layers_; }
    const std::vector<engine::TRect>& SymbolRects() const { return symbolRects_; }

private:
    // The print scale of the globe's renderer.
    float Scale() const;

    std::vector<TOVLabelLayer> layers_;
    // Emptied label arrays of earlier renders, kept with their room.
    engine::TGSpareTitleArrays<TOVLabelData> spareLabels_;
    std::vector<engine::TRect> symbolRects_;
    TOVLabelPlacer placer_;
    // The print scale, read at the start of each layer.
    float scale_ = 1.0f;
};

}  // namespace orvane::atlas
