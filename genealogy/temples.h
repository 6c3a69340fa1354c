#pragma once

// The temple codes that genealogy files use for the place of temple ordinances, with the
// temples' names and positions, so that such a place lands on the map.

#include <cstdint>
#include <span>
#include <string_view>

namespace orvane::genealogy {

struct TTemple {
    std::string_view Code;  // 2 to 5 upper-case letters or digits
    std::string_view Name;
    std::int32_t Latitude;  // degrees times 10,000,000
    std::int32_t Longitude;
};

std::span<const TTemple> TempleTable();

// The temple whose code the text is: the first five characters are compared with the codes
// without regard to case. Null when no code matches.
const TTemple* LookupTemple(std::string_view text);

}  // namespace orvane::genealogy
