#include "genealogy/gen_list.h"

#include <algorithm>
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

bool isMapped(std::size_t bytes) { return bytes >= MappedFrom; }

std::size_t pageRounded(std::size_t bytes)
{
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void* mapBlock(std::size_t bytes)
{
    const std::size_t rounded = pageRounded(bytes);
    void* block = ::mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    AdviseHugePages(block, rounded);
    return block;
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
    if (isMapped(oldBytes) && isMapped(newBytes)) {
        const std::size_t rounded = pageRounded(newBytes);
        void* moved = ::mremap(block, pageRounded(oldBytes), rounded, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
        AdviseHugePages(moved, rounded);
        return moved;
    }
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
        ::munmap(block, pageRounded(bytes));
    else
        std::free(block);
}

}  // namespace orvane::genealogy::detail
