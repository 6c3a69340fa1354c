#pragma once

#include "places/transverse_mercator.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane::places {

// Lettered references of the British National Grid ("TQ3004480027": a 500 km letter, a 100 km
// letter, then as many easting as northing digits) and of the Irish Grid ("O1590034200": one
// 100 km letter). A reference of 2k digits gives each axis to 10^(5-k) metres.
//
// The readers give nothing for a text that is not a reference, so that a typing error never
// turns into a real position.
std::optional<TEastNorth> BritishGridRefToEastNorth(std::string_view text);
std::optional<TEastNorth> IrishGridRefToEastNorth(std::string_view text);

// The reference with `digits` digits in all (1 to 10), the position rounded to whole metres and
// then cut down to the digit step, so that it names the square the position lies in. Gives ""
// outside the lettered squares or for `digits` out of range.
std::string EastNorthToBritishGridRef(int digits, double easting, double northing);
std::string EastNorthToIrishGridRef(int digits, double easting, double northing);

std::optional<TLatLong> BritishGridRefToLatLong(std::string_view text);
std::optional<TLatLong> IrishGridRefToLatLong(std::string_view text);
std::string LatLongToBritishGridRef(int digits, double latitude, double longitude);
std::string LatLongToIrishGridRef(int digits, double latitude, double longitude);

}  // namespace orvane::places
