// The atlas's routines that run once per row of an import or an export.
// The goals: SplitCSVLine over 100,000 place rows at 100 MB/s or more; a 100,000 x 6 grid
// exported to text and XML in under 0.3 s each and to HTML in under 0.5 s; 60,000 rows to a
// spreadsheet in under 1 s. Each export also reports how it compares with copying the same
// texts into a string (the floor no export can beat) as "per_copy".
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "atlas/core/export/grid_export.h"
#include "atlas/core/export/grid_writers.h"
#include "atlas/core/util/csv_line.h"
#include "atlas/core/util/file_system.h"

namespace {

using namespace orvane::atlas;

// Rows as the comma-separated place import sees them: names, some quoted with commas, numbers.
const std::vector<std::string>& PlaceRows()
{
    static const std::vector<std::string> rows = [] {
        std::vector<std::string> made;
        made.reserve(100'000);
        for (int i = 0; i < 100'000; ++i) {
            made.push_back("\"St. Mary" + std::to_string(i) + ", Whitechapel\",London,Middlesex,England," +
                           std::to_string(51.5 + i * 1e-6) + "," + std::to_string(-0.06 - i * 1e-6) +
                           ",\"Parish of \"\"Old\"\" Town\",1850");
        }
        return made;
    }();
    return rows;
}

void BM_SplitCSVLinePlaceRows(benchmark::State& state)
{
    const auto& rows = PlaceRows();
    std::size_t bytes = 0;
    for (const auto& row : rows)
        bytes += row.size();
    std::vector<std::string> fields;
    for (auto _ : state) {
        for (const auto& row : rows) {
            fields.clear();
            SplitCSVLine(row, fields);
            benchmark::DoNotOptimize(fields.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_SplitCSVLinePlaceRows)->Unit(benchmark::kMillisecond);

// A grid of place-list texts, made once.
const GridTable& Grid(std::size_t rows)
{
    static std::map<std::size_t, GridTable> grids;
    GridTable& grid = grids[rows];
    if (grid.Columns.empty()) {
        grid.Columns = {"Place", "Latitude", "Longitude", "Country", "Events", "Notes"};
        grid.Rows.reserve(rows);
        for (std::size_t i = 0; i < rows; ++i) {
            grid.Rows.push_back({"Caf\xC3\xA9 & Bar " + std::to_string(i), "51\xC2\xB0 30' 26.46\" N",
                                 "0\xC2\xB0 7' " + std::to_string(i % 60) + ".00\" W", "England", std::to_string(i % 97),
                                 i % 3 == 0 ? "<none>" : "Baptism, 1850"});
        }
    }
    return grid;
}

// The time to copy every text of the grid into one string: what any export must at least do.
double CopySeconds(const GridTable& grid)
{
    const auto start = std::chrono::steady_clock::now();
    std::string all;
    for (const auto& row : grid.Rows)
        for (const auto& cell : row)
            all += cell;
    benchmark::DoNotOptimize(all.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunExport(benchmark::State& state, GridExportFormat format)
{
    const GridTable& grid = Grid(static_cast<std::size_t>(state.range(0)));
    const std::filesystem::path folder = CreateTempFolder();
    const std::filesystem::path file = folder / ("grid." + std::string(ExportExtension(format)));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ExportGrid(grid, format, file, "Places");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    state.counters["per_copy"] = seconds / static_cast<double>(state.iterations()) / CopySeconds(grid);
    DeleteFolderTree(folder);
}

void BM_ExportText(benchmark::State& state) { RunExport(state, GridExportFormat::Text); }
void BM_ExportXml(benchmark::State& state) { RunExport(state, GridExportFormat::Xml); }
void BM_ExportHtml(benchmark::State& state) { RunExport(state, GridExportFormat::Html); }
void BM_ExportXls(benchmark::State& state) { RunExport(state, GridExportFormat::Xls); }

BENCHMARK(BM_ExportText)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportXml)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportHtml)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportXls)->Arg(60'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
