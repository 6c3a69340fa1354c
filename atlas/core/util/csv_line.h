#pragma once

// One line of comma-separated text split into its fields, as the comma-separated place import
// reads it.
//
// Rules, character by character:
// - a comma ends a field; a comma at the very end of the line adds one more, empty field, so
//   "a," gives "a" and "" and ",," gives three empty fields;
// - a field that starts with a double quote runs to the closing quote and may hold commas; a
//   doubled quote inside it stands for one quote;
// - after a closing quote the field runs on to the next comma, and whatever stands between the
//   quote and that comma is appended to it ("\"Smith\" ,1850" gives "Smith " and "1850");
// - a quote that is never closed takes the rest of the line into its field;
// - quotes inside an unquoted field are ordinary characters;
// - an empty line gives no field at all.
// Bytes are not interpreted otherwise, so UTF-8 text passes through unchanged.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::atlas {

// Appends the fields of `line` to `fields`; what `fields` held before is left as it was. At most
// `maxFields` are appended: the rest of the line is not read.
void SplitCSVLine(std::string_view line, std::vector<std::string>& fields,
                  std::size_t maxFields = std::numeric_limits<std::size_t>::max());

// The fields of `line` as a new list.
std::vector<std::string> SplitCSVLine(std::string_view line);

// Whether `line` ends inside a quoted field, by the rules above: the record then goes on after
// a line break (a cell holding several lines).
bool CSVLineEndsInQuote(std::string_view line);

}  // namespace orvane::atlas
