#pragma once

// A spatial database as the program uses it: the page cache of one file, its catalogue, its
// layers and two caches of map objects. It opens and closes the file, creates and deletes
// layers, and tells its listeners (the globes) when it opens, closes or changes.

#include "engine/core/sdb/file_page_cache.h"
#include "engine/core/sdb/map_object_cache.h"
#include "engine/core/sdb/sdb_catalogue.h"
#include "engine/core/sdb/sdb_layer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvane::engine {

class TGSpatialDatabase;

enum SDBNotifyCode : int {
    kSDBOpening = 0,
    kSDBOpened = 1,
    kSDBClosing = 2,
    kSDBClosed = 3,
    kSDBChanged = 4,
    // The database is being destroyed: listeners let go of it and of everything it owns (its
    // layers), and must not call it again, not even to remove themselves.
    kSDBDestroying = 5,
};

class IGSDBListener {
public:
    virtual void DatabaseNotify(TGSpatialDatabase& database, SDBNotifyCode code) = 0;

protected:
    ~IGSDBListener() = default;
};

class TGSpatialDatabase {
public:
    using Event = std::function<void(TGSpatialDatabase&)>;

    TGSpatialDatabase();
    TGSpatialDatabase(const TGSpatialDatabase&) = delete;
    TGSpatialDatabase& operator=(const TGSpatialDatabase&) = delete;
    ~TGSpatialDatabase();

    bool Active() const { return cache_->Active(); }
    // Opening a missing file creates it, unless the database is read-only: a read-only open of a
    // missing file is an error. Errors leave the database closed.
    void SetActive(bool value);
    const std::string& DataSourceName() const { return dataSourceName_; }
    void SetDataSourceName(const std::string& name);
    bool GetReadOnly() const;
    // Asked before opening, it opens the file for reading only.
    void SetReadOnly(bool value);
    std::size_t BlobCacheSize() const { return readCache_.Size(); }
    void SetBlobCacheSize(std::size_t size) { readCache_.SetSize(size); }
    std::size_t PageCacheSize() const { return cache_->GetCacheSize(); }
    void SetPageCacheSize(std::size_t frames) { cache_->SetCacheSize(frames); }
    const std::string& EncryptionKey() const { return encryptionKey_; }
    void SetEncryptionKey(const std::string& key) { encryptionKey_ = key; }

    // Raise "CreateLayer: SDB is ReadOnly" / "DeleteLayer: SDB is ReadOnly".
    TGSDBLayer& CreateLayer(const std::string& name, TGGuid& guid);
    void DeleteLayer(const TGGuid& guid);
    void Flush();

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() { --updateCount_; }
    void Changed() { Notify(kSDBChanged); }
    void Notify(SDBNotifyCode code);
    void AddListener(IGSDBListener& listener);
    void RemoveListener(IGSDBListener& listener);

    TGFilePageCache& PageCache() { return *cache_; }
    TGSDBSysRoot& Catalogue() { return *catalogue_; }
    TGSDBLayerList& LayerList() { return *layerList_; }
    TGMapObjectCache& ReadCache() { return readCache_; }
    TGMapObjectCache& EditCache() { return editCache_; }

    Event OnBeforeOpen, OnAfterOpen, OnBeforeClose, OnAfterClose, OnChanged;

private:
    void Open();
    void Close();

    bool readOnlyRequested_ = false;
    std::unique_ptr<TGFilePageCache> cache_;
    TGMapObjectCache readCache_;
    TGMapObjectCache editCache_;
    std::string dataSourceName_;
    std::unique_ptr<TGSDBSysRoot> catalogue_;
    std::unique_ptr<TGSDBLayerList> layerList_;
    int layerListener_ = 0;
    int updateCount_ = 0;
    std::vector<IGSDBListener*> listeners_;
    std::string encryptionKey_;
    bool destroying_ = false;
};

}  // namespace orvane::engine
