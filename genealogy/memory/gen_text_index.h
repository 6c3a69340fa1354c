#pragma once

// A hash table from texts to items for the importers, whose files name the same records and
// names hundreds of thousands of times.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "genealogy/memory/gedcom_arena.h"
#include "genealogy/memory/prefetch.h"
#include "genealogy/memory/text_hash.h"

namespace orvane::genealogy {

// Items by a text key (case-sensitive), for imports that look up hundreds of thousands of keys:
// an open-addressing hash table rather than a sorted list filled by insertion, or a node per
// key. When a key is added twice, the item added last is the one found, so pointers lead to the
// later of two records with one identifier.
//
// The index keeps views of its keys: the texts must outlive it.
template <typename Item>
class TGenTextIndex {
public:
    // The hash every look-up of a key needs, for a caller that prefetches the key's slot before
    // it adds or finds the key: computed once, it serves both.
    static std::uint32_t HashOf(std::string_view key) { return static_cast<std::uint32_t>(HashText(key)); }

    void Add(std::string_view key, Item* item) { Add(key, HashOf(key), item); }

    // `hash` is HashOf(key).
    void Add(std::string_view key, std::uint32_t hash, Item* item)
    {
        if (key.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("TGenTextIndex: key too long");
        if (!Fits(count_ + 1, slots_.size()))
            grow();
        Slot& slot = SlotFor(slots_, key, hash);
        if (slot.item == nullptr)
            ++count_;
        slot = {key.data(), static_cast<std::uint32_t>(key.size()), hash, item};
    }

    Item* Find(std::string_view key) const { return Find(key, HashOf(key)); }

    // How many keys the index holds.
    std::size_t size() const { return count_; }

    // `hash` is HashOf(key).
    Item* Find(std::string_view key, std::uint32_t hash) const
    {
        if (slots_.empty())
            return nullptr;
        return SlotFor(slots_, key, hash).item;
    }

    // Starts fetching the slot where a search for a key of this hash begins, for a caller that
    // adds or finds the key a little later: a large file's table is far larger than the cache,
    // and waiting for the slot was about half the time spent adding an individual.
    void Prefetch(std::uint32_t hash) const
    {
        if (!slots_.empty())
            PrefetchForReading(&slots_[HomeOf(hash, slots_.size())]);
    }

    // Room for `count` keys in one step, in a table made to measure: no table between the
    // present one and the last is made, and none larger than the keys need (a large file's
    // table takes megabytes of fresh memory).
    void Reserve(std::size_t count)
    {
        if (Fits(count, slots_.size()))
            return;
        rehash(std::max<std::size_t>(16, count + count / 2 + 1));
    }

private:
    // A large file fills millions of slots, so they are kept small: the key as a start and a
    // 32-bit size, and 32 bits of its hash.
    struct Slot {
        const char* key = nullptr;
        std::uint32_t keySize = 0;
        std::uint32_t hash = 0;
        Item* item = nullptr;  // null: the slot is free
    };

    // Tables are at most two thirds full, so that a search ends soon at a free slot.
    static bool Fits(std::size_t count, std::size_t size) { return count * 3 <= size * 2; }

    // Where a search for a key of this hash begins. Tables may have any size, so the hash is
    // scaled to it rather than masked.
    static std::size_t HomeOf(std::uint32_t hash, std::size_t size)
    {
        return static_cast<std::size_t>((std::uint64_t{hash} * size) >> 32);
    }

    // The slot holding the key, or the free slot where it belongs; the table is never full.
    // (The table is not called "slots": Qt defines that word as a macro.)
    template <typename Slots>
    static auto& SlotFor(Slots& table, std::string_view key, std::uint32_t hash)
    {
        const std::size_t size = table.size();
        for (std::size_t at = HomeOf(hash, size);; at = at + 1 == size ? 0 : at + 1) {
            auto& slot = table[at];
            if (slot.item == nullptr || (slot.hash == hash && SameText(std::string_view(slot.key, slot.keySize), key)))
                return slot;
        }
    }

    // The slots, free when made. A large file's tables take megabytes, which are offered for huge
    // pages: filling them page by page was a large share of indexing a large file.
    class SlotTable {
    public:
        SlotTable() = default;
        explicit SlotTable(std::size_t size)
            : slots_(static_cast<Slot*>(AllocateGedcomBlock(size * sizeof(Slot), size * sizeof(Slot) >= TGedcomArena::HugeBlockSize))),
              size_(size)
        {
            std::uninitialized_value_construct_n(slots_.get(), size);
        }

        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        Slot& operator[](std::size_t at) { return slots_.get()[at]; }
        const Slot& operator[](std::size_t at) const { return slots_.get()[at]; }
        const Slot* begin() const { return slots_.get(); }
        const Slot* end() const { return slots_.get() + size_; }

    private:
        struct Free {
            void operator()(Slot* table) const { std::free(table); }
        };
        static_assert(std::is_trivially_destructible_v<Slot>, "slots are freed without being destroyed");
        std::unique_ptr<Slot, Free> slots_;
        std::size_t size_ = 0;
    };

    void grow() { rehash(slots_.empty() ? 16 : slots_.size() * 2); }

    void rehash(std::size_t size)
    {
        // A table of huge pages takes them whole: the slots fill them.
        if (size * sizeof(Slot) >= TGedcomArena::HugeBlockSize)
            size = (size * sizeof(Slot) + TGedcomArena::HugeBlockSize - 1) / TGedcomArena::HugeBlockSize *
                   TGedcomArena::HugeBlockSize / sizeof(Slot);
        if (size > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("TGenTextIndex: too many keys");
        SlotTable old = std::exchange(slots_, SlotTable(size));
        for (const Slot& slot : old)
            if (slot.item != nullptr)
                SlotFor(slots_, std::string_view(slot.key, slot.keySize), slot.hash) = slot;
    }

    SlotTable slots_;
    std::size_t count_ = 0;
};

}  // namespace orvane::genealogy
