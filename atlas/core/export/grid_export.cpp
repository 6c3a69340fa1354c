/*
 * Maps export formats to their file extensions and back from names, and sends a grid export to the
 * writer for its format. Xls is handed the path itself; the other three formats write to a stream
 * that ReplaceFileWithStream gives them.
 */
#include "atlas/core/export/grid_export.h"

#include "atlas/core/export/grid_writers.h"
#include "engine/core/base/file_replacement.h"

#include <algorithm>
#include <string>

namespace orvane::atlas {

std::string_view ExportExtension(GridExportFormat format)
{
    switch (format) {
    case GridExportFormat::Text: return "txt";
    case GridExportFormat::Html: return "html";
    case GridExportFormat::Xml: return "xml";
    // Xls leaves the switch to reach the final return, so a value outside the four enumerators
    // also gets "xls".
    case GridExportFormat::Xls: break;
    }
    return "xls";
}

std::string_view DialogExtension(GridExportFormat format)
{
    return format == GridExportFormat::Html ? "htm" : ExportExtension(format);
}

std::optional<GridExportFormat> GridExportFormatNamed(std::string_view name)
{
    std::string lower(name);
    // Only ASCII A to Z are lowered, so other bytes pass unchanged; "HTM" becomes "htm" and maps
    // to Html.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lower == "xls")
        return GridExportFormat::Xls;
    if (lower == "txt" || lower == "text")
        return GridExportFormat::Text;
    if (lower == "html" || lower == "htm")
        return GridExportFormat::Html;
    if (lower == "xml")
        return GridExportFormat::Xml;
    return std::nullopt;
}

void ExportGrid(const GridSource& grid, GridExportFormat format, const std::filesystem::path& file, std::string_view title)
{
    // A value outside the four enumerators matches no case and writes nothing.
    switch (format) {
    case GridExportFormat::Xls:
        WriteXlsFile(grid, file);
        return;
    case GridExportFormat::Text:
        engine::ReplaceFileWithStream(file, [&](std::ostream& out) { WriteGridText(grid, out); });
        return;
    case GridExportFormat::Html:
        engine::ReplaceFileWithStream(file, [&](std::ostream& out) { WriteGridHtml(grid, out, title); });
        return;
    case GridExportFormat::Xml:
        engine::ReplaceFileWithStream(file, [&](std::ostream& out) { WriteGridXml(grid, out); });
        return;
    }
}

}  // namespace orvane::atlas
