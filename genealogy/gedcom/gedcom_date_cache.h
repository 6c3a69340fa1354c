#pragma once

// The dates of a GEDCOM import by their text, each text read once. A large file writes a few
// hundred thousand date texts millions of times, in no useful order, so every lookup would miss
// the cache: dates in the plain form most files use are therefore read again each time, which
// costs less, and only the others are kept, in a table that reads one cache line a lookup.

#include <cstddef>
#include <string_view>

#include "genealogy/gedcom/gedcom_date.h"
#include "genealogy/gedcom/gedcom_text_table.h"

namespace orvane::genealogy {

class TGedcomDateCache {
public:
    explicit TGedcomDateCache(DateOrder order) : order_(order) {}

    // The date of the text, read on its first lookup.
    TGedcomDate Find(std::string_view text);

    // Texts of up to this many bytes are kept in the table itself.
    static constexpr std::size_t InlineText = TGedcomTextTable<TGedcomDate>::InlineText;

private:
    DateOrder order_;
    TGedcomTextTable<TGedcomDate> dates_;
};

}  // namespace orvane::genealogy
