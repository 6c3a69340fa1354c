#pragma once

// A full consistency check of a gazetteer file, for the build and for anyone handed a file:
// every record and list inside its section, keys strictly ascending, place lists ascending and
// naming real records, parents before children, and the coordinate index a permutation of the
// records sorted by longitude.

#include <optional>
#include <string>

namespace orvane::places {

class TPlaceDB;

// The first fault found, or nothing when the file is sound.
std::optional<std::string> CheckPlaceDB(const TPlaceDB& db);

}  // namespace orvane::places
