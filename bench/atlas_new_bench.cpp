// `orvtool atlas-new` of the 100,000-person benchmark file (`orvtool gedcom-gen --people 100000
// --seed 1`, as scripts/run.sh would take it: import, geocoding against the build's gazetteer, one
// marker set of everyone, saving), beside `orvtool import --summary` of the same file, the import
// alone, in the same round. Both run as child processes and are measured by the system: CPU time
// (user and system, all threads), the time the user waits, and peak resident memory. Goals:
// atlas-new within 5x the import ("new/import" in CPU time, "new/import_wall" in the time waited,
// medians of the rounds' ratios), and its peak under 4x the file's size. Saving deflates at level
// 9 on several threads, so the wait is shorter than the CPU time.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/core/util/file_system.h"
#include "bench/hundred_thousand_tree.h"
#include "bench/timing.h"

namespace {

namespace fs = std::filesystem;
using orvane::bench::Median;

// The build folder: this program is <build>/bench/orvane_bench.
fs::path BuildFolder()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

struct ChildCost {
    bool Finished = false;
    double CpuSeconds = 0;
    double WallSeconds = 0;
    double PeakMB = 0;
};

// Runs the program with its arguments, its output thrown away.
ChildCost RunProgram(const fs::path& program, const std::vector<std::string>& arguments)
{
    ChildCost cost;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        return cost;
    if (child == 0) {
        std::vector<char*> argv;
        std::string name = program.string();
        argv.push_back(name.data());
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (std::FILE* quiet = std::freopen("/dev/null", "w", stdout); quiet == nullptr)
            ::_exit(127);
        ::execv(name.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage used{};
    if (::wait4(child, &status, 0, &used) != child)
        return cost;
    cost.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.Finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    cost.CpuSeconds = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                      static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
    cost.PeakMB = static_cast<double>(used.ru_maxrss) * 1024 / 1e6;
    return cost;
}

void BM_AtlasNewBesideTheImport(benchmark::State& state)
{
    const fs::path tool = BuildFolder() / "tools/orvtool/orvtool";
    const fs::path gazetteer = BuildFolder() / "app/PlaceDB.dat";
    if (!fs::is_regular_file(tool) || !fs::is_regular_file(gazetteer)) {
        state.SkipWithError("orvtool or PlaceDB.dat not built (build orvtool and the data files first)");
        return;
    }
    const fs::path folder = orvane::atlas::CreateTempFolder();
    const fs::path gedcom = folder / "people.ged";
    const fs::path atlas = folder / "people.orvl";
    try {
        orvane::bench::WriteSyntheticGedcomFile(gedcom, orvane::bench::kHundredThousandPeople);
    } catch (const std::exception& error) {
        orvane::atlas::DeleteFolderTree(folder);
        state.SkipWithError(error.what());
        return;
    }
    const double fileMB = static_cast<double>(fs::file_size(gedcom)) / 1e6;
    std::vector<double> imports, news, ratios, wallRatios, peaks;
    for (auto _ : state) {
        const ChildCost import = RunProgram(tool, {"import", "--summary", gedcom.string()});
        const ChildCost made = RunProgram(tool, {"atlas-new", "--genealogy", gedcom.string(), "--placedb",
                                                 gazetteer.string(), "--out", atlas.string()});
        if (!import.Finished || !made.Finished) {
            state.SkipWithError("orvtool import or atlas-new failed");
            break;
        }
        imports.push_back(import.CpuSeconds);
        news.push_back(made.CpuSeconds);
        ratios.push_back(made.CpuSeconds / import.CpuSeconds);
        wallRatios.push_back(made.WallSeconds / import.WallSeconds);
        peaks.push_back(made.PeakMB);
    }
    orvane::atlas::DeleteFolderTree(folder);
    state.counters["file_MB"] = fileMB;
    state.counters["import_cpu_s"] = Median(imports);
    state.counters["new_cpu_s"] = Median(news);
    state.counters["new/import"] = Median(ratios);
    state.counters["new/import_goal"] = 5;
    state.counters["new/import_wall"] = Median(wallRatios);
    state.counters["new_peak_MB"] = Median(peaks);
    state.counters["peak/file"] = Median(peaks) / fileMB;
    state.counters["peak/file_goal"] = 4;
}

}  // namespace

BENCHMARK(BM_AtlasNewBesideTheImport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
