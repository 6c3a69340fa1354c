#include "engine/core/sources/engine_object_classes.h"

#include "engine/core/layers/layer_classes.h"

namespace orvane::engine {

void RegisterEngineObjectClasses() { RegisterLayerClasses(); }

}  // namespace orvane::engine
