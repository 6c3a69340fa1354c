// orvtool commands of the spatial database storage.
#include "command.h"

#include "engine/core/sdb/sdb_dump.h"

#include <exception>
#include <ostream>

namespace orvtool {
namespace {

// Prints the statistics and catalogue of a spatial database file, opened read-only.
int sdbDump(const Invocation& call)
{
    if (call.args.size() != 1) {
        call.err << "usage: orvtool sdb-dump FILE\n";
        return 2;
    }
    try {
        call.out << orvane::engine::sdb::DumpFile(call.args[0]) << "\n";
    } catch (const std::exception& error) {
        call.err << "orvtool sdb-dump: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

const CommandRegistration sdbDumpCommand{
    {"sdb-dump", "FILE", "prints the page statistics and catalogue of a spatial database file", sdbDump}};

}  // namespace
}  // namespace orvtool
