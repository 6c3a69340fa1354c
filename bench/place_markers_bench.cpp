// The place-marker editor on a set of 100,000 markers (the size a place import makes): the
// grid's refresh and a read of every cell (what an export reads), a sort by date (goal under
// 100 ms) and by latitude, and deleting or moving 50,000 selected rows (goal under 50 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_marker_grid_rules.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/qt/editors/place_markers_model.h"

namespace {

using namespace orvane;
using atlas::TPlaceMarkersDataSource;

// Also the size EveryOtherRow and BM_GridReadEveryCell assume, so a MarkerSet built with another
// count would not match their row numbers.
constexpr int kMarkers = 100000;

// A list holding one set of `count` markers with scattered dates and coordinates.
struct MarkerSet {
    // The fixed seed 7 makes every MarkerSet hold the same markers, so runs and iterations
    // compare. Names repeat every 977 markers ("Place 0" again at i = 977), so Name holds
    // duplicates.
    explicit MarkerSet(int count = kMarkers)
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> year(1600, 2000);
        std::uniform_int_distribution<int> month(0, 12);
        std::uniform_real_distribution<double> latitude(-80, 80);
        std::uniform_real_distribution<double> longitude(-179, 179);
        for (int i = 0; i < count; ++i) {
            auto marker = std::make_unique<atlas::TPlaceMarker>();
            marker->Label = "Marker " + std::to_string(i);
            marker->Name = "Place " + std::to_string(i % 977);
            marker->Date.Date1 = {static_cast<std::int16_t>(year(random)), static_cast<std::uint8_t>(month(random)), 0,
                                  genealogy::TDateQualifier::None};
            marker->SetLatitude(latitude(random));
            marker->SetLongitude(longitude(random));
            set.Add(std::move(marker));
        }
    }
    // The order of these two members matters: members are initialised in declaration order, so
    // list exists before AddItem makes set inside it, and both exist before the constructor body
    // adds the markers.
    atlas::TOVMapItemList list{nullptr, nullptr};
    atlas::TOVPlaceMarkers& set = list.AddItem<atlas::TOVPlaceMarkers>();
};

// Every other row: 50,000 of 100,000, as scattered as a selection gets.
std::vector<int> EveryOtherRow()
{
    // Rows 0, 2, 4, … 99,998, in ascending order: 50,000 rows.
    std::vector<int> rows;
    for (int row = 0; row < kMarkers; row += 2)
        rows.push_back(row);
    return rows;
}

// Each iteration calls DataChanged, then reads every column of the first 40 rows through model
// indexes, so the time covers a refresh plus one screen's worth of cells.
void BM_GridRefreshAndFirstScreen(benchmark::State& state)
{
    MarkerSet markers;
    TPlaceMarkersDataSource model;
    model.SetPlaceMarkers(&markers.set);
    for (auto _ : state) {
        model.DataChanged();
        for (int row = 0; row < 40; ++row)
            for (int column = 0; column < TPlaceMarkersDataSource::kColumnCount; ++column)
                benchmark::DoNotOptimize(model.index(row, column).data());
    }
}
BENCHMARK(BM_GridRefreshAndFirstScreen)->Unit(benchmark::kMillisecond);

// No refresh here: each iteration reads 100,000 rows times kColumnCount cells.
void BM_GridReadEveryCell(benchmark::State& state)
{
    MarkerSet markers;
    TPlaceMarkersDataSource model;
    model.SetPlaceMarkers(&markers.set);
    for (auto _ : state)
        for (int row = 0; row < kMarkers; ++row)
            for (int column = 0; column < TPlaceMarkersDataSource::kColumnCount; ++column)
                benchmark::DoNotOptimize(model.index(row, column).data());
}
BENCHMARK(BM_GridReadEveryCell)->Unit(benchmark::kMillisecond);

// The sort key arrives as an int in range(0) and is cast back. The set is rebuilt with timing
// paused before each sort, because a sort reorders it and the next iteration would otherwise get
// already sorted input. Its destruction is also kept out of the measure.
void BM_Sort(benchmark::State& state)
{
    const auto key = static_cast<atlas::TPlaceMarkerSortKey>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto markers = std::make_unique<MarkerSet>();
        state.ResumeTiming();
        atlas::SortPlaceMarkers(markers->set, key);
        state.PauseTiming();
        markers.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Sort)
    ->Arg(static_cast<int>(atlas::TPlaceMarkerSortKey::Date))
    ->Arg(static_cast<int>(atlas::TPlaceMarkerSortKey::Latitude))
    ->Arg(static_cast<int>(atlas::TPlaceMarkerSortKey::Label))
    ->Unit(benchmark::kMillisecond);

// A fresh set each iteration, because TakeAt leaves only 50,000 markers behind. Whatever TakeAt
// returns is a temporary destroyed at the end of that statement, so its release is inside the
// timed part.
void BM_DeleteHalfOfTheRows(benchmark::State& state)
{
    const std::vector<int> rows = EveryOtherRow();
    for (auto _ : state) {
        state.PauseTiming();
        auto markers = std::make_unique<MarkerSet>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(markers->set.TakeAt(rows));
        state.PauseTiming();
        markers.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteHalfOfTheRows)->Unit(benchmark::kMillisecond);

// Unlike the sort and delete benchmarks, the set is built once and kept. Each iteration moves the
// same row positions within the order the previous one left. MoveDownTarget is called inside the
// loop, so its cost is timed too.
void BM_MoveHalfOfTheRowsDown(benchmark::State& state)
{
    const std::vector<int> rows = EveryOtherRow();
    MarkerSet markers;
    for (auto _ : state)
        benchmark::DoNotOptimize(atlas::MoveSelectedTo(markers.set, rows, *atlas::MoveDownTarget(rows)));
}
BENCHMARK(BM_MoveHalfOfTheRowsDown)->Unit(benchmark::kMillisecond);

}  // namespace
