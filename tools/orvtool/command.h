#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace orvtool {

// What a subcommand sees: its arguments after the subcommand's name, and where to write.
struct Invocation {
    std::vector<std::string> args;
    std::ostream& out;
    std::ostream& err;
};

using CommandFunction = std::function<int(const Invocation&)>;

struct Command {
    std::string name;
    std::string usage;  // arguments, shown by "orvtool help"
    std::string summary;
    CommandFunction run;
};

// Each subsystem's commands file registers its subcommands with a static CommandRegistration,
// so adding a subcommand never touches a shared table.
std::vector<Command>& registeredCommands();

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

}  // namespace orvtool
