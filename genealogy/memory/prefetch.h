#pragma once

// Asking for memory before it is read, for the importers' hash tables, which look up hundreds of
// thousands of keys in tables larger than the cache.

namespace orvane::genealogy {

// Starts loading the cache line at `at`. GCC 12 emits no instruction for __builtin_prefetch in
// the reader (the call survives to its last tree pass and vanishes when expanded), so x86 gets
// the instruction itself.
inline void PrefetchForReading(const void* at)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(at)));
#else
    __builtin_prefetch(at);
#endif
}

}  // namespace orvane::genealogy
