#pragma once

// TGGlobeSelection: the selected objects of a whole layer tree, walked layer by layer in
// pre-order (a layer, then its children), each layer's ids in its own selection's order. A walk
// ends early when the tree changes under it.

#include <vector>

#include "engine/core/layers/layer_selection.h"

namespace orvane::engine {

class TGLayer;

class TGGlobeSelection : public TGSelection {
public:
    // The tree below (and including) the root layer; the root layer is not owned.
    explicit TGGlobeSelection(TGLayer& rootLayer) : root_(rootLayer) {}
    std::string_view ClassName() const override { return "TGGlobeSelection"; }

    TGMapObjectRef First() override;
    TGMapObjectRef Next() override;
    TGMapObjectRef Last() override;
    TGMapObjectRef Prior() override;
    int Count() const override;
    bool Clear() override;

private:
    void rebuildLayers();
    bool treeUnchanged() const;

    TGLayer& root_;
    std::vector<TGLayer*> layers_;
    int layerIndex_ = 0;
    bool startLayer_ = true;
};

}  // namespace orvane::engine
