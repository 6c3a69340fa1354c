/*
 * Registers the globe's streamable classes with the engine class registry, pairing each class's
 * kClassName with a readable name; the engine object classes are registered first.
 */
#include "engine/core/globe/globe_classes.h"

#include "engine/core/base/class_registry.h"
#include "engine/core/globe/graticule.h"
#include "engine/core/sources/engine_object_classes.h"
#include "engine/core/presenters/point_presenter.h"
#include "engine/core/presenters/poly_presenter.h"

namespace orvane::engine {

void RegisterGlobeClasses()
{
    // A second registration of a name is ignored, so calling this again costs nothing.
    RegisterEngineObjectClasses();
    RegisterEngineClass<TGGraticule>(TGGraticule::kClassName, "Graticule");
    RegisterEngineClass<TGPointPresenter>(TGPointPresenter::kClassName, "Point Presenter");
    RegisterEngineClass<TGPolyPresenter>(TGPolyPresenter::kClassName, "Poly Presenter");
    // The polygon and polyline presenters get entries of their own beside the poly presenter, so
    // each of their class names is registered on its own.
    RegisterEngineClass<TGPolygonPresenter>(TGPolygonPresenter::kClassName, "Polygon Presenter");
    RegisterEngineClass<TGPolylinePresenter>(TGPolylinePresenter::kClassName, "Polyline Presenter");
}

}  // namespace orvane::engine
