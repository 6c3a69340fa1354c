// Window searches over the R-tree of a layer, built by single inserts and by bulk loading, beside
// SQLite's R-tree module (rtree_i32) on the same rectangles and windows and a brute-force scan as
// the floor; single inserts against bulk loading; and walking a whole layer with its chains
// decoded. At the end a table gives the search times side by side with their ratios. SQLite takes part when the program is built with ORVANE_BENCH_SQLITE
// and linked with libsqlite3.

#include "engine/core/base/stream.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/sdb/sdb_data_link.h"
#include "engine/core/sdb/spatial_database.h"

#include <benchmark/benchmark.h>

#if defined(ORVANE_BENCH_SQLITE)
#include <sqlite3.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <tuple>

#include <time.h>
#include <unistd.h>

namespace {

using namespace orvane::engine;
namespace fs = std::filesystem;

// Globals of this file are built before, and destroyed after, everything the benchmarks create
// lazily, so the closing summary can still use them.
const fs::path gFolder = fs::temp_directory_path() / ("orvane-layers-bench-" + std::to_string(::getpid()));
std::map<std::tuple<std::size_t, int, std::string>, double> gTimings;

fs::path benchFolder()
{
    fs::create_directories(gFolder);
    return gFolder;
}

// 80% points, 20% areas of 0.01 to 5 degrees a side, some of them across the 180-degree meridian.
std::vector<TGMER> rectangles(std::size_t count)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> longitude(-180, 180);
    std::uniform_real_distribution<double> latitude(-85, 85);
    std::uniform_real_distribution<double> side(0.01, 5);
    std::uniform_int_distribution<int> kind(0, 99);
    std::vector<TGMER> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int k = kind(random);
        if (k < 80) {
            result.push_back(MakeMER(DegreesToPointLL(longitude(random), latitude(random)).Longitude,
                                     DegreesToPointLL(0, latitude(random)).Latitude, 1, 1));
        } else {
            const double west = k < 82 ? 178 + side(random) / 5 : longitude(random);
            result.push_back(DegreesToMER(west > 180 ? west - 360 : west, latitude(random), side(random), side(random)));
        }
    }
    return result;
}

// Square windows covering a share of the world's 360 x 180 degrees, spread over it.
std::vector<TGMER> windows(double share)
{
    const double side = std::min(std::sqrt(share * 360 * 180), 170.0);
    std::mt19937 random(99);
    std::uniform_real_distribution<double> west(-180, 180 - side);
    std::uniform_real_distribution<double> south(-85, 85 - std::min(side, 170.0));
    std::vector<TGMER> result;
    for (int i = 0; i < 64; ++i)
        result.push_back(DegreesToMER(west(random), south(random), side, std::min(side, 170.0)));
    return result;
}

double shareOf(int code) { return code == 0 ? 0.0001 : code == 1 ? 0.01 : 0.1; }

// One open database per size, filled once and kept for all benchmarks of that size.
struct Fixture {
    std::vector<TGMER> mers;
    std::unique_ptr<TGSpatialDatabase> db;
    TGSDBLayer* layer = nullptr;      // filled by single inserts
    TGSDBLayer* bulkLayer = nullptr;  // the same rectangles, bulk loaded
};

std::vector<TGRTreeEntry> entriesOf(const std::vector<TGMER>& mers)
{
    std::vector<TGRTreeEntry> entries;
    entries.reserve(mers.size());
    for (std::size_t i = 0; i < mers.size(); ++i)
        entries.push_back({mers[i], static_cast<std::uint32_t>(i + 1)});
    return entries;
}

Fixture& fixture(std::size_t count)
{
    static std::map<std::size_t, Fixture> fixtures;
    auto& f = fixtures[count];
    if (f.db)
        return f;
    f.mers = rectangles(count);
    f.db = std::make_unique<TGSpatialDatabase>();
    f.db->SetDataSourceName((benchFolder() / ("tree-" + std::to_string(count) + ".sdb")).string());
    f.db->SetActive(true);
    TGGuid guid;
    f.layer = &f.db->CreateLayer("bench", guid);
    auto& tree = f.layer->RTree();
    for (std::size_t i = 0; i < f.mers.size(); ++i)
        tree.Insert(f.mers[i], static_cast<std::uint32_t>(i + 1));
    TGGuid bulkGuid;
    f.bulkLayer = &f.db->CreateLayer("bulk", bulkGuid);
    f.bulkLayer->RTree().BulkLoad(entriesOf(f.mers));
    f.db->Flush();
    // The page cache is given room for both trees, as SQLite's tree and the brute-force scan
    // have their data in memory too. With the default 1,024 frames a search that reaches every
    // leaf of the million-rectangle tree reads most pages from the file again each time.
    const std::size_t treePages = tree.PageCount() + f.bulkLayer->RTree().PageCount();
    f.db->SetPageCacheSize(std::max(f.db->PageCacheSize(), treePages + 256));
    return f;
}

// Mean time of one window search, by engine, size and window share, for the closing table.
std::map<std::tuple<std::size_t, int, std::string>, double>& timings() { return gTimings; }

// The CPU time this thread has used: on a shared machine wall clocks measure the neighbours.
double threadCpuMicroseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

template <typename Search>
void runSearches(benchmark::State& state, const char* engine, Search search)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const int shareCode = static_cast<int>(state.range(1));
    const auto boxes = windows(shareOf(shareCode));
    std::size_t found = 0;
    for (const auto& box : boxes)  // warm the cache
        found += search(box);
    std::size_t searches = 0;
    const double start = threadCpuMicroseconds();
    for (auto _ : state) {
        found += search(boxes[searches % boxes.size()]);
        ++searches;
    }
    const double taken = threadCpuMicroseconds() - start;
    benchmark::DoNotOptimize(found);
    timings()[{count, shareCode, engine}] = taken / static_cast<double>(std::max<std::size_t>(searches, 1));
    state.counters["found_per_search"] = static_cast<double>(found) / static_cast<double>(searches + boxes.size());
}

void BM_RTreeWindowSearch(benchmark::State& state)
{
    auto& f = fixture(static_cast<std::size_t>(state.range(0)));
    runSearches(state, "rtree", [&](const TGMER& box) {
        std::size_t n = 0;
        f.layer->RTree().ForEachInMER(box, 0, [&n](std::uint32_t, bool&) { ++n; });
        return n;
    });
}

void BM_BulkLoadedRTreeWindowSearch(benchmark::State& state)
{
    auto& f = fixture(static_cast<std::size_t>(state.range(0)));
    runSearches(state, "bulk", [&](const TGMER& box) {
        std::size_t n = 0;
        f.bulkLayer->RTree().ForEachInMER(box, 0, [&n](std::uint32_t, bool&) { ++n; });
        return n;
    });
}

void BM_BruteForceWindowSearch(benchmark::State& state)
{
    auto& f = fixture(static_cast<std::size_t>(state.range(0)));
    runSearches(state, "brute", [&](const TGMER& box) {
        std::size_t n = 0;
        for (const auto& mer : f.mers)
            n += MERIntersects(mer, box) ? 1 : 0;
        return n;
    });
}

#if defined(ORVANE_BENCH_SQLITE)
struct SqliteTree {
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    ~SqliteTree()
    {
        sqlite3_finalize(query);
        sqlite3_close(db);
    }
};

SqliteTree& sqliteFixture(std::size_t count)
{
    static std::map<std::size_t, std::unique_ptr<SqliteTree>> trees;
    auto& tree = trees[count];
    if (tree)
        return *tree;
    tree = std::make_unique<SqliteTree>();
    const auto path = (benchFolder() / ("sqlite-" + std::to_string(count) + ".db")).string();
    sqlite3_open(path.c_str(), &tree->db);
    sqlite3_exec(tree->db, "PRAGMA journal_mode=OFF; CREATE VIRTUAL TABLE r USING rtree_i32(id, x0, x1, y0, y1);",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(tree->db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(tree->db, "INSERT INTO r VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
    const auto& mers = fixture(count).mers;
    std::int64_t row = 0;
    const auto add = [&](std::int64_t x0, std::int64_t x1, const TGMER& mer) {
        sqlite3_bind_int64(insert, 1, ++row);
        sqlite3_bind_int64(insert, 2, x0);
        sqlite3_bind_int64(insert, 3, x1);
        sqlite3_bind_int64(insert, 4, mer.Bottom);
        sqlite3_bind_int64(insert, 5, MERTop(mer));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    };
    // A rectangle across 180 degrees is stored as its two halves.
    for (const auto& mer : mers) {
        const std::int64_t right = MERRight(mer);
        if (right > GU180Degrees) {
            add(mer.Left, GU180Degrees, mer);
            add(-GU180Degrees, right - GU360Degrees, mer);
        } else {
            add(mer.Left, right, mer);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(tree->db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(tree->db, "SELECT count(*) FROM r WHERE x1 >= ?1 AND x0 <= ?2 AND y1 >= ?3 AND y0 <= ?4", -1,
                       &tree->query, nullptr);
    return *tree;
}

void BM_SqliteRTreeWindowSearch(benchmark::State& state)
{
    auto& tree = sqliteFixture(static_cast<std::size_t>(state.range(0)));
    runSearches(state, "sqlite", [&](const TGMER& box) {
        sqlite3_bind_int64(tree.query, 1, box.Left);
        sqlite3_bind_int64(tree.query, 2, MERRight(box));
        sqlite3_bind_int64(tree.query, 3, box.Bottom);
        sqlite3_bind_int64(tree.query, 4, MERTop(box));
        std::size_t n = 0;
        if (sqlite3_step(tree.query) == SQLITE_ROW)
            n = static_cast<std::size_t>(sqlite3_column_int64(tree.query, 0));
        sqlite3_reset(tree.query);
        return n;
    });
}
BENCHMARK(BM_SqliteRTreeWindowSearch)->ArgsProduct({{100000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
#endif

BENCHMARK(BM_RTreeWindowSearch)->ArgsProduct({{100000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulkLoadedRTreeWindowSearch)->ArgsProduct({{100000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForceWindowSearch)->ArgsProduct({{100000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

void BM_RTreeBulkInsert(benchmark::State& state)
{
    const auto mers = rectangles(static_cast<std::size_t>(state.range(0)));
    int run = 0;
    for (auto _ : state) {
        const auto path = benchFolder() / ("insert-" + std::to_string(run++) + ".sdb");
        {
            TGSpatialDatabase db;
            db.SetDataSourceName(path.string());
            db.SetActive(true);
            TGGuid guid;
            auto& tree = db.CreateLayer("insert", guid).RTree();
            for (std::size_t i = 0; i < mers.size(); ++i)
                tree.Insert(mers[i], static_cast<std::uint32_t>(i + 1));
        }
        fs::remove(path);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RTreeBulkInsert)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same rectangles packed in one pass.
void BM_RTreeBulkLoad(benchmark::State& state)
{
    const auto entries = entriesOf(rectangles(static_cast<std::size_t>(state.range(0))));
    int run = 0;
    for (auto _ : state) {
        const auto path = benchFolder() / ("load-" + std::to_string(run++) + ".sdb");
        {
            TGSpatialDatabase db;
            db.SetDataSourceName(path.string());
            db.SetActive(true);
            TGGuid guid;
            db.CreateLayer("load", guid).RTree().BulkLoad(entries);
        }
        fs::remove(path);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RTreeBulkLoad)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A layer of polygons of 40 points each, walked record by record with its chains decoded.
void BM_LayerIterationWithChains(benchmark::State& state)
{
    static TGSpatialDatabase db;
    static TGSDBLayer* layer = nullptr;
    const auto count = static_cast<std::size_t>(state.range(0));
    if (layer == nullptr) {
        db.SetDataSourceName((benchFolder() / "iterate.sdb").string());
        db.SetActive(true);
        TGGuid guid;
        layer = &db.CreateLayer("iterate", guid);
        const auto mers = rectangles(count);
        for (std::size_t i = 0; i < count; ++i) {
            TGChainStore chains;
            auto ring = std::make_unique<TGPointStore>();
            for (int p = 0; p < 40; ++p)
                ring->Add({mers[i].Left + p * 1000, mers[i].Bottom + (p % 7) * 1000, 0});
            chains.Add(std::move(ring));
            TGMemoryStream stream;
            chains.SaveToStream(stream);
            TGSDBDataLink link(*layer, 0);
            link.SetKind(1);
            link.SetMER(chains.GetMER());
            link.SetCSL("Name " + std::to_string(i) + ",1");
            link.WriteChains(stream);
            link.Post();
        }
        db.Flush();
    }
    for (auto _ : state) {
        std::int64_t points = 0;
        layer->Objects().ForEachRow([&](RowId row) {
            TGSDBDataLink link(*layer, row);
            TGMemoryStream stream;
            link.ReadChains(stream);
            TGChainStore chains;
            chains.LoadFromStream(stream);
            points += chains.Chain(0).Count();
        });
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_LayerIterationWithChains)->Arg(20000)->Unit(benchmark::kMillisecond);

// Printed when the program ends: each search size and window with the three engines' mean
// times and the R-tree's ratios to the others.
struct Summary {
    ~Summary()
    {
        if (timings().empty())
            return;
        // "rtree" is the tree single inserts build, "bulk" the packed one; the goals are
        // rtree/brute at most 1 and bulk/sqlite at most 2.
        std::printf("\nwindow searches (mean CPU us per search)\n%-9s %-7s %10s %10s %10s %10s %12s %12s %12s\n", "objects",
                    "window", "rtree", "bulk", "sqlite", "brute", "rtree/brute", "bulk/sqlite", "bulk/brute");
        for (const std::size_t count : {std::size_t{100000}, std::size_t{1000000}})
            for (int share = 0; share < 3; ++share) {
                const auto get = [&](const char* engine) {
                    const auto found = timings().find({count, share, engine});
                    return found == timings().end() ? -1.0 : found->second;
                };
                const double rtree = get("rtree"), bulk = get("bulk"), sqlite = get("sqlite"), brute = get("brute");
                if (rtree < 0 && bulk < 0)
                    continue;
                const auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : -1.0; };
                std::printf("%-9zu %-7s %10.2f %10.2f %10.2f %10.2f %12.4f %12.3f %12.4f\n", count,
                            share == 0 ? "0.01%" : share == 1 ? "1%" : "10%", rtree, bulk, sqlite, brute,
                            ratio(rtree, brute), ratio(bulk, sqlite), ratio(bulk, brute));
            }
        std::error_code ignored;
        fs::remove_all(gFolder, ignored);
    }
} summary;

}  // namespace
