#pragma once

// Keeps a globe's layer tree in step with a spatial database: every stored layer gets a globe
// layer whose object source reads it, found again by the stored layer's GUID wherever the user
// moved it in the tree; globe layers whose stored layer is gone are dropped.

namespace orvane::engine {

class TGGlobe;
class TGSpatialDatabase;

// Matches the database's layers to the globe's layers by GUID, adds a layer at the end of the
// root's children for each stored layer not yet shown, and removes the layers of stored layers
// that no longer exist. Nothing is added while the database is closed; every database layer is
// then missing and its globe layer removed.
void SyncDatabaseLayers(TGGlobe& globe, TGSpatialDatabase& database);

}  // namespace orvane::engine
