// The nearby places report at scale: around London, within 100 miles, the shipped gazetteer's
// places and every event of a 100,000-person synthetic genealogy whose places lie around it.
// Goal: the rows built and sorted in under 0.5 s; "rows_per_s" is the rate.
//
// The gazetteer is the shipped "PlaceDB.dat" of this build (scripts/build-placedb.sh); without it
// the benchmark says so and does not run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "atlas/core/placetools/nearby_report.h"
#include "bench/hundred_thousand_tree.h"
#include "genealogy/gen_database.h"
#include "places/place_db.h"

namespace {

using namespace orvane;
namespace fs = std::filesystem;

fs::path ShippedGazetteer()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "app" / "PlaceDB.dat";
}

// The synthetic tree of 100,000 people, its places spread over southern England and the
// Channel, about a third of them within 100 miles of London.
std::unique_ptr<genealogy::TGenDatabase> HundredThousandPeopleAroundLondon()
{
    return bench::SyntheticTree(bench::kHundredThousandPeopleSeed42, bench::TPlaceSpread{3, 49.5, 54.5, -4.5, 3.5});
}

void BM_NearbyReportAroundLondon(benchmark::State& state)
{
    const fs::path gazetteerFile = ShippedGazetteer();
    if (!fs::is_regular_file(gazetteerFile)) {
        state.SkipWithError("PlaceDB.dat not built: run scripts/build-placedb.sh");
        return;
    }
    const places::TPlaceDB gazetteer{gazetteerFile};
    const auto database = HundredThousandPeopleAroundLondon();
    atlas::TNearbyReportSettings settings;
    settings.OriginName = "London";
    settings.OriginLatitude = 51.5074;
    settings.OriginLongitude = -0.1278;
    settings.Distance = 100;
    atlas::TNearbyReportSources sources;
    sources.PlaceDB = &gazetteer;
    sources.Genealogy = database.get();
    sources.Units = places::DistanceUnits::Miles;
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::vector<atlas::TNearbyRow> report = atlas::BuildNearbyReport(settings, sources);
        rows = report.size();
        benchmark::DoNotOptimize(report.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["goal_ms"] = 500;
}

}  // namespace

BENCHMARK(BM_NearbyReportAroundLondon)->Unit(benchmark::kMillisecond)->UseRealTime();
