#include "atlas/core/import/place_rows.h"

#include "atlas/core/import/text_data_reader.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker_set_sizes.h"
#include "atlas/core/markers/place_markers.h"
#include "places/coordinate_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace orvane::atlas {

namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view FieldText(const std::vector<std::string>& row, const TPlaceFieldMatching& matching, TPlaceField field)
{
    const std::optional<std::size_t> column = matching.MatchedColumn(field);
    if (!column || *column >= row.size())
        return {};
    return Trimmed(row[*column]);
}

// A coordinate in the user's decimal separator, else with a '.': a comma-separated file cannot
// hold an unquoted "51,5", and tables made elsewhere write "51.5" whatever the reader's locale.
double CoordinateOf(std::string_view text, bool isLatitude, char decimalSeparator)
{
    const auto read = [&](char separator) {
        return isLatitude ? places::StrToLatitude(text, separator) : places::StrToLongitude(text, separator);
    };
    std::optional<double> value = read(decimalSeparator);
    if (!value && decimalSeparator != '.')
        value = read('.');
    return value.value_or(0);
}

// Nothing for the fields a marker shows: the flags alone make no place.
bool GivesNoPlace(const std::vector<std::string>& row, const TPlaceFieldMatching& matching)
{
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

TPlaceMarker MakePlaceMarker(const std::vector<std::string>& row, const TPlaceFieldMatching& matching,
                             const LocaleFormats& formats)
{
    TPlaceMarker marker;
    marker.Label = FieldText(row, matching, TPlaceField::Label);
    marker.Date = genealogy::StrToFlexDate(FieldText(row, matching, TPlaceField::Date), formats.DateOrder).date;
    marker.Name = FieldText(row, matching, TPlaceField::Place);
    marker.SetLatitude(CoordinateOf(FieldText(row, matching, TPlaceField::Latitude), true, formats.DecimalSeparator));
    marker.SetLongitude(CoordinateOf(FieldText(row, matching, TPlaceField::Longitude), false, formats.DecimalSeparator));
    marker.Visible = FieldText(row, matching, TPlaceField::Visible) != "No";
    marker.DrawLine = FieldText(row, matching, TPlaceField::DrawLine) != "No";
    return marker;
}

std::size_t ImportPlaceRows(TTextDataReader& reader, const TPlaceFieldMatching& matching, TOVPlaceMarkers& markers,
                            const LocaleFormats& formats, const std::function<void(std::size_t)>& afterRow)
{
    const std::size_t room = markers.Owner().PlaceMarkerRoom();
    std::size_t added = 0;
    std::size_t read = 0;
    std::vector<std::string> row;
    while (reader.ReadLine(row)) {
        ++read;
        if (!GivesNoPlace(row, matching)) {
            if (added == room)
                throw EPlaceImportStopped(PlaceMarkersFullMessage("the import stopped at row " + std::to_string(read) +
                                                                  ", which was not added."));
            markers.Add(MakePlaceMarker(row, matching, formats));
            ++added;
        }
        if (afterRow)
            afterRow(read);
    }
    return added;
}

std::vector<std::string> PlaceTableNotes(const std::filesystem::path& fileName, TPlaceFileFormat format,
                                         const TPlaceFieldMatching& matching, bool noRowsBelow)
{
    const std::string name = NameOf(fileName);
    std::vector<std::string> notes;
    if (matching.Headers().empty() && noRowsBelow) {
        notes.push_back("No places were read from " + name + ": it holds no rows.");
        return notes;
    }
    if (noRowsBelow)
        notes.push_back("No places were read from " + name + ": it has no rows below its header row.");
    else if (std::ranges::all_of(matching.Headers(), [](const std::string& header) { return Trimmed(header).empty(); }))
        notes.push_back("The first row of " + name + " is empty: it should name the columns.");
    if (const std::optional<std::string_view> separator = SeparatorInOneColumn(matching.Headers(), format))
        notes.push_back(name + " has one column; is it separated by " + std::string(*separator) + "?");
    if (!matching.Headers().empty() && NothingMatched(matching))
        notes.push_back("None of the columns of " + name + " is matched to a field.");
    return notes;
}

std::vector<std::string> PlaceImportNotes(const std::filesystem::path& fileName, TPlaceFileFormat format,
                                          const TPlaceFieldMatching& matching, std::size_t rowsRead, std::size_t added)
{
    std::vector<std::string> notes = PlaceTableNotes(fileName, format, matching, rowsRead == 0);
    const bool said = std::ranges::any_of(notes, [](const std::string& note) { return note.starts_with("No places"); });
    if (added == 0 && !said)
        notes.insert(notes.begin(), "No places were read from " + NameOf(fileName) + ".");
    return notes;
}

std::string TitleForImportedFile(const std::filesystem::path& fileName)
{
    return fileName.stem().string();
}

}  // namespace orvane::atlas
