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

// Progress is reported at the start, every this many layers, and at the end.
constexpr std::size_t kLayersPerProgress = 50;

void Sync(TGGlobe& globe, TGSpatialDatabase& database, bool databaseClosing)
{
    TGLayer& root = *globe.RootLayer();
    globe.BeginUpdate();
    std::vector<TGGuid> present;
    const bool showing = database.Active() && !databaseClosing;
    if (showing) {
        TGSDBLayerList& stored = database.LayerList();
        const std::size_t count = stored.Count();
        globe.Progress(pProgressStart, static_cast<int>(count), 0);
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
            if (i % kLayersPerProgress == 0)
                globe.Progress(pProgress, static_cast<int>(i), static_cast<int>(i * 100 / count));
        }
    }
    RemoveMissingLayers(root, present);
    if (showing)
        globe.Progress(pProgressEnd, 0, 100);
    globe.EndUpdate();
    globe.LayersSynchronised();
}

}  // namespace

void SyncDatabaseLayers(TGGlobe& globe, TGSpatialDatabase& database) { Sync(globe, database, false); }

TGGlobeDatabaseSync::TGGlobeDatabaseSync(TGGlobe& globe, TGSpatialDatabase& database)
    : globe_(globe), database_(&database)
{
    database_->AddListener(*this);
    SyncDatabaseLayers(globe_, *database_);
}

TGGlobeDatabaseSync::~TGGlobeDatabaseSync()
{
    if (database_)
        database_->RemoveListener(*this);
}

void TGGlobeDatabaseSync::Synchronise()
{
    pending_ = false;
    if (database_)
        Sync(globe_, *database_, false);
}

void TGGlobeDatabaseSync::SynchroniseIfPending()
{
    if (pending_)
        Synchronise();
}

void TGGlobeDatabaseSync::ReleaseLayers()
{
    if (database_)
        Sync(globe_, *database_, true);
}

void TGGlobeDatabaseSync::DatabaseNotify(TGSpatialDatabase& database, SDBNotifyCode code)
{
    switch (code) {
    case kSDBDestroying:
        Sync(globe_, database, true);
        database_ = nullptr;
        break;
    case kSDBOpened:
    case kSDBClosed:
    case kSDBChanged:
        // While the globe is being updated (an environment loading, a missing layer being
        // asked for) its tree is incomplete: the sync waits for the update's end.
        if (globe_.Updating())
            pending_ = true;
        else
            Synchronise();
        break;
    case kSDBClosing:
        Sync(globe_, database, true);
        break;
    default:
        break;
    }
}

}  // namespace orvane::engine
