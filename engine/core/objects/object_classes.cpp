/*
 * Registers the map point, poly, raster and memory object source classes under their class names
 * and display names.
 */
#include "engine/core/objects/object_classes.h"

#include "engine/core/base/class_registry.h"
#include "engine/core/objects/map_poly.h"
#include "engine/core/objects/map_raster.h"
#include "engine/core/objects/memory_object_source.h"

namespace orvane::engine {

void RegisterObjectClasses()
{
    // The static's initializer runs the lambda exactly once, even across threads, so later calls
    // only read the flag.
    static const bool registered = [] {
        RegisterEngineClass<TGMapPoint>("TGMapPoint", "Map Point");
        RegisterEngineClass<TGMapPoly>("TGMapPoly", "Map Poly");
        RegisterEngineClass<TGMapRaster>("TGMapRaster", "Map Raster");
        RegisterEngineClass<TGMemoryObjectSource>("TGMemoryObjectSource", "Memory Object Source");
        return true;
    }();
    (void)registered;
}

}  // namespace orvane::engine
