#pragma once

// The comma list: the engine's one-line text form of a list of strings (attribute values of map
// objects, column names, layer metadata, point text). An item holding a blank, a control
// character, a comma or a double quote is written in double quotes with inner quotes doubled.
// When read, blanks and control characters also separate unquoted items, so "a b" is two items.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::engine {

std::vector<std::string> SplitCommaList(std::string_view text);

std::string JoinCommaList(const std::vector<std::string>& items);

// Item `index` (from 0), cut to 255 characters; empty when the index is negative or past the end.
std::string GetCommaItem(std::string_view text, int index);

// The list with item `index` replaced, padded with empty items up to it first. A negative index
// names no item and leaves the list as it is.
std::string SetCommaItem(std::string_view text, std::string_view value, int index);

}  // namespace orvane::engine
