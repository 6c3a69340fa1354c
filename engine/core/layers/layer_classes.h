#pragma once

namespace orvane::engine {

// Registers the layer, and the classes a layer is made of (map objects, the memory object
// source), with the class registry. Safe to call any number of times.
void RegisterLayerClasses();

}  // namespace orvane::engine
