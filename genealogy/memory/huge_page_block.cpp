#include "genealogy/memory/huge_page_block.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace orvane::genealogy {
namespace {

// Free chunks are hidden from the address sanitizer, so that using one after its free shows
// there as it would in a block of its own.
void markFree([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes) noexcept
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
}

void markInUse([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes) noexcept
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
}

// The huge pages chunks are cut from, each with a bit per chunk that is free.
class ChunkPool {
public:
    // `count` chunks in a row, within one huge page.
    void* allocate(std::size_t count)
    {
        const Chunks run = runOf(count);
        const std::lock_guard lock(mutex_);
        const auto page = pageWithRoom(run);
        Chunks& free = page->second;
        if (free == AllFree)
            --freePages_;
        const int first = firstRun(free, run);
        free &= ~(run << first);
        if (free == 0)
            --pagesWithRoom_;
        std::byte* const chunk = page->first + static_cast<std::size_t>(first) * kHugePageChunkSize;
        markInUse(chunk, count * kHugePageChunkSize);
        return chunk;
    }

    void release(void* chunk, std::size_t count) noexcept
    {
        auto* const at = static_cast<std::byte*>(chunk);
        std::byte* const start = at - reinterpret_cast<std::uintptr_t>(at) % kHugePageSize;
        const std::lock_guard lock(mutex_);
        const auto page = pages_.find(start);
        Chunks& free = page->second;
        if (free == 0)
            ++pagesWithRoom_;
        free |= runOf(count) << ((at - start) / static_cast<std::ptrdiff_t>(kHugePageChunkSize));
        markFree(at, count * kHugePageChunkSize);
        hint_ = page;
        if (free != AllFree)
            return;
        if (freePages_ < KeptFreePages) {
            ++freePages_;
            return;
        }
        markInUse(start, kHugePageSize);
        std::free(start);
        pages_.erase(page);
        --pagesWithRoom_;
        hint_ = pages_.end();
    }

private:
    using Chunks = std::uint32_t;
    using Pages = std::map<std::byte*, Chunks>;
    static constexpr std::size_t ChunksPerPage = kHugePageSize / kHugePageChunkSize;
    static_assert(kHugePageSize % kHugePageChunkSize == 0 && ChunksPerPage <= 32);
    static constexpr Chunks AllFree = static_cast<Chunks>((std::uint64_t{1} << ChunksPerPage) - 1);
    static constexpr int Spare = static_cast<int>(sizeof(Chunks) * 8 - ChunksPerPage);  // unused high bits
    // Freed pages kept for the structures an import makes after freeing others (8 MB).
    static constexpr std::size_t KeptFreePages = 4;

    static Chunks runOf(std::size_t count) { return static_cast<Chunks>((std::uint64_t{1} << count) - 1); }

    // Where the first run of free chunks as long as `run` starts, or -1. A run of half a page or
    // more starts at the page's start, so that what it leaves free is one run, not two.
    static int firstRun(Chunks free, Chunks run)
    {
        const int last = std::popcount(run) * 2 >= static_cast<int>(ChunksPerPage) ? 0 : std::countl_zero(run) - Spare;
        for (int first = 0; first <= last; ++first)
            if ((free & (run << first)) == run << first)
                return first;
        return -1;
    }

    // The page a chunk was last freed to or cut from, when it has room, since it nearly always
    // has; any other page with room; a new page when none has.
    Pages::iterator pageWithRoom(Chunks run)
    {
        if (hint_ != pages_.end() && firstRun(hint_->second, run) >= 0)
            return hint_;
        if (pagesWithRoom_ > 0) {
            for (auto page = pages_.begin(); page != pages_.end(); ++page)
                if (firstRun(page->second, run) >= 0)
                    return hint_ = page;
        }
        return hint_ = addPage();
    }

    Pages::iterator addPage()
    {
        auto* const start = static_cast<std::byte*>(AllocateHugePageBlock(kHugePageSize));
        Pages::iterator page;
        try {
            page = pages_.emplace(start, AllFree).first;
        } catch (...) {
            std::free(start);
            throw;
        }
        markFree(start, kHugePageSize);
        ++pagesWithRoom_;
        ++freePages_;
        return page;
    }

    std::mutex mutex_;
    Pages pages_;
    Pages::iterator hint_ = pages_.end();
    std::size_t pagesWithRoom_ = 0;
    std::size_t freePages_ = 0;  // pages whose chunks are all free
};

// Never destroyed: structures that outlive other static objects may still give chunks back.
ChunkPool& chunkPool()
{
    static ChunkPool* const pool = new ChunkPool;
    return *pool;
}

}  // namespace

void* AllocateHugePageBlock(std::size_t bytes)
{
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
    if (bytes >= kHugePageSize)
        ::madvise(block, bytes, MADV_HUGEPAGE);
#endif
}

void* AllocateHugePageChunks(std::size_t count)
{
    if (count == 0 || count > kHugePageSize / kHugePageChunkSize)
        throw std::bad_alloc();
    return chunkPool().allocate(count);
}

void FreeHugePageChunks(void* chunks, std::size_t count) noexcept { chunkPool().release(chunks, count); }

}  // namespace orvane::genealogy
