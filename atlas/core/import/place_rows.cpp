#include "atlas/core/import/place_rows.h"

#include "atlas/core/import/text_data_reader.h"
#include "atlas/core/markers/place_markers.h"
#include "places/coordinate_text.h"

#include <algorithm>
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

bool RowIsBlank(const std::vector<std::string>& row)
{
    return std::ranges::all_of(row, [](const std::string& field) { return Trimmed(field).empty(); });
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
    std::size_t added = 0;
    std::size_t read = 0;
    std::vector<std::string> row;
    while (reader.ReadLine(row)) {
        ++read;
        if (!RowIsBlank(row)) {
            markers.Add(std::make_unique<TPlaceMarker>(MakePlaceMarker(row, matching, formats)));
            ++added;
        }
        if (afterRow)
            afterRow(read);
    }
    return added;
}

std::string TitleForImportedFile(const std::filesystem::path& fileName)
{
    return fileName.stem().string();
}

}  // namespace orvane::atlas
