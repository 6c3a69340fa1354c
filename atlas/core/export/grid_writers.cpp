/*
 * Writes a grid as tab-separated text, as an HTML page or as XML, each writer emitting the
 * captions first and then every row in order. Output is gathered in one string buffer. After each
 * row the buffer goes to the stream once it has reached kFlushSize, and whatever remains goes out
 * at the end, so memory stays near one flush plus one row. Stream failures are not checked here.
 */
#include "atlas/core/export/grid_writers.h"

#include "atlas/core/export/markup_text.h"

#include <ostream>
#include <string>

namespace orvane::atlas {

namespace {

// Rows are gathered in one buffer and written in large pieces.
constexpr std::size_t kFlushSize = 1 << 16;

// Checked only after a whole row, so the buffer can pass the size: 65,000 bytes plus a 2,000-byte
// row are written together as 67,000.
void FlushIfFull(std::string& buffer, std::ostream& out)
{
    if (buffer.size() >= kFlushSize) {
        out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        buffer.clear();
    }
}

void Flush(std::string& buffer, std::ostream& out)
{
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
}

void AppendTextCell(std::string& out, const std::string& text)
{
    for (const char c : text)
        out.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
}

void AppendElement(std::string& out, std::string_view name, const std::string& text)
{
    out.push_back('<');
    out.append(name);
    // The text alone decides the form: "column" with "Name" gives "<column>Name</column>", with ""
    // a single self-closing tag.
    if (text.empty()) {
        out.append("/>");
        return;
    }
    out.push_back('>');
    AppendMarkupEscaped(out, text);
    out.append("</");
    out.append(name);
    out.push_back('>');
}

}  // namespace

void WriteGridText(const GridSource& grid, std::ostream& out)
{
    std::string buffer;
    const std::size_t columns = grid.ColumnCount();
    for (std::size_t column = 0; column < columns; ++column) {
        if (column > 0)
            buffer.push_back('\t');
        AppendTextCell(buffer, grid.ColumnCaption(column));
    }
    buffer.push_back('\n');
    // RowCount is asked on every pass while the column count is taken once, so every row gets as
    // many cells as there are captions.
    for (std::size_t row = 0; row < grid.RowCount(); ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            if (column > 0)
                buffer.push_back('\t');
            AppendTextCell(buffer, grid.CellText(row, column));
        }
        buffer.push_back('\n');
        FlushIfFull(buffer, out);
    }
    // Sends whatever the last FlushIfFull left; for a grid with no rows that is the whole caption
    // line.
    Flush(buffer, out);
}

void WriteGridHtml(const GridSource& grid, std::ostream& out, std::string_view title)
{
    std::string buffer =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>";
    // The title is escaped like every cell, so a "<" in it cannot open a tag.
    AppendMarkupEscaped(buffer, title);
    buffer.append("</title>\n</head>\n<body>\n<table border=\"1\">\n<thead>\n<tr>");
    const std::size_t columns = grid.ColumnCount();
    for (std::size_t column = 0; column < columns; ++column) {
        buffer.append("<th>");
        AppendMarkupEscaped(buffer, grid.ColumnCaption(column));
        buffer.append("</th>");
    }
    buffer.append("</tr>\n</thead>\n<tbody>\n");
    for (std::size_t row = 0; row < grid.RowCount(); ++row) {
        buffer.append("<tr>");
        for (std::size_t column = 0; column < columns; ++column) {
            buffer.append("<td>");
            AppendMarkupEscaped(buffer, grid.CellText(row, column));
            buffer.append("</td>");
        }
        buffer.append("</tr>\n");
        FlushIfFull(buffer, out);
    }
    buffer.append("</tbody>\n</table>\n</body>\n</html>\n");
    Flush(buffer, out);
}

void WriteGridXml(const GridSource& grid, std::ostream& out)
{
    std::string buffer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>\n<columns>";
    const std::size_t columns = grid.ColumnCount();
    for (std::size_t column = 0; column < columns; ++column)
        AppendElement(buffer, "column", grid.ColumnCaption(column));
    buffer.append("</columns>\n");
    for (std::size_t row = 0; row < grid.RowCount(); ++row) {
        buffer.append("<row>");
        for (std::size_t column = 0; column < columns; ++column)
            AppendElement(buffer, "cell", grid.CellText(row, column));
        buffer.append("</row>\n");
        FlushIfFull(buffer, out);
    }
    buffer.append("</table>\n");
    Flush(buffer, out);
}

}  // namespace orvane::atlas
