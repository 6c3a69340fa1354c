/*
 * Reads the world and US boundary packages, turns them into six MapDataLayer values and writes
 * them into a spatial database. LoadMapDataSources parses the TopoJSON files and colours countries
 * and states with ColourByNeighbours. mergedLayer lays the US states over the remaining countries.
 * WriteMapData creates one database layer per MapDataLayer, storing each feature as a closed
 * polygon with its presenter id, name, id and label point. BuildMapData runs loading then writing
 * and reports each layer's feature count.
 */
#include "engine/core/basemap/map_data_builder.h"

#include "engine/core/base/exception.h"
#include "engine/core/base/file_replacement.h"
#include "engine/core/basemap/base_map_presenters.h"
#include "engine/core/basemap/four_colouring.h"
#include "engine/core/basemap/label_point.h"
#include "engine/core/base/comma_list.h"
#include "engine/core/objects/map_poly.h"
#include "engine/core/sdb/sdb_data_link.h"
#include "engine/core/sdb/spatial_database.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvane::engine::basemap {
namespace {

namespace fs = std::filesystem;

// The ISO 3166 number of the United States, whose polygon the state layers replace by states.
constexpr const char* kUnitedStates = "840";
// How far the simplified US layers may stray from the detailed outlines, in degrees.
constexpr double kSimplifyDegrees = 0.05;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // All four package files are read before anything is written, so a missing one stops the build
    // with no file produced.
    if (!in)
        throw EGException("BuildMapData: cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<TGChainStore> chainsOf(const Feature& feature)
{
    // One chain per ring, outer rings and holes alike, in the order the feature lists them.
    auto chains = std::make_unique<TGChainStore>();
    for (const Polygon& polygon : feature.Polygons) {
        for (const Ring& ring : polygon) {
            auto points = std::make_unique<TGPointStore>();
            // Every ring keeps its closing point, so that it also draws closed as a polyline.
            for (const LonLat& point : ring)
                points->Add(DegreesToPointLL(point.Longitude, point.Latitude));
            chains->Add(std::move(points));
        }
    }
    return chains;
}

void storeFeature(TGSDBLayer& layer, const Feature& feature, int presenterId)
{
    const TGRef<TGMapPoly> poly = MakeInterfaced<TGMapPoly>();
    poly->SetChains(chainsOf(feature));
    poly->SetClosed(true);
    poly->SetPresenterID(presenterId);
    // The object data follows the column order, name then id, matching the layer's ColumnNames.
    poly->SetObjectDataCSL(JoinCommaList({feature.Name, feature.Id}));
    poly->SaveToDataLink(std::make_unique<TGSDBDataLink>(layer, 0));
    TGDataLink& link = *poly->GetDataLink();
    // The first Post stores the object through the new link; the centroid is then set on that same
    // link and posted again.
    link.Post();
    // The label point goes into the record itself: moving the object's centroid would move its
    // chains.
    const LonLat label = LabelPoint(feature.Polygons);
    link.SetCentroid(DegreesToPointLL(label.Longitude, label.Latitude));
    link.Post();
}

MapDataLayer mergedLayer(const std::string& name, const std::vector<Feature>& states, const MapDataLayer& countries)
{
    // States are coloured among themselves only; the countries copied after them keep the ids of
    // their own layer, so the two groups are coloured independently.
    MapDataLayer layer{name, "NAME,ID", states, ColourByNeighbours(states)};
    for (std::size_t i = 0; i < countries.Features.size(); ++i) {
        if (countries.Features[i].Id == kUnitedStates)
            continue;
        layer.Features.push_back(countries.Features[i]);
        layer.PresenterIDs.push_back(countries.PresenterIDs[i]);
    }
    return layer;
}

}  // namespace

std::vector<int> ColourByNeighbours(const std::vector<Feature>& features)
{
    // FourColour gives 0 to 3, so adding 1 yields presenter ids 1 to 4, the range
    // BaseMapPresenterXML defines.
    std::vector<int> ids = FourColour(Neighbours(features));
    for (int& id : ids)
        ++id;
    return ids;
}

void WriteMapData(const std::string& path, const std::vector<MapDataLayer>& layers)
{
    // The database writes files of its own beside its file while it builds.
    ReplaceFileThroughPath(fs::absolute(path), [&layers](const fs::path& building) {
        TGSpatialDatabase db;
        db.SetDataSourceName(building.string());
        db.SetActive(true);
        // Every layer carries the same four presenters; only the ids stored on the objects differ.
        const std::string presenters = BaseMapPresenterXML();
        for (const MapDataLayer& source : layers) {
            TGGuid guid;
            TGSDBLayer& layer = db.CreateLayer(source.Name, guid);
            TGMetaData meta;
            meta.SetValue("ColumnNames", source.ColumnNames);
            meta.SetValue("PresenterXML", presenters);
            layer.SetMetaData(meta);
            layer.BeginDeferredIndex();
            for (std::size_t i = 0; i < source.Features.size(); ++i)
                storeFeature(layer, source.Features[i], source.PresenterIDs.empty() ? 1 : source.PresenterIDs.at(i));
            layer.EndDeferredIndex();
            layer.Flush();
        }
        db.SetActive(false);
    });
}

std::vector<MapDataLayer> LoadMapDataSources(const std::string& nodeModules)
{
    const fs::path root(nodeModules);
    // The world at two scales: 1:110 million for the simple layers drawn from 1,000 km up, and
    // 1:10 million for the detailed ones below, where coasts and borders are seen close.
    const std::string world110 = readFile(root / "world-atlas" / "countries-110m.json");
    const std::string world10 = readFile(root / "world-atlas" / "countries-10m.json");
    const std::string states = readFile(root / "us-atlas" / "states-10m.json");
    const std::string counties = readFile(root / "us-atlas" / "counties-10m.json");

    auto simple = ReadTopoJSON(world110, "countries");
    auto detailed = ReadTopoJSON(world10, "countries");
    MapDataLayer countriesSimple{"CountriesSimple", "NAME,ISO_N3", simple, ColourByNeighbours(simple)};
    MapDataLayer countries{"Countries", "NAME,ISO_N3", detailed, ColourByNeighbours(detailed)};

    std::vector<MapDataLayer> layers;
    layers.push_back(countriesSimple);
    layers.push_back(countries);
    // The simple state layer merges with the 1:110 million countries and the detailed one with the
    // 1:10 million, matching each zoom band; the states file is parsed twice, once thinned by
    // kSimplifyDegrees.
    layers.push_back(mergedLayer("StatesSimple", ReadTopoJSON(states, "states", kSimplifyDegrees), countriesSimple));
    layers.push_back(mergedLayer("States", ReadTopoJSON(states, "states"), countries));
    layers.push_back({"CountiesSimple", "NAME,ID", ReadTopoJSON(counties, "counties", kSimplifyDegrees), {}});
    layers.push_back({"Counties", "NAME,ID", ReadTopoJSON(counties, "counties"), {}});
    return layers;
}

std::vector<MapDataSummary> BuildMapData(const std::string& path, const std::string& nodeModules)
{
    const auto layers = LoadMapDataSources(nodeModules);
    WriteMapData(path, layers);
    std::vector<MapDataSummary> summary;
    // Counts come from the loaded features, in the order the layers were written.
    for (const auto& layer : layers)
        summary.push_back({layer.Name, layer.Features.size()});
    return summary;
}

}  // namespace orvane::engine::basemap
