#pragma once

// Rows of an imported table made into place markers: the core of the place import wizard, used
// by it and by orvtool.
//
// A row gives one marker: each of the seven fields takes the text of its matched column,
// trimmed (empty when unmatched or when the row is shorter); the date is parsed with the
// program's order of day and month and kept as far as it was understood; a latitude or
// longitude is read with the program's decimal separator and, failing that, with a '.' (a
// comma-separated file cannot hold an unquoted "51,5"); Visible and Draw Line are false only for
// "No" (exactly).
// The marker takes its coordinates only as a pair: when either cannot be read (or lies beyond the
// globe), or one is given without the other, it takes neither (both 0, not geocoded, so that the
// place is looked up by its name), as half a position would put the place on the equator or the
// prime meridian; the import warns of each such row.
// A row with nothing for the label, date, place, latitude and longitude (a blank line, or a row
// whose text is all in columns matched to no field) gives no marker: it would be an empty one.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/core/import/place_field_matching.h"
#include "atlas/core/import/text_data_reader.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/util/locale_formats.h"

namespace orvane::atlas {

class TOVPlaceMarkers;

// The marker of one row, and why its coordinate texts gave it no coordinates ("the latitude
// \"91\" cannot be read", "the latitude \"51.5\" has no longitude beside it"); empty when they
// gave them, or there were none.
struct TPlaceRowMarker {
    TPlaceMarker Marker;
    std::string CoordinateProblem;
};
TPlaceRowMarker MakePlaceMarker(const std::vector<std::string>& row, const TPlaceFieldMatching& matching,
                                const LocaleFormats& formats);

// An import that stopped because the atlas's place markers reached their limit; the markers
// made before it stay.
class EPlaceImportStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What an import of rows did: the markers added, and a warning for each row whose coordinate
// texts gave no coordinates, "Line 12: the latitude \"91\" cannot be read; the row gives the place
// no coordinates." (the reader names the row's place), at most kMaxCoordinateWarnings, then one
// counting the rest.
struct TPlaceRowsImport {
    static constexpr std::size_t kMaxCoordinateWarnings = 20;
    std::size_t Added = 0;
    std::vector<std::string> Warnings;
};

// Reads every row left in the reader into new markers of the set. `afterRow` (may be empty) is
// called after each row read, with the number of rows read so far. Throws EPlaceImportStopped at a
// row that would take the atlas's marker sets past TOVMapItemList::kMaxPlaceMarkers place markers
// together.
TPlaceRowsImport ImportPlaceRows(TTextDataReader& reader, const TPlaceFieldMatching& matching, TOVPlaceMarkers& markers,
                                 const LocaleFormats& formats, const std::function<void(std::size_t)>& afterRow = {});

// What the user is told of a table whose header row was read (`headers`, of the file
// `fileName`) when it will give no places, or looks wrongly split; nothing for a table that
// looks right. `noRowsBelow`: the reader is at its end. In this order, each when it applies:
//   "No places were read from NAME: it holds no rows."          (not even a header row)
//   "No places were read from NAME: it has no rows below its header row."
//   "The first row of NAME is empty: it should name the columns."
//   "NAME has one column; is it separated by semicolons?"       (tabs, or commas for a format
//                                                                that does not split at them)
//   "None of the columns of NAME is matched to a field."
// NAME is the file's name without its folder.
std::vector<std::string> PlaceTableNotes(const std::filesystem::path& fileName, TPlaceFileFormat format,
                                         const TPlaceFieldMatching& matching, bool noRowsBelow);

// What the user is told after an import that read `rowsRead` rows after the header and added
// `added` markers: the notes above and, when nothing was added and no note says so yet,
// "No places were read from NAME." first.
std::vector<std::string> PlaceImportNotes(const std::filesystem::path& fileName, TPlaceFileFormat format,
                                          const TPlaceFieldMatching& matching, std::size_t rowsRead, std::size_t added);

// The title an untitled set takes after an import: the file's name without folder and extension.
std::string TitleForImportedFile(const std::filesystem::path& fileName);

}  // namespace orvane::atlas
