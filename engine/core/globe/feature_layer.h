#pragma once

// Puts the shapes of a feature list on a globe the way the program puts its own: map objects in
// a memory object source of one layer, each drawn by a presenter of that layer (one presenter per
// distinct style), symbols titled through the label renderer.

#include <memory>
#include <vector>

#include "engine/core/globe/feature_content.h"

namespace orvane::engine {

class TGLayer;

// A layer of the globe's tree holding the features; ids are kept as the objects' positions.
std::unique_ptr<TGLayer> MakeFeatureLayer(TGGlobe& globe, const std::vector<TGFeature>& features,
                                          const TGFont& titleFont);

}  // namespace orvane::engine
