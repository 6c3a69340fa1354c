// orvtool commands for compound files: the streams a file holds.
#include "command.h"

#include "genealogy/cfb/compound_file.h"
#include "places/mapped_file.h"

#include <exception>
#include <ostream>

namespace orvtool {
namespace {

using orvane::genealogy::CompoundFile;

// Prints every stream of FILE on its own line as its path and its size. It exits with 2 for a
// wrong argument count, 1 when mapping or parsing throws, and 0 otherwise.
int ListCompoundFile(const Invocation& call)
{
    if (call.args.size() != 1) {
        call.err << "usage: orvtool cfb-list FILE\n";
        return 2;
    }
    try {
        const orvane::places::MappedFile file(call.args[0]);
        const CompoundFile compound(file.bytes());
        for (const auto& stream : compound.streams())
            call.out << stream.path << " " << stream.size << "\n";
        return 0;
    } catch (const std::exception& error) {
        // Any std::exception raised while mapping or reading the file ends up here. The message
        // gives the file name first, then the reason.
        call.err << "cfb-list: " << call.args[0] << ": " << error.what() << "\n";
        return 1;
    }
}

const CommandRegistration cfbList{
    {"cfb-list", "FILE", "lists the streams of a compound file (path and size), or says why it is not one",
     ListCompoundFile}};

}  // namespace
}  // namespace orvtool
