#pragma once

// orvtool's commands whose code needs Qt (drawing, publishing, the user's settings) are built into
// a second program, orvtool-qt, which the build puts beside orvtool. orvtool lists them from the
// table in qt_commands.cpp and, when one is asked for, runs orvtool-qt in its own place (same
// process, arguments, streams and exit code), so that every other command starts without loading
// Qt and the libraries it brings. A profiler that does not follow exec (valgrind without
// --trace-children=yes) must be given orvtool-qt itself for these commands.

#include <span>
#include <string_view>

#include "command.h"

namespace orvtool {

// A command as "orvtool help" shows it.
struct CommandText {
    std::string_view name;
    std::string_view usage;
    std::string_view summary;
};

// Every command orvtool-qt runs.
std::span<const CommandText> QtCommandTexts();

// For the command files built into orvtool-qt: the table's command `name` with its function. A name
// missing from the table stops the program at start-up.
Command QtCommand(std::string_view name, CommandFunction run);

}  // namespace orvtool
