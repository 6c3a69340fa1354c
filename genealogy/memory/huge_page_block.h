#pragma once

// Memory for the structures a large import fills by the megabyte. Fresh pages are faulted in
// one at a time; a block offered for huge pages takes one fault per 2 MB instead of one per
// 4 KB, and faulting in fresh memory is a large share of importing a large file.

#include <cstddef>

namespace orvane::genealogy {

inline constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// A block of at least `bytes`, rounded up to whole huge pages, aligned to one and offered for
// huge pages. Freed with std::free. Throws std::bad_alloc when there is no memory.
void* AllocateHugePageBlock(std::size_t bytes);

// Offers `bytes` at `block` (page-aligned memory of the caller's) for huge pages when it spans
// at least one. Only advice: nothing happens when the kernel refuses.
void AdviseHugePages(void* block, std::size_t bytes) noexcept;

// The blocks that structures grow by once they are large: cut from huge pages that every such
// structure shares. A huge page is faulted in (and cleared) whole, so a structure with huge pages
// of its own leaves most of its last one unused; sharing them leaves at most one part-used huge
// page in all. A freed chunk is handed out again before fresh memory is, and a huge page whose
// chunks are all free goes back to the system once a few such pages are kept for reuse.
inline constexpr std::size_t kHugePageChunkSize = std::size_t{256} << 10;

// `count` chunks in a row (one to a huge page's worth), aligned to the chunk size. They hold
// whatever they held when they were last freed. Safe to call from any thread. Throws
// std::bad_alloc when there is no memory.
void* AllocateHugePageChunks(std::size_t count);
// Gives back chunks as AllocateHugePageChunks handed them out: all of them at once.
void FreeHugePageChunks(void* chunks, std::size_t count) noexcept;

inline void* AllocateHugePageChunk() { return AllocateHugePageChunks(1); }
inline void FreeHugePageChunk(void* chunk) noexcept { FreeHugePageChunks(chunk, 1); }

}  // namespace orvane::genealogy
