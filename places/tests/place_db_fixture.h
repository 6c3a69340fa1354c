#pragma once

// Helpers shared by the gazetteer tests: bytes from hex text, and a file written to a
// temporary folder.

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvane::places::testing {

// "05 41 02" → {0x05, 0x41, 0x02}; blanks and line breaks are ignored.
std::vector<std::byte> bytesFromHex(std::string_view hex);

// A three-level chain written by hand from the format tables: Illinois (offset 1, kind 2, no
// parent), Sangamon (offset 22, kind 3, first link delta 129) and Springfield (offset 44,
// kind 4, second link delta 1,073,741,823), with a word index of ILLINOIS, SANGAMON and
// SPRINGFIELD, an empty phonetic index and the coordinate index 22, 44, 1.
std::vector<std::byte> handWrittenGazetteer();

}  // namespace orvane::places::testing
