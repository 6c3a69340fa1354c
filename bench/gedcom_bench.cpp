// GEDCOM import of synthetic files of 10,000 and 100,000 people: time, MB/s and peak memory.
// The goals: the 100,000-person file (about 45 MB) in under 0.5 s on one core, with a peak
// under six times the file's size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "genealogy/gedcom/gedcom_parser.h"
#include "genealogy/gedcom/gedcom_reader.h"
#include "genealogy/gen_database.h"
#include "bench/hundred_thousand_tree.h"
#include "import_measure.h"

namespace {

using namespace orvane::genealogy;

// Made once per size and kept for the run of the program.
const std::filesystem::path& SyntheticFile(int people)
{
    static std::map<int, std::filesystem::path> files;
    auto& path = files[people];
    if (path.empty()) {
        path = std::filesystem::temp_directory_path() / ("orvane_bench_" + std::to_string(people) + ".ged");
        orvane::bench::WriteSyntheticGedcomFile(path, {people, 42});
    }
    return path;
}

void BM_GedcomImport(benchmark::State& state)
{
    orvane::bench::MeasureImport(state, SyntheticFile(static_cast<int>(state.range(0))), [](const std::filesystem::path& path) {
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
    orvane::bench::MeasureImport(state, SyntheticFile(static_cast<int>(state.range(0))), [](const std::filesystem::path& path) {
        auto file = std::make_unique<TGedcomFile>();
        file->LoadFromFile(path, tags);
        return file;
    });
}

}  // namespace

BENCHMARK(BM_GedcomImport)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_GedcomParse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
