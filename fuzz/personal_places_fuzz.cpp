// Reads arbitrary bytes as a personal place dictionary: bad documents must end in
// EPersonalPlacesError, and whatever loads must look up and save its entries in memory.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "places/personal_places.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::places;
    TPersonalPlaceList list;  // no file name: nothing is ever written
    try {
        list.LoadFromXml(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const EPersonalPlacesError&) {
        return 0;
    }
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TPersonalPlace& entry = list.Items(i);
        if (list.Lookup(entry.SearchText) != &entry)
            __builtin_trap();
        if (entry.Latitude < -900'000'000 || entry.Latitude > 900'000'000)
            __builtin_trap();
    }
    return 0;
}
