#pragma once

// Colours the nodes of a neighbour graph with four colours so that no two neighbours share one:
// DSatur order (most differently coloured neighbours first) with backtracking. Should a graph
// need more (or the search run too long), the rest are coloured greedily with the colour that
// the fewest neighbours have.

#include <cstddef>
#include <vector>

namespace orvane::engine::basemap {

// Colours 0 to 3, one per node.
std::vector<int> FourColour(const std::vector<std::vector<std::size_t>>& neighbours,
                            std::size_t stepLimit = 1'000'000);

}  // namespace orvane::engine::basemap
