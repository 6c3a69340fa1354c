/*
 * Exports one grid to spreadsheet, HTML, XML and tab-separated text, then reads each file back
 * with a separate reader (FreeXL, pugixml, or line and tab splitting). Each result must equal the
 * captions row followed by every row padded to the column count. Other tests check that markup
 * stays well-formed for control and invalid bytes, and that spreadsheet size limits throw
 * EGridExportError and leave an existing file untouched. They also cover long and numerous texts
 * spread over continued string records, cleanup of files left by killed exports, and format names.
 * VirtualGrid supplies very large grids without storing cells.
 */
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/export/grid_export.h"
#include "atlas/core/export/grid_writers.h"
#include "atlas/core/util/file_system.h"
#include "testing/files_beside.h"

#include <freexl.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <sstream>

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;

using testing_support::ScratchFolder;

using testing_support::TextOf;

// Cells that markup and spreadsheets get wrong when they are not escaped or encoded.
GridTable AwkwardGrid()
{
    // The awkward cells include markup and quote characters, an empty first cell, multi-byte text,
    // and a one-cell row that readers must see padded to three columns.
    GridTable grid;
    grid.Columns = {"Name", "Notes & <Remarks>", "Place"};
    grid.Rows = {
        {"Ann \"Nan\" O'Hara", "a < b & c > d", "Br\xC3\xA9" "at, France"},
        {"", "empty first cell", ""},
        {"<script>alert(1)</script>", "&amp; stays as typed", "M\xC3\xBCnchen \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"short row"},
    };
    return grid;
}

// The grid as every reader should give it back: captions first, rows padded to the columns.
std::vector<std::vector<std::string>> ExpectedCells(const GridTable& grid)
{
    // The captions are the first row. Each data row is filled through CellText for every column up
    // to ColumnCount, so the one-cell row gains two empty cells.
    std::vector<std::vector<std::string>> cells{grid.Columns};
    for (std::size_t row = 0; row < grid.RowCount(); ++row) {
        cells.emplace_back();
        for (std::size_t column = 0; column < grid.ColumnCount(); ++column)
            cells.back().push_back(grid.CellText(row, column));
    }
    return cells;
}

std::vector<std::vector<std::string>> ReadXls(const fs::path& file)
{
    // If opening fails the handle stays null and an empty table is returned, so the comparison
    // fails instead of the reader running on a null handle.
    const void* handle = nullptr;
    EXPECT_EQ(freexl_open(file.c_str(), &handle), FREEXL_OK);
    std::vector<std::vector<std::string>> cells;
    if (handle == nullptr)
        return cells;
    unsigned sheets = 0;
    EXPECT_EQ(freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets), FREEXL_OK);
    // The export must put everything on one sheet.
    EXPECT_EQ(sheets, 1u);
    EXPECT_EQ(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
    unsigned rows = 0;
    unsigned short columns = 0;
    EXPECT_EQ(freexl_worksheet_dimensions(handle, &rows, &columns), FREEXL_OK);
    // The dimensions include the captions row, so row 0 read back holds the captions and lines up
    // with ExpectedCells.
    for (unsigned row = 0; row < rows; ++row) {
        cells.emplace_back();
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value{};
            EXPECT_EQ(freexl_get_cell_value(handle, row, column, &value), FREEXL_OK);
            // Empty cells may come back as NULL cells. Both they and text cells map to strings, so
            // an empty cell compares as "" whether it was written or left out.
            const bool text = value.type == FREEXL_CELL_SST_TEXT || value.type == FREEXL_CELL_TEXT;
            EXPECT_TRUE(text || value.type == FREEXL_CELL_NULL) << row << "," << column << " type " << value.type;
            cells.back().push_back(text ? value.value.text_value : "");
        }
    }
    freexl_close(handle);
    return cells;
}

// Each child element named rowName becomes a row. Each child of that row becomes one cell holding
// its text, and entities arrive already decoded by pugixml.
std::vector<std::vector<std::string>> ReadMarkupRows(const pugi::xml_node& parent, const char* rowName)
{
    std::vector<std::vector<std::string>> rows;
    for (const pugi::xml_node row : parent.children(rowName)) {
        rows.emplace_back();
        for (const pugi::xml_node cell : row.children())
            rows.back().push_back(cell.text().get());
    }
    return rows;
}

TEST(GridExport, EveryFormatReadsBackCellForCell)
{
    const ScratchFolder scratch;
    const GridTable grid = AwkwardGrid();
    const auto expected = ExpectedCells(grid);

    ExportGrid(grid, GridExportFormat::Xls, scratch.path() / "grid.xls");
    EXPECT_EQ(ReadXls(scratch.path() / "grid.xls"), expected);

    // The title holds "&" and "<" so the head must be escaped as well and read back as typed.
    ExportGrid(grid, GridExportFormat::Html, scratch.path() / "grid.html", "Places & <Names>");
    pugi::xml_document html;
    // parse_doctype lets pugixml accept the HTML doctype line; without it the document would not
    // load.
    ASSERT_TRUE(html.load_file((scratch.path() / "grid.html").c_str(), pugi::parse_default | pugi::parse_doctype));
    const pugi::xml_node table = html.child("html").child("body").child("table");
    EXPECT_EQ(std::string(html.child("html").child("head").child_value("title")), "Places & <Names>");
    // The captions sit in thead and the data rows in tbody, so the two are joined in that order to
    // match ExpectedCells.
    auto htmlCells = ReadMarkupRows(table.child("thead"), "tr");
    const auto body = ReadMarkupRows(table.child("tbody"), "tr");
    htmlCells.insert(htmlCells.end(), body.begin(), body.end());
    EXPECT_EQ(htmlCells, expected);

    ExportGrid(grid, GridExportFormat::Xml, scratch.path() / "grid.xml");
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file((scratch.path() / "grid.xml").c_str()));
    // In the XML form the captions come from the "columns" element and each data row from a "row"
    // element.
    auto xmlCells = ReadMarkupRows(xml.child("table"), "columns");
    const auto rows = ReadMarkupRows(xml.child("table"), "row");
    xmlCells.insert(xmlCells.end(), rows.begin(), rows.end());
    EXPECT_EQ(xmlCells, expected);

    ExportGrid(grid, GridExportFormat::Text, scratch.path() / "grid.txt");
    std::vector<std::vector<std::string>> textCells;
    std::istringstream lines(TextOf(scratch.path() / "grid.txt"));
    // Every line is one row. A line with n tabs gives n + 1 cells, the last taken after the final
    // tab, so an empty last cell still counts.
    for (std::string line; std::getline(lines, line);) {
        textCells.emplace_back();
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            textCells.back().push_back(line.substr(start, tab - start));
        textCells.back().push_back(line.substr(start));
    }
    EXPECT_EQ(textCells, expected);
}

// Checks that control characters are dropped, each invalid byte becomes the same three-byte
// replacement sequence, and tab and newline stay inside XML cells but not inside text lines.
TEST(GridExport, MarkupStaysWellFormedWhateverTheCellsHold)
{
    GridTable grid;
    grid.Columns = {"A"};
    // The length 14 is given so the embedded NUL is kept; a plain literal would stop at it.
    grid.Rows = {{std::string("bell\x07 nul\0 end", 14)}, {"bad \xFF\xFE utf"}, {"tab\tand\nline"}};
    std::ostringstream xml;
    WriteGridXml(grid, xml);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(xml.str().c_str())) << xml.str();
    const auto rows = ReadMarkupRows(document.child("table"), "row");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "bell nul end");
    EXPECT_EQ(rows[1][0], "bad \xEF\xBF\xBD\xEF\xBF\xBD utf");
    EXPECT_EQ(rows[2][0], "tab\tand\nline");

    std::ostringstream text;
    WriteGridText(grid, text);
    // In the text form tab and newline inside a cell become spaces, since either would start a new
    // cell or row.
    EXPECT_NE(text.str().find("tab and line\n"), std::string::npos) << "a cell never splits a line";
}

// A grid of any size without holding it: every cell reads "r<row>c<column>" or one fixed text.
class VirtualGrid : public GridSource {
public:
    // An empty fixed text means each cell names its place: row 2, column 5 reads "r2c5". Captions
    // read "C0", "C1" and so on.
    VirtualGrid(std::size_t rows, std::size_t columns, std::string fixed = {})
        : rows_(rows), columns_(columns), fixed_(std::move(fixed)) {}
    std::size_t ColumnCount() const override { return columns_; }
    std::string ColumnCaption(std::size_t column) const override { return "C" + std::to_string(column); }
    std::size_t RowCount() const override { return rows_; }
    std::string CellText(std::size_t row, std::size_t column) const override
    {
        return fixed_.empty() ? "r" + std::to_string(row) + "c" + std::to_string(column) : fixed_;
    }

private:
    std::size_t rows_;
    std::size_t columns_;
    std::string fixed_;
};

// 65535 data rows plus the captions row build. One more row, 257 columns, or a 32768-character
// cell must throw before the target file is touched.
TEST(GridExport, SpreadsheetLimitsRefuseInsteadOfCutting)
{
    const ScratchFolder scratch;
    const fs::path file = scratch.path() / "big.xls";
    // Existing content that must still be there after the refused exports.
    std::ofstream(file) << "previous";

    EXPECT_NO_THROW(BuildXlsWorkbook(VirtualGrid(65535, 1, "x")));
    EXPECT_THROW(ExportGrid(VirtualGrid(65536, 1, "x"), GridExportFormat::Xls, file), EGridExportError);
    EXPECT_THROW(ExportGrid(VirtualGrid(1, 257), GridExportFormat::Xls, file), EGridExportError);
    EXPECT_THROW(ExportGrid(VirtualGrid(1, 1, std::string(32768, 'a')), GridExportFormat::Xls, file), EGridExportError);
    EXPECT_EQ(TextOf(file), "previous") << "a refused export leaves the file alone";
    EXPECT_EQ(fs::directory_iterator(scratch.path())->path(), file) << "and no temporary file behind";

    // The text forms have no such limit.
    ExportGrid(VirtualGrid(65536, 1, "x"), GridExportFormat::Text, scratch.path() / "big.txt");
    // The text file holds "C0\n" (3 bytes) and then 65536 lines of "x\n" (2 bytes each).
    EXPECT_EQ(fs::file_size(scratch.path() / "big.txt"), 3u + 65536u * 2u);
}

TEST(GridExport, LongAndManyTextsSpanContinuedStringRecords)
{
    // Texts longer than one record (a record holds about 4,100 characters), with surrogate pairs
    // at every position of the split, between enough distinct short texts that the string table
    // runs over many records. FreeXL follows a text over two records, no further, so the longest
    // texts here take two.
    GridTable grid;
    grid.Columns = {"Long", "Index"};
    std::string emoji;
    // Each of the 1500 four-byte sequences is two UTF-16 units, so a long cell is 3000 units of
    // them plus 4100 "y" and 0 to 29 leading "x".
    for (int i = 0; i < 1500; ++i)
        emoji += "\xF0\x9F\x98\x80";  // two UTF-16 units each
    for (int row = 0; row < 3000; ++row) {
        grid.Rows.push_back({"distinct text " + std::to_string(row), std::to_string(row)});
        // Every hundredth row adds one long row, 30 in all. Its leading "x" count (row / 100)
        // moves the record split across every offset within the surrogate pairs.
        if (row % 100 == 0)
            grid.Rows.push_back({std::string(static_cast<std::size_t>(row / 100), 'x') + emoji + std::string(4100, 'y'),
                                 std::to_string(row)});
    }

    const ScratchFolder scratch;
    ExportGrid(grid, GridExportFormat::Xls, scratch.path() / "long.xls");
    EXPECT_EQ(ReadXls(scratch.path() / "long.xls"), ExpectedCells(grid));

    // The longest cell a sheet takes is written (in five records).
    GridTable longest;
    longest.Columns = {"A"};
    // The cell is exactly kXlsMaxCellLength characters, which the limit test shows is the most a
    // cell may hold without being refused.
    longest.Rows = {{std::string(kXlsMaxCellLength, 'z')}};
    const std::string workbook = BuildXlsWorkbook(longest);
    // The workbook must be larger than two bytes per character of the cell.
    EXPECT_GT(workbook.size(), kXlsMaxCellLength * 2);
}

// A killed export leaves a partial file (or, for a spreadsheet, a partial folder of megabytes);
// the next export of the same file removes what killed exports left, and nothing of the user's
// beside it.
TEST(GridExport, AnExportRemovesWhatKilledExportsLeftAndNothingElse)
{
    // Each format gets its own scratch folder, so leftovers of one format never count against
    // another.
    for (const GridExportFormat format :
         {GridExportFormat::Xls, GridExportFormat::Text, GridExportFormat::Html, GridExportFormat::Xml}) {
        SCOPED_TRACE(ExportExtension(format));
        const ScratchFolder scratch;
        const fs::path file = scratch.path() / ("places." + std::string(ExportExtension(format)));
        ExportGrid(AwkwardGrid(), format, file);
        // The set of entries beside the file is compared after the first export and again after a
        // second export of the same file.
        const files_beside::TFilesBeside beside(file);
        ASSERT_EQ(beside.Left(), beside.All());
        ExportGrid(AwkwardGrid(), format, file);
        EXPECT_EQ(beside.Left(), beside.AllButTheKilledSaves());
    }
}

TEST(GridExport, FormatNamesAndExtensions)
{
    struct Case {
        GridExportFormat format;
        const char* file;
        const char* dialog;
    };
    // HTML writes files as "html" but the save dialog filters on "htm"; every other format uses
    // one extension for both.
    const Case cases[] = {
        {GridExportFormat::Xls, "xls", "xls"},
        {GridExportFormat::Text, "txt", "txt"},
        {GridExportFormat::Html, "html", "htm"},
        {GridExportFormat::Xml, "xml", "xml"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportExtension(c.format), c.file);
        EXPECT_EQ(DialogExtension(c.format), c.dialog);
        EXPECT_EQ(GridExportFormatNamed(c.file), c.format);
    }
    // Lookup by name ignores case and accepts the dialog's "htm"; an unknown name gives nullopt
    // rather than a default format.
    EXPECT_EQ(GridExportFormatNamed("HTM"), GridExportFormat::Html);
    EXPECT_EQ(GridExportFormatNamed("csv"), std::nullopt);
}

}  // namespace
}  // namespace orvane::atlas
