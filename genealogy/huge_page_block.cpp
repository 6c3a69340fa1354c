/*
 * Allocates memory aligned to and sized in whole huge pages, then advises the kernel through
 * madvise where MADV_HUGEPAGE exists.
 */
#include "genealogy/huge_page_block.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace orvane::genealogy {

void* AllocateHugePageBlock(std::size_t bytes)
{
    // Example: 5,000,000 bytes rounds up to 3 huge pages, which is 6,291,456 bytes.
    const std::size_t rounded = (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    void* block = std::aligned_alloc(kHugePageSize, rounded);
    if (block == nullptr)
        throw std::bad_alloc();
    AdviseHugePages(block, rounded);
    return block;
}

void AdviseHugePages([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) noexcept
{
#if defined(MADV_HUGEPAGE)
    // Blocks smaller than one huge page get no advice, and madvise's result is ignored.
    if (bytes >= kHugePageSize)
        ::madvise(block, bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace orvane::genealogy
