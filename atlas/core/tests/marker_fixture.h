#pragma once

// A marker-set list on a globe that records what it draws instead of drawing it: a cartesian
// map of 720 x 360 pixels showing the whole world, two pixels to the degree, over a small
// genealogy.

#include <memory>
#include <vector>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker_connector.h"
#include "atlas/core/markers/marker_symbol.h"
#include "atlas/core/markers/print_scale.h"
#include "engine/core/globe/globe.h"
#include "engine/core/render/recording_renderer.h"
#include "family_fixture.h"

namespace orvane::atlas::testing_support {

// A recording renderer with a print scale, as the program's renderer has.
class ScaledRecordingRenderer : public engine::TGRecordingRenderer, public IOVPrintScale {
public:
    explicit ScaledRecordingRenderer(float scale = 1.0f) : scale_(scale) {}
    float PrintScale() const override { return scale_; }
    void SetScale(float scale) { scale_ = scale; }

private:
    float scale_;
};

class MarkerFixture : public FamilyFixture {
public:
    MarkerFixture();

    engine::TGGlobe& Globe() { return *globe_; }
    TOVMapItemList& List() { return *list_; }
    engine::TGRecordingRenderer& Recorder() { return static_cast<engine::TGRecordingRenderer&>(globe_->Renderer()); }
    // Renders the globe once, after forgetting what was recorded before.
    void Render();

    // The objects a layer's source holds, in id order.
    static std::vector<TMarkerSymbol*> Symbols(const engine::TGLayer& layer);
    static std::vector<TMarkerConnector*> Connectors(const engine::TGLayer& layer);
    // The symbol standing for the place, or null.
    static TMarkerSymbol* SymbolFor(const engine::TGLayer& layer, const TMarkerPlace& place);

    // The screen point of a position in degrees.
    engine::TPoint Screen(double latitude, double longitude) const;

private:
    std::unique_ptr<engine::TGGlobe> globe_;
    std::unique_ptr<TOVMapItemList> list_;
};

}  // namespace orvane::atlas::testing_support
