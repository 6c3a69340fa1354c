#pragma once

// Looking up a place name the user typed, as the place entry frames and the place dialogs do
// when the user leaves the name: the personal place dictionary first, by the exact text, then
// the gazetteer's clear best match for the text (whole words only, no prefixes).
//
// Each caller fills in what its own rule asks for from the result:
// - the place entry frame: the coordinates, and the name too (the full name) on a gazetteer hit;
// - the place dialog: the matched name and the coordinates (the dictionary only when it uses
//   personal places);
// - the marker editors: the coordinates.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::places {
class TPlaceDB;
class TPersonalPlaceList;
}  // namespace orvane::places

namespace orvane::atlas {

enum class TTypedPlaceSource : std::uint8_t { None, Dictionary, Gazetteer };

struct TTypedPlaceMatch {
    TTypedPlaceSource Source = TTypedPlaceSource::None;
    // The dictionary entry's matched text, or the gazetteer place's full name.
    std::string MatchedName;
    double Latitude = 0;
    double Longitude = 0;

    bool Found() const { return Source != TTypedPlaceSource::None; }
};

// `personal` may be null (the dictionary is skipped), and so may `placeDB`. An empty text finds
// nothing. A dictionary entry is found even when it holds 0, 0: the user said where it is.
TTypedPlaceMatch LookupTypedPlace(std::string_view text, const places::TPersonalPlaceList* personal,
                                  const places::TPlaceDB* placeDB);

}  // namespace orvane::atlas
