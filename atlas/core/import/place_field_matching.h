#pragma once

// Which column of an imported table fills which of the seven fields of a place marker, as the
// place import wizard shows it in its two lists: the fields with the column matched to each, and
// the columns not matched yet, in the order the user sees them.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::atlas {

enum class TPlaceField { Label, Date, Place, Latitude, Longitude, Visible, DrawLine };
inline constexpr std::size_t kPlaceFieldCount = 7;
inline constexpr std::array<TPlaceField, kPlaceFieldCount> kPlaceFields{
    TPlaceField::Label,     TPlaceField::Date,    TPlaceField::Place,   TPlaceField::Latitude,
    TPlaceField::Longitude, TPlaceField::Visible, TPlaceField::DrawLine};

// "Label", "Date", "Place", "Latitude", "Longitude", "Visible", "Draw Line".
std::string_view PlaceFieldName(TPlaceField field);

class TPlaceFieldMatching {
public:
    TPlaceFieldMatching() = default;
    // Every field unmatched, every column waiting in its order.
    explicit TPlaceFieldMatching(std::vector<std::string> headers);

    const std::vector<std::string>& Headers() const { return headers_; }
    // The column matched to the field.
    std::optional<std::size_t> MatchedColumn(TPlaceField field) const { return matched_[Index(field)]; }
    // The columns not matched, in the order of the list of imported fields.
    const std::vector<std::size_t>& UnmatchedColumns() const { return unmatched_; }

    // Matches in advance, in this order: each field to the column of its own name; then Label to
    // "Title", Label to "Name", Date to "Year", Place to "Place Name", Place to "Location", Draw
    // Line to "Line", Draw Line to "DrawLine". Names compare as values are read, trimmed of blanks
    // and line-end characters, and without regard to the case of A to Z; of several waiting
    // columns with the name the last is taken; a matched field stays.
    void Prematch();

    // Matches a waiting column to the field; the field's previous column goes back to the end of
    // the waiting columns. Nothing for a column that is not waiting.
    void Match(TPlaceField field, std::size_t column);
    // The field's column goes back among the waiting columns at `position` (the end when none is
    // given or it is beyond the end). Nothing for an unmatched field.
    void Unmatch(TPlaceField field, std::optional<std::size_t> position = std::nullopt);

    // The field's row in the list of fields: "Label|Name", or "Label| " when unmatched.
    std::string FieldRowText(TPlaceField field) const;

private:
    static std::size_t Index(TPlaceField field) { return static_cast<std::size_t>(field); }
    // The last waiting column of that name.
    std::optional<std::size_t> FindWaiting(std::string_view name) const;

    std::vector<std::string> headers_;
    std::array<std::optional<std::size_t>, kPlaceFieldCount> matched_{};
    std::vector<std::size_t> unmatched_;
};

}  // namespace orvane::atlas
