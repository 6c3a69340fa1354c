#pragma once

// The program as a person runs it: the atlas's windows (atlas/qt/main/program_startup.h) with the
// Publisher, which sits above them and which they therefore reach only through the main window's
// hooks.

#include "atlas/qt/main/main_window_ports.h"

namespace orvane::app {

// "&Publish Map", "&Publisher..." and publisher files opened from the main window.
void AddPublisherHooks(atlas::TMainWindowHooks& hooks);

// The main block with the Publisher; gives the program's exit code.
int RunProgram(int argc, char** argv);

}  // namespace orvane::app
