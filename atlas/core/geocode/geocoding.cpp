#include "atlas/core/geocode/geocoding.h"

#include "atlas/core/markers/place_markers.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_text.h"
#include "places/personal_places.h"
#include "places/place_db_results.h"

namespace orvane::atlas {

const char* GeocodeOutcomeName(TGeocodeOutcome outcome)
{
    switch (outcome) {
    case TGeocodeOutcome::Dictionary:
        return "dictionary";
    case TGeocodeOutcome::Gazetteer:
        return "gazetteer";
    case TGeocodeOutcome::Unmatched:
        return "unmatched";
    case TGeocodeOutcome::Skipped:
        break;
    }
    return "skipped";
}

TGeocodeOutcome ApplySearch(const TPlaceSearch& search, const TGeocodeTarget& target)
{
    if (genealogy::TrimBlanks(search.Text()).empty())
        return TGeocodeOutcome::Skipped;
    const places::TPlaceDBSearchResult* hit = search.SureResult();
    if (hit == nullptr)
        return TGeocodeOutcome::Unmatched;
    target.Apply(*hit);
    return search.Source() == TPlaceSearchSource::Dictionary ? TGeocodeOutcome::Dictionary
                                                              : TGeocodeOutcome::Gazetteer;
}

TGeocodeOutcome GeocodePlace(TPlaceSearch& search, const TGeocodeTarget& target)
{
    search.SetText(target.SearchText(), false);
    return ApplySearch(search, target);
}

std::vector<TGeocodeTarget> GeocodeTargets(genealogy::TGenDatabase& database)
{
    std::vector<TGeocodeTarget> targets;
    targets.reserve(database.Places.GetCount());
    for (std::size_t i = 0; i < database.Places.GetCount(); ++i)
        targets.emplace_back(*database.Places.GetItem(i));
    return targets;
}

std::vector<TGeocodeTarget> GeocodeTargets(TOVPlaceMarkers& markers)
{
    std::vector<TGeocodeTarget> targets;
    targets.reserve(static_cast<std::size_t>(markers.PlaceCount()));
    for (int i = 0; i < markers.PlaceCount(); ++i)
        targets.emplace_back(markers.Places(i));
    return targets;
}

TGeocodeCounts RunGeocodingLoop(std::span<const TGeocodeTarget> targets, const TGeocodingLoopSteps& steps)
{
    TGeocodeCounts counts;
    for (const TGeocodeTarget& target : targets) {
        ++counts.Places;
        if (steps.Advance)
            steps.Advance(target);
        if (!target.NeedsGeocoding()) {
            ++counts.Skipped;
            continue;
        }
        if (steps.Geocoding)
            steps.Geocoding(target.SearchText());
        switch (steps.AddPlace(target)) {
        case TGeocodeOutcome::Dictionary:
            ++counts.Dictionary;
            break;
        case TGeocodeOutcome::Gazetteer:
            ++counts.Gazetteer;
            break;
        case TGeocodeOutcome::Unmatched:
            ++counts.Unmatched;
            break;
        case TGeocodeOutcome::Skipped:
            ++counts.Skipped;
            break;
        }
        if (steps.AfterPlace)
            steps.AfterPlace();
    }
    return counts;
}

void MatchPlace(const TUnmatchedPlace& entry, const places::TPlaceDBSearchResult* hit,
                places::TPersonalPlaceList* remember)
{
    if (hit != nullptr)
        entry.Target.Apply(*hit);
    else
        entry.Target.Ignore();
    if (remember == nullptr)
        return;
    if (hit != nullptr)
        remember->Add(entry.Text, hit->GetFullName(), hit->Latitude, hit->Longitude);
    else
        remember->Add(entry.Text, "", 0, 0);
}

}  // namespace orvane::atlas
