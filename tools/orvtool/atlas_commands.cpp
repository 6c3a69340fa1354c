// orvtool for the atlas's own routines: comma-separated lines.
#include "command.h"

#include "atlas/core/util/csv_line.h"

#include <ostream>
#include <stdexcept>

namespace orvtool {
namespace {

int runCsvSplit(const Invocation& call)
{
    if (call.args.size() != 1)
        throw std::invalid_argument("usage: orvtool csv-split LINE");
    for (const std::string& field : orvane::atlas::SplitCSVLine(call.args[0]))
        call.out << field << '\n';
    return 0;
}

const CommandRegistration csvSplit{
    {"csv-split", "LINE", "the fields of one comma-separated line, one a line", runCsvSplit}};

}  // namespace
}  // namespace orvtool
