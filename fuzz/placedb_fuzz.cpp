// Opens arbitrary bytes as a gazetteer, then checks, searches (with what geocoding asks of the
// best match) and lists nearby places: every damage must end in EPlaceDBError, never in a read
// outside the bytes or a loop without end. The bytes are also normalised as a place text, whose
// letters beyond Latin-1 are folded.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "places/place_db.h"
#include "places/place_db_check.h"
#include "places/place_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::places;
    NormalizePlaceText(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::byte>(data[i]);
    try {
        const TPlaceDB db(std::move(bytes));
        CheckPlaceDB(db);
        TPlaceDBSearchResults results;
        for (const char* text : {"Springfield, Sangamon, Illinois", "A", "SAN", "3 Belgrave Sq., A, Palace, SAN",
                                 "SAN, Nowhere, A", "NYC, SAN"}) {
            try {
                db.FindBestMatch(text, results, true);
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
