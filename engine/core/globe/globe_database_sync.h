#pragma once

// Keeps a globe's layer tree in step with a spatial database: every stored layer gets a globe
// layer whose object source reads it, found again by the stored layer's GUID wherever the user
// moved it in the tree; globe layers whose stored layer is gone are dropped (their stored data
// is left alone).

#include "engine/core/sdb/spatial_database.h"

namespace orvane::engine {

class TGGlobe;

// Matches the database's layers to the globe's layers by GUID, adds a layer at the end of the
// root's children for each stored layer not yet shown, and removes the layers of stored layers
// that no longer exist. Nothing is added while the database is closed; every database layer is
// then missing and its globe layer removed.
void SyncDatabaseLayers(TGGlobe& globe, TGSpatialDatabase& database);

// Listens to a database for as long as it lives and syncs the globe whenever the database opens,
// closes or its set of layers changes. Before the database closes, its layers leave the globe,
// so no source is left reading a stored layer that is being freed. The globe must outlive it;
// the database need not: when it is destroyed first, its layers leave the globe and the sync
// lets go of it (Database() is then null and nothing more happens).
class TGGlobeDatabaseSync final : private IGSDBListener {
public:
    TGGlobeDatabaseSync(TGGlobe& globe, TGSpatialDatabase& database);
    ~TGGlobeDatabaseSync();
    TGGlobeDatabaseSync(const TGGlobeDatabaseSync&) = delete;
    TGGlobeDatabaseSync& operator=(const TGGlobeDatabaseSync&) = delete;

    TGSpatialDatabase* Database() const { return database_; }
    // Syncs now (after the globe's layer tree was replaced).
    void Synchronise();
    // Syncs when a change of the database came while the globe was being updated (the globe's
    // EndUpdate calls it, through the model that owns the sync).
    void SynchroniseIfPending();
    // Takes the database's layers off the globe (the globe is about to show another database).
    void ReleaseLayers();

private:
    void DatabaseNotify(TGSpatialDatabase& database, SDBNotifyCode code) override;

    TGGlobe& globe_;
    TGSpatialDatabase* database_;
    bool pending_ = false;
};

}  // namespace orvane::engine
