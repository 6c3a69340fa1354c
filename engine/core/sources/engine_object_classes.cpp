/*
 * Registers the layer classes, the LYR file reader and the SDB object source with the class
 * registry, one after another.
 */
#include "engine/core/sources/engine_object_classes.h"

#include "engine/core/layers/layer_classes.h"
#include "engine/core/sources/lyr_file_reader.h"
#include "engine/core/sources/sdb_object_source.h"

namespace orvane::engine {

void RegisterEngineObjectClasses()
{
    RegisterLayerClasses();
    RegisterLYRFileReader();
    RegisterSDBObjectSourceClass();
}

}  // namespace orvane::engine
