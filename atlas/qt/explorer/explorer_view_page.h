#pragma once

// The form in which the Explorer's text browser shows a page. The generator's style sheet draws
// the tables' grid with collapsed cell borders, and every cell of a big list matches its
// descendant rules ("TABLE.List TD"); the browser's own layout handles both slowly (a 500-row
// list took over twice as long to parse and lay out as the form below). The view therefore swaps,
// before the page is set:
// - the page's style sheet for one with the same fonts, colours and paddings, written as plain
//   element rules that inherit from BODY;
// - each table's opening for one whose 1-pixel cell spacing lets the table's light blue show
//   between white and shaded rows, which draws the grid the collapsed borders drew.
// Everything else of the page, its texts, links and anchors, reaches the browser unchanged.

#include <QString>

#include <string_view>

namespace orvane::atlas {

// The page as the browser shows it. A text that is not a whole page of the generator (no page
// header) still has its tables' openings swapped and keeps the rest.
QString ExplorerViewHtml(std::string_view page);

}  // namespace orvane::atlas
