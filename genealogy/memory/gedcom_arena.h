#pragma once

// Memory for what a GEDCOM import makes by the million and frees all at once: parsed lines,
// their texts, the reader's copies of identifiers and the lists it keeps until the end.
//
// Blocks grow with what is asked of them, so a small file stays small. Past the heap's sizes they
// are chunks of shared huge pages (huge_page_block.h): a large file then takes one page fault per
// 2 MB instead of one per 4 KB, and faulting in fresh pages is a large share of reading a large
// file. Nothing is freed one by one; storage never moves, so pointers into it stay valid.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "genealogy/memory/huge_page_block.h"

namespace orvane::genealogy {

// A block of at least `bytes` for storage that large files fill by the megabyte; from 2 MB on it
// is aligned to 2 MB and offered for huge pages. Freed with std::free.
void* AllocateGedcomBlock(std::size_t bytes, bool huge);

class TGedcomArena {
public:
    // Whether the arena's large blocks are chunks of shared huge pages, or blocks of the heap
    // that double up to 2 MB.
    enum class Pages { Huge, Small };

    explicit TGedcomArena(Pages pages = Pages::Huge) : hugePages_(pages == Pages::Huge) {}
    TGedcomArena(const TGedcomArena&) = delete;
    TGedcomArena& operator=(const TGedcomArena&) = delete;
    ~TGedcomArena();

    // Inline: a large file makes millions of small things here, nearly all of them in the
    // current block.
    void* allocate(std::size_t bytes, std::size_t alignment)
    {
        const std::size_t padding = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
        if (next_ == nullptr || padding + bytes > left_)
            return allocateInNewBlock(bytes);
        std::byte* const at = next_ + padding;
        next_ = at + bytes;
        left_ -= padding + bytes;
        return at;
    }

    // A copy of the text in the arena; null for an empty text.
    const char* store(std::string_view text)
    {
        if (text.empty())
            return nullptr;
        char* const copy = static_cast<char*>(allocate(text.size(), 1));
        CopyText(copy, text);
        return copy;
    }

    // Forgets everything made so far, keeping the newest (largest) block for what comes next,
    // so that an arena that holds one record at a time settles on one block.
    void rewind();

    static constexpr std::size_t HugeBlockSize = kHugePageSize;

private:
    // Nearly every text a file stores is a few bytes long: copied by two overlapping loads and
    // stores of a fixed size, it needs no call.
    static void CopyText(char* to, std::string_view text)
    {
        const char* const from = text.data();
        const std::size_t size = text.size();
        if (size > 16) {
            std::memcpy(to, from, size);
        } else if (size >= 8) {
            CopyEnds<std::uint64_t>(to, from, size);
        } else if (size >= 4) {
            CopyEnds<std::uint32_t>(to, from, size);
        } else {
            for (std::size_t i = 0; i < size; ++i)
                to[i] = from[i];
        }
    }

    // Copies `size` bytes (one to two words) as the first and the last word.
    template <typename Word>
    static void CopyEnds(char* to, const char* from, std::size_t size)
    {
        Word first;
        Word last;
        std::memcpy(&first, from, sizeof(Word));
        std::memcpy(&last, from + size - sizeof(Word), sizeof(Word));
        std::memcpy(to, &first, sizeof(Word));
        std::memcpy(to + size - sizeof(Word), &last, sizeof(Word));
    }

    struct Block {
        void* memory;
        bool chunk;  // a chunk of shared huge pages, not a block of the heap
    };

    void* allocateInNewBlock(std::size_t bytes);
    void* allocateBlock(std::size_t size, bool chunk);
    static void freeBlock(const Block& block) noexcept;

    static constexpr std::size_t LongText = 1 << 10;  // gets a block of its own
    std::vector<Block> blocks_;
    void* current_ = nullptr;    // the block things are made in now
    std::byte* next_ = nullptr;  // free space at the end of that block
    std::size_t left_ = 0;
    std::size_t blockSize_ = 1 << 11;
    bool hugePages_;
};

// Lets a standard container take its storage from an arena; freeing is left to the arena.
template <typename T>
class TGedcomArenaAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    explicit TGedcomArenaAllocator(TGedcomArena& arena) : arena_(&arena) {}
    template <typename U>
    TGedcomArenaAllocator(const TGedcomArenaAllocator<U>& other) : arena_(other.arena())
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(arena_->allocate(count * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) noexcept {}

    TGedcomArena* arena() const { return arena_; }
    template <typename U>
    bool operator==(const TGedcomArenaAllocator<U>& other) const
    {
        return arena_ == other.arena();
    }

private:
    TGedcomArena* arena_;
};

}  // namespace orvane::genealogy
