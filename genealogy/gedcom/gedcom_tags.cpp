#include "genealogy/gedcom/gedcom_tags.h"

#include <algorithm>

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
static_assert(TagCode("ABBR") == 1 && TagCode("WWW") == 137 && TagCode("map") == TagCode("MAP"));

}  // namespace orvane::genealogy
