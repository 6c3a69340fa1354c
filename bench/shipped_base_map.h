#pragma once

// The base map the build ships beside the program, opened read-only for benchmarks that draw it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

#include "engine/core/sdb/spatial_database.h"

namespace orvane::bench {

// build/<preset>/app/MapData.sdb, found from this program's own path (build/<preset>/bench/).
inline std::filesystem::path ShippedBaseMap()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "app" / "MapData.sdb";
}

// Opens the shipped base map in `database`; false, with the benchmark marked skipped, when it
// has not been built.
inline bool OpenShippedBaseMap(benchmark::State& state, engine::TGSpatialDatabase& database)
{
    const std::filesystem::path baseMap = ShippedBaseMap();
    if (!std::filesystem::is_regular_file(baseMap)) {
        state.SkipWithError("MapData.sdb not built: run scripts/build-mapdata.sh");
        return false;
    }
    database.SetReadOnly(true);
    database.SetDataSourceName(baseMap.string());
    database.SetActive(true);
    return true;
}

}  // namespace orvane::bench
