#pragma once

// Builds the program's base map "MapData.sdb" from public boundary data in TopoJSON: six layers
// of country, state and county polygons, each polygon coloured against its neighbours with one
// of four presenter ids and labelled at an interior point. The file is written under a
// temporary name beside the target and renamed into place only when complete.

#include "engine/core/basemap/topojson.h"

#include <string>
#include <vector>

namespace orvane::engine::basemap {

struct MapDataLayer {
    std::string Name;
    std::string ColumnNames;  // e.g. "NAME,ISO_N3"
    std::vector<Feature> Features;
    // Presenter id of each feature (1 to 4); empty gives every feature id 1.
    std::vector<int> PresenterIDs;
};

// Presenter ids 1 to 4 from a four-colouring of the features' shared arcs.
std::vector<int> ColourByNeighbours(const std::vector<Feature>& features);

// Writes the layers in order into a new file at `path`, replacing any file there only once the
// new one is complete.
void WriteMapData(const std::string& path, const std::vector<MapDataLayer>& layers);

struct MapDataSummary {
    std::string Name;
    std::size_t Objects = 0;
};

// The six layers from the npm packages "world-atlas" and "us-atlas" below `nodeModules`.
std::vector<MapDataLayer> LoadMapDataSources(const std::string& nodeModules);

std::vector<MapDataSummary> BuildMapData(const std::string& path, const std::string& nodeModules);

}  // namespace orvane::engine::basemap
