/*
 * Compile-time checks on the tag table and its lookup. The names must be sorted, unique and three
 * or four characters long, and their packed forms sorted too. The hash table must give back each
 * name from its code. Lower-case spellings must find the same codes.
 */
#include "genealogy/gedcom/gedcom_tags.h"

#include <algorithm>
#include <array>

namespace orvane::genealogy {

static_assert(std::is_sorted(GedcomTagNames.begin(), GedcomTagNames.end()),
              "the tag table must stay sorted: codes follow the names' order");
static_assert(std::adjacent_find(GedcomTagNames.begin(), GedcomTagNames.end()) == GedcomTagNames.end(),
              "every tag appears once");
static_assert(std::all_of(GedcomTagNames.begin(), GedcomTagNames.end(),
                          [](std::string_view name) { return name.size() == 3 || name.size() == 4; }),
              "tags are looked up packed into four bytes");
static_assert(std::is_sorted(detail::PackedTagNames.begin(), detail::PackedTagNames.end()));
static_assert(std::all_of(GedcomTagNames.begin(), GedcomTagNames.end(),
                          [](std::string_view name) { return GedcomTagName(TagCode(name)) == name; }),
              "the hash table finds every tag");
// Codes start at 1, so the first name gets 1 and the last gets 137, the table's size.
static_assert(TagCode("ABBR") == 1 && TagCode("WWW") == 137 && TagCode("map") == TagCode("MAP"));
static_assert(std::all_of(GedcomTagNames.begin(), GedcomTagNames.end(),
                          [](std::string_view name) {
                              // Only the name's own characters are lowered, and TagCode is given
                              // just those.
                              std::array<char, 4> lower{};
                              for (std::size_t i = 0; i < name.size(); ++i)
                                  lower[i] = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
                              return TagCode({lower.data(), name.size()}) == TagCode(name);
                          }),
              "tags are found in small letters too");
// The border bytes '`' and '{' and bytes of 0x80 and above stay unchanged.
static_assert(detail::InCapitals(0x40615B7A) == 0x40415B5A && detail::InCapitals(0x60E1FA7B) == 0x60E1FA7B,
              "only the letters a to z are made capitals");

}  // namespace orvane::genealogy
