#pragma once

// What a MapItems.xml may hold, checked before any marker set is made: a marker costs far more in
// memory than its element, and a refused file must cost no more than reading its text. At most
// TOVMapItemList::kMaxItems sets; in one set at most kMaxSetMembers place markers, people or
// event types; and in the place sets together at most kMaxPlaceMarkers place markers (a genealogy
// set only names people, and keeps its own limit). Each check throws EAppXMLError naming what is
// too large.

#include <cstddef>
#include <string>
#include <string_view>

#include "atlas/core/util/app_xml.h"

namespace orvane::atlas {

// Checks the document's bytes, read as they stand, before a tree is made of them. Bytes that are
// no document this way (UTF-16, or malformed) are left to CheckMarkerSetSizes(tree).
void CheckMarkerSetSizes(std::string_view bytes);

// Checks the document's "mapitems" element once the tree is made.
void CheckMarkerSetSizes(const TAppXMLElement& mapItems);

// The messages of the limits, for every place that holds them.
std::string TooManyMarkerSetsMessage();
std::string TooManySetMembersMessage(std::string_view title, std::string_view what);
std::string TooManyPlaceMarkersMessage();
// Where markers are added: the sets are full ("... as many as an atlas can hold"), followed by
// what that stopped (": no marker can be added.").
std::string PlaceMarkersFullMessage(std::string_view stopped);

}  // namespace orvane::atlas
