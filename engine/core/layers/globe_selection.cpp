/*
 * Walks the selections of every layer in a tree as one sequence. First and Last snapshot the tree
 * in pre-order into layers_. Next and Prior continue from layerIndex_ and startLayer_, which say
 * which layer's selection is being walked and whether that walk must start from its first or last
 * id. Each step collects the tree again and returns nothing once it differs from the snapshot.
 */
#include "engine/core/layers/globe_selection.h"

#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"

namespace orvane::engine {

namespace {

// Pre-order: the layer goes in before its children, and each child's subtree follows in child
// index order.
void collect(TGLayer& layer, std::vector<TGLayer*>& layers)
{
    layers.push_back(&layer);
    for (int index = 0; index < layer.Layers().GetCount(); ++index)
        collect(layer.Layers().GetLayer(index), layers);
}

int countSelected(const TGLayer& layer)
{
    int count = layer.Selection().Count();
    for (int index = 0; index < layer.Layers().GetCount(); ++index)
        count += countSelected(layer.Layers().GetLayer(index));
    return count;
}

}  // namespace

void TGGlobeSelection::rebuildLayers()
{
    layers_.clear();
    collect(root_, layers_);
}

TGMapObjectRef TGGlobeSelection::First()
{
    rebuildLayers();
    layerIndex_ = 0;
    startLayer_ = true;
    return Next();
}

bool TGGlobeSelection::treeUnchanged() const
{
    std::vector<TGLayer*> current;
    collect(root_, current);
    // Compares layer addresses in order, so an added, removed or moved layer all count as a
    // change.
    return current == layers_;
}

TGMapObjectRef TGGlobeSelection::Next()
{
    // A walk over a tree that lost or gained layers since First would follow freed layers.
    if (!treeUnchanged())
        return nullptr;
    while (layerIndex_ >= 0 && layerIndex_ < static_cast<int>(layers_.size())) {
        TGLayerSelection& selection = layers_[static_cast<std::size_t>(layerIndex_)]->Selection();
        // startLayer_ makes the first call on a layer First and later calls Next on the same
        // layer's selection.
        TGMapObjectRef object = startLayer_ ? selection.First() : selection.Next();
        startLayer_ = false;
        if (object)
            return object;
        // An exhausted layer passes to the next one; past the end, layerIndex_ stays out of range
        // and every later Next returns null until First is called.
        ++layerIndex_;
        startLayer_ = true;
    }
    return nullptr;
}

TGMapObjectRef TGGlobeSelection::Last()
{
    rebuildLayers();
    // With no layers this is -1, and Prior returns null at once.
    layerIndex_ = static_cast<int>(layers_.size()) - 1;
    startLayer_ = true;
    return Prior();
}

TGMapObjectRef TGGlobeSelection::Prior()
{
    if (!treeUnchanged())
        return nullptr;
    while (layerIndex_ >= 0 && layerIndex_ < static_cast<int>(layers_.size())) {
        TGLayerSelection& selection = layers_[static_cast<std::size_t>(layerIndex_)]->Selection();
        TGMapObjectRef object = startLayer_ ? selection.Last() : selection.Prior();
        startLayer_ = false;
        if (object)
            return object;
        --layerIndex_;
        startLayer_ = true;
    }
    return nullptr;
}

// Counted afresh from the tree, not from the snapshot taken by First or Last.
int TGGlobeSelection::Count() const { return countSelected(root_); }

bool TGGlobeSelection::Clear() { return root_.ClearSelection(); }

}  // namespace orvane::engine
