#pragma once

// The fields of a comma-separated record: one line, or a few lines joined by "\n" while a
// quoted field holds line breaks.
//
// Fields split as SplitCSVLine (atlas/core/util/csv_line.h) splits a line: commas separate them,
// a field that starts with a double quote runs to its closing quote and a doubled quote inside
// it stands for one. Two things are added for records read from files:
// - the reader may ask for the quote that begins the record to be an ordinary character: it
//   does so for a quote that never closes, and reads on from there, so that a row is not joined
//   to the next one;
// - a quoted field that spans a line break must close properly: its closing quote is followed by
//   a comma or the record's end. Anything else makes the record Broken.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::atlas {

struct TCommaScan {
    enum class State {
        Complete,  // the fields were appended
        Open,      // the record ends inside the quoted field whose quote is at OpenQuote
        Broken,    // a quoted field spanning a line break closes without a comma or the end after it
    };
    State Result = State::Complete;
    std::size_t OpenQuote = 0;  // within `record`
};

// Appends the fields of `record` to `fields` until `fields` holds `maxFields` (the field in
// progress then is the last, and the rest is not read). After Open, `fields` holds the fields
// before the one that the open quote begins, which are final; after Broken, what was appended is
// to be thrown away. With `firstQuotePlain`, a quote at the record's start is an ordinary
// character. An empty record gives no field at all.
TCommaScan SplitCommaRecord(std::string_view record, std::vector<std::string>& fields, bool firstQuotePlain,
                            std::size_t maxFields = std::numeric_limits<std::size_t>::max());

// Whether the quote at `quote` stands alone as a field: a comma or the line's end follows it
// (a ditto mark), so it opens no quoted field that runs on to the next line.
bool IsLoneQuote(std::string_view line, std::size_t quote);

}  // namespace orvane::atlas
