// Geocoding: 1,000 distinct place texts of a synthetic GEDCOM file through the geocoding rule,
// against the built "PlaceDB.dat" when there is one, else a generated gazetteer of 100,000
// places; total, p50 and p99 per place. Goals: under 0.5 s in all, p50 at most 0.1 ms.
// And the wizard's loop over 20,000 places with its process page on screen (offscreen), in
// places per second; goal: at least 2,000 per second.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "atlas/core/geocode/geocoding.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/geocode/geocoding_run.h"
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/wizard/wizard.h"
#include "bench/hundred_thousand_tree.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"
#include "places/place_db.h"
#include "places/place_db_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;

// Two parent steps take <build>/bench/orvane_bench to <build>; if the link can't be read the path
// is empty and later lookups become relative to the working directory.
fs::path BuildFolder()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

// 100,000 places with made-up names under 50 countries, 1,000 states and 10,000 counties.
std::vector<std::byte> GeneratedGazetteer()
{
    std::mt19937 random(11);
    // Joins two to four of the 18 lowercase syllables and capitalises the first letter, so many
    // names repeat.
    const auto name = [&random] {
        static const char* syllables[] = {"ka", "lo", "mer", "vin", "dal", "ton", "ber", "ash", "ford",
                                          "ley", "wick", "ham", "ro", "sa", "tel", "bury", "field", "wood"};
        std::string text;
        const int count = 2 + static_cast<int>(random() % 3);
        for (int i = 0; i < count; ++i)
            text += syllables[random() % std::size(syllables)];
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
        return text;
    };
    std::uniform_real_distribution<double> latitude(-60, 70), longitude(-180, 180);
    places::TPlaceDBWriter writer;
    std::vector<std::size_t> counties;
    // 50 countries, each with 20 states, each with 10 counties: 1,000 states and 10,000 counties,
    // whose identifiers are kept as parents for the places below.
    for (int c = 0; c < 50; ++c) {
        const auto country = writer.AddPlace(name(), latitude(random), longitude(random), 1);
        for (int s = 0; s < 20; ++s) {
            const auto state = writer.AddPlace(name(), latitude(random), longitude(random), 2, country);
            for (int k = 0; k < 10; ++k)
                counties.push_back(writer.AddPlace(name(), latitude(random), longitude(random), 3, state));
        }
    }
    for (int p = 0; p < 100'000; ++p)
        writer.AddPlace(name(), latitude(random), longitude(random), 150, counties[random() % counties.size()]);
    return writer.Build(20260101);
}

const places::TPlaceDB& Gazetteer()
{
    // Made on the first call and kept: the built PlaceDB.dat when it exists, otherwise the
    // generated one, so both benchmarks search the same gazetteer.
    static const places::TPlaceDB db = [] {
        const fs::path shipped = BuildFolder() / "app" / "PlaceDB.dat";
        std::error_code error;
        if (fs::exists(shipped, error))
            return places::TPlaceDB(shipped);
        return places::TPlaceDB(GeneratedGazetteer());
    }();
    return db;
}

// Up to 1,000 distinct place texts of a synthetic GEDCOM file, in the file's order.
const std::vector<std::string>& PlaceTexts()
{
    static const std::vector<std::string> texts = [] {
        genealogy::TGenDatabase database;
        bench::ImportSyntheticTree(database, {20'000, 23});
        std::vector<std::string> result;
        std::set<std::string> seen;
        // Stops at 1,000 texts or at the end of the places, whichever comes first; fewer places
        // give fewer texts.
        for (std::size_t i = 0; i < database.Places.GetCount() && result.size() < 1000; ++i) {
            std::string text = database.Places.GetItem(i)->GetFullName();
            // The set's insert reports false for a text already seen, so only its first place
            // gives the text its position.
            if (seen.insert(text).second)
                result.push_back(std::move(text));
        }
        return result;
    }();
    return texts;
}

void BM_GeocodeRule(benchmark::State& state)
{
    const places::TPlaceDB& gazetteer = Gazetteer();
    const std::vector<std::string>& texts = PlaceTexts();
    std::vector<double> times;
    times.reserve(texts.size());
    std::size_t found = 0;
    double total = 0;
    for (auto _ : state) {
        // Times and matches are reset each pass, so the counters below report the last pass only.
        times.clear();
        found = 0;
        // A new search each pass, so no pass starts with the results of the last.
        atlas::TPlaceSearch search;
        search.SetPlaceDB(&gazetteer);
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& text : texts) {
            const auto before = std::chrono::steady_clock::now();
            search.SetText(text, false);
            found += search.SelectedResult() != nullptr ? 1 : 0;
            // Each text is timed alone, in milliseconds, for the percentiles.
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        }
        total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::ranges::sort(times);
    // Index is p times the count, capped at the last: with 1,000 times p50 is element 500 and p99
    // element 990; no times gives 0.
    const auto percentile = [&times](double p) {
        return times.empty() ? 0.0 : times[std::min(times.size() - 1, static_cast<std::size_t>(p * times.size()))];
    };
    state.counters["places"] = static_cast<double>(texts.size());
    state.counters["matched"] = static_cast<double>(found);
    state.counters["total_s"] = total;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
}
BENCHMARK(BM_GeocodeRule)->Unit(benchmark::kMillisecond)->Iterations(3);

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "orvane_bench";
    static char* argv[] = {name, nullptr};
    // Made once and kept to the end of the program; argc and argv are static because QApplication
    // keeps references to them. Offscreen unless a platform is already chosen.
    static std::unique_ptr<QApplication> application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *application;
}

void BM_WizardGeocodingLoop(benchmark::State& state)
{
    // The widgets below need the application to exist first.
    Application();
    const places::TPlaceDB& gazetteer = Gazetteer();
    const std::vector<std::string>& texts = PlaceTexts();
    double perSecond = 0;
    for (auto _ : state) {
        // Building the places, the wizard and the targets is paused out of the timing.
        state.PauseTiming();
        // 20,000 places, the texts taken round by round, so that no text follows itself.
        genealogy::TGenDatabase database;
        genealogy::TGenReader builder(database);
        for (int i = 0; i < 20'000; ++i)
            builder.AddPlaceWithCoords(i + 1, texts[static_cast<std::size_t>(i) % texts.size()], 0, 0, false, false);
        atlas::TvkWizard wizard;
        auto* page = new atlas::TvkWizardProcessPage(&wizard);
        // Shown at its size so the process page is drawn while the loop runs.
        wizard.resize(492, 356);
        wizard.show();
        atlas::TfrmGeocodeMatch match(&wizard);
        match.PlaceSearch()->SetPlaceDB(&gazetteer);
        atlas::TEventPump pump;
        const std::vector<atlas::TGeocodeTarget> targets = atlas::GeocodeTargets(database);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        atlas::RunWizardGeocoding(targets, *page, match, pump);
        // Timed with its own clock too, to give places per second; with one iteration that is the
        // one pass.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        perSecond = static_cast<double>(targets.size()) / seconds;
    }
    state.counters["places_per_s"] = perSecond;
}
BENCHMARK(BM_WizardGeocodingLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
