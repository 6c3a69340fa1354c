// orvtool: builds the program's data files and checks each subsystem from the command line.
#include "command.h"

#include <algorithm>
#include <clocale>
#include <iostream>
#include <utility>

namespace orvtool {

std::vector<Command>& registeredCommands()
{
    static std::vector<Command> commands;
    return commands;
}

CommandRegistration::CommandRegistration(Command command)
{
    registeredCommands().push_back(std::move(command));
}

namespace {

void printUsage(std::ostream& out)
{
    auto commands = registeredCommands();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    out << "usage: orvtool COMMAND [ARGS]\n";
    for (const auto& command : commands)
        out << "  " << command.name << (command.usage.empty() ? "" : " ") << command.usage << "\n      "
            << command.summary << "\n";
}

const CommandRegistration version{{"version", "", "prints the program's version",
                                   [](const Invocation& call) {
                                       call.out << "orvtool " << ORVANE_VERSION << "\n";
                                       return 0;
                                   }}};

}  // namespace
}  // namespace orvtool

int main(int argc, char** argv)
{
    using namespace orvtool;
    // The locale of the environment, as the program takes it at start-up, so that the libraries
    // orvtool drives read and write as they do for the user; orvtool's own output does not follow
    // it (fixed_text.h, and the streams keep the classic locale).
    std::setlocale(LC_ALL, "");
    if (argc < 2 || std::string_view(argv[1]) == "help" || std::string_view(argv[1]) == "--help") {
        printUsage(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    const std::string name = argv[1];
    const auto& commands = registeredCommands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&](const Command& command) { return command.name == name; });
    if (found == commands.end()) {
        std::cerr << "orvtool: unknown command '" << name << "'\n";
        printUsage(std::cerr);
        return 2;
    }
    Invocation call{{argv + 2, argv + argc}, std::cout, std::cerr};
    try {
        return found->run(call);
    } catch (const std::exception& error) {
        std::cerr << "orvtool " << name << ": " << error.what() << "\n";
        return 1;
    }
}
