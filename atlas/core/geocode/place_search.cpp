/*
 * Runs one place lookup. Search clears the previous hits and selection, then asks the personal
 * dictionary by the exact text, and asks the gazetteer only when the dictionary has no entry. It
 * keeps the selected hit and the sure hit as indexes into the results. SetText is the usual way
 * in, and it searches only when the text has changed.
 */
#include "atlas/core/geocode/place_search.h"

#include "places/personal_places.h"
#include "places/place_db.h"

#include <memory>

namespace orvane::atlas {

namespace {

std::unique_ptr<places::TPlaceDBSearchResult> DictionaryResult(const places::TPersonalPlace& entry)
{
    auto result = std::make_unique<places::TPlaceDBSearchResult>();
    // An entry with an empty matched name is shown under its own search text.
    result->Names.push_back(entry.MatchText.empty() ? entry.SearchText : entry.MatchText);
    result->Matched.push_back(true);
    result->Score = 1.0f;
    result->Quality = 1.0f;
    result->Latitude = entry.GetLatitude();
    result->Longitude = entry.GetLongitude();
    return result;
}

}  // namespace

bool TPlaceSearch::SetText(std::string_view text, bool allowPrefix)
{
    // The comparison is byte for byte. The same text keeps the last hits and any selection made
    // with Select since then. An empty text after a non-empty one still searches, which clears
    // them.
    if (text == text_)
        return false;
    text_ = text;
    Search(allowPrefix);
    return true;
}

TPlaceSearchSource TPlaceSearch::Search(bool allowPrefix)
{
    results_.Clear();
    selected_.reset();
    sure_.reset();
    doubt_ = places::TPlaceDBDoubt::NoBestMatch;
    bareTownName_ = false;
    source_ = TPlaceSearchSource::None;
    // This return comes before the dictionary lookup, so even a dictionary hit needs a gazetteer
    // to be set.
    if (placeDB_ == nullptr || text_.empty())
        return source_;

    if (personalPlaces_ != nullptr) {
        if (const places::TPersonalPlace* entry = personalPlaces_->Lookup(text_)) {
            results_.Add(DictionaryResult(*entry));
            // A dictionary hit is both selected and sure. The doubt and bare-town flag keep their
            // reset values, and the gazetteer counter is not raised.
            selected_ = 0;
            sure_ = 0;
            source_ = TPlaceSearchSource::Dictionary;
            return source_;
        }
    }

    source_ = TPlaceSearchSource::Gazetteer;
    ++gazetteerSearches_;
    const places::TPlaceDBBestMatch best = placeDB_->FindBestMatch(text_, results_, allowPrefix);
    doubt_ = best.Doubt;
    bareTownName_ = best.BareTownName;
    if (best.Result != nullptr) {
        // The best match is found by its address among the results, and its position becomes the
        // stored index.
        for (std::size_t i = 0; i < results_.Count(); ++i) {
            if (&results_.Items(i) == best.Result) {
                selected_ = i;
                break;
            }
        }
        // The sure index copies the selection at this moment, so a later Select does not change
        // SureResult.
        if (best.Sure() != nullptr)
            sure_ = selected_;
    }
    return source_;
}

const places::TPlaceDBSearchResult* TPlaceSearch::SelectedResult() const
{
    return selected_.has_value() ? &results_.Items(*selected_) : nullptr;
}

const places::TPlaceDBSearchResult* TPlaceSearch::SureResult() const
{
    return sure_.has_value() ? &results_.Items(*sure_) : nullptr;
}

void TPlaceSearch::Select(std::optional<std::size_t> index)
{
    // With 3 results, index 3 or none clears the selection.
    selected_ = index.has_value() && *index < results_.Count() ? index : std::nullopt;
}

}  // namespace orvane::atlas
