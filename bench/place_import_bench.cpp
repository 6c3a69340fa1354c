// Places in and out at scale. Goals:
// - 100,000 comma-separated rows read, made into place markers and added to a set in under 2 s
//   (and under 200 MB);
// - 60,000 spreadsheet rows read in under 2 s;
// - 200,000 placemarks written as KML in under 1.5 s, memory flat (the document is streamed).
// - a place file of 1,000,000 comma-separated rows imported as `orvtool import-places` does (rows
//   read, markers made, the set rebuilt and the atlas saved; every row has coordinates, so no
//   place is geocoded) in under 3 s and under 4 times the file's size in peak memory: it prints
//   the time beside goal_ms, beside its floor (the same rows read and thrown away, as
//   `orvtool import-rows` reads them, rows_read_only_ms) and beside its three steps, and
//   peak_per_file_size beside its goal, with the machine's load, and what the markers and then
//   the rebuilt set hold (held_after_markers_MB, held_after_rebuild_MB), the rest of the peak
//   being the save's.
// Each prints rows (or placemarks) per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/export/kml_writer.h"
#include "atlas/core/import/place_rows.h"
#include "atlas/core/import/text_data_reader.h"
#include "atlas/core/import/xls_text_reader.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "import_measure.h"
#include "timing.h"
#include "fixtures/atlas/xls_sheet_writer.h"

namespace {

using namespace orvane::atlas;

std::vector<std::vector<std::string>> PlaceTable(std::size_t rows)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> latitude(36, 60), longitude(-10, 30);
    std::vector<std::vector<std::string>> table{{"Label", "Date", "Place", "Latitude", "Longitude", "Visible"}};
    for (std::size_t row = 0; row < rows; ++row)
        table.push_back({"Marker " + std::to_string(row), std::to_string(1800 + row % 200),
                         "Town " + std::to_string(row % 5000) + ", County", std::to_string(latitude(random)),
                         std::to_string(longitude(random)), row % 7 == 0 ? "No" : "Yes"});
    return table;
}

void WriteCsvFile(const std::filesystem::path& path, std::size_t rows)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& row : PlaceTable(rows)) {
        for (std::size_t i = 0; i < row.size(); ++i)
            out << (i > 0 ? "," : "") << (row[i].find(',') != std::string::npos ? '"' + row[i] + '"' : row[i]);
        out << "\r\n";
    }
}

std::filesystem::path CsvFile()
{
    static const std::filesystem::path file = [] {
        const auto path = std::filesystem::temp_directory_path() / "orvane_place_import_bench.csv";
        WriteCsvFile(path, 100'000);
        return path;
    }();
    return file;
}

std::filesystem::path XlsFile()
{
    static const std::filesystem::path file = [] {
        const auto path = std::filesystem::temp_directory_path() / "orvane_place_import_bench.xls";
        fixtures::WriteXlsSheetFile(fixtures::XlsCellsOfTable(PlaceTable(60'000)), path);
        return path;
    }();
    return file;
}

void BM_ImportCsvRows(benchmark::State& state)
{
    const std::filesystem::path file = CsvFile();
    const LocaleFormats formats{'.', orvane::genealogy::DateOrder::DayMonth};
    std::size_t rows = 0;
    for (auto _ : state) {
        TOVMapItemList list(nullptr, nullptr);
        auto& set = list.AddItem<TOVPlaceMarkers>();
        TCommaTextReader reader(file);
        std::vector<std::string> headers;
        reader.ReadLine(headers);
        TPlaceFieldMatching matching(headers);
        matching.Prematch();
        rows = ImportPlaceRows(reader, matching, set, formats).Added;
        benchmark::DoNotOptimize(set.PlaceCount());
    }
    state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImportCsvRows)->Unit(benchmark::kMillisecond);

// What import-places holds until it ends: the atlas with its imported set.
struct ImportedAtlas {
    TGlobeAtlasView view;
    TData data{view};
};

// The machine's load over the last minute, as /proc/loadavg gives it.
std::string LoadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string load;
    loadavg >> load;
    return load;
}

// Reads every row of the file as `orvtool import-rows` does, keeping nothing: the floor of an
// import of the same file.
std::size_t ReadRowsOnly(const std::filesystem::path& path)
{
    TCommaTextReader reader(path);
    std::vector<std::string> fields;
    std::size_t rows = 0;
    while (reader.ReadLine(fields))
        ++rows;
    benchmark::DoNotOptimize(fields);
    return rows;
}

void BM_ImportPlacesMillionRows(benchmark::State& state)
{
    const auto file = std::filesystem::temp_directory_path() / "orvane_place_import_bench_1m.csv";
    const auto saved = std::filesystem::temp_directory_path() / "orvane_place_import_bench_1m.orvl";
    WriteCsvFile(file, 1'000'000);
    const LocaleFormats formats{'.', orvane::genealogy::DateOrder::DayMonth};
    std::size_t rows = 0;
    // The floor, in the same run: the rows read and thrown away (median of three).
    std::vector<double> floor;
    for (int pass = 0; pass < 3; ++pass) {
        const auto start = orvane::bench::Clock::now();
        benchmark::DoNotOptimize(ReadRowsOnly(file));
        floor.push_back(orvane::bench::Milliseconds(start));
    }
    double markersMs = 0, rebuildMs = 0, saveMs = 0;
    // What the work holds after each step, beside the peak: where the memory goes.
    long startKb = 0, markersKb = 0, rebuildKb = 0;
    orvane::bench::MeasureImport(state, file, [&](const std::filesystem::path& path) {
        startKb = orvane::bench::ResidentKilobytes("VmRSS:");
        auto start = orvane::bench::Clock::now();
        auto atlas = std::make_unique<ImportedAtlas>();
        auto& set = atlas->data.MapItems().AddItem<TOVPlaceMarkers>();
        {
            // As import-places, the file goes once its rows are read.
            TCommaTextReader reader(path);
            std::vector<std::string> headers;
            reader.ReadLine(headers);
            TPlaceFieldMatching matching(headers);
            matching.Prematch();
            rows = ImportPlaceRows(reader, matching, set, formats).Added;
        }
        markersMs = orvane::bench::Milliseconds(start);
        markersKb = orvane::bench::ResidentKilobytes("VmRSS:");
        start = orvane::bench::Clock::now();
        set.SetTitle(TitleForImportedFile(path));
        set.Rebuild();
        rebuildMs = orvane::bench::Milliseconds(start);
        rebuildKb = orvane::bench::ResidentKilobytes("VmRSS:");
        start = orvane::bench::Clock::now();
        if (!atlas->data.SaveToFile(saved))
            state.SkipWithError("the atlas could not be saved");
        saveMs = orvane::bench::Milliseconds(start);
        return atlas;
    });
    std::filesystem::remove(file);
    std::filesystem::remove(saved);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_read_only_ms"] = orvane::bench::Median(floor);
    state.counters["markers_made_ms"] = markersMs;
    state.counters["rebuild_ms"] = rebuildMs;
    state.counters["save_ms"] = saveMs;
    state.counters["held_after_markers_MB"] = static_cast<double>(markersKb - startKb) * 1024 / 1e6;
    state.counters["held_after_rebuild_MB"] = static_cast<double>(rebuildKb - startKb) * 1024 / 1e6;
    state.counters["goal_ms"] = 3000;
    state.counters["goal_peak_per_file_size"] = 4;
    state.SetLabel("load " + LoadAverage());
}
BENCHMARK(BM_ImportPlacesMillionRows)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ReadXlsRows(benchmark::State& state)
{
    const std::filesystem::path file = XlsFile();
    std::size_t rows = 0;
    for (auto _ : state) {
        TXlsTextReader reader(file, '.');
        std::vector<std::string> fields;
        rows = 0;
        while (reader.ReadLine(fields))
            ++rows;
    }
    state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadXlsRows)->Unit(benchmark::kMillisecond);

void BM_WriteKmlPlacemarks(benchmark::State& state)
{
    TOVMapItemList list(nullptr, nullptr);
    auto& set = list.AddItem<TOVPlaceMarkers>();
    std::mt19937 random(5);
    std::uniform_real_distribution<double> latitude(-60, 60), longitude(-180, 180);
    for (int i = 0; i < 200'000; ++i) {
        auto marker = std::make_unique<TPlaceMarker>();
        marker->Label = "Marker & <" + std::to_string(i) + ">";
        marker->SetLatitude(latitude(random));
        marker->SetLongitude(longitude(random));
        set.Add(std::move(marker));
    }
    set.Rebuild();
    const auto path = std::filesystem::temp_directory_path() / "orvane_place_import_bench.kml";
    std::size_t placemarks = 0;
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        placemarks = WriteKml(list, out);
    }
    std::filesystem::remove(path);
    state.counters["placemarks_per_second"] =
        benchmark::Counter(static_cast<double>(placemarks), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WriteKmlPlacemarks)->Unit(benchmark::kMillisecond);

}  // namespace
