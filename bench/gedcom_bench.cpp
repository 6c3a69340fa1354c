// GEDCOM import of synthetic files of 10,000 and 100,000 people: time, MB/s and peak memory.
// The goals: the 100,000-person file (about 45 MB) in under 0.5 s on one core, with a peak
// under six times the file's size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "genealogy/gedcom/gedcom_parser.h"
#include "genealogy/gedcom/gedcom_reader.h"
#include "genealogy/gedcom/gedcom_synthetic.h"
#include "genealogy/gen_database.h"

namespace {

using namespace orvane::genealogy;

// Made once per size and kept for the run of the program.
const std::filesystem::path& SyntheticFile(int people)
{
    static std::map<int, std::filesystem::path> files;
    auto& path = files[people];
    if (path.empty()) {
        path = std::filesystem::temp_directory_path() / ("orvane_bench_" + std::to_string(people) + ".ged");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        WriteSyntheticGedcom(out, {people, 42});
    }
    return path;
}

// The kernel counts the resident high-water mark from the moment "5" is written to clear_refs;
// reading it after the work gives the work's own peak.
long ResidentKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Hands freed heap back first, so that what an earlier run left resident does not hide this
// run's own growth.
void ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

template <typename Work>
void MeasureImport(benchmark::State& state, Work work)
{
    const auto& path = SyntheticFile(static_cast<int>(state.range(0)));
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    long peakKilobytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeak();
        const long before = ResidentKilobytes("VmRSS:");
        state.ResumeTiming();
        auto result = work(path);
        state.PauseTiming();
        peakKilobytes = std::max(peakKilobytes, ResidentKilobytes("VmHWM:") - before);
        result.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(fileBytes) * state.iterations());
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes) * 1024 / 1e6;
    state.counters["peak_per_file_size"] = static_cast<double>(peakKilobytes) * 1024 / fileBytes;
}

void BM_GedcomImport(benchmark::State& state)
{
    MeasureImport(state, [](const std::filesystem::path& path) {
        auto database = std::make_unique<TGenDatabase>();
        if (!database->Open(path.string(), GenReaderClass<TGedcomReader>()))
            throw std::runtime_error(database->LastError());
        return database;  // freed outside the timing: freeing is not part of an import
    });
}

void BM_GedcomParse(benchmark::State& state)
{
    static const TGedcomTagSet tags{"HEAD", "TRLR", "INDI", "FAM", "NAME", "SEX", "BIRT", "DEAT", "DATE", "PLAC",
                                    "HUSB", "WIFE", "CHIL", "FAMS", "FAMC"};
    MeasureImport(state, [](const std::filesystem::path& path) {
        auto file = std::make_unique<TGedcomFile>();
        file->LoadFromFile(path, tags);
        return file;
    });
}

}  // namespace

BENCHMARK(BM_GedcomImport)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_GedcomParse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
