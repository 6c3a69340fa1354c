#include "genealogy/gen_list.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

#include "genealogy/huge_page_block.h"

namespace orvane::genealogy::detail {
namespace {

// Blocks from this size on are mapped on their own: the kernel then moves their pages when they
// grow instead of the allocator copying them to fresh memory (the name lists, the event lists of
// event types and the database's own lists reach megabytes in a large import).
constexpr std::size_t MappedFrom = std::size_t{256} << 10;

// From this size on a mapped block takes whole huge pages, aligned to one and offered for huge
// pages: the lists of a large import (every event, every person, the events of a type) fill tens
// of megabytes one pointer after another, and took a page fault for every 4 KB of them.
constexpr std::size_t HugeFrom = kHugePageSize / 2;

bool isMapped(std::size_t bytes) { return bytes >= MappedFrom; }

// The size of the mapping of a mapped block of `bytes`; a function of the size alone, so that a
// block is always unmapped and remapped with the size it was mapped with.
std::size_t mappedSize(std::size_t bytes)
{
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t unit = bytes >= HugeFrom ? kHugePageSize : page;
    return (bytes + unit - 1) / unit * unit;
}

// Anonymous memory of `bytes` (a multiple of the page size), starting at a huge page boundary
// when it spans huge pages, so that every whole huge page in it can be one.
void* mapAligned(std::size_t bytes)
{
    const std::size_t slack = bytes >= HugeFrom ? kHugePageSize : 0;
    void* mapped = ::mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = slack == 0 ? start : (start + slack - 1) / slack * slack;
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

void* heapBlock(std::size_t bytes)
{
    void* block = std::malloc(bytes);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

}  // namespace

void* AllocateListBlock(std::size_t bytes) { return isMapped(bytes) ? mapBlock(bytes) : heapBlock(bytes); }

void* ResizeListBlock(void* block, std::size_t oldBytes, std::size_t newBytes)
{
    if (isMapped(oldBytes) && isMapped(newBytes))
        return remapBlock(block, oldBytes, newBytes);
    if (!isMapped(oldBytes) && !isMapped(newBytes)) {
        void* resized = std::realloc(block, newBytes);
        if (resized == nullptr)
            throw std::bad_alloc();
        return resized;
    }
    void* resized = AllocateListBlock(newBytes);
    std::memcpy(resized, block, std::min(oldBytes, newBytes));
    FreeListBlock(block, oldBytes);
    return resized;
}

void FreeListBlock(void* block, std::size_t bytes) noexcept
{
    if (isMapped(bytes))
        ::munmap(block, mappedSize(bytes));
    else
        std::free(block);
}

}  // namespace orvane::genealogy::detail
