/*
 * Turns the rows of an imported table into place markers and composes what the user is told about
 * a place import. ImportPlaceRows reads each row from the TTextDataReader, skips rows that
 * GivesNoPlace finds empty, builds a marker with MakePlaceMarker and adds it to the set until the
 * atlas's room for place markers runs out; coordinates that cannot be used become a capped list of
 * warnings. PlaceTableNotes judges the header row, and PlaceImportNotes adds to its notes from the
 * counts of a finished import.
 */
#include "atlas/core/import/place_rows.h"

#include "atlas/core/import/text_data_reader.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker_set_sizes.h"
#include "atlas/core/markers/place_markers.h"
#include "engine/core/base/ascii_text.h"
#include "places/coordinate_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace orvane::atlas {

namespace {

std::string_view FieldText(const std::vector<std::string>& row, const TPlaceFieldMatching& matching, TPlaceField field)
{
    const std::optional<std::size_t> column = matching.MatchedColumn(field);
    // A matched column beyond the end of a short row reads as empty, just as an unmatched field
    // does.
    if (!column || *column >= row.size())
        return {};
    return engine::TrimBlanks(row[*column]);
}

// A coordinate in the user's decimal separator, else with a '.': a comma-separated file cannot
// hold an unquoted "51,5", and tables made elsewhere write "51.5" whatever the reader's locale.
std::optional<double> CoordinateOf(std::string_view text, bool isLatitude, char decimalSeparator)
{
    const auto read = [&](char separator) {
        return isLatitude ? places::StrToLatitude(text, separator) : places::StrToLongitude(text, separator);
    };
    std::optional<double> value = read(decimalSeparator);
    // The '.' is tried second only when the user's separator differs from it: with ',' as
    // separator, "51.5" fails the first read and succeeds the second.
    if (!value && decimalSeparator != '.')
        value = read('.');
    return value;
}

// A cell's text as a warning quotes it: at most 40 bytes, cut between characters.
std::string Quoted(std::string_view text)
{
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest)
        return "\"" + std::string(text) + "\"";
    std::size_t cut = kLongest;
    // Backs up over UTF-8 continuation bytes (10xxxxxx) so the cut falls on the first byte of a
    // character; text[cut] exists because text is longer than 40 bytes here.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

// Why the two texts give no position, or nothing when they give one (or are both empty).
std::string CoordinateProblemOf(std::string_view latitude, bool latitudeRead, std::string_view longitude,
                                bool longitudeRead)
{
    // No problem when both texts were read and both are given or both are absent.
    if (latitudeRead && longitudeRead && latitude.empty() == longitude.empty())
        return {};
    const std::string lat = "the latitude " + Quoted(latitude);
    const std::string lon = "the longitude " + Quoted(longitude);
    if (!latitudeRead && !longitudeRead)
        return lat + " and " + lon + " cannot be read";
    if (!latitudeRead)
        return lat + " cannot be read";
    if (!longitudeRead)
        return lon + " cannot be read";
    // Both were read but exactly one is empty; the message names the one that was given.
    return longitude.empty() ? lat + " has no longitude beside it" : lon + " has no latitude beside it";
}

// Nothing for the fields a marker shows: the flags alone make no place.
bool GivesNoPlace(const std::vector<std::string>& row, const TPlaceFieldMatching& matching)
{
    // Visible and Draw Line are left out of the check, so a row holding only those flags gives no
    // marker.
    return std::ranges::all_of(
        std::array{TPlaceField::Label, TPlaceField::Date, TPlaceField::Place, TPlaceField::Latitude, TPlaceField::Longitude},
        [&](TPlaceField field) { return FieldText(row, matching, field).empty(); });
}

std::string NameOf(const std::filesystem::path& fileName)
{
    return fileName.filename().string();
}

// The separator that the one column of a header row seems to hold, by its name; nothing.
std::optional<std::string_view> SeparatorInOneColumn(const std::vector<std::string>& headers, TPlaceFileFormat format)
{
    if (headers.size() != 1)
        return std::nullopt;
    const std::string& header = headers.front();
    // Semicolons are looked for before tabs, and commas only for a format that does not already
    // split at them.
    if (header.find(';') != std::string::npos)
        return "semicolons";
    if (header.find('\t') != std::string::npos)
        return "tabs";
    if (format != TPlaceFileFormat::CommaSeparated && header.find(',') != std::string::npos)
        return "commas";
    return std::nullopt;
}

bool NothingMatched(const TPlaceFieldMatching& matching)
{
    return std::ranges::none_of(kPlaceFields, [&](TPlaceField field) { return matching.MatchedColumn(field).has_value(); });
}

}  // namespace

TPlaceRowMarker MakePlaceMarker(const std::vector<std::string>& row, const TPlaceFieldMatching& matching,
                                const LocaleFormats& formats)
{
    TPlaceRowMarker made;
    TPlaceMarker& marker = made.Marker;
    marker.Label = FieldText(row, matching, TPlaceField::Label);
    marker.Date = genealogy::StrToFlexDate(FieldText(row, matching, TPlaceField::Date), formats.DateOrder).date;
    marker.Name = FieldText(row, matching, TPlaceField::Place);
    const std::string_view latitudeText = FieldText(row, matching, TPlaceField::Latitude);
    const std::string_view longitudeText = FieldText(row, matching, TPlaceField::Longitude);
    const std::optional<double> latitude = CoordinateOf(latitudeText, true, formats.DecimalSeparator);
    const std::optional<double> longitude = CoordinateOf(longitudeText, false, formats.DecimalSeparator);
    made.CoordinateProblem = CoordinateProblemOf(latitudeText, latitude.has_value(), longitudeText, longitude.has_value());
    // An empty problem means both texts were read, so both optionals hold values here.
    if (made.CoordinateProblem.empty()) {
        marker.SetLatitude(*latitude);
        marker.SetLongitude(*longitude);
    }
    // Only the exact text "No" turns a flag off: an empty or unmatched cell, or "no", leaves it
    // true.
    marker.Visible = FieldText(row, matching, TPlaceField::Visible) != "No";
    marker.DrawLine = FieldText(row, matching, TPlaceField::DrawLine) != "No";
    return made;
}

TPlaceRowsImport ImportPlaceRows(TTextDataReader& reader, const TPlaceFieldMatching& matching, TOVPlaceMarkers& markers,
                                 const LocaleFormats& formats, const std::function<void(std::size_t)>& afterRow)
{
    // The room is read once, before the loop; because the check comes before Add, the row that
    // would pass the limit is never added, and read then holds its number counted from the first
    // row after the header.
    const std::size_t room = markers.Owner().PlaceMarkerRoom();
    TPlaceRowsImport import;
    std::size_t read = 0;
    std::size_t unplaced = 0;
    std::vector<std::string> row;
    while (reader.ReadLine(row)) {
        ++read;
        if (!GivesNoPlace(row, matching)) {
            // Markers added before the throw stay in the set.
            if (import.Added == room)
                throw EPlaceImportStopped(PlaceMarkersFullMessage("the import stopped at row " + std::to_string(read) +
                                                                  ", which was not added."));
            TPlaceRowMarker made = MakePlaceMarker(row, matching, formats);
            // Short-circuit evaluation counts unplaced only for rows with a problem; only the
            // first 20 of them get a warning of their own.
            if (!made.CoordinateProblem.empty() && ++unplaced <= TPlaceRowsImport::kMaxCoordinateWarnings)
                import.Warnings.push_back(reader.LastRowPlace() + ": " + made.CoordinateProblem +
                                          "; the row gives the place no coordinates.");
            markers.Add(std::move(made.Marker));
            ++import.Added;
        }
        // Called for skipped rows too, so the count passed on covers every row read.
        if (afterRow)
            afterRow(read);
    }
    // The clamped subtraction counts the unplaced rows beyond the cap: 23 unplaced rows give "3
    // more rows ...", and 20 or fewer give no summary.
    if (const std::size_t more = unplaced - std::min(unplaced, TPlaceRowsImport::kMaxCoordinateWarnings); more > 0)
        import.Warnings.push_back(more == 1 ? "1 more row gives its place no coordinates, for the same reasons."
                                            : std::to_string(more) +
                                                  " more rows give their places no coordinates, for the same reasons.");
    return import;
}

std::vector<std::string> PlaceTableNotes(const std::filesystem::path& fileName, TPlaceFileFormat format,
                                         const TPlaceFieldMatching& matching, bool noRowsBelow)
{
    const std::string name = NameOf(fileName);
    std::vector<std::string> notes;
    // Neither a header row nor any rows below it: this note alone is returned.
    if (matching.Headers().empty() && noRowsBelow) {
        notes.push_back("No places were read from " + name + ": it holds no rows.");
        return notes;
    }
    if (noRowsBelow)
        notes.push_back("No places were read from " + name + ": it has no rows below its header row.");
    else if (std::ranges::all_of(matching.Headers(), [](const std::string& header) { return engine::TrimBlanks(header).empty(); }))
        notes.push_back("The first row of " + name + " is empty: it should name the columns.");
    if (const std::optional<std::string_view> separator = SeparatorInOneColumn(matching.Headers(), format))
        notes.push_back(name + " has one column; is it separated by " + std::string(*separator) + "?");
    // Tested for an empty header row because NothingMatched is also true when there are no columns
    // at all.
    if (!matching.Headers().empty() && NothingMatched(matching))
        notes.push_back("None of the columns of " + name + " is matched to a field.");
    return notes;
}

std::vector<std::string> PlaceImportNotes(const std::filesystem::path& fileName, TPlaceFileFormat format,
                                          const TPlaceFieldMatching& matching, std::size_t rowsRead, std::size_t added)
{
    std::vector<std::string> notes = PlaceTableNotes(fileName, format, matching, rowsRead == 0);
    // An earlier note beginning "No places" already tells of the empty result, as for rowsRead 0,
    // so the general one is not added twice.
    const bool said = std::ranges::any_of(notes, [](const std::string& note) { return note.starts_with("No places"); });
    if (added == 0 && !said)
        notes.insert(notes.begin(), "No places were read from " + NameOf(fileName) + ".");
    return notes;
}

std::string TitleForImportedFile(const std::filesystem::path& fileName)
{
    // The stem drops both the folder and the last extension: "trips.csv" gives "trips".
    return fileName.stem().string();
}

}  // namespace orvane::atlas
