#pragma once

// What a marker map object stands for: a genealogy place, a user's place marker, or an event
// (whose place is meant), and where on the globe that is.

#include <variant>

#include "engine/core/geometry/point_ll.h"
#include "genealogy/flex_date.h"

namespace orvane::genealogy {
class TGenEvent;
class TGenPlace;
}  // namespace orvane::genealogy

namespace orvane::atlas {

class TPlaceMarker;

using TMarkerPlace =
    std::variant<std::monostate, const genealogy::TGenPlace*, const TPlaceMarker*, const genealogy::TGenEvent*>;

// A place's or a place marker's coordinates as a globe point (clamped to the globe); an event's
// place's; (0, 0) for an event without a place or for nothing.
engine::TGPointLL PointOfPlace(const TMarkerPlace& place);
// An event's or a place marker's date; the empty date for anything else.
genealogy::TFlexDate DateOfPlace(const TMarkerPlace& place);

}  // namespace orvane::atlas
