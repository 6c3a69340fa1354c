#include "engine/core/globe/globe_database_sync.h"

#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/sdb/sdb_object_source.h"
#include "engine/core/sdb/spatial_database.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace orvane::engine {
namespace {

// The child of `parent` whose object source reads the stored layer `guid`, if any.
TGLayer* ChildShowing(const TGLayer& parent, const TGGuid& guid)
{
    const TGLayerStore& children = parent.Layers();
    for (int i = 0; i < children.GetCount(); ++i) {
        TGLayer& child = children.GetLayer(i);
        if (child.GetSourceID() == guid)
            return &child;
    }
    return nullptr;
}

TGLayer& AddDatabaseLayer(TGGlobe& globe, TGSpatialDatabase& database, TGSDBLayer& stored)
{
    auto layer = std::make_unique<TGLayer>(&globe);
    layer->SetName(stored.Name());
    auto source = std::make_unique<TGSDBObjectSource>(&globe, &database);
    source->SetName(stored.Name());
    source->SetID(stored.GetLayerID());
    layer->SetObjectSource(std::move(source));
    TGLayer& added = *layer;
    globe.RootLayer()->Layers().Add(std::move(layer));
    return added;
}

// Depth first and from the last child to the first, so removing one never skips another.
void RemoveMissingLayers(TGLayer& parent, const std::vector<TGGuid>& present)
{
    TGLayerStore& children = parent.Layers();
    for (int i = children.GetCount() - 1; i >= 0; --i) {
        TGLayer& child = children.GetLayer(i);
        RemoveMissingLayers(child, present);
        const TGObjectSource& source = child.GetObjectSource();
        if (source.KeepsObjectsInMemory())
            continue;
        if (std::find(present.begin(), present.end(), source.ID()) == present.end())
            children.Delete(&child);
    }
}

}  // namespace

void SyncDatabaseLayers(TGGlobe& globe, TGSpatialDatabase& database)
{
    TGLayer& root = *globe.RootLayer();
    globe.BeginUpdate();
    std::vector<TGGuid> present;
    if (database.Active()) {
        TGSDBLayerList& stored = database.LayerList();
        // A layer moved into a group is looked for beside the previous one first, so a group
        // of stored layers is found again without searching the whole tree.
        const TGLayer* parent = &root;
        for (std::size_t i = 0; i < stored.Count(); ++i) {
            TGSDBLayer& layer = stored.Layer(i);
            present.push_back(layer.GetLayerID());
            TGLayer* shown = ChildShowing(*parent, layer.GetLayerID());
            if (!shown && parent != &root)
                shown = ChildShowing(root, layer.GetLayerID());
            if (!shown)
                shown = &AddDatabaseLayer(globe, database, layer);
            parent = shown->Parent() ? shown->Parent() : &root;
        }
    }
    RemoveMissingLayers(root, present);
    globe.EndUpdate();
    globe.NotifyListeners(3);
}

}  // namespace orvane::engine
