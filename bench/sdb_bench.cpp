// Spatial database storage: the page cache's hit path, and a sequential table scan through the
// cache with its read-ahead, against plain positioned reads of the same file as the floor.
#include "engine/core/sdb/file_page_cache.h"
#include "engine/core/sdb/sdb_catalogue.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace orvane::engine;

constexpr const char* kTableName = "Scan";
constexpr int kRows = 20000;
// 20,000 rows of 600 bytes make 12,000,000 bytes of row data per scan. The byte counters below use
// this figure.
constexpr std::size_t kRowSize = 600;

// A file of one table with kRows rows, built once per run in the temporary folder.
class ScanFile {
public:
    // A function-local static is built on the first call and destroyed at program exit, after
    // every benchmark. Its destructor then removes the folder.
    static const ScanFile& Get()
    {
        static const ScanFile file;
        return file;
    }

    ~ScanFile()
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing inside a destructor.
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::string& Path() const { return path_; }

private:
    ScanFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-sdb-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why the string's writable buffer is
        // passed.
        folder_ = ::mkdtemp(pattern.data());
        path_ = folder_ + "/MapData.sdb";
        TGFilePageCache cache;
        cache.SetDataFile(path_);
        cache.Open();
        TGSDBSysRoot root(cache);
        TGSDBTable table(root, std::string(), kTableName);
        // Every row is the same 600 bytes.
        const std::vector<std::byte> row(kRowSize, std::byte{0x5A});
        for (int i = 0; i < kRows; ++i)
            table.AddRow(row);
    }

    std::string folder_;
    std::string path_;
};

void BM_PageCacheHit(benchmark::State& state)
{
    TGFilePageCache cache;
    cache.SetDataFile(ScanFile::Get().Path());
    // Read-only is requested because the benchmarks only read the file.
    cache.SetReadOnlyRequested(true);
    cache.Open();
    constexpr std::uint32_t pages = 64;
    // Each of the first 64 pages is locked once and released, so the timed loop finds them in the
    // cache.
    for (std::uint32_t page = 1; page <= pages; ++page)
        TGPage warm(cache, page);
    std::uint32_t page = 1;
    for (auto _ : state) {
        TGPage locked(cache, page);
        benchmark::DoNotOptimize(locked.Data()[0]);
        // Pages cycle through 1 to 64. After 64 the value wraps to 64 % 64 + 1 = 1.
        page = page % pages + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageCacheHit);

void BM_TableScanWithReadAhead(benchmark::State& state)
{
    TGFilePageCache cache;
    cache.SetDataFile(ScanFile::Get().Path());
    cache.SetReadOnlyRequested(true);
    cache.Open();
    TGSDBSysRoot root(cache);
    auto object = root.FindObject("TGSDBTable", kTableName);
    auto& table = static_cast<TGSDBTable&>(*object);
    std::vector<std::byte> buffer(kRowSize);
    for (auto _ : state) {
        // Cold cache: every page comes from the file through the read buffer.
        cache.ClearCache(false);
        std::size_t bytes = 0;
        // ReadRowBuf's returned byte counts are summed so the reads cannot be discarded.
        table.ForEachRow([&](RowId row) { bytes += table.ReadRowBuf(row, buffer); });
        benchmark::DoNotOptimize(bytes);
    }
    // Each iteration is counted as 20,000 × 600 = 12,000,000 bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kRows * kRowSize));
}
BENCHMARK(BM_TableScanWithReadAhead)->Unit(benchmark::kMillisecond);

void BM_PlainPreadFloor(benchmark::State& state)
{
    const int file = ::open(ScanFile::Get().Path().c_str(), O_RDONLY | O_CLOEXEC);
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(ScanFile::Get().Path()));
    std::vector<std::byte> page(8192);
    for (auto _ : state) {
        std::size_t total = 0;
        // Reads 8192-byte blocks from offset 4096 to the end of the file. The last block may be
        // short, so pread's own count is summed.
        for (std::size_t offset = 4096; offset < size; offset += page.size())
            total += static_cast<std::size_t>(::pread(file, page.data(), page.size(), static_cast<off_t>(offset)));
        benchmark::DoNotOptimize(total);
    }
    ::close(file);
    // This reports the same row-data figure as the scan, so the two byte rates compare directly,
    // even though this loop reads whole blocks.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kRows * kRowSize));
}
BENCHMARK(BM_PlainPreadFloor)->Unit(benchmark::kMillisecond);

}  // namespace
