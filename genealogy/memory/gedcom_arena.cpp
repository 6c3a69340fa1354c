/*
 * Holds the arena's slow path and its block bookkeeping. allocate falls through to
 * allocateInNewBlock when the current block is short. That call either gives a large request a
 * block of its own, or doubles the block size and starts a fresh current block. Every block is
 * recorded in blocks_ with its kind, so the destructor and rewind free each one through freeBlock.
 */
#include "genealogy/memory/gedcom_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "genealogy/memory/huge_page_block.h"

namespace orvane::genealogy {

TGedcomArena::~TGedcomArena()
{
    for (const Block& block : blocks_)
        freeBlock(block);
}

// A new block is aligned for anything, so what did not fit in the last one needs no padding.
void* TGedcomArena::allocateInNewBlock(std::size_t bytes)
{
    // A request over LongText gets its own block and leaves current_, next_ and left_ untouched,
    // so the current block keeps filling.
    if (bytes > LongText)
        return allocateBlock(bytes, false);
    // blockSize_ starts at 2048, so the first small request gets a 4096-byte block, and each later
    // new block doubles until it reaches the cap.
    blockSize_ = std::min(blockSize_ * 2, hugePages_ ? kHugePageChunkSize : HugeBlockSize);
    current_ = allocateBlock(blockSize_, hugePages_ && blockSize_ == kHugePageChunkSize);
    std::byte* const at = static_cast<std::byte*>(current_);
    next_ = at + bytes;
    left_ = blockSize_ - bytes;
    return at;
}

void TGedcomArena::rewind()
{
    if (current_ == nullptr)
        return;
    // Only the current block survives, and next_ and left_ restart at its beginning.
    Block kept{};
    for (const Block& block : blocks_) {
        if (block.memory == current_)
            kept = block;
        else
            freeBlock(block);
    }
    blocks_.assign(1, kept);
    next_ = static_cast<std::byte*>(current_);
    left_ = blockSize_;
}

void* TGedcomArena::allocateBlock(std::size_t size, bool chunk)
{
    blocks_.reserve(blocks_.size() + 1);  // so that keeping the block cannot fail
    void* block = chunk ? AllocateHugePageChunk() : AllocateGedcomBlock(size, false);
    blocks_.push_back({block, chunk});
    return block;
}

void TGedcomArena::freeBlock(const Block& block) noexcept
{
    if (block.chunk)
        FreeHugePageChunk(block.memory);
    else
        std::free(block.memory);
}

void* AllocateGedcomBlock(std::size_t bytes, bool huge)
{
    if (huge)
        return AllocateHugePageBlock(bytes);
    constexpr std::size_t alignment = alignof(std::max_align_t);
    // aligned_alloc wants a size that is a multiple of the alignment. With an alignment of 16, a
    // request for 100 bytes is rounded up to 112.
    void* block = std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

}  // namespace orvane::genealogy
