#pragma once

// The nine event types that the PAF and Legacy importers add after a file's own types: the vital
// events, marriage and the four LDS ordinances, in the order both number them.

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace orvane::genealogy::builtin_types {

enum BuiltIn : std::size_t { Birth, Christening, Death, Burial, Marriage, Baptism, Endowment, SealingToParents, SealingToSpouse };

// Name and sentence of each, indexed by BuiltIn.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kBuiltInTypes = {{
    {"Birth", "[Name] [WasWere] born"},
    {"Christening", "[Name] [WasWere] christened"},
    {"Death", "[Name] died"},
    {"Burial", "[Name] [WasWere] buried"},
    {"Marriage", "[Name] [WasWere] married"},
    {"LDS Baptism", "[Name] [WasWere] baptized in The Church of Jesus Christ of Latter-day Saints"},
    {"LDS Endowment", "[Name] [WasWere] endowed in The Church of Jesus Christ of Latter-day Saints"},
    {"LDS Sealing to Parents",
     "[Name] [WasWere] sealed to [HisHer] parents in The Church of Jesus Christ of Latter-day Saints"},
    {"LDS Sealing to Spouse",
     "[Name] [WasWere] sealed to each other in The Church of Jesus Christ of Latter-day Saints"},
}};

}  // namespace orvane::genealogy::builtin_types
