#pragma once

namespace orvane::engine {

// Registers the map objects, the memory object source and the layer with the class registry, so
// that engine XML naming them in "Class" makes them. Safe to call any number of times; the
// loaders that create these classes by name call it first.
void RegisterEngineObjectClasses();

}  // namespace orvane::engine
