// Family Explorer commands: one page of a genealogy file as the Explorer shows it.
#include <ostream>
#include <string>

#include "atlas/core/explorer/explorer_request.h"
#include "atlas/core/explorer/gen_html.h"
#include "command.h"
#include "genealogy_files.h"

namespace {

// Imports FILE with its registered reader and prints the HTML the Explorer generates for the page
// name and parameter in ADDRESS. It exits with 2 unless there are exactly two arguments. It exits
// with 1 when the import fails; the reason has already gone to stderr.
int PrintExplorerPage(const orvtool::Invocation& call)
{
    if (call.args.size() != 2) {
        call.err << "page: FILE and ADDRESS are required\n";
        return 2;
    }
    const auto database = orvtool::ImportGenealogyFile(call.args[0], "page", call.err);
    if (!database)
        return 1;
    // "indiv?12" is taken as "orvane://indiv?12".
    std::string address = call.args[1];
    // An address that already has the scheme is kept as given, so the prefix is never added twice.
    if (!orvane::atlas::IsExplorerAddress(address))
        address = "orvane://" + address;
    const orvane::atlas::TExplorerRequest request = orvane::atlas::ParseRequest(address);
    call.out << orvane::atlas::GenerateExplorerPage(*database, request.PageName, request.Param) << "\n";
    return 0;
}

const orvtool::CommandRegistration page{
    {"page", "FILE ADDRESS",
     "prints the HTML of one Family Explorer page (ADDRESS such as orvane://indiv?12 or indivs) for a genealogy file "
     "read by its registered reader",
     PrintExplorerPage}};

}  // namespace
