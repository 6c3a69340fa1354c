// Feeds arbitrary bytes to the walks over a spreadsheet's workbook records that find its Boolean
// and error cells, a sheet running into the next, records claiming more than they hold and cells
// without their place: they must stay inside the bytes and end, whatever they hold.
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
    // So must the walk over each sheet's records to the sheet after it.
    (void)orvane::atlas::XlsSheetRunningIntoTheNext(bytes, orvane::atlas::ReadXlsSheetEntries(bytes));
    // The offsets found are those of records in the bytes.
    const auto claiming = orvane::atlas::XlsRecordClaimingTooMuch(bytes);
    const auto withoutPlace = orvane::atlas::XlsCellWithoutPlace(bytes);
    if ((claiming && *claiming + 4 > size) || (withoutPlace && *withoutPlace + 4 > size))
        __builtin_trap();
    return 0;
}
