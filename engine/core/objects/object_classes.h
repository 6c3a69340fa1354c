#pragma once

namespace orvane::engine {

// Registers the map objects and the memory object source with the class registry, so that
// engine XML naming them in "Class" makes them. Safe to call any number of times; the loaders
// that create these classes by name call it first.
void RegisterObjectClasses();

}  // namespace orvane::engine
