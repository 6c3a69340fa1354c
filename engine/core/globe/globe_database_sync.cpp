#include "engine/core/globe/globe_database_sync.h"

#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/sources/sdb_object_source.h"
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

// Anywhere below `parent`, depth first.
TGLayer* DescendantShowing(const TGLayer& parent, const TGGuid& guid)
{
    if (TGLayer* child = ChildShowing(parent, guid))
        return child;
    const TGLayerStore& children = parent.Layers();
    for (int i = 0; i < children.GetCount(); ++i)
        if (TGLayer* found = DescendantShowing(children.GetLayer(i), guid))
            return found;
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

// Depth first and from the last child to the first, so removing one never skips another. A
// layer is only taken off the globe: deleting it would delete its stored objects too.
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
            children.Remove(&child);
    }
}

void Sync(TGGlobe& globe, TGSpatialDatabase& database, bool databaseClosing)
{
    TGLayer& root = *globe.RootLayer();
    globe.BeginUpdate();
    std::vector<TGGuid> present;
    if (database.Active() && !databaseClosing) {
        TGSDBLayerList& stored = database.LayerList();
        // A layer is looked for beside the previous one first, then among the root's children,
        // where new ones go; only then in the whole tree, so a layer the user moved into a
        // group on its own is found there too rather than shown a second time.
        const TGLayer* parent = &root;
        for (std::size_t i = 0; i < stored.Count(); ++i) {
            TGSDBLayer& layer = stored.Layer(i);
            present.push_back(layer.GetLayerID());
            TGLayer* shown = ChildShowing(*parent, layer.GetLayerID());
            if (!shown && parent != &root)
                shown = ChildShowing(root, layer.GetLayerID());
            if (!shown)
                shown = DescendantShowing(root, layer.GetLayerID());
            if (!shown)
                shown = &AddDatabaseLayer(globe, database, layer);
            parent = shown->Parent() ? shown->Parent() : &root;
        }
    }
    RemoveMissingLayers(root, present);
    globe.EndUpdate();
    globe.NotifyListeners(TGGlobeNotification::LayersSynchronised);
}

}  // namespace

void SyncDatabaseLayers(TGGlobe& globe, TGSpatialDatabase& database) { Sync(globe, database, false); }

TGGlobeDatabaseSync::TGGlobeDatabaseSync(TGGlobe& globe, TGSpatialDatabase& database)
    : globe_(globe), database_(database)
{
    database_.AddListener(*this);
    SyncDatabaseLayers(globe_, database_);
}

TGGlobeDatabaseSync::~TGGlobeDatabaseSync() { database_.RemoveListener(*this); }

void TGGlobeDatabaseSync::DatabaseNotify(TGSpatialDatabase& database, SDBNotifyCode code)
{
    switch (code) {
    case kSDBOpened:
    case kSDBClosed:
    case kSDBChanged:
        Sync(globe_, database, false);
        break;
    case kSDBClosing:
        Sync(globe_, database, true);
        break;
    default:
        break;
    }
}

}  // namespace orvane::engine
