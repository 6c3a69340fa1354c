#pragma once

namespace orvane::engine {

// Fonts and images need a GUI application. Tools and benchmarks have none, so this makes one on
// the offscreen platform (unless the caller chose another) the first time it is called.
void EnsureGuiApplication(const char* programName);

}  // namespace orvane::engine
