#pragma once

// The windows the program's main window opens for commands that other parts build: the
// "Import Genealogy" wizard and the file search for atlases. Hooks already given are kept, so
// that tests and the program's own start-up can put theirs first.

#include "atlas/qt/main/main_window_ports.h"

namespace orvane::atlas {

// "Search for Orvane Files", the mask "*.orvl", the OK button "&Open".
void AddProgramHooks(TMainWindowHooks& hooks);

}  // namespace orvane::atlas
