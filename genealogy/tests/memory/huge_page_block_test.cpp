#include "genealogy/memory/huge_page_block.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orvane::genealogy {
namespace {

constexpr std::size_t ChunksPerPage = kHugePageSize / kHugePageChunkSize;

// Chunks taken together, each marked with the run's number at both ends, so that two runs
// sharing room would show.
struct ChunkRun {
    std::byte* start;
    std::size_t count;
    std::uint32_t number;

    void mark() const
    {
        for (std::size_t i = 0; i < count; ++i) {
            std::byte* const chunk = start + i * kHugePageChunkSize;
            std::memcpy(chunk, &number, sizeof number);
            std::memcpy(chunk + kHugePageChunkSize - sizeof number, &number, sizeof number);
        }
    }

    bool marked() const
    {
        for (std::size_t i = 0; i < count; ++i) {
            const std::byte* const chunk = start + i * kHugePageChunkSize;
            std::uint32_t first = 0;
            std::uint32_t last = 0;
            std::memcpy(&first, chunk, sizeof first);
            std::memcpy(&last, chunk + kHugePageChunkSize - sizeof last, sizeof last);
            if (first != number || last != number)
                return false;
        }
        return true;
    }
};

ChunkRun Take(std::size_t count, std::uint32_t number)
{
    const ChunkRun run{static_cast<std::byte*>(AllocateHugePageChunks(count)), count, number};
    run.mark();
    return run;
}

void ExpectPlaced(const ChunkRun& run)
{
    const auto offset = reinterpret_cast<std::uintptr_t>(run.start) % kHugePageSize;
    EXPECT_EQ(offset % kHugePageChunkSize, 0u) << "run " << run.number;
    EXPECT_LE(offset / kHugePageChunkSize + run.count, ChunksPerPage) << "run " << run.number << " leaves its page";
    if (run.count * 2 >= ChunksPerPage) {
        EXPECT_EQ(offset, 0u) << "run " << run.number << " of half a page or more starts the page";
    }
}

// Runs of every length, over more pages than are kept for reuse when all are freed; some freed
// and taken again with other lengths, then all, then taken afresh.
TEST(HugePageChunks, KeepEveryRunApartWhileOthersAreFreedAndTakenAgain)
{
    constexpr std::size_t lengths[] = {1, 3, 1, 8, 2, 4, 1, 5, 7, 1, 6, 2};
    std::vector<ChunkRun> runs;
    for (std::uint32_t i = 0; i < 60; ++i) {
        runs.push_back(Take(lengths[i % std::size(lengths)], i));
        ExpectPlaced(runs.back());
    }
    for (std::uint32_t i = 0; i < runs.size(); i += 3) {
        FreeHugePageChunks(runs[i].start, runs[i].count);
        runs[i] = Take(lengths[(i + 5) % std::size(lengths)], 1000 + i);
        ExpectPlaced(runs[i]);
    }
    for (const ChunkRun& run : runs)
        ASSERT_TRUE(run.marked()) << "run " << run.number;

    for (const ChunkRun& run : runs)
        FreeHugePageChunks(run.start, run.count);
    runs.clear();
    for (std::uint32_t i = 0; i < 40; ++i)
        runs.push_back(Take(lengths[(i + 1) % std::size(lengths)], 2000 + i));
    for (const ChunkRun& run : runs) {
        ASSERT_TRUE(run.marked()) << "run " << run.number;
        ExpectPlaced(run);
        FreeHugePageChunks(run.start, run.count);
    }
}

// A run taken whole may be given back in parts, as a list gives back the end of its block.
TEST(HugePageChunks, GiveBackTheEndOfARunOnItsOwn)
{
    const ChunkRun whole = Take(ChunksPerPage, 1);
    const ChunkRun tail{whole.start + 5 * kHugePageChunkSize, ChunksPerPage - 5, 1};
    FreeHugePageChunks(tail.start, tail.count);
    const ChunkRun next = Take(ChunksPerPage - 5, 2);
    const ChunkRun head{whole.start, 5, 1};
    EXPECT_TRUE(head.marked());
    EXPECT_TRUE(next.marked());
    FreeHugePageChunks(head.start, head.count);
    FreeHugePageChunks(next.start, next.count);
}

}  // namespace
}  // namespace orvane::genealogy
