#pragma once

// The texts of a grid as its exports see them: column captions and, for every row, the text
// each cell shows. The list windows hand their models over through this interface; GridTable
// holds a grid in memory (tools, tests).

#include <cstddef>
#include <string>
#include <vector>

namespace orvane::atlas {

class GridSource {
public:
    virtual ~GridSource() = default;
    virtual std::size_t ColumnCount() const = 0;
    virtual std::string ColumnCaption(std::size_t column) const = 0;
    virtual std::size_t RowCount() const = 0;
    // The text the cell shows, UTF-8; row and column are in range.
    virtual std::string CellText(std::size_t row, std::size_t column) const = 0;
};

// A grid in memory. Rows shorter than the columns read as empty cells; cells beyond the
// columns are not part of the grid.
struct GridTable final : GridSource {
    std::vector<std::string> Columns;
    std::vector<std::vector<std::string>> Rows;

    std::size_t ColumnCount() const override { return Columns.size(); }
    std::string ColumnCaption(std::size_t column) const override { return Columns[column]; }
    std::size_t RowCount() const override { return Rows.size(); }
    std::string CellText(std::size_t row, std::size_t column) const override
    {
        const auto& cells = Rows[row];
        return column < cells.size() ? cells[column] : std::string();
    }
};

}  // namespace orvane::atlas
