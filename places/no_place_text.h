#pragma once

// Texts that say there is no place: what genealogy programs and people write in a place they do
// not know or that has none ("none", "unknown", "n/a", "?", "-"), in English and in the languages
// of the gazetteer's main countries ("unbekannt", "inconnu", "okänd", "nieznane"...). Geocoding
// never gives such a text a place, though a village may bear the name ("None" in Piedmont).

#include <string_view>

namespace orvane::places {

// In any case, in brackets or between dashes ("- none -", "(Unknown)", "[?]"), and a text whose
// every part says so ("?, ?"). A text with a name beside such a part ("unknown, Ohio") names a
// place, and so does a text of blanks only (it names nothing).
bool SaysNoPlace(std::string_view text);

}  // namespace orvane::places
