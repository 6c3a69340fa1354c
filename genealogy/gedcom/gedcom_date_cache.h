#pragma once

// The dates of a GEDCOM import by their text, each text read once. A large file writes a few
// hundred thousand date texts millions of times, in no useful order, so every lookup would miss
// the cache: dates in the plain form most files use are therefore read again each time, which
// costs less, and only the others are kept. Short texts live in the table's slot together with
// their date, and a lookup reads one cache line. Longer texts are kept apart.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "genealogy/gedcom/gedcom_date.h"

namespace orvane::genealogy {

class TGedcomDateCache {
public:
    explicit TGedcomDateCache(DateOrder order) : order_(order) {}

    // The date of the text, read on its first lookup.
    TGedcomDate Find(std::string_view text);

    // Texts of up to this many bytes are kept in the table itself.
    static constexpr std::size_t InlineText = 42;

private:
    struct alignas(64) Slot {
        TGedcomDate date;
        std::uint32_t hash = 0;
        bool used = false;
        std::uint8_t size = 0;
        char text[InlineText]{};
    };
    static_assert(sizeof(Slot) == 64, "a slot fills one cache line");

    struct FreeSlots {
        void operator()(Slot* table) const { std::free(table); }
    };

    TGedcomDate findLong(std::string_view text);
    void grow();

    DateOrder order_;
    std::unique_ptr<Slot, FreeSlots> slots_;
    std::size_t size_ = 0;  // a power of two, or 0
    std::size_t count_ = 0;
    // Rare: a deque keeps its dates where they are while it grows.
    std::deque<std::pair<std::string, TGedcomDate>> longDates_;
    std::unordered_map<std::string_view, const TGedcomDate*> longIndex_;
};

}  // namespace orvane::genealogy
