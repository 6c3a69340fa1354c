#pragma once

// Rows of an imported table made into place markers: the core of the place import wizard, used
// by it and by orvtool.
//
// A row gives one marker: each of the seven fields takes the text of its matched column,
// trimmed (empty when unmatched or when the row is shorter); the date is parsed with the
// program's order of day and month and kept as far as it was understood; a latitude or
// longitude is read with the program's decimal separator and, failing that, with a '.' (a
// comma-separated file cannot hold an unquoted "51,5"); one that cannot be read gives 0; Visible
// and Draw Line are false only for "No" (exactly).
// A row whose every field is empty or blank gives no marker: a blank line in a file adds nothing.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "atlas/core/import/place_field_matching.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/util/locale_formats.h"

namespace orvane::atlas {

class TOVPlaceMarkers;
class TTextDataReader;

// The marker of one row.
TPlaceMarker MakePlaceMarker(const std::vector<std::string>& row, const TPlaceFieldMatching& matching,
                             const LocaleFormats& formats);

// Reads every row left in the reader into new markers of the set; gives how many were added.
// `afterRow` (may be empty) is called after each row read, with the number of rows read so far.
std::size_t ImportPlaceRows(TTextDataReader& reader, const TPlaceFieldMatching& matching, TOVPlaceMarkers& markers,
                            const LocaleFormats& formats, const std::function<void(std::size_t)>& afterRow = {});

// The title an untitled set takes after an import: the file's name without folder and extension.
std::string TitleForImportedFile(const std::filesystem::path& fileName);

}  // namespace orvane::atlas
