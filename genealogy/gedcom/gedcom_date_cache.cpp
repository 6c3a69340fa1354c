#include "genealogy/gedcom/gedcom_date_cache.h"

#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "genealogy/huge_page_block.h"

namespace orvane::genealogy {
namespace {

std::uint32_t HashOf(std::string_view text)
{
    const std::size_t hash = std::hash<std::string_view>{}(text);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

TGedcomDate TGedcomDateCache::Find(std::string_view text)
{
    // Reading a plain date costs less than the cache miss of looking it up.
    if (const auto plain = ReadPlainGedcomDate(text))
        return *plain;
    if (text.size() > InlineText)
        return findLong(text);
    // At most half full, so that a search ends soon at a free slot.
    if ((count_ + 1) * 2 > size_)
        grow();
    const std::uint32_t hash = HashOf(text);
    const std::size_t mask = size_ - 1;
    Slot* table = slots_.get();
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = table[at];
        if (!slot.used) {
            slot.date = ReadGedcomDate(text, order_);
            slot.hash = hash;
            slot.size = static_cast<std::uint8_t>(text.size());
            std::memcpy(slot.text, text.data(), text.size());
            slot.used = true;
            ++count_;
            return slot.date;
        }
        if (slot.hash == hash && slot.size == text.size() && std::memcmp(slot.text, text.data(), text.size()) == 0)
            return slot.date;
    }
}

TGedcomDate TGedcomDateCache::findLong(std::string_view text)
{
    if (const auto known = longIndex_.find(text); known != longIndex_.end())
        return *known->second;
    auto& [storedText, date] = longDates_.emplace_back(std::string(text), ReadGedcomDate(text, order_));
    longIndex_.emplace(storedText, &date);
    return date;
}

// The table doubles; a large one is offered for huge pages, since it is filled at random.
void TGedcomDateCache::grow()
{
    static_assert(std::is_trivially_copyable_v<Slot> && std::is_trivially_destructible_v<Slot>);
    const std::size_t size = size_ == 0 ? 64 : size_ * 2;
    const std::size_t bytes = size * sizeof(Slot);
    void* room = bytes >= kHugePageSize ? AllocateHugePageBlock(bytes) : std::aligned_alloc(alignof(Slot), bytes);
    if (room == nullptr)
        throw std::bad_alloc();
    std::unique_ptr<Slot, FreeSlots> table(static_cast<Slot*>(room));
    std::uninitialized_value_construct_n(table.get(), size);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < size_; ++i) {
        const Slot& slot = slots_.get()[i];
        if (!slot.used)
            continue;
        std::size_t at = slot.hash & mask;
        while (table.get()[at].used)
            at = (at + 1) & mask;
        table.get()[at] = slot;
    }
    slots_ = std::move(table);
    size_ = size;
}

}  // namespace orvane::genealogy
