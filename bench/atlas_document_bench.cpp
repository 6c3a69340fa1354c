// Atlas files at scale: an atlas of the synthetic tree's 100,000 people with one marker set of
// everyone. Goals: opening (through placing the map markers) under 3 s and within 1.5x the
// import of the GEDCOM file the tree comes from, timed in the same round (open/import, the
// median of the rounds' ratios); saving under 5 s; peak memory of either under 1.5 GB. Each
// step's time is a counter (ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/util/file_system.h"
#include "bench/hundred_thousand_tree.h"
#include "bench/timing.h"
#include "genealogy/gedcom/gedcom_reader.h"
#include "import_measure.h"

namespace {

using namespace orvane;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Times every status of a save or an open.
class StepClock final : public atlas::ProgressReporter {
public:
    void SetTitle(std::string_view) override {}
    void SetStatus(std::string_view status) override
    {
        Stop();
        current_ = status;
        started_ = Clock::now();
    }
    void SetMax(int) override {}
    void StepIt() override {}
    void Stop()
    {
        if (!current_.empty())
            Milliseconds[current_] += std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
        current_.clear();
    }
    std::map<std::string, double> Milliseconds;

private:
    std::string current_;
    Clock::time_point started_;
};

struct BenchAtlas {
    fs::path folder = atlas::CreateTempFolder();
    fs::path file = folder / "people.orvl";
    fs::path gedcom = folder / "people.ged";  // the file the tree is imported from
    ~BenchAtlas() { atlas::DeleteFolderTree(folder); }
};

// Milliseconds to import the GEDCOM file into a fresh genealogy (its freeing not counted).
double ImportMilliseconds(const fs::path& gedcom)
{
    auto database = std::make_unique<genealogy::TGenDatabase>();
    const auto start = Clock::now();
    if (!database->Open(gedcom.string(), genealogy::GenReaderClass<genealogy::TGedcomReader>()))
        return 0;
    return bench::Milliseconds(start);
}

// The document with 100,000 people, geocoded places and a set of everyone.
void FillDocument(atlas::TData& data)
{
    bench::ImportSyntheticTree(data.Database(), bench::kHundredThousandPeopleSeed42, bench::kEurope);
    auto& set = data.MapItems().AddItem<atlas::TOVGenealogyMarkers>();
    set.SetTitle("Everyone");
    set.AllPeople = true;
    set.Rebuild();
}

BenchAtlas& SavedAtlas()
{
    static BenchAtlas atlasFile = [] {
        BenchAtlas made;
        bench::WriteSyntheticGedcomFile(made.gedcom, bench::kHundredThousandPeopleSeed42);
        atlas::TGlobeAtlasView view;
        atlas::TData data(view);
        FillDocument(data);
        if (!data.SaveToFile(made.file).Ok)
            throw std::runtime_error("the benchmark's atlas cannot be saved");
        return made;
    }();
    return atlasFile;
}

void Report(benchmark::State& state, const StepClock& steps, long peakKilobytes, double goalMs)
{
    for (const auto& [status, ms] : steps.Milliseconds)
        state.counters[status + " ms"] = ms / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
    state.counters["goal_ms"] = goalMs;
    state.counters["goal_peak_MB"] = 1536;
}

void BM_OpenAtlas(benchmark::State& state)
{
    const fs::path file = SavedAtlas().file;
    StepClock steps;
    long peak = 0;
    std::vector<double> imports, ratios;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<atlas::TGlobeAtlasView>();
        auto data = std::make_unique<atlas::TData>(*view);
        bench::ResetPeak();
        const long before = bench::ResidentKilobytes("VmRSS:");
        state.ResumeTiming();
        const auto start = Clock::now();
        if (!data->LoadFromFile(file, steps).Ok)
            state.SkipWithError("the atlas does not open");
        const double opened = bench::Milliseconds(start);
        steps.Stop();
        state.PauseTiming();
        peak = std::max(peak, bench::ResidentKilobytes("VmHWM:") - before);
        state.counters["people"] = static_cast<double>(data->Database().Individuals.GetCount());
        data.reset();
        // The floor, after the peak is taken: the import of the file the tree comes from.
        if (const double imported = ImportMilliseconds(SavedAtlas().gedcom); imported > 0) {
            imports.push_back(imported);
            ratios.push_back(opened / imported);
        }
        state.ResumeTiming();
    }
    Report(state, steps, peak, 3000);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
    state.counters["import_ms"] = bench::Median(imports);
    state.counters["open/import"] = bench::Median(ratios);
    state.counters["open/import_goal"] = 1.5;
}
BENCHMARK(BM_OpenAtlas)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveAtlas(benchmark::State& state)
{
    atlas::TGlobeAtlasView view;
    atlas::TData data(view);
    if (!data.LoadFromFile(SavedAtlas().file).Ok) {
        state.SkipWithError("the atlas does not open");
        return;
    }
    const fs::path target = SavedAtlas().folder / "saved.orvl";
    StepClock steps;
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::ResetPeak();
        const long before = bench::ResidentKilobytes("VmRSS:");
        state.ResumeTiming();
        if (!data.SaveToFile(target, steps).Ok)
            state.SkipWithError("the atlas is not saved");
        steps.Stop();
        state.PauseTiming();
        peak = std::max(peak, bench::ResidentKilobytes("VmHWM:") - before);
        state.ResumeTiming();
    }
    Report(state, steps, peak, 5000);
}
BENCHMARK(BM_SaveAtlas)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
