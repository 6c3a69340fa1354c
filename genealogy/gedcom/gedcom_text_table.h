#pragma once

// Values by their text, for an import that looks up the same few thousand or hundred thousand
// texts millions of times in no useful order, from a table too large to stay in the cache. A
// text of up to InlineText bytes lives in its slot together with its value, so that a lookup
// reads one cache line, where a slot that points at its key would cost a second miss for the
// comparison. Longer texts are kept apart.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "genealogy/memory/huge_page_block.h"
#include "genealogy/memory/prefetch.h"
#include "genealogy/memory/text_hash.h"

namespace orvane::genealogy {

template <typename Value>
class TGedcomTextTable {
    static_assert(std::is_trivially_copyable_v<Value> && std::is_trivially_destructible_v<Value>);

public:
    // Texts of up to this many bytes are kept in the table itself.
    static constexpr std::size_t InlineText = 64 - sizeof(Value) - sizeof(std::uint32_t) - 2;

    // The value added with the text, or null. It stays where it is until the next Add.
    Value* Find(std::string_view text) { return Find(text, HashOf(text)); }

    // The same, for a text whose hash is known.
    Value* Find(std::string_view text, std::uint32_t hash)
    {
        if (text.size() > InlineText) {
            const auto known = longIndex_.find(text);
            return known == longIndex_.end() ? nullptr : known->second;
        }
        if (size_ == 0)
            return nullptr;
        Slot& slot = slotFor(slots_.get(), size_, text, hash);
        return slot.used ? &slot.value : nullptr;
    }

    static std::uint32_t HashOf(std::string_view text) { return static_cast<std::uint32_t>(HashText(text)); }

    // Starts loading the slot where a text of this hash is first looked for, so that a Find a
    // little later need not wait for it.
    void Prefetch(std::uint32_t hash) const
    {
        if (size_ != 0)
            PrefetchForReading(slots_.get() + (hash & (size_ - 1)));
    }

    // Adds a text that is not in the table yet; returns its value as kept.
    Value& Add(std::string_view text, const Value& value)
    {
        if (text.size() > InlineText) {
            auto& [storedText, storedValue] = longValues_.emplace_back(std::string(text), value);
            longIndex_.emplace(storedText, &storedValue);
            return storedValue;
        }
        // At most half full, so that a search ends soon at a free slot.
        if ((count_ + 1) * 2 > size_)
            grow();
        const std::uint32_t hash = HashOf(text);
        Slot& slot = slotFor(slots_.get(), size_, text, hash);
        slot.value = value;
        slot.hash = hash;
        slot.size = static_cast<std::uint8_t>(text.size());
        if (!text.empty())  // an empty view's data may be null
            std::memcpy(slot.text, text.data(), text.size());
        slot.used = true;
        ++count_;
        return slot.value;
    }

private:
    struct alignas(64) Slot {
        Value value;
        std::uint32_t hash = 0;
        bool used = false;
        std::uint8_t size = 0;
        char text[InlineText]{};
    };
    static_assert(sizeof(Slot) == 64, "a slot fills one cache line");
    static_assert(InlineText <= 255, "a slot's text size fits a byte");

    struct FreeSlots {
        void operator()(Slot* table) const { std::free(table); }
    };

    // The slot holding the text, or the free slot where it belongs; the table is never full.
    static Slot& slotFor(Slot* table, std::size_t size, std::string_view text, std::uint32_t hash)
    {
        const std::size_t mask = size - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = table[at];
            if (!slot.used || (slot.hash == hash && slot.size == text.size() &&
                               (text.empty() || std::memcmp(slot.text, text.data(), text.size()) == 0)))
                return slot;
        }
    }

    // The table doubles; a large one is offered for huge pages, since it is filled at random.
    void grow()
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

    std::unique_ptr<Slot, FreeSlots> slots_;
    std::size_t size_ = 0;  // a power of two, or 0
    std::size_t count_ = 0;
    // Rare: a deque keeps its values where they are while it grows.
    std::deque<std::pair<std::string, Value>> longValues_;
    std::unordered_map<std::string_view, Value*, TTextHash> longIndex_;
};

}  // namespace orvane::genealogy
