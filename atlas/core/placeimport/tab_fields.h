#pragma once

// The fields of one record of a tab-delimited file.
//
// A field is the text between tabs; the text after the last tab is a field too, so a line
// without tabs is one field and an empty line one empty field. Spreadsheet programs quote a
// cell that holds a tab, a line break or a quote, so a field that starts with a double quote runs
// to its closing quote, which a tab or the record's end must follow; inside it a doubled quote
// stands for one, and tabs and line breaks belong to the text. A field whose quote never closes
// that way is read plainly: up to the next tab, losing a quote at each end when it is at least
// two characters long and begins and ends with one (so a lone quote stays a quote, and other
// quotes stay as they are).

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::atlas {

enum class TRecordState {
    Complete,  // the fields were appended
    Open,      // a quoted field runs past the record's end: the record goes on after a line break
    Broken,    // a quoted field that spans line breaks does not close properly: read the first line alone
};

// Appends the fields of `record` (one line, or lines joined by "\n" while a quote was open) to
// `fields`; after Open or Broken what was appended is to be thrown away. With `alone` (a line read
// by itself) a quote still open at the end is read plainly, so the answer is never Open. At most
// `maxFields` are appended: the record is complete after them and the rest is not read.
TRecordState SplitTabRecord(std::string_view record, std::vector<std::string>& fields, bool alone,
                            std::size_t maxFields = std::numeric_limits<std::size_t>::max());

}  // namespace orvane::atlas
