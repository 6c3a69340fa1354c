#pragma once

// The presenters of marker sets: the symbol presenter draws TMarkerSymbol objects with their
// set's artist and queues their label lines; the connector presenter draws TMarkerConnector
// objects as great-circle arcs between consecutive places that pass the time window. Both point
// back to their set (Marker); a presenter made from engine XML has none and draws nothing.
//
// RegisterMarkerPresenterClasses makes them known to the engine's class registry as "OV Symbol
// Presenter" and "OV Connector Presenter".

#include <cstdint>
#include <memory>

#include "engine/core/presenters/presenter.h"

namespace orvane::engine {
class TGGlobeDrawing;
}

namespace orvane::atlas {

class TOVMarker;

class TOVSymbolPresenter : public engine::TGPresenter {
public:
    static constexpr const char* kClassName = "TOVSymbolPresenter";

    explicit TOVSymbolPresenter(engine::TGGlobeContext* globe);
    std::string_view ClassName() const override { return kClassName; }

    TOVMarker* Marker() const { return marker_; }
    void SetMarker(TOVMarker* marker) { marker_ = marker; }
    // Half the symbol's size and border in globe units at the current scale, worked out at the
    // start of each layer pass.
    std::int32_t SymbolRadius() const { return symbolRadius_; }

    void BeginLayerRender(engine::TGLayer& layer) override;
    void AdjustHitRadius(std::int32_t& radius) override;
    // The point lies in the symbol's square.
    bool HitTest(const engine::TGPointLL& point, engine::IGMapPoint& object, std::int32_t tolerance) override;
    void RenderObject(engine::IGMapPoint& object, engine::TGRenderStateSet state) override;
    // The symbol's lines that pass the time window, each once after the one before it, at most
    // six; objects of another class get the plain title.
    void RenderTitle(engine::IGMapPoint& object, engine::TGRenderStateSet state) override;

private:
    TOVMarker* marker_ = nullptr;
    std::int32_t symbolRadius_ = 0;
    // The print scale of the pass's renderer, and the renderer it was read from.
    const engine::TGRenderer* scaledRenderer_ = nullptr;
    float printScale_ = 1.0f;
};

class TOVConnectorPresenter : public engine::TGPresenter {
public:
    static constexpr const char* kClassName = "TOVConnectorPresenter";

    explicit TOVConnectorPresenter(engine::TGGlobeContext* globe);
    ~TOVConnectorPresenter() override;
    std::string_view ClassName() const override { return kClassName; }

    TOVMarker* Marker() const { return marker_; }
    void SetMarker(TOVMarker* marker) { marker_ = marker; }
    // Half the line's width in globe units at the current scale.
    std::int32_t LineRadius() const { return lineRadius_; }

    void BeginLayerRender(engine::TGLayer& layer) override;
    void EndLayerRender(engine::TGLayer& layer) override;
    void AdjustHitRadius(std::int32_t& radius) override;
    // The point lies within the line's width of the line.
    bool HitTest(const engine::TGPointLL& point, engine::IGMapPoint& object, std::int32_t tolerance) override;
    void RenderObject(engine::IGMapPoint& object, engine::TGRenderStateSet state) override;

private:
    TOVMarker* marker_ = nullptr;
    std::int32_t lineRadius_ = 0;
    // The globe's drawing of arcs, on the projector and renderer of the current pass.
    std::unique_ptr<engine::TGGlobeDrawing> drawing_;
};

// Registers both presenter classes with the engine; safe to call any number of times.
void RegisterMarkerPresenterClasses();

}  // namespace orvane::atlas
