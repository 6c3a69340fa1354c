#pragma once

// The nearby places report without a window: around a place of origin and within a distance,
// the gazetteer's places, the personal place dictionary's entries, every event at a genealogy
// place and the place markers of the atlas, each with its distance and initial bearing from the
// origin, sorted by distance and then bearing.
//
// Distances are in the user's distance units; a point exactly Distance away is listed. An origin
// at exactly 0, 0 is no place and gives no rows. Points at 0, 0 (places not geocoded) are
// measured like any other.

#include <cstdint>
#include <string>
#include <vector>

#include "places/great_circle.h"

namespace orvane::places {
class TPlaceDB;
class TPersonalPlaceList;
}  // namespace orvane::places
namespace orvane::genealogy {
class TGenDatabase;
}

namespace orvane::atlas {

class TOVMapItemList;

// The report's settings, with their values for a new report.
struct TNearbyReportSettings {
    std::string OriginName;
    double OriginLatitude = 0;
    double OriginLongitude = 0;
    std::uint8_t Distance = 10;  // 1 to 100, in the user's distance units
    bool IncludePlaces = true;        // the gazetteer and the personal dictionary
    bool IncludeGenealogy = true;     // events at genealogy places
    bool IncludePlaceMarkers = true;  // markers of the place marker sets
};

// What the report reads; any of them may be null.
struct TNearbyReportSources {
    const places::TPlaceDB* PlaceDB = nullptr;
    const places::TPersonalPlaceList* PersonalPlaces = nullptr;
    const genealogy::TGenDatabase* Genealogy = nullptr;
    const TOVMapItemList* MapItems = nullptr;
    places::DistanceUnits Units = places::DistanceUnits::Miles;
};

enum class TNearbyRowKind : std::uint8_t { GazetteerPlace, PersonalPlace, GenealogyEvent, PlaceMarker };

struct TNearbyRow {
    TNearbyRowKind Kind = TNearbyRowKind::GazetteerPlace;
    std::string Place;
    std::string Name;       // the event's person or family, or the marker's label
    std::string EventType;  // the event's type
    std::string Date;       // the short date, without weekday
    double Distance = 0;
    double Bearing = 0;     // degrees, as InitialBearing gives it
};

// Which of the optional columns the report shows for its settings.
struct TNearbyColumns {
    bool Name = true;
    bool EventType = true;
    bool Date = true;
};
TNearbyColumns NearbyReportColumns(const TNearbyReportSettings& settings);

std::vector<TNearbyRow> BuildNearbyReport(const TNearbyReportSettings& settings, const TNearbyReportSources& sources);

}  // namespace orvane::atlas
