/*
 * Tests the base-map path from TopoJSON to a spatial database. ReadTopoJSON decodes quantised
 * delta arcs into named features with closed rings, and Neighbours finds the features that share
 * arcs. FourColour and ColourByNeighbours give each feature one of four colours, and LabelPoint
 * picks a point inside a feature. WriteMapData writes layers, which are then reopened read-only
 * and checked row by row. kTopology is the shared fixture.
 */
#include "engine/core/basemap/four_colouring.h"
#include "engine/core/basemap/label_point.h"
#include "engine/core/basemap/map_data_builder.h"
#include "engine/core/base/stream.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/base/comma_list.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/sdb/sdb_data_link.h"
#include "engine/core/sdb/spatial_database.h"

#include "engine/core/tests/sdb_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvane::engine::basemap {
namespace {

// Three squares in a block (A and B side by side, C on top of both) and an island D, quantised
// at half a degree from 10 E 20 N. B walks the arc it shares with A backwards (~0 = -1).
constexpr const char* kTopology = R"({
  "type": "Topology",
  "transform": {"scale": [0.5, 0.5], "translate": [10, 20]},
  "objects": {"lands": {"type": "GeometryCollection", "geometries": [
    {"type": "Polygon", "id": "1", "properties": {"name": "Alpha"}, "arcs": [[0, 1, 2]]},
    {"type": "Polygon", "id": "2", "properties": {"name": "Beta, the second"}, "arcs": [[4, 3, -1]]},
    {"type": "Polygon", "id": 3, "properties": {"name": "Gamma"}, "arcs": [[5, 3, 1]]},
    {"type": "MultiPolygon", "id": "4", "properties": {"name": "\u00CEle"}, "arcs": [[[6]]]},
    {"type": "Point", "coordinates": [1, 1]}
  ]}},
  "arcs": [
    [[2, 0], [0, 2]],
    [[2, 2], [-2, 0]],
    [[0, 2], [0, -2], [2, 0]],
    [[4, 2], [-2, 0]],
    [[2, 0], [2, 0], [0, 2]],
    [[0, 2], [0, 2], [4, 0], [0, -2]],
    [[10, 10], [2, 0], [0, 2], [-2, 0], [0, -2]]
  ]
})";

// Reads without the tolerance argument that the simplifying test passes.
std::vector<Feature> lands() { return ReadTopoJSON(kTopology, "lands"); }

TEST(BaseMapTopoJSON, DecodesQuantisedDeltaArcsIntoClosedRings)
{
    const auto features = lands();
    ASSERT_EQ(features.size(), 4u) << "the point is skipped";
    EXPECT_EQ(features[0].Name, "Alpha");
    EXPECT_EQ(features[2].Id, "3") << "numeric ids read as text";
    EXPECT_EQ(features[3].Name, "\xC3\x8E"
                                "le");
    // Arc 0's deltas (2,0),(0,2) give positions (2,0),(2,2), which scale by 0.5 and shift by
    // (10,20) to (11,20),(11,21). Arcs 1 and 2 continue from there, and the point where two arcs
    // join appears once.
    const Ring& a = features[0].Polygons.at(0).at(0);
    EXPECT_EQ(a, (Ring{{11, 20}, {11, 21}, {10, 21}, {10, 20}, {11, 20}}));
    // B ends with -1, arc 0 reversed, so it walks from (11,21) down to (11,20) and closes on its
    // first point.
    const Ring& b = features[1].Polygons.at(0).at(0);
    EXPECT_EQ(b, (Ring{{11, 20}, {12, 20}, {12, 21}, {11, 21}, {11, 20}}));
    // D's arc starts at quantised (10,10), which is 15 E 25 N.
    EXPECT_EQ(features[3].Polygons.at(0).at(0).front(), (LonLat{15, 25}));

    // A shares arc 0 with B and arc 1 with C, so each lists the other two in ascending order; D's
    // arc is its own.
    const auto neighbours = Neighbours(features);
    EXPECT_EQ(neighbours[0], (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(neighbours[1], (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(neighbours[3].empty());
}

TEST(BaseMapTopoJSON, SimplifyingKeepsSharedBordersShared)
{
    // One long wavy border between two features, thinned: both sides keep the same points.
    const auto features = ReadTopoJSON(R"({"type":"Topology","objects":{"o":{"type":"GeometryCollection","geometries":[
        {"type":"Polygon","id":"w","arcs":[[0,1]]},{"type":"Polygon","id":"e","arcs":[[-1,2]]}]}},
      "arcs":[[[0,0],[0.001,1],[0,2],[0.5,3],[0,4]],[[0,4],[-1,4],[-1,0],[0,0]],[[0,0],[1,0],[1,4],[0,4]]]})",
                                       "o", 0.1);
    ASSERT_EQ(features.size(), 2u);
    const Ring& west = features[0].Polygons[0][0];
    const Ring& east = features[1].Polygons[0][0];
    // 0.1, the last argument to ReadTopoJSON, is the thinning tolerance. The point 0.001 off the
    // straight border falls within it and is dropped, while the 0.5 one is kept. The east ring
    // walks the same arc reversed and must keep and drop the same points.
    EXPECT_EQ(west.size(), 7u) << "the 0.001 wiggle is gone, the 0.5 one kept";
    EXPECT_NE(std::find(east.begin(), east.end(), LonLat{0.5, 3}), east.end());
    EXPECT_EQ(std::find(east.begin(), east.end(), LonLat{0.001, 1}), east.end());
}

TEST(BaseMapTopoJSON, BadTopologiesRaiseTheReaderError)
{
    // Each case must end in the reader's EGException. In the reversed case, -2 is ~1, the second
    // arc, in a topology with only one.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{"},
        {"not a topology", R"({"type":"FeatureCollection"})"},
        {"missing object", R"({"type":"Topology","objects":{},"arcs":[]})"},
        {"arc out of range",
         R"({"type":"Topology","objects":{"lands":{"geometries":[{"type":"Polygon","arcs":[[3]]}]}},"arcs":[]})"},
        {"reversed arc out of range",
         R"({"type":"Topology","objects":{"lands":{"geometries":[{"type":"Polygon","arcs":[[-2]]}]}},"arcs":[[[0,0],[1,1]]]})"},
        {"arcs not a list", R"({"type":"Topology","objects":{"lands":{"geometries":[]}},"arcs":5})"},
        {"position without two numbers",
         R"({"type":"Topology","objects":{"lands":{"geometries":[]}},"arcs":[[[1]]]})"},
        {"ring not a list",
         R"({"type":"Topology","objects":{"lands":{"geometries":[{"type":"Polygon","arcs":[7]}]}},"arcs":[]})"},
    };
    for (const auto& [what, text] : cases)
        EXPECT_THROW(ReadTopoJSON(text, "lands"), EGException) << what;
}

// Expects one colour per node; a colour outside 0..3, or one shared with any neighbour, fails the
// check.
bool properColouring(const std::vector<std::vector<std::size_t>>& graph, const std::vector<int>& colours)
{
    for (std::size_t node = 0; node < graph.size(); ++node) {
        if (colours[node] < 0 || colours[node] > 3)
            return false;
        for (const std::size_t other : graph[node])
            if (colours[other] == colours[node])
                return false;
    }
    return true;
}

// Adds each edge in both directions; both ends must be below count.
std::vector<std::vector<std::size_t>> undirected(std::size_t count, const std::vector<std::pair<std::size_t, std::size_t>>& edges)
{
    std::vector<std::vector<std::size_t>> graph(count);
    for (const auto& [a, b] : edges) {
        graph[a].push_back(b);
        graph[b].push_back(a);
    }
    return graph;
}

TEST(BaseMapColouring, FourColoursForPlanarNeighboursAndNoFailureBeyond)
{
    // A wheel with a rim of five needs all four colours.
    const auto wheel = undirected(6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}});
    // The rim is an odd cycle and needs three colours, and the hub touches all five rim nodes, so
    // it needs a fourth.
    EXPECT_TRUE(properColouring(wheel, FourColour(wheel)));

    // A grid of squares with diagonal neighbours (every 2 x 2 block is a clique of four) forces
    // the search to backtrack from greedy choices.
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    // Each node links to its right, lower and two lower diagonal neighbours; undirected adds the
    // reverse links.
    constexpr std::size_t side = 12;
    for (std::size_t r = 0; r < side; ++r)
        for (std::size_t c = 0; c < side; ++c) {
            const std::size_t n = r * side + c;
            if (c + 1 < side)
                edges.emplace_back(n, n + 1);
            if (r + 1 < side)
                edges.emplace_back(n, n + side);
            if (r + 1 < side && c + 1 < side)
                edges.emplace_back(n, n + side + 1);
            if (r + 1 < side && c > 0)
                edges.emplace_back(n, n + side - 1);
        }
    const auto grid = undirected(side * side, edges);
    EXPECT_TRUE(properColouring(grid, FourColour(grid)));

    // Five mutual neighbours cannot have four colours: every node still gets one of them.
    const auto five = undirected(5, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}});
    // Five mutual neighbours cannot be properly coloured with four, so only the range is checked.
    for (const int colour : FourColour(five))
        EXPECT_TRUE(colour >= 0 && colour <= 3);
}

TEST(BaseMapLabelPoint, LiesInsideTheLargestPartAwayFromItsEdges)
{
    // A U shape whose centroid falls into its notch; and a small island listed first.
    const Polygon u{{{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}, {0, 0}}};
    const Polygon island{{{20, 20}, {21, 20}, {21, 21}, {20, 21}, {20, 20}}};
    // The island comes first but has area 1, so a label inside the U shows that the larger part is
    // chosen.
    const LonLat label = LabelPoint({island, u});
    const bool inLeftArm = label.Longitude > 0 && label.Longitude < 3 && label.Latitude > 0 && label.Latitude < 10;
    const bool inRightArm = label.Longitude > 7 && label.Longitude < 10 && label.Latitude > 0 && label.Latitude < 10;
    const bool inBase = label.Latitude > 0 && label.Latitude < 3 && label.Longitude > 0 && label.Longitude < 10;
    EXPECT_TRUE(inLeftArm || inRightArm || inBase) << label.Longitude << " " << label.Latitude;
}

TEST(BaseMapBuilder, WritesNamedLayersOfClosedColouredPolygons)
{
    sdbtest::TempFolder folder;
    const std::string path = folder.File("MapData.sdb");
    const auto features = lands();
    // The second layer passes an empty colouring, and all of its rows are then expected to carry
    // presenter 1.
    WriteMapData(path, {{"CountriesSimple", "NAME,ISO_N3", features, ColourByNeighbours(features)},
                        {"Counties", "NAME,ID", features, {}}});
    // A single entry in the folder means no side file made while writing remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing but the finished file is left";

    TGSpatialDatabase db;
    db.SetReadOnly(true);
    db.SetDataSourceName(path);
    db.SetActive(true);
    ASSERT_EQ(db.LayerList().Count(), 2u);
    EXPECT_EQ(db.LayerList().Layer(0).Name(), "CountriesSimple");
    TGSDBLayer* countries = db.LayerList().LayerByName("CountriesSimple");
    TGSDBLayer* counties = db.LayerList().LayerByName("Counties");
    ASSERT_NE(countries, nullptr);
    ASSERT_NE(counties, nullptr);
    EXPECT_EQ(countries->GetMetaData().Value("ColumnNames"), "NAME,ISO_N3");

    std::vector<int> presenters;
    std::vector<std::string> names;
    countries->Objects().ForEachRow([&](RowId row) {
        TGSDBDataLink link(*countries, row);
        EXPECT_EQ(link.GetKind(), 1);
        presenters.push_back(link.GetPresenterID());
        // Item 0 of the comma list is NAME. 'Beta, the second' must come back whole, so its comma
        // must not split the item.
        names.push_back(GetCommaItem(link.GetCSL(), 0));
        TGMemoryStream stream;
        link.ReadChains(stream);
        TGChainStore chains;
        chains.LoadFromStream(stream);
        ASSERT_GE(chains.Count(), 1);
        for (std::int32_t i = 0; i < chains.Count(); ++i) {
            const TGPointStore& chain = chains.Chain(i);
            EXPECT_EQ(chain.GetPoint(0), chain.GetPoint(chain.Count() - 1)) << "ring " << i << " is closed";
        }
        // The stored centroid serves as the label point and must lie in the feature's MER.
        EXPECT_TRUE(MERContainsPoint(link.GetMER(), link.GetCentroid())) << "label point of " << names.back();
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta, the second", "Gamma", "\xC3\x8Ele"}));
    ASSERT_EQ(presenters.size(), 4u);
    // A, B and C are mutual neighbours, so their presenters must differ. D touches none and may
    // share one.
    EXPECT_NE(presenters[0], presenters[1]);
    EXPECT_NE(presenters[0], presenters[2]);
    EXPECT_NE(presenters[1], presenters[2]);
    for (const int id : presenters)
        EXPECT_TRUE(id >= 1 && id <= 4);
    counties->Objects().ForEachRow([&](RowId row) { EXPECT_EQ(TGSDBDataLink(*counties, row).GetPresenterID(), 1); });

    std::vector<std::uint32_t> found;
    // Alpha covers 10..11 E and 20..21 N, Beta 11..12 E, and Gamma 21..22 N, so a small box near
    // 10.2 E 20.2 N meets only Alpha.
    countries->RTree().SearchMER(DegreesToMER(10.2, 20.2, 0.1, 0.1), 0, found);
    EXPECT_EQ(found.size(), 1u) << "only Alpha's rectangle holds that spot";
}

}  // namespace
}  // namespace orvane::engine::basemap
