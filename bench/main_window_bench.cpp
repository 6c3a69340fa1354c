// The main window opening an atlas of 100,000 people, made as scripts/run.sh makes one: `orvtool
// gedcom-gen --people 100000`, then `orvtool atlas-new` with the build's gazetteer (one marker set
// of everyone). Measured from OpenDocument until the map has drawn and the Family Explorer shows
// its home page. Goal: under 0.4 s. ORVANE_BENCH_ATLAS names another atlas to open instead (the
// million-person path of bench/million_people_path.sh).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "atlas/core/util/file_system.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/map/map_frame.h"
#include "bench/hundred_thousand_tree.h"
#include "genealogy/gen_database.h"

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
    ~LargeAtlas() { atlas::DeleteFolderTree(folder); }
};

// The atlas file, or an empty path when the build has no orvtool or gazetteer to make it.
const fs::path& LargeAtlasFile()
{
    static const LargeAtlas made = [] {
        LargeAtlas atlas;
        if (const char* given = std::getenv("ORVANE_BENCH_ATLAS"); given != nullptr && *given != '\0') {
            atlas.file = given;
            return atlas;
        }
        const fs::path tool = BuildFolder() / "tools/orvtool/orvtool";
        const fs::path gedcom = atlas.folder / "people.ged";
        const fs::path target = atlas.folder / "people.orvl";
        const std::string quiet = " >/dev/null 2>&1";
        bench::WriteSyntheticGedcomFile(gedcom, bench::kHundredThousandPeople);
        if (std::system(("'" + tool.string() + "' atlas-new --genealogy '" + gedcom.string() + "' --out '" +
                         target.string() + "'" + quiet)
                            .c_str()) == 0)
            atlas.file = target;
        return atlas;
    }();
    return made.file;
}

void BM_MainWindowOpenDocument(benchmark::State& state)
{
    const fs::path& file = LargeAtlasFile();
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
    for (auto _ : state) {
        window.OpenDocument(file);
        window.Map().Globe().Paint();
        QApplication::processEvents();
    }
    state.counters["people"] = static_cast<double>(window.Data().Database()->Individuals.GetCount());
    state.counters["goal_s"] = 0.4;
}
BENCHMARK(BM_MainWindowOpenDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
