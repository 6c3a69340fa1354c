// Opens arbitrary bytes as a gazetteer, then checks, searches (with what geocoding asks of the
// best match) and lists nearby places: every damage must end in EPlaceDBError, never in a read
// outside the bytes or a loop without end. The bytes are also read as a place text: normalised
// (letters beyond Latin-1 folded), compared letter for letter with a name, stripped of a
// country's division word and asked whether they say there is no place.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "places/division_words.h"
#include "places/letter_fold.h"
#include "places/no_place_text.h"
#include "places/place_db.h"
#include "places/place_db_check.h"
#include "places/place_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::places;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NormalizePlaceText(text);
    MeetsOnlyFolded(text, "Cañada de Calatrava");
    WithoutOwnDivisionWord(text);
    SaysNoPlace(text);
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::byte>(data[i]);
    try {
        const TPlaceDB db(std::move(bytes));
        CheckPlaceDB(db);
        TPlaceDBSearchResults results;
        for (const char* search : {"Springfield, Sangamon, Illinois", "A", "SAN", "3 Belgrave Sq., A, Palace, SAN",
                                   "SAN, Nowhere, A", "NYC, SAN", "San, A län, Sán", "woj. SAN, A"}) {
            try {
                db.FindBestMatch(search, results, true);
            } catch (const EPlaceDBError&) {
            }
        }
        try {
            db.FindNearby(DistanceUnits::Kilometres, results, 10.0, 20.0, 500.0);
        } catch (const EPlaceDBError&) {
        }
        db.FindInBox(results, -90, 90, 170, -170);
    } catch (const EPlaceDBError&) {
    }
    return 0;
}
