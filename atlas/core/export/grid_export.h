#pragma once

// Exporting a grid to a file in one of the four formats the list windows offer, and the names
// and file extensions that go with them.

#include "atlas/core/export/grid_source.h"
#include "atlas/core/export/xls_workbook.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace orvane::atlas {

// In the order of the export dialog's filter.
enum class GridExportFormat : unsigned char {
    Xls = 0,
    Text = 1,
    Html = 2,
    Xml = 3,
};

// The extension an exported file gets: "xls", "txt", "html" or "xml".
std::string_view ExportExtension(GridExportFormat format);
// The default extension the save dialog switches to when its type changes: "xls", "txt", "htm"
// or "xml".
std::string_view DialogExtension(GridExportFormat format);
// The format a name ("xls", "txt", "text", "html", "htm", "xml", any case) stands for.
std::optional<GridExportFormat> GridExportFormatNamed(std::string_view name);

// Writes the whole grid to `file` (xls_workbook.h, grid_writers.h); the file is replaced only
// when all of it was written. `title` is the HTML page's title. Throws EGridExportError for a
// grid the format cannot hold, std::runtime_error (std::system_error among them) when the file
// cannot be written.
void ExportGrid(const GridSource& grid, GridExportFormat format, const std::filesystem::path& file,
                std::string_view title = {});

}  // namespace orvane::atlas
