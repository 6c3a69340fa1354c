// The importers of foreign files (Legacy's Jet 4 files, the maker's version 3 dBASE tables and
// version 4 SQLite files, PAF 5 files and Family Tree Maker compound files) on the synthetic
// tree of 10,000 and 100,000 people, beside the GEDCOM reader on the same tree: time and peak
// memory. The goals: each within 3 times the GEDCOM reader ("times_gedcom"), and nothing
// quadratic: 100,000 people at most 12 times the time of 10,000 ("times_10k", reported on the
// 100,000 runs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "fixtures/genealogy/fixture_formats.h"
#include "genealogy/gen_database.h"
#include "genealogy/genealogy_readers.h"
#include "genealogy/reader_registry.h"
#include "bench/hundred_thousand_tree.h"
#include "import_measure.h"

namespace {

using namespace orvane::genealogy;
namespace fixtures = orvane::genealogy::fixtures;

struct Written {
    std::filesystem::path file;
    double bytes = 0;  // every file of the format, tables beside the family file included
};

// The tree in a format ("ged" for GEDCOM), written once per size into a folder of its own.
const Written& TreeFile(const std::string& format, int people)
{
    static std::map<std::pair<std::string, int>, Written> files;
    Written& written = files[{format, people}];
    if (!written.file.empty())
        return written;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("orvane_bench_tables_" + format + "_" + std::to_string(people));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    written.file = folder / ("tree." + format);
    if (format == "ged") {
        orvane::bench::WriteSyntheticGedcomFile(written.file, {people, 42});
    } else {
        TGenDatabase tree;
        orvane::bench::ImportSyntheticTree(tree, {people, 42});
        fixtures::FindFixtureFormat(format)->Write(tree, written.file.string());
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        written.bytes += static_cast<double>(entry.file_size());
    return written;
}

// The registered reader whose masks take files of this extension.
TGenReaderClass ReaderFor(const std::string& format)
{
    RegisterGenealogyReaders();
    const TGenReaderInfo* reader = FindGenReaderForFile("tree." + format);
    if (reader == nullptr)
        throw std::runtime_error("No registered reader reads ." + format + " files");
    return reader->ReaderClass;
}

std::unique_ptr<TGenDatabase> Import(const std::string& format, const std::filesystem::path& file)
{
    auto database = std::make_unique<TGenDatabase>();
    if (!database->Open(file.string(), ReaderFor(format)))
        throw std::runtime_error(database->LastError());
    return database;
}

// Seconds of one import, measured once per format and size and kept for the ratios.
double ImportSeconds(const std::string& format, int people)
{
    static std::map<std::pair<std::string, int>, double> seconds;
    auto [found, added] = seconds.try_emplace({format, people}, 0.0);
    if (added) {
        const auto& written = TreeFile(format, people);
        const auto start = std::chrono::steady_clock::now();
        auto database = Import(format, written.file);
        found->second = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return found->second;
}

void BM_TableImport(benchmark::State& state, const std::string& format)
{
    const int people = static_cast<int>(state.range(0));
    const Written& written = TreeFile(format, people);
    orvane::bench::MeasureImport(
        state, written.file, [&](const std::filesystem::path& file) { return Import(format, file); }, written.bytes);
    const double seconds = ImportSeconds(format, people);
    state.counters["times_gedcom"] = seconds / ImportSeconds("ged", people);
    if (people == 100'000)
        state.counters["times_10k"] = seconds / ImportSeconds(format, 10'000);
}

}  // namespace

BENCHMARK_CAPTURE(BM_TableImport, gedcom, std::string("ged"))->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TableImport, legacy_jet4, std::string("fdb"))->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TableImport, velquist3_dbase, std::string("vqt"))->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TableImport, velquist4_sqlite, std::string("vqtc"))->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TableImport, paf5, std::string("paf"))->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TableImport, family_tree_maker, std::string("ftw"))->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
