#include "engine/core/globe/globe_classes.h"

#include "engine/core/base/class_registry.h"
#include "engine/core/globe/graticule.h"

namespace orvane::engine {

void RegisterGlobeClasses()
{
    // A second registration of a name is ignored, so calling this again costs nothing.
    RegisterEngineClass<TGGraticule>(TGGraticule::kClassName, "Graticule");
}

}  // namespace orvane::engine
