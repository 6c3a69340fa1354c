// orvtool for the atlas's own routines: comma-separated lines and the grid exports.
#include "command.h"

#include "atlas/core/export/grid_export.h"
#include "atlas/core/util/csv_line.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>
#include <stdexcept>

namespace orvtool {
namespace {

int runCsvSplit(const Invocation& call)
{
    if (call.args.size() != 1)
        throw std::invalid_argument("usage: orvtool csv-split LINE");
    // Each field SplitCSVLine returns goes on its own line, so a field holding a newline would
    // show as two.
    for (const std::string& field : orvane::atlas::SplitCSVLine(call.args[0]))
        call.out << field << '\n';
    return 0;
}

// A tab-separated table (the first line its column titles) through the exporters.
int runExport(const Invocation& call)
{
    const auto& args = call.args;
    if (args.size() != 4 || args[0] != "--format")
        throw std::invalid_argument("usage: orvtool export --format xls|txt|html|xml IN.tsv OUT");
    const auto format = orvane::atlas::GridExportFormatNamed(args[1]);
    if (!format)
        throw std::invalid_argument("unknown format '" + args[1] + "' (xls, txt, html or xml)");
    // Binary mode leaves a carriage return at each line end; it is removed below, so CRLF and LF
    // files give the same cells.
    std::ifstream in(args[2], std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + args[2]);
    orvane::atlas::GridTable table;
    const auto splitTabs = [](const std::string& line) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        // Each tab ends a cell, and the text after the last tab is always one more cell, so N tabs
        // give N+1 cells and an empty line gives one empty cell.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        return cells;
    };
    bool first = true;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first line read becomes the column titles, and every later line becomes a row; empty
        // input leaves both empty.
        if (first) {
            table.Columns = splitTabs(line);
            first = false;
        } else {
            table.Rows.push_back(splitTabs(line));
        }
    }
    // The input file's stem is passed as the last argument, e.g. "people" for people.tsv.
    orvane::atlas::ExportGrid(table, *format, args[3], std::filesystem::path(args[2]).stem().string());
    // Prints the output path once the export returns.
    call.out << args[3] << '\n';
    return 0;
}

const CommandRegistration csvSplit{
    {"csv-split", "LINE", "the fields of one comma-separated line, one a line", runCsvSplit}};

const CommandRegistration gridExport{
    {"export", "--format xls|txt|html|xml IN.tsv OUT", "a tab-separated table written as a spreadsheet, text, HTML or XML",
     runExport}};

}  // namespace
}  // namespace orvtool
