// The main window opening an atlas of 100,000 people, made as scripts/run.sh makes one: `orvtool
// gedcom-gen --people 100000`, then `orvtool atlas-new` with the build's gazetteer (one marker set
// of everyone), as it is (a sphere) and saved as a Mercator map over Europe. Measured as a user
// waits: from OpenDocument, through the window's event loop (the map renders there in pieces),
// until the globe has finished the first picture of the opened atlas's view, the one the window
// then shows. Each round also imports the GEDCOM file the atlas
// was made from, as the import wizard reads it: the floor. Goal: the open within 1.5x the import
// of the same round (the median of the rounds' ratios, printed beside the goal), since the
// program's own file should read about as fast as the file it was made from.
// ORVANE_BENCH_ATLAS names another atlas to open instead (the million-person path of
// bench/million_people_path.sh), and ORVANE_BENCH_GEDCOM the file it was made from.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "atlas/core/options/atlas_options.h"
#include "atlas/core/util/file_system.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/map/map_frame.h"
#include "bench/hundred_thousand_tree.h"
#include "bench/map_view.h"
#include "bench/timing.h"
#include "engine/core/globe/globe.h"
#include "genealogy/gen_database.h"
#include "genealogy/genealogy_readers.h"
#include "genealogy/reader_registry.h"

namespace {

using namespace orvane;
namespace fs = std::filesystem;

// The build folder: this program is <build>/bench/orvane_bench.
fs::path BuildFolder()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

struct LargeAtlas {
    fs::path folder = atlas::CreateTempFolder();
    fs::path file;
    fs::path gedcom;  // the file the atlas was made from; empty when not known
    ~LargeAtlas() { atlas::DeleteFolderTree(folder); }
};

// The atlas file, or an empty path when the build has no orvtool or gazetteer to make it.
const LargeAtlas& LargeAtlasFile()
{
    static const LargeAtlas made = [] {
        LargeAtlas atlas;
        if (const char* given = std::getenv("ORVANE_BENCH_ATLAS"); given != nullptr && *given != '\0') {
            atlas.file = given;
            if (const char* gedcom = std::getenv("ORVANE_BENCH_GEDCOM"); gedcom != nullptr)
                atlas.gedcom = gedcom;
            return atlas;
        }
        const fs::path tool = BuildFolder() / "tools/orvtool/orvtool";
        const fs::path gedcom = atlas.folder / "people.ged";
        const fs::path target = atlas.folder / "people.orvl";
        const std::string quiet = " >/dev/null 2>&1";
        bench::WriteSyntheticGedcomFile(gedcom, bench::kHundredThousandPeople);
        if (std::system(("'" + tool.string() + "' atlas-new --genealogy '" + gedcom.string() + "' --out '" +
                         target.string() + "'" + quiet)
                            .c_str()) == 0) {
            atlas.file = target;
            atlas.gedcom = gedcom;
        }
        return atlas;
    }();
    return made;
}

// Seconds to import the GEDCOM file into a fresh genealogy, as the import wizard reads it (the
// freeing of the genealogy after it not counted); 0 when it does not import.
double ImportSeconds(const fs::path& gedcom)
{
    genealogy::RegisterGenealogyReaders();
    const genealogy::TGenReaderInfo* reader = genealogy::FindGenReaderForFile(gedcom.filename().string());
    if (reader == nullptr)
        return 0;
    auto database = std::make_unique<genealogy::TGenDatabase>();
    const auto start = std::chrono::steady_clock::now();
    if (!database->Open(gedcom.string(), reader->ReaderClass))
        return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the event loop until the globe finished a picture after the `before`-th one and nothing of
// its current view is left to draw; false when that takes over five minutes.
bool WaitForFinishedPicture(const engine::TGGlobe& globe, std::uint64_t before)
{
    QElapsedTimer waited;
    waited.start();
    while (globe.FinishedPictures() == before || globe.NeedsRender() || globe.RenderUnderWay()) {
        if (waited.elapsed() > 300'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The window takes the finished picture in its next paint.
    QCoreApplication::processEvents();
    return true;
}

// A copy of the atlas that opens as a Mercator map over Europe, away from meridian 0: made through
// the window as a user makes it (the shape in the atlas options, the map moved, the atlas saved).
fs::path MercatorCopy(atlas::TfrmMain& window, const fs::path& atlasFile)
{
    const fs::path copy = atlasFile.parent_path() / (atlasFile.stem().string() + "-mercator.orvl");
    std::error_code error;
    if (fs::exists(copy, error))
        return copy;
    fs::copy_file(atlasFile, copy, error);
    if (error)
        return {};
    window.OpenDocument(copy);
    window.Map().Options().Shape = atlas::msMercator;
    window.Map().ApplyOptions();
    bench::ShowEurope(window.Map().Globe());
    const bool saved = window.FileSave();
    window.CloseDocument();
    return saved ? copy : fs::path();
}

void BM_MainWindowOpenDocument(benchmark::State& state, bool mercator)
{
    fs::path file = LargeAtlasFile().file;
    const fs::path& gedcom = LargeAtlasFile().gedcom;
    if (file.empty()) {
        state.SkipWithError("orvtool could not make the atlas (build orvtool and the data files first)");
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "orvane_bench";
    char* argv[] = {name, nullptr};
    // A widget application of this measurement's own, ended before it returns.
    const auto application = QCoreApplication::instance() == nullptr ? std::make_unique<QApplication>(argc, argv) : nullptr;
    atlas::TfrmMain window(atlas::TMainWindowSetup{});
    window.resize(1200, 800);
    window.show();
    engine::TGGlobe& globe = window.Map().Globe();
    // The window's own picture of the view it opened with, out of the way of the first round.
    WaitForFinishedPicture(globe, 0);
    if (mercator) {
        file = MercatorCopy(window, file);
        if (file.empty()) {
            state.SkipWithError("the Mercator copy of the atlas could not be made");
            return;
        }
        while (globe.NeedsRender() || globe.RenderUnderWay())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    double waited = 0;
    std::vector<double> imports, ratios;
    for (auto _ : state) {
        const std::uint64_t before = globe.FinishedPictures();
        const auto start = std::chrono::steady_clock::now();
        window.OpenDocument(file);
        if (!WaitForFinishedPicture(globe, before)) {
            state.SkipWithError("the map of the opened atlas was not drawn within five minutes");
            return;
        }
        const double opened = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        waited += opened;
        if (!gedcom.empty()) {
            state.PauseTiming();
            const double imported = ImportSeconds(gedcom);
            if (imported > 0) {
                imports.push_back(imported);
                ratios.push_back(opened / imported);
            }
            state.ResumeTiming();
        }
    }
    state.counters["people"] = static_cast<double>(window.Data().Database()->Individuals.GetCount());
    state.counters["open_s"] = benchmark::Counter(waited, benchmark::Counter::kAvgIterations);
    if (!ratios.empty()) {
        state.counters["import_s"] = bench::Median(imports);
        state.counters["open/import"] = bench::Median(ratios);
        state.counters["open/import_goal"] = 1.5;
    }
}
BENCHMARK_CAPTURE(BM_MainWindowOpenDocument, sphere, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_MainWindowOpenDocument, mercator, true)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
