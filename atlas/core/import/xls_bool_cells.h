#pragma once

// The sheets of a spreadsheet and the Boolean and error cells of its first worksheet, read from
// the records of its "Workbook" stream (BIFF5 and BIFF8). The spreadsheet library the reader uses hands such cells
// back as plain numbers, so the reader asks here what they were.
//
// The walk is bounded: it reads record headers inside the stream only, each step moves forward
// by at least the four bytes of a header, and a damaged stream ends the walk with what was found.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvane::atlas {

struct TXlsBoolErrCell {
    bool IsError = false;
    // The Boolean (0 or 1), or the error code.
    std::uint8_t Value = 0;
};

// Keyed by XlsCellKey(row, column).
using TXlsBoolErrCells = std::unordered_map<std::uint64_t, TXlsBoolErrCell>;

inline std::uint64_t XlsCellKey(std::uint32_t row, std::uint32_t column)
{
    return (std::uint64_t{row} << 32) | column;
}

// A sheet entry of the workbook globals, in the workbook's order.
struct TXlsSheetEntry {
    enum class Kind { Worksheet, MacroSheet, Chart, Module, Other };
    std::string Name;  // UTF-8
    Kind Type = Kind::Worksheet;
    std::uint32_t Offset = 0;  // of the sheet's substream in the stream
};

// The sheet entries of the workbook globals, as far as they can be read.
std::vector<TXlsSheetEntry> ReadXlsSheetEntries(std::span<const std::byte> workbook);

// The cells of the first worksheet (the first sheet entry that is no chart, macro sheet or module).
TXlsBoolErrCells ReadFirstSheetBoolErrCells(std::span<const std::byte> workbook);

// The name of the first sheet whose records run on into the next sheet's before its own end (the
// EOF closing its BOF, charts embedded in it closed by theirs): a damaged workbook, which the
// spreadsheet library reads at the cost of memory it never gives back. Nothing when every sheet
// ends before the next one begins; a sheet that does not begin with a BOF, or the last one, is
// left to the library.
std::optional<std::string> XlsSheetRunningIntoTheNext(std::span<const std::byte> workbook,
                                                      const std::vector<TXlsSheetEntry>& sheets);

// The cells the used ranges of all the worksheets claim (their DIMENSIONS records: rows times
// columns, counted from the first), whether they hold anything or not: what a reader that keeps a
// cell for every place in the range must make.
std::uint64_t ClaimedXlsCells(std::span<const std::byte> workbook);

// The offset of the first record of the stream that claims more bytes than it has: a record
// running past the end of the stream or longer than any record may be, a text (sheet, font and
// format names, cell texts, the shared strings and their continuations) longer than its record, a
// cell naming a shared string that is not there. Nothing when every record holds what it claims.
// The spreadsheet library reads all the records of the stream, past the last sheet's end too, and
// trusts these lengths.
std::optional<std::size_t> XlsRecordClaimingTooMuch(std::span<const std::byte> workbook);

// The offset of the first record that leaves a cell without its place in a sheet: a text cell
// outside the used range its sheet's DIMENSIONS record declares, in a sheet without one, or in a
// sheet no sheet entry names; a cell of any kind in a cell already filled; a sheet's second
// DIMENSIONS record. The spreadsheet library drops such cells (a second range, all the sheet's
// cells before it; a cell filled again, its text) and loses the memory of their texts. The range
// an embedded chart declares replaces its sheet's, as the library takes it. Nothing when every
// cell has its place.
std::optional<std::size_t> XlsCellWithoutPlace(std::span<const std::byte> workbook);

// "Yes", "No", or the error's text ("#DIV/0!", "#N/A"; "#ERR" for an unknown code).
std::string BoolErrCellText(const TXlsBoolErrCell& cell);

}  // namespace orvane::atlas
