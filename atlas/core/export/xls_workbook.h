#pragma once

// A grid as an Excel 97-2003 spreadsheet (.xls): one worksheet, the column captions in its first
// row and every row of the grid below, each cell a text. The workbook stream is BIFF8 with the
// texts in a shared-string table; the file is a compound file (written with libgsf).
//
// A sheet holds 65,536 rows and 256 columns, and a cell 32,767 characters (UTF-16 units). A grid
// beyond those limits is refused with EGridExportError, never cut.

#include "atlas/core/export/grid_source.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvane::atlas {

// A grid an export cannot write as it stands; the message says why, for the user.
class EGridExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kXlsMaxDataRows = 65535;  // below the caption row
inline constexpr std::size_t kXlsMaxColumns = 256;
inline constexpr std::size_t kXlsMaxCellLength = 32767;

// The bytes of the "Workbook" stream. Throws EGridExportError for a grid beyond the limits.
std::string BuildXlsWorkbook(const GridSource& grid);

// Writes the spreadsheet file (replacing `file` only when all of it was written). Throws
// EGridExportError for a grid beyond the limits (nothing is written then) and std::runtime_error
// when the file cannot be written.
void WriteXlsFile(const GridSource& grid, const std::filesystem::path& file);

}  // namespace orvane::atlas
