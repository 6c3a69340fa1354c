/*
 * Keeps two lists in step for the place import wizard: matched_ gives each of the seven fields at
 * most one column, and unmatched_ holds the columns not matched, in the order the user sees them.
 * The constructor puts every column in unmatched_; Match, Unmatch and Prematch then move a column
 * from one list to the other, so that a column is in one of them at a time. Prematch finds columns
 * through FindWaiting, which compares trimmed header names.
 */
#include "atlas/core/import/place_field_matching.h"

#include "engine/core/base/ascii_text.h"

#include <algorithm>
#include <utility>

namespace orvane::atlas {

std::string_view PlaceFieldName(TPlaceField field)
{
    switch (field) {
    case TPlaceField::Label:
        return "Label";
    case TPlaceField::Date:
        return "Date";
    case TPlaceField::Place:
        return "Place";
    case TPlaceField::Latitude:
        return "Latitude";
    case TPlaceField::Longitude:
        return "Longitude";
    case TPlaceField::Visible:
        return "Visible";
    case TPlaceField::DrawLine:
        return "Draw Line";
    }
    // Reached only for a value outside the enumeration; its empty name makes FieldRowText start
    // with '|'.
    return {};
}

TPlaceFieldMatching::TPlaceFieldMatching(std::vector<std::string> headers) : headers_(std::move(headers))
{
    for (std::size_t column = 0; column < headers_.size(); ++column)
        unmatched_.push_back(column);
}

std::optional<std::size_t> TPlaceFieldMatching::FindWaiting(std::string_view name) const
{
    // Searching from the back makes the last waiting column win when headers repeat: with two
    // "Date" columns at 1 and 4, column 4 is taken.
    for (auto it = unmatched_.rbegin(); it != unmatched_.rend(); ++it)
        if (engine::EqualsIgnoringAsciiCase(engine::TrimBlanks(headers_[*it]), name))
            return *it;
    return std::nullopt;
}

void TPlaceFieldMatching::Prematch()
{
    // A field already matched, by its own name or by an earlier alias, keeps its column, so an
    // alias never replaces an earlier match.
    const auto matchByName = [this](TPlaceField field, std::string_view name) {
        if (matched_[Index(field)])
            return;
        if (const std::optional<std::size_t> column = FindWaiting(name))
            Match(field, *column);
    };
    for (const TPlaceField field : kPlaceFields)
        matchByName(field, PlaceFieldName(field));
    // The order of the pairs decides between aliases: a table with both "Title" and "Name" columns
    // gets Title as its Label.
    static constexpr std::pair<TPlaceField, std::string_view> kOtherNames[] = {
        {TPlaceField::Label, "Title"},          {TPlaceField::Label, "Name"},
        {TPlaceField::Date, "Year"},            {TPlaceField::Place, "Place Name"},
        {TPlaceField::Place, "Location"},       {TPlaceField::DrawLine, "Line"},
        {TPlaceField::DrawLine, "DrawLine"},
    };
    for (const auto& [field, name] : kOtherNames)
        matchByName(field, name);
}

void TPlaceFieldMatching::Match(TPlaceField field, std::size_t column)
{
    // Only a waiting column can be matched, so a column is never matched to two fields at once.
    const auto waiting = std::ranges::find(unmatched_, column);
    if (waiting == unmatched_.end())
        return;
    unmatched_.erase(waiting);
    // The displaced column goes to the end of the waiting list: if Label had column 2 and takes
    // column 5, column 2 becomes the last waiting column.
    if (const std::optional<std::size_t> previous = matched_[Index(field)])
        unmatched_.push_back(*previous);
    matched_[Index(field)] = column;
}

void TPlaceFieldMatching::Unmatch(TPlaceField field, std::optional<std::size_t> position)
{
    const std::optional<std::size_t> column = std::exchange(matched_[Index(field)], std::nullopt);
    if (!column)
        return;
    // A position beyond the list is clamped: with three waiting columns, position 7 inserts at 3,
    // the end.
    const std::size_t at = std::min(position.value_or(unmatched_.size()), unmatched_.size());
    unmatched_.insert(unmatched_.begin() + static_cast<std::ptrdiff_t>(at), *column);
}

std::string TPlaceFieldMatching::FieldRowText(TPlaceField field) const
{
    std::string text(PlaceFieldName(field));
    text += '|';
    if (const std::optional<std::size_t> column = MatchedColumn(field))
        text += headers_[*column];
    else
        text += ' ';
    return text;
}

}  // namespace orvane::atlas
