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

}  // namespace orvane::genealogy
