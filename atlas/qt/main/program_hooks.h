#pragma once

// The windows the program's main window opens for commands that other parts build: the
// "Import Genealogy" and "Import Places" wizards, the Google Earth export, the file search for atlases,
// the place tools and the atlas options. Hooks already given are kept, so
// that tests and the program's own start-up can put theirs first.

#include "atlas/qt/main/main_window_ports.h"

namespace orvane::atlas {

class TfrmMain;

// "Search for Orvane Files", the mask "*.orvl", the OK button "&Open".
void AddProgramHooks(TMainWindowHooks& hooks);

// The List menu, the gazetteer, the coordinate converter and the distance calculator, over the
// window's open atlas and map and the global data module's places. The gazetteer window is made
// hidden, as the main window's child.
void AddPlaceToolCommands(TfrmMain& window);

// View > "&Atlas Options" (and its toolbar button): the options dialog on the map's options; a
// change through it marks the open atlas modified.
void AddAtlasOptionsCommand(TfrmMain& window);

}  // namespace orvane::atlas
