/*
 * Hands out memory from blocks that are listed in blocks_ and freed together. When the current
 * block is full, the next block doubles in size up to HugeBlockSize and becomes current. A request
 * above LongText gets a block of its own, and rewind frees every block but the current one so that
 * it can be filled again.
 */
#include "genealogy/gedcom/gedcom_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "genealogy/huge_page_block.h"

namespace orvane::genealogy {

TGedcomArena::~TGedcomArena()
{
    for (void* block : blocks_)
        std::free(block);
}

// A new block is aligned for anything, so what did not fit in the last one needs no padding.
void* TGedcomArena::allocateInNewBlock(std::size_t bytes)
{
    // The current block stays current, so its remaining room still serves small requests.
    if (bytes > LongText)
        return allocateBlock(bytes, false);
    blockSize_ = std::min(blockSize_ * 2, HugeBlockSize);
    current_ = allocateBlock(blockSize_, hugePages_ && blockSize_ == HugeBlockSize);
    std::byte* const at = static_cast<std::byte*>(current_);
    next_ = at + bytes;
    left_ = blockSize_ - bytes;
    return at;
}

void TGedcomArena::rewind()
{
    if (current_ == nullptr)
        return;
    for (void* block : blocks_)
        if (block != current_)
            std::free(block);
    blocks_.assign(1, current_);
    next_ = static_cast<std::byte*>(current_);
    left_ = blockSize_;
}

void* TGedcomArena::allocateBlock(std::size_t size, bool huge)
{
    // Reserving first means push_back cannot throw once the block exists, which would lose the
    // block.
    blocks_.reserve(blocks_.size() + 1);  // so that keeping the block cannot fail
    void* block = AllocateGedcomBlock(size, huge);
    blocks_.push_back(block);
    return block;
}

void* AllocateGedcomBlock(std::size_t bytes, bool huge)
{
    if (huge)
        return AllocateHugePageBlock(bytes);
    constexpr std::size_t alignment = alignof(std::max_align_t);
    // std::aligned_alloc wants a size that is a multiple of the alignment, so bytes is rounded up:
    // 20 becomes 32 when the alignment is 16.
    void* block = std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

}  // namespace orvane::genealogy
