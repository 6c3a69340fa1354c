/*
 * Registers the layer class with the engine's class registry, after first registering the object
 * classes, and does the work only once.
 */
#include "engine/core/layers/layer_classes.h"

#include "engine/core/base/class_registry.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_classes.h"

namespace orvane::engine {

void RegisterLayerClasses()
{
    // A function-local static is initialized once, even if first calls race, so every later call
    // returns without registering again.
    static const bool registered = [] {
        RegisterObjectClasses();
        RegisterEngineClass<TGLayer>("TGLayer", "Layer");
        return true;
    }();
    (void)registered;
}

}  // namespace orvane::engine
