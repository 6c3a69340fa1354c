// Reads arbitrary bytes as a spatial database holding layers: the layer list, each layer's
// metadata, its R-tree (searched and walked) and its object records with their texts and chains.
// Every damage must end in EGException, never in a read outside the file, a loop without end or
// an unbounded allocation. Inputs that start with "{" are read as TopoJSON by the base-map
// reader instead.
#include "engine/core/base/exception.h"
#include "engine/core/base/stream.h"
#include "engine/core/basemap/map_data_builder.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/sdb/sdb_data_link.h"
#include "engine/core/sdb/spatial_database.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace orvane::engine;

const std::string& filePath()
{
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("orvane-layers-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return (dir / "input.sdb").string();
    }();
    return path;
}

void readLayer(TGSDBLayer& layer)
{
    layer.GetMetaData();
    std::vector<std::uint32_t> ids;
    layer.RTree().SearchMER(WorldMER(), 0, ids);
    layer.RTree().SearchMER(DegreesToMER(170, -10, 20, 20), 5000, ids);
    int visited = 0;
    layer.Objects().ForEachRow([&](RowId row) {
        if (++visited > 64)
            return;
        TGSDBDataLink link(layer, row);
        link.GetCSL();
        link.GetUserID();
        TGMemoryStream stream;
        link.ReadChains(stream);
        TGChainStore chains;
        chains.LoadFromStream(stream);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0 && data[0] == '{') {
        try {
            basemap::ReadTopoJSON(std::string_view(reinterpret_cast<const char*>(data), size), "lands", 0.01);
        } catch (const EGException&) {
        }
        return 0;
    }
    {
        std::ofstream out(filePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        TGSpatialDatabase db;
        db.SetReadOnly(true);
        db.SetPageCacheSize(64);
        db.SetDataSourceName(filePath());
        db.SetActive(true);
        auto& layers = db.LayerList();
        for (std::size_t i = 0; i < layers.Count() && i < 8; ++i) {
            try {
                readLayer(layers.Layer(i));
            } catch (const EGException&) {
            }
        }
    } catch (const EGException&) {
    }
    return 0;
}
