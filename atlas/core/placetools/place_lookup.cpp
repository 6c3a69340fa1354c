/*
 * Resolves typed place text with at most two lookups: an exact personal dictionary hit returns at
 * once, and only without one is the gazetteer searched, its best result filling the match.
 */
#include "atlas/core/placetools/place_lookup.h"

#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/place_db_results.h"

namespace orvane::atlas {

TTypedPlaceMatch LookupTypedPlace(std::string_view text, const places::TPersonalPlaceList* personal,
                                  const places::TPlaceDB* placeDB)
{
    TTypedPlaceMatch match;
    // The match stays None and neither source is asked.
    if (text.empty())
        return match;
    if (personal) {
        if (const places::TPersonalPlace* entry = personal->Lookup(text)) {
            match.Source = TTypedPlaceSource::Dictionary;
            match.MatchedName = entry->MatchText;
            match.Latitude = entry->GetLatitude();
            match.Longitude = entry->GetLongitude();
            return match;
        }
    }
    // With no gazetteer, a dictionary miss ends as None.
    if (!placeDB)
        return match;
    places::TPlaceDBSearchResults results;
    // Without a best result the match stays None, with zero coordinates and an empty name.
    if (const places::TPlaceDBSearchResult* best = placeDB->Search(text, results, false)) {
        match.Source = TTypedPlaceSource::Gazetteer;
        match.MatchedName = best->GetFullName();
        match.Latitude = best->Latitude;
        match.Longitude = best->Longitude;
    }
    return match;
}

}  // namespace orvane::atlas
