/*
 * Builds the nearby places report. BuildNearbyReport calls one adder per enabled source, in the
 * order gazetteer, personal dictionary, genealogy events, place markers, each appending rows; the
 * last three measure each point with one NearbyMeasure built from the settings and units, while
 * gazetteer rows take their distance and bearing from the search result. A stable sort then orders
 * all rows.
 */
#include "atlas/core/placetools/nearby_report.h"

#include <algorithm>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/markers/place_markers.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_items.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/place_db_results.h"

namespace orvane::atlas {
namespace {

// Measures points from the origin and keeps those within the report's distance.
class NearbyMeasure {
public:
    // Keeps a reference to the settings, which must outlive it; BuildNearbyReport builds it as a
    // local.
    NearbyMeasure(const TNearbyReportSettings& settings, places::DistanceUnits units)
        : settings_(settings), units_(units)
    {
    }

    // Fills the row's distance and bearing; false when the point lies beyond the distance.
    bool Within(double latitude, double longitude, TNearbyRow& row) const
    {
        row.Distance = places::GreatCircleDistance(units_, settings_.OriginLatitude, settings_.OriginLongitude,
                                                   latitude, longitude);
        // The strict comparison is what keeps a point exactly at Distance; the bearing is only
        // worked out for points kept.
        if (row.Distance > settings_.Distance)
            return false;
        row.Bearing = places::InitialBearing(settings_.OriginLatitude, settings_.OriginLongitude, latitude, longitude);
        return true;
    }

private:
    const TNearbyReportSettings& settings_;
    places::DistanceUnits units_;
};

void AddGazetteerPlaces(const TNearbyReportSettings& settings, const TNearbyReportSources& sources,
                        std::vector<TNearbyRow>& rows)
{
    if (!sources.PlaceDB)
        return;
    places::TPlaceDBSearchResults results;
    // The limit is left to the search; these rows are not measured again, and their distance and
    // bearing are the result's Score and Quality fields.
    sources.PlaceDB->FindNearby(sources.Units, results, settings.OriginLatitude, settings.OriginLongitude,
                                settings.Distance);
    for (std::size_t i = 0; i < results.Count(); ++i) {
        const places::TPlaceDBSearchResult& result = results.Items(i);
        TNearbyRow row;
        row.Kind = TNearbyRowKind::GazetteerPlace;
        row.Place = result.GetFullName();
        row.Distance = result.Score;
        row.Bearing = result.Quality;
        rows.push_back(std::move(row));
    }
}

void AddPersonalPlaces(const NearbyMeasure& measure, const places::TPersonalPlaceList* personal,
                       std::vector<TNearbyRow>& rows)
{
    if (!personal)
        return;
    for (std::size_t i = 0; i < personal->Count(); ++i) {
        const places::TPersonalPlace& entry = personal->Items(i);
        TNearbyRow row;
        // Kind is set before Within, which fills only Distance and Bearing; a rejected row is
        // dropped.
        row.Kind = TNearbyRowKind::PersonalPlace;
        if (!measure.Within(entry.GetLatitude(), entry.GetLongitude(), row))
            continue;
        row.Place = entry.SearchText;
        rows.push_back(std::move(row));
    }
}

std::string OwnerName(const genealogy::TGenEvent& event)
{
    // A person owner wins over a family; an event with neither gets an empty name.
    if (const genealogy::TGenIndiv* person = event.OwnerIndiv())
        return person->GetFullName();
    if (const genealogy::TGenFamily* family = event.OwnerFamily())
        return family->GetDisplayName();
    return {};
}

void AddGenealogyEvents(const NearbyMeasure& measure, const genealogy::TGenDatabase* database,
                        std::vector<TNearbyRow>& rows)
{
    if (!database)
        return;
    for (const genealogy::TGenPlace* place : database->Places) {
        TNearbyRow measured;
        // Each place is measured once and the row copied for every event there, so all its events
        // share one distance and bearing, and a place without events adds no row.
        if (!measure.Within(place->GetLatitude(), place->GetLongitude(), measured))
            continue;
        const std::string placeName = place->GetFullName();
        for (const genealogy::TGenEvent* event : place->Events) {
            TNearbyRow row = measured;
            row.Kind = TNearbyRowKind::GenealogyEvent;
            row.Place = placeName;
            row.Name = OwnerName(*event);
            // An event without a type gets an empty type.
            row.EventType = event->EventType ? event->EventType->Name : std::string();
            row.Date = genealogy::FlexDateToStr(event->Date, false, false);
            rows.push_back(std::move(row));
        }
    }
}

void AddPlaceMarkers(const NearbyMeasure& measure, const TOVMapItemList* list, std::vector<TNearbyRow>& rows)
{
    if (!list)
        return;
    for (int item = 0; item < list->Count(); ++item) {
        // Only items that are place marker sets are read; other map items fail the cast and are
        // skipped.
        const auto* set = dynamic_cast<const TOVPlaceMarkers*>(&list->Items(item));
        if (!set)
            continue;
        for (int i = 0; i < set->PlaceCount(); ++i) {
            const TPlaceMarker& marker = set->Places(i);
            TNearbyRow row;
            row.Kind = TNearbyRowKind::PlaceMarker;
            if (!measure.Within(marker.GetLatitude(), marker.GetLongitude(), row))
                continue;
            row.Place = marker.Name;
            row.Name = marker.Label;
            row.Date = genealogy::FlexDateToStr(marker.Date, false, false);
            rows.push_back(std::move(row));
        }
    }
}

}  // namespace

TNearbyColumns NearbyReportColumns(const TNearbyReportSettings& settings)
{
    TNearbyColumns columns;
    // Name and Date are shown when genealogy events or markers may appear, Event Type only for
    // genealogy; a report of places alone shows none of the three.
    columns.Name = settings.IncludeGenealogy || settings.IncludePlaceMarkers;
    columns.EventType = settings.IncludeGenealogy;
    columns.Date = settings.IncludeGenealogy || settings.IncludePlaceMarkers;
    return columns;
}

std::vector<TNearbyRow> BuildNearbyReport(const TNearbyReportSettings& settings, const TNearbyReportSources& sources)
{
    std::vector<TNearbyRow> rows;
    // Checked before any source is read, so no search runs for an unset origin.
    if (settings.OriginLatitude == 0 && settings.OriginLongitude == 0)
        return rows;
    const NearbyMeasure measure(settings, sources.Units);
    if (settings.IncludePlaces) {
        AddGazetteerPlaces(settings, sources, rows);
        AddPersonalPlaces(measure, sources.PersonalPlaces, rows);
    }
    if (settings.IncludeGenealogy)
        AddGenealogyEvents(measure, sources.Genealogy, rows);
    if (settings.IncludePlaceMarkers)
        AddPlaceMarkers(measure, sources.MapItems, rows);
    // stable_sort keeps the adding order among rows equal in both keys, so a gazetteer row stays
    // ahead of a personal row with the same distance and bearing.
    std::stable_sort(rows.begin(), rows.end(), [](const TNearbyRow& a, const TNearbyRow& b) {
        if (a.Distance != b.Distance)
            return a.Distance < b.Distance;
        return a.Bearing < b.Bearing;
    });
    return rows;
}

}  // namespace orvane::atlas
