#include "genealogy/gen_list.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "genealogy/memory/huge_page_block.h"

namespace orvane::genealogy::detail {
namespace {

// Where a list's block lives, by its size. Small blocks come from the heap. From a chunk's size
// up to a huge page's, a block is a run of chunks of shared huge pages (huge_page_block.h): the
// name lists, the event lists of event types and the database's own lists reach hundreds of
// kilobytes in a large import, and on pages of their own took a page fault for every 4 KB. Larger
// blocks are mapped on their own in whole huge pages, which the kernel moves when they grow
// instead of the allocator copying them (every event, every person of a large import).
enum class Storage { Heap, Chunks, Mapped };

Storage storageFor(std::size_t bytes)
{
    if (bytes < kHugePageChunkSize)
        return Storage::Heap;
    return bytes <= kHugePageSize ? Storage::Chunks : Storage::Mapped;
}

std::size_t chunksFor(std::size_t bytes) { return (bytes + kHugePageChunkSize - 1) / kHugePageChunkSize; }

// The size of the mapping of a mapped block of `bytes`; a function of the size alone, so that a
// block is always unmapped and remapped with the size it was mapped with.
std::size_t mappedSize(std::size_t bytes) { return (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize; }

// Anonymous memory of `bytes` (whole huge pages) starting at a huge page boundary, so that every
// huge page in it can be one.
void* mapAligned(std::size_t bytes)
{
    const std::size_t slack = kHugePageSize;
    void* mapped = ::mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + slack - 1) / slack * slack;
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::size_t after = start + bytes + slack - (aligned + bytes); after > 0)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), after);
    return reinterpret_cast<void*>(aligned);
}

void* mapBlock(std::size_t bytes)
{
    const std::size_t size = mappedSize(bytes);
    void* block = mapAligned(size);
    AdviseHugePages(block, size);
    return block;
}

// A mapped block with the size of another: shrinking stays in place; growing moves the pages
// (never copying them) to memory aligned as a block of the new size is.
void* remapBlock(void* block, std::size_t oldBytes, std::size_t newBytes)
{
    const std::size_t oldSize = mappedSize(oldBytes);
    const std::size_t newSize = mappedSize(newBytes);
    if (newSize == oldSize)
        return block;
    if (newSize < oldSize) {
        if (::mremap(block, oldSize, newSize, 0) == MAP_FAILED)
            throw std::bad_alloc();
        return block;
    }
    void* target = mapAligned(newSize);
    void* moved = ::mremap(block, oldSize, newSize, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (moved == MAP_FAILED) {
        ::munmap(target, newSize);
        throw std::bad_alloc();
    }
    AdviseHugePages(moved, newSize);
    return moved;
}

// A run of chunks with room for another size: shrinking gives back the chunks at its end; growing
// takes a new run, since the chunks after a run are other blocks'.
void* resizeChunks(void* block, std::size_t oldBytes, std::size_t newBytes, std::size_t usedBytes)
{
    const std::size_t oldCount = chunksFor(oldBytes);
    const std::size_t newCount = chunksFor(newBytes);
    if (newCount <= oldCount) {
        if (newCount < oldCount)
            FreeHugePageChunks(static_cast<std::byte*>(block) + newCount * kHugePageChunkSize, oldCount - newCount);
        return block;
    }
    void* resized = AllocateHugePageChunks(newCount);
    std::memcpy(resized, block, usedBytes);
    FreeHugePageChunks(block, oldCount);
    return resized;
}

void* heapBlock(std::size_t bytes)
{
    void* block = std::malloc(bytes);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

}  // namespace

void* AllocateListBlock(std::size_t bytes)
{
    switch (storageFor(bytes)) {
    case Storage::Heap:
        return heapBlock(bytes);
    case Storage::Chunks:
        return AllocateHugePageChunks(chunksFor(bytes));
    case Storage::Mapped:
        break;
    }
    return mapBlock(bytes);
}

void* ResizeListBlock(void* block, std::size_t oldBytes, std::size_t newBytes, std::size_t usedBytes)
{
    const Storage storage = storageFor(oldBytes);
    if (storage == storageFor(newBytes)) {
        switch (storage) {
        case Storage::Heap:
            if (void* resized = std::realloc(block, newBytes))
                return resized;
            throw std::bad_alloc();
        case Storage::Chunks:
            return resizeChunks(block, oldBytes, newBytes, usedBytes);
        case Storage::Mapped:
            break;
        }
        return remapBlock(block, oldBytes, newBytes);
    }
    void* resized = AllocateListBlock(newBytes);
    std::memcpy(resized, block, usedBytes);
    FreeListBlock(block, oldBytes);
    return resized;
}

void FreeListBlock(void* block, std::size_t bytes) noexcept
{
    switch (storageFor(bytes)) {
    case Storage::Heap:
        std::free(block);
        return;
    case Storage::Chunks:
        FreeHugePageChunks(block, chunksFor(bytes));
        return;
    case Storage::Mapped:
        break;
    }
    ::munmap(block, mappedSize(bytes));
}

}  // namespace orvane::genealogy::detail
