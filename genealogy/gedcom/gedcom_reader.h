#pragma once

// The importer of GEDCOM files ("GEDCOM File" among the registered readers). It takes names,
// sex, events with their dates, places, temples and descriptions, and the family links; sources,
// notes, multimedia, addresses, place coordinates and everything else are left out, since places
// get their coordinates from geocoding.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "genealogy/gedcom/gedcom_arena.h"
#include "genealogy/gen_reader.h"
#include "genealogy/gen_text.h"

namespace orvane::genealogy {

// Starts loading the cache line at `at`. GCC 12 emits no instruction for __builtin_prefetch in
// the reader (the call survives to its last tree pass and vanishes when expanded), so x86 gets
// the instruction itself.
inline void PrefetchForReading(const void* at)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(at)));
#else
    __builtin_prefetch(at);
#endif
}

// Items by a text key (case-sensitive): records by their cross-reference identifier, event
// types by their event key. Files hold hundreds of thousands of records, so this is an
// open-addressing hash table rather than a sorted list filled by insertion. When a key is added
// twice, the item added last is the one found, so pointers lead to the later of two records
// with one identifier.
//
// The index keeps views of its keys: the texts must outlive it (the reader's keys live in the
// parsed file, which outlives the import).
template <typename Item>
class TGedcomIndex {
public:
    void Add(std::string_view key, Item* item)
    {
        if (key.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("TGedcomIndex: key too long");
        if (!Fits(count_ + 1, slots_.size()))
            grow();
        const std::uint32_t hash = HashOf(key);
        Slot& slot = SlotFor(slots_, key, hash);
        if (slot.item == nullptr)
            ++count_;
        slot = {key.data(), static_cast<std::uint32_t>(key.size()), hash, item};
    }

    Item* Find(std::string_view key) const
    {
        if (slots_.empty())
            return nullptr;
        return SlotFor(slots_, key, HashOf(key)).item;
    }

    // Starts fetching the slot where a search for the key begins, for a caller that adds or
    // finds the key a little later: a large file's table is far larger than the cache, and
    // waiting for the slot was about half the time spent adding an individual.
    void Prefetch(std::string_view key) const
    {
        if (!slots_.empty())
            PrefetchForReading(&slots_[HomeOf(HashOf(key), slots_.size())]);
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

    static std::uint32_t HashOf(std::string_view key) { return static_cast<std::uint32_t>(HashText(key)); }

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
            if (slot.item == nullptr || (slot.hash == hash && std::string_view(slot.key, slot.keySize) == key))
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
            throw std::length_error("TGedcomIndex: too many keys");
        SlotTable old = std::exchange(slots_, SlotTable(size));
        for (const Slot& slot : old)
            if (slot.item != nullptr)
                SlotFor(slots_, std::string_view(slot.key, slot.keySize), slot.hash) = slot;
    }

    SlotTable slots_;
    std::size_t count_ = 0;
};

class TGedcomReader final : public TGenReader {
public:
    using TGenReader::TGenReader;

    bool Read(const std::string& fileName) override;
    // Reads GEDCOM text from a seekable stream as Read reads a file.
    bool ReadStream(std::istream& input);
};

// Registers the reader as "GEDCOM File" (once, however often it is called). The reader's own
// start-up code calls it; a program that links the genealogy library statically calls it too,
// since the linker leaves out object files that nothing refers to.
void RegisterGedcomReader();

}  // namespace orvane::genealogy
