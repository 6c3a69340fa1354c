#pragma once

// The fields of one line of a tab-delimited file.
//
// A field is the text between tabs; the text after the last tab is a field too, so a line
// without tabs is one field and an empty line one empty field. A field at least two characters
// long that begins and ends with a double quote, blanks around it aside, is the text between
// those quotes; nothing else changes: doubled quotes inside stay doubled, a lone quote stays a
// quote, other blanks stay. A line is always one row: a quote never carries a field over a line
// break.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::atlas {

// Appends the fields of `line` to `fields`, at most `maxFields` of them: the rest of the line is
// not read.
void SplitTabLine(std::string_view line, std::vector<std::string>& fields,
                  std::size_t maxFields = std::numeric_limits<std::size_t>::max());

// Whether the last field of `line` seems to begin a quoted cell that goes on past the line: it
// begins with a double quote, does not end with one, and is no ditto mark (a quote with blanks
// at most after it).
bool OpensQuotedCell(std::string_view line);
// Whether the first field of `line` seems to end a quoted cell begun on an earlier line: it ends
// with a double quote and does not begin with one, blanks aside.
bool ClosesQuotedCell(std::string_view line);

}  // namespace orvane::atlas
