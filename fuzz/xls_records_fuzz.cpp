// Feeds arbitrary bytes to the walk over a spreadsheet's workbook records that finds its Boolean
// and error cells: it must stay inside the bytes and end, whatever they hold.
#include <cstddef>
#include <cstdint>
#include <span>

#include "atlas/core/import/xls_bool_cells.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto bytes = std::as_bytes(std::span(data, size));
    const orvane::atlas::TXlsBoolErrCells cells = orvane::atlas::ReadFirstSheetBoolErrCells(bytes);
    // Each cell takes a record of at least twelve bytes.
    if (cells.size() > size / 12)
        __builtin_trap();
    for (const auto& [key, cell] : cells)
        (void)orvane::atlas::BoolErrCellText(cell);
    return 0;
}
