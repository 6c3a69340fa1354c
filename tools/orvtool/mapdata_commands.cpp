// Commands for the base map and the layers of spatial databases: building "MapData.sdb",
// listing the layers of a file and counting the objects in a window.

#include "tools/orvtool/command.h"
#include "tools/orvtool/fixed_text.h"
#include "tools/orvtool/number_arguments.h"

#include "engine/core/base/file_replacement.h"
#include "engine/core/basemap/map_data_builder.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/sdb/sdb_data_link.h"
#include "engine/core/sdb/spatial_database.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>

namespace {

using orvtool::CommandRegistration;
using orvtool::Invocation;
using orvtool::ParseNumber;
namespace fs = std::filesystem;
namespace engine = orvane::engine;

// The node_modules folder that scripts/build-mapdata.sh fills, beside the build's tools.
fs::path defaultDataFolder()
{
    // The error_code overload of read_symlink reports failure instead of throwing. Where
    // /proc/self/exe cannot be read, the relative fallback is used, and it resolves against the
    // working directory.
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return "mapdata/node_modules";
    // There are three parent_path steps. For example, /x/build/tools/orvtool becomes
    // /x/build/tools, then /x/build, then /x, which gives /x/mapdata/node_modules.
    return executable.parent_path().parent_path().parent_path() / "mapdata" / "node_modules";
}

// Every edge in the sdb-layers listing goes through this, using FixedText with 6 as its precision
// argument.
std::string degrees(double value)
{
    return orvtool::FixedText(value, 6);
}

// East edges past 180 degrees continue west of it.
double normalisedLongitude(double value) { return value > 180 ? value - 360 : value; }

// SetReadOnly and SetDataSourceName come before SetActive(true), so the database is activated with
// both already set. The caller owns the returned database.
std::unique_ptr<engine::TGSpatialDatabase> openReadOnly(const std::string& path)
{
    auto db = std::make_unique<engine::TGSpatialDatabase>();
    db->SetReadOnly(true);
    db->SetDataSourceName(path);
    db->SetActive(true);
    return db;
}

// Each of --out and --data takes the following argument, and a repeated flag keeps its last value.
// Usage errors return 2 before anything is built.
int buildMapData(const Invocation& call)
{
    std::string out;
    fs::path data = defaultDataFolder();
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& arg = call.args[i];
        // A flag given as the last argument has no value. It fails this test and is reported below
        // as an unexpected argument.
        if (arg == "--out" && i + 1 < call.args.size()) {
            out = call.args[++i];
            continue;
        }
        if (arg == "--data" && i + 1 < call.args.size()) {
            data = call.args[++i];
            continue;
        }
        call.err << "mapdata-build: unexpected argument " << arg << "\n";
        return 2;
    }
    if (out.empty()) {
        call.err << "mapdata-build: --out FILE is required\n";
        return 2;
    }
    // A target that cannot be replaced is refused before the long build.
    engine::CheckReplaceableTarget(out);
    // Timing uses steady_clock, so changes to the wall clock during the build do not skew the
    // reported time.
    const auto start = std::chrono::steady_clock::now();
    // Each layer that BuildMapData returns is printed as its name and object count, separated by a
    // tab.
    for (const auto& layer : engine::basemap::BuildMapData(out, data.string()))
        call.out << layer.Name << "\t" << layer.Objects << "\n";
    // The clock difference converts to seconds as a double, and it is printed with FixedText
    // precision 2.
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    call.out << "built " << out << " in " << orvtool::FixedText(taken.count(), 2) << " s\n";
    return 0;
}

int listLayers(const Invocation& call)
{
    if (call.args.size() != 1) {
        call.err << "sdb-layers: usage: sdb-layers FILE\n";
        return 2;
    }
    const auto db = openReadOnly(call.args[0]);
    // Layers are read by index from 0 to Count() - 1, in the list's own order.
    auto& layers = db->LayerList();
    for (std::size_t i = 0; i < layers.Count(); ++i) {
        auto& layer = layers.Layer(i);
        // The layer's bounds come from its R-tree's MER, in globe units. Each edge is divided by
        // GUPerDegree to give degrees.
        const engine::TGMER mer = layer.RTree().GetMER();
        // A rectangle that goes all the way round is shown as the whole circle of longitudes.
        const bool allRound = mer.Width >= engine::GU360Degrees;
        // The west edge is Left converted directly. The east edge comes from MERRight and is then
        // normalised, so a right edge at 190 degrees prints as -170.
        const double west = allRound ? -180 : mer.Left / static_cast<double>(engine::GUPerDegree);
        const double east =
            allRound ? 180 : normalisedLongitude(static_cast<double>(engine::MERRight(mer)) / engine::GUPerDegree);
        // South is Bottom and north is MERTop, both converted the same way. Latitudes need no
        // wrapping.
        const double south = mer.Bottom / static_cast<double>(engine::GUPerDegree);
        const double north = static_cast<double>(engine::MERTop(mer)) / engine::GUPerDegree;
        // Each line holds the name, the object count, and then west, south, east and north in
        // degrees.
        call.out << layer.Name() << "\t" << layer.GetObjectCount() << "\t" << degrees(west) << " " << degrees(south)
                 << " " << degrees(east) << " " << degrees(north) << "\n";
    }
    return 0;
}

// The objects whose stored rectangles meet the window, read record by record.
std::size_t bruteForceCount(engine::TGSDBLayer& layer, const engine::TGMER& window)
{
    // Each row's own stored MER is tested against the window without using the R-tree. This is
    // what makes the count an independent check of the index.
    std::size_t count = 0;
    layer.Objects().ForEachRow([&](engine::RowId row) {
        engine::TGSDBDataLink link(layer, row);
        if (engine::MERIntersects(link.GetMER(), window))
            ++count;
    });
    return count;
}

// "--check" may appear anywhere and is removed. Every other argument counts as positional.
int queryLayer(const Invocation& call)
{
    std::vector<std::string> args;
    bool check = false;
    for (const auto& arg : call.args) {
        if (arg == "--check")
            check = true;
        else
            args.push_back(arg);
    }
    // The six positional arguments are FILE, LAYER, WEST, SOUTH, EAST and NORTH, so the edges are
    // at indices 2 to 5.
    if (args.size() != 6) {
        call.err << "sdb-query: usage: sdb-query FILE LAYER WEST SOUTH EAST NORTH [--check]\n";
        return 2;
    }
    double edges[4];
    for (int i = 0; i < 4; ++i) {
        // ParseNumber requires the whole argument to be a finite number with '.' as the point, so
        // "10," or "nan" is refused with exit 2.
        const auto value = ParseNumber<double>(args[static_cast<std::size_t>(2 + i)]);
        if (!value) {
            call.err << "sdb-query: not a number: " << args[static_cast<std::size_t>(2 + i)] << "\n";
            return 2;
        }
        edges[i] = *value;
    }
    const double west = edges[0], south = edges[1], east = edges[2], north = edges[3];
    // WEST may be greater than EAST, which is the case handled below. Only latitudes are ordered.
    if (south > north || west < -180 || west > 180 || east < -180 || east > 180 || south < -90 || north > 90) {
        call.err << "sdb-query: the window must lie within -180..180 and -90..90 with SOUTH <= NORTH\n";
        return 2;
    }
    // A window with WEST > EAST crosses the 180-degree meridian.
    const double width = west > east ? east + 360 - west : east - west;
    // DegreesToMER takes the left edge, the bottom edge, the width and the height.
    const engine::TGMER window = engine::DegreesToMER(west, south, width, north - south);

    const auto db = openReadOnly(args[0]);
    // An unknown layer name is a data error and exits 1, not the usage code 2.
    engine::TGSDBLayer* layer = db->LayerList().LayerByName(args[1]);
    if (layer == nullptr) {
        call.err << "sdb-query: no layer named " << args[1] << "\n";
        return 1;
    }
    std::size_t found = 0;
    // Every hit the R-tree reports raises the count. The callback ignores the object ID and never
    // sets the stop flag.
    layer->RTree().ForEachInMER(window, 0, [&found](std::uint32_t, bool&) { ++found; });
    // No newline is written yet, so that --check can append the brute-force count to the same
    // line.
    call.out << found;
    if (!check) {
        call.out << "\n";
        return 0;
    }
    const std::size_t expected = bruteForceCount(*layer, window);
    call.out << "\t" << expected << "\n";
    // A mismatch still leaves both counts on stdout. The exit status 1 is what signals the
    // failure.
    if (found != expected) {
        call.err << "sdb-query: the index finds " << found << " objects, the records " << expected << "\n";
        return 1;
    }
    return 0;
}

// Each registration runs during static initialisation and adds its command to registeredCommands,
// where main finds it by name.
const CommandRegistration mapdataBuild{{"mapdata-build", "--out FILE [--data DIR]",
                                        "builds the base map MapData.sdb from the boundary data installed at setup",
                                        buildMapData}};
const CommandRegistration sdbLayers{{"sdb-layers", "FILE",
                                     "lists the layers of a spatial database: name, objects, west south east north",
                                     listLayers}};
const CommandRegistration sdbQuery{{"sdb-query", "FILE LAYER WEST SOUTH EAST NORTH [--check]",
                                    "counts the objects of a layer meeting a window; --check also counts by brute force",
                                    queryLayer}};

}  // namespace
