#pragma once

// The text forms a grid exports to. Each writes the whole grid, a header of the column captions
// first, as UTF-8.

#include "atlas/core/export/grid_source.h"

#include <iosfwd>
#include <string_view>

namespace orvane::atlas {

// Tab-separated text: the captions on the first line, then one line per row, each line ended by
// "\n". Tabs and line breaks inside a cell would split it and become blanks.
void WriteGridText(const GridSource& grid, std::ostream& out);

// One HTML page holding one table: the captions as "th" cells of the table's "thead", the rows
// as "tr" of "td" cells in its "tbody", every text escaped (markup_text.h). The page is also
// well-formed XML. `title` becomes the page's title.
void WriteGridHtml(const GridSource& grid, std::ostream& out, std::string_view title);

// XML of this form, texts escaped (markup_text.h), one row a line:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <table>
//   <columns><column>Name</column><column>Latitude</column></columns>
//   <row><cell>London</cell><cell>51° 30' 26.46" N</cell></row>
//   ...
//   </table>
// Every row has one "cell" per column, in column order; an empty cell is "<cell/>".
void WriteGridXml(const GridSource& grid, std::ostream& out);

}  // namespace orvane::atlas
