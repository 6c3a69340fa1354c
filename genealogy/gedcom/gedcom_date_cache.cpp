#include "genealogy/gedcom/gedcom_date_cache.h"

namespace orvane::genealogy {

TGedcomDate TGedcomDateCache::Find(std::string_view text)
{
    // Reading a plain date costs less than the cache miss of looking it up.
    if (const auto plain = ReadPlainGedcomDate(text))
        return *plain;
    if (const TGedcomDate* known = dates_.Find(text))
        return *known;
    return dates_.Add(text, ReadGedcomDate(text, order_));
}

}  // namespace orvane::genealogy
