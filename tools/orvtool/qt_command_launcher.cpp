// orvtool's entries for the commands of orvtool-qt: each runs orvtool-qt, found beside orvtool's own
// file (never through the current folder or PATH), in this process's place.
#include "qt_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvtool {
namespace {

constexpr const char* kQtProgram = "orvtool-qt";

std::filesystem::path QtProgram()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::runtime_error(std::string("cannot find orvtool's own folder to run ") + kQtProgram + ": " +
                                 error.message());
    return self.parent_path() / kQtProgram;
}

// Returns only when orvtool-qt cannot be started; the command's exit code is then orvtool's usual 1.
int RunInQtProgram(const std::string& name, const Invocation& call)
{
    const std::string program = QtProgram().string();
    std::vector<std::string> words{program, name};
    words.insert(words.end(), call.args.begin(), call.args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    call.out.flush();
    call.err.flush();
    std::fflush(nullptr);
    execv(program.c_str(), argv.data());
    throw std::runtime_error("cannot run " + program + ", which holds the commands that need Qt: " +
                             std::strerror(errno));
}

[[maybe_unused]] const bool registered = [] {
    for (const CommandText& text : QtCommandTexts()) {
        const std::string name(text.name);
        CommandRegistration{{name, std::string(text.usage), std::string(text.summary),
                             [name](const Invocation& call) { return RunInQtProgram(name, call); }}};
    }
    return true;
}();

}  // namespace
}  // namespace orvtool
