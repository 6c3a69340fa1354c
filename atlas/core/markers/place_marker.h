#pragma once

// TPlaceMarker: a place the user enters or imports by hand into a place marker set: a position,
// a label, an optional date and the place's name.

#include <cstdint>
#include <string>

#include "genealogy/flex_date.h"

namespace orvane::atlas {

class TAppXMLElement;
class TAppXMLWriter;

class TPlaceMarker {
public:
    // Degrees times 10,000,000; both 0 means not geocoded.
    std::int32_t Latitude = 0;
    std::int32_t Longitude = 0;
    // The small fields after the texts, so that a set of a million markers wastes no padding.
    std::string Label;
    // The place's name as text.
    std::string Name;
    genealogy::TFlexDate Date;
    bool Visible = true;
    // A connecting line runs from this marker to the next.
    bool DrawLine = true;

    double GetLatitude() const;
    double GetLongitude() const;
    // Round to the nearest stored unit; a value that is not finite or beyond the stored range
    // stores 0.
    void SetLatitude(double degrees);
    void SetLongitude(double degrees);
    bool IsGeocoded() const { return Latitude != 0 || Longitude != 0; }

    // The children of the "place" element open in `out`, each value left out when it has its
    // default. The coordinates keep their seven stored decimals.
    void SaveToXML(TAppXMLWriter& out) const;
    // Reads the children of a "place" element by name; unknown children are ignored, a date
    // that cannot be read keeps what was understood of it. A value that cannot be converted, or
    // a coordinate beyond the globe, reads as its default and is noted in the document; a marker
    // either of whose coordinates cannot be read is not placed (both are 0).
    void LoadFromXML(const TAppXMLElement& element);
};

}  // namespace orvane::atlas
