/*
 * Builds the marker tests' globe and the ways they look into it. The constructor sets up a 720 by
 * 360 cartesian world map centred on 0, 0 with no graticule, draws it into a recording renderer
 * that also reports a print scale, and puts a map item list over the family fixture's database.
 * Render clears the recording first, so a test sees one frame only. Symbols, Connectors and
 * SymbolFor walk a layer's object source, and Screen projects degrees to pixels.
 */
#include "marker_fixture.h"

#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/projection_model.h"
#include "engine/core/view/projector.h"

namespace orvane::atlas::testing_support {

MarkerFixture::MarkerFixture()
    : globe_(std::make_unique<engine::TGGlobe>(std::make_unique<ScaledRecordingRenderer>()))
{
    globe_->SetClientSize(720, 360);
    globe_->Projector().SetProjectionClass(engine::TGCartesianPrj::kClassName);
    globe_->FitWorld();
    globe_->CenterOnLL(0, 0);
    globe_->Graticule().SetDrawMode(engine::gdNone);
    // The list holds the database and the globe as raw pointers. It is safe to build only after
    // the globe is set up, and list_ is declared after globe_, so it is destroyed first.
    list_ = std::make_unique<TOVMapItemList>(&Database(), globe_.get());
}

void MarkerFixture::Render()
{
    Recorder().Forget();
    globe_->Render();
}

namespace {

template <class Object>
std::vector<Object*> ObjectsOf(const engine::TGLayer& layer)
{
    std::vector<Object*> objects;
    engine::TGObjectSource& source = layer.GetObjectSource();
    // Ids run from FirstID through NextID until 0, which ends the source. Objects of other classes
    // are skipped by the cast.
    for (engine::TGObjectID id = source.FirstID(); id != 0; id = source.NextID(id))
        if (auto* object = dynamic_cast<Object*>(source.ObjectByID(id).get()))
            objects.push_back(object);
    return objects;
}

}  // namespace

std::vector<TMarkerSymbol*> MarkerFixture::Symbols(const engine::TGLayer& layer)
{
    return ObjectsOf<TMarkerSymbol>(layer);
}

std::vector<TMarkerConnector*> MarkerFixture::Connectors(const engine::TGLayer& layer)
{
    return ObjectsOf<TMarkerConnector>(layer);
}

TMarkerSymbol* MarkerFixture::SymbolFor(const engine::TGLayer& layer, const TMarkerPlace& place)
{
    for (TMarkerSymbol* symbol : Symbols(layer))
        if (symbol->Place() == place)
            return symbol;
    return nullptr;
}

engine::TPoint MarkerFixture::Screen(double latitude, double longitude) const
{
    // DegreesToPointLL takes longitude first, while Screen takes latitude first.
    const engine::TGPointLL point = engine::DegreesToPointLL(longitude, latitude);
    engine::TPoint screen;
    globe_->Projector().LLToXY(point.Longitude, point.Latitude, screen);
    return screen;
}

}  // namespace orvane::atlas::testing_support
