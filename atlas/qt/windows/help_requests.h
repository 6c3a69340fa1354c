#pragma once

// Where a window that cannot reach the program's help itself (the wizard window's Help button)
// sends its request: start-up installs the program's help here.

#include <functional>

namespace orvane::atlas {

// Shows the help of a help context.
using THelpRequest = std::function<void(int context)>;

// Installs `request` and gives back the one it replaces (an empty one removes it).
THelpRequest InstallHelpRequest(THelpRequest request);

// Asks the installed help for the context's page; false when no help is installed.
bool RequestHelp(int context);

}  // namespace orvane::atlas
