#pragma once

// The atlas's visible markers as a KML 2.0 document for Google Earth: one placemark for every
// marker symbol that stands at a place with coordinates.
//
// Marker sets are walked in list order; of each visible set of the symbol kind (genealogy and
// place markers) the symbols in its symbol layer's order. A symbol at a genealogy place or a
// place marker gives a placemark named by its hint (the label lines the time window shows; when
// they are all empty, the genealogy place's full name or the place marker's place text, as the
// map's hint shows), at "longitude,latitude,0" in the general number form with "." whatever the locale. Places
// at exactly 0, 0 count as not geocoded and are left out.
//
// The document is UTF-8 and says so. Texts are escaped by the writer; control characters other
// than tab, line feed and carriage return, which XML cannot hold, are dropped, and malformed
// UTF-8 becomes U+FFFD. Placemarks are written as they are found, one per line, so memory stays
// flat however many there are.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace orvane::atlas {

class TOVMapItemList;

inline constexpr std::string_view kKmlNamespace = "http://earth.google.com/kml/2.0";

// Writes the document; gives the number of placemarks. The stream's failure is the caller's to check.
std::size_t WriteKml(const TOVMapItemList& list, std::ostream& out);

// Text as XML character data: "&", "<", ">" and quotes escaped, characters XML cannot hold
// dropped, malformed UTF-8 replaced.
std::string KmlText(std::string_view text);

}  // namespace orvane::atlas
