/*
 * Finds the places within a great-circle distance of a point in three passes: a box query through
 * FindInBox, an exact distance test that drops the box's corners, then a sort by distance.
 */
#include "places/place_db.h"

#include <cmath>

#include "places/great_circle.h"

namespace orvane::places {

void TPlaceDB::FindNearby(DistanceUnits units, TPlaceDBSearchResults& results, double latitude, double longitude,
                          double distance) const
{
    results.Clear();
    // A NaN or infinite coordinate, or a negative distance, leaves the results empty.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !std::isfinite(distance) || distance < 0)
        return;
    const TDistanceBox box = DistanceBoundingBox(latitude, longitude, distance, units);
    FindInBox(results, box.MinLatitude, box.MaxLatitude, box.MinLongitude, box.MaxLongitude);
    // The index moves on only when a place is kept, since Delete brings the next place into
    // position i.
    for (std::size_t i = 0; i < results.Count();) {
        TPlaceDBSearchResult& place = results.Items(i);
        const double exact = GreatCircleDistance(units, latitude, longitude, place.Latitude, place.Longitude);
        // Compared before rounding to Single, so that a place at exactly the distance stays.
        if (exact > distance) {
            results.Delete(i);
            continue;
        }
        // Score holds the distance in `units`, and Quality the initial bearing from the search
        // point to the place.
        place.Score = static_cast<float>(exact);
        place.Quality = static_cast<float>(InitialBearing(latitude, longitude, place.Latitude, place.Longitude));
        ++i;
    }
    results.SortByDistance();
}

}  // namespace orvane::places
