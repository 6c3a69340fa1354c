/*
 * Reads a globe point and a date out of a TMarkerPlace. A genealogy place or an event's place
 * gives coordinates, a place marker gives both coordinates and a date, and an event gives its
 * date.
 */
#include "atlas/core/markers/marker_place.h"

#include "atlas/core/markers/place_marker.h"
#include "genealogy/gen_items.h"

namespace orvane::atlas {

engine::TGPointLL PointOfPlace(const TMarkerPlace& place)
{
    // A place held directly and an event's place both go through genPlace. A null pointer in
    // either leaves it null and ends at the empty point.
    const genealogy::TGenPlace* genPlace = nullptr;
    if (const auto* held = std::get_if<const genealogy::TGenPlace*>(&place))
        genPlace = *held;
    else if (const auto* event = std::get_if<const genealogy::TGenEvent*>(&place))
        genPlace = *event ? (*event)->Place : nullptr;
    if (genPlace)
        return engine::DegreesToPointLL(genPlace->GetLongitude(), genPlace->GetLatitude());
    if (const auto* marker = std::get_if<const TPlaceMarker*>(&place); marker && *marker)
        return engine::DegreesToPointLL((*marker)->GetLongitude(), (*marker)->GetLatitude());
    // Reached for monostate, for null pointers and for an event without a place.
    return {};
}

genealogy::TFlexDate DateOfPlace(const TMarkerPlace& place)
{
    // A genealogy place carries no date here, so only events and place markers give one.
    if (const auto* event = std::get_if<const genealogy::TGenEvent*>(&place); event && *event)
        return (*event)->Date;
    if (const auto* marker = std::get_if<const TPlaceMarker*>(&place); marker && *marker)
        return (*marker)->Date;
    return {};
}

}  // namespace orvane::atlas
