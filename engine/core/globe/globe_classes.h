#pragma once

// Registration of the globe's own streamable classes. Static libraries may drop objects that
// only register themselves, so the globe (and anything that loads globe files) calls this.

namespace orvane::engine {

void RegisterGlobeClasses();

}  // namespace orvane::engine
