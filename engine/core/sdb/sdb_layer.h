#pragma once

// The layers of a spatial database. A layer is a catalogue object named by its display name and
// identified by a GUID; its objects, texts, chains, embedded files and indexes live in six
// catalogue objects named after the GUID, and its metadata is one text row of its ".Data" table
// found through the database-wide key index "LayerPropIndex".

#include "engine/core/objects/guid.h"
#include "engine/core/objects/meta_data.h"
#include "engine/core/sdb/btree_index.h"
#include "engine/core/sdb/key_index.h"
#include "engine/core/sdb/rtree_index.h"
#include "engine/core/sdb/sdb_table.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::engine {

class TGSDBLayerList;

// The 16 bytes of a GUID as stored: Data1 to Data3 little-endian, then Data4 as it stands.
std::array<std::byte, 16> GuidBytes(const TGGuid& guid);
TGGuid GuidFromBytes(std::span<const std::byte, 16> bytes);

class TGSDBLayer final : public TGSDBObject {
public:
    static constexpr std::uint32_t kMagic = 0x4C520000;
    // Four more bytes than its fields take, kept zero, so that every layer header has one size
    // and is rewritten in place.
    static constexpr std::size_t kHeaderSize = 24;

    TGSDBLayer(TGSDBSysRoot& root, const std::string& name);
    ~TGSDBLayer() override;

    const char* ClassName() const override { return "TGSDBLayer"; }
    void LoadHeader(ByteReader& reader) override;
    void SaveHeader(ByteWriter& writer) override;
    // Deletes the layer's contents: its metadata key and its six catalogue objects.
    void Clear() override;
    void Flush() override;
    void DumpXML(TGXML_Element& element) override;

    const TGGuid& GetLayerID() const { return layerId_; }
    void SetLayerID(const TGGuid& guid);
    std::string TablePrefix() const { return GuidToString(layerId_); }
    std::uint32_t GetObjectCount() { return Objects().RowCount(); }

    const TGMetaData& GetMetaData();
    void SetMetaData(const TGMetaData& metaData);
    // Takes the other layer's metadata (its name stays this layer's own).
    void AssignMeta(TGSDBLayer& other);

    // Indexes every object afresh, packing the spatial index in one pass.
    void RebuildIndex();
    // While deferred, writing objects leaves the spatial index alone; ending the deferral
    // rebuilds it at once, which is far quicker than one insert per object for a new layer.
    void BeginDeferredIndex() { indexDeferred_ = true; }
    void EndDeferredIndex();
    bool IndexDeferred() const { return indexDeferred_ || copying_; }
    TGSDBLayerList* LayerList() const { return list_; }
    void SetLayerList(TGSDBLayerList* list) { list_ = list; }
    bool Copying() const { return copying_; }
    void SetCopying(bool copying) { copying_ = copying; }
    // After the layer was deleted from its database: nothing of it is written any more.
    void Discard() { discarded_ = true; }

    TGSDBTable& Data();
    TGSDBTable& Blob();
    TGSDBTable& Chains();
    TGSDBTable& Objects();
    TGRTreeIndex& RTree();
    TGBTreeIndex& BTree();

    // Embedded files: each name with the row of its bytes in ".Blob", read on first use.
    const std::vector<std::pair<std::string, RowId>>& BlobFiles();
    void StoreFile(const std::string& name, std::span<const std::byte> bytes);

private:
    template <typename T>
    T& OpenObject(std::unique_ptr<T>& slot, const char* suffix, const char* className);
    void CloseObjects();

    std::uint32_t magic_ = kMagic;
    TGGuid layerId_;
    bool metaDataChanged_ = false;
    std::optional<TGMetaData> metaData_;
    TGSDBLayerList* list_ = nullptr;
    std::optional<std::vector<std::pair<std::string, RowId>>> blobFiles_;
    std::unique_ptr<TGSDBTable> data_;
    std::unique_ptr<TGSDBTable> blob_;
    std::unique_ptr<TGSDBTable> chains_;
    std::unique_ptr<TGSDBTable> objects_;
    std::unique_ptr<TGRTreeIndex> rtree_;
    std::unique_ptr<TGBTreeIndex> btree_;
    bool copying_ = false;
    bool indexDeferred_ = false;
    bool discarded_ = false;
};

class TGSDBLayerList final : public ICacheListener {
public:
    using Listener = std::function<void(TGSDBLayerList&)>;

    explicit TGSDBLayerList(TGSDBSysRoot& root);
    TGSDBLayerList(const TGSDBLayerList&) = delete;
    TGSDBLayerList& operator=(const TGSDBLayerList&) = delete;
    ~TGSDBLayerList();

    TGSDBSysRoot& Root() const { return *root_; }
    std::size_t Count() const { return layers_.size(); }
    TGSDBLayer& Layer(std::size_t index);
    TGSDBLayer* LayerByID(const TGGuid& guid);
    // Exact, case-sensitive comparison.
    TGSDBLayer* LayerByName(const std::string& name);

    // None on a read-only database.
    TGSDBLayer* CreateLayer(const std::string& name, const TGGuid& guid);
    // A layer of another database is copied in under its name (and keeps its GUID); one of this
    // database is answered when listed.
    TGSDBLayer* AddLayer(TGSDBLayer& layer);
    TGSDBLayer* CopyLayer(TGSDBLayer& source, const std::string& name);
    void DeleteLayer(TGSDBLayer* layer);
    void Flush();

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() { updateCount_ = 0; }
    void NotifyChanged();
    // Listeners are told, the last added first, whenever the set of layers changed.
    int AddListener(Listener listener);
    void RemoveListener(int handle);

    // "LayerPropIndex", created when missing; FindPropIndex answers none instead.
    TGSDBKeyIndex& PropIndex();
    TGSDBKeyIndex* FindPropIndex();
    void CacheNotify(TGPageCache& cache, CacheNotifyCode code) override;

private:
    void FreeLayers() noexcept;
    void LoadLayers();
    bool Owns(const TGSDBLayer& layer) const { return &layer.Root() == root_; }

    TGSDBSysRoot* root_;
    std::vector<std::unique_ptr<TGSDBLayer>> layers_;
    std::unique_ptr<TGSDBKeyIndex> propIndex_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
    int updateCount_ = 0;
};

}  // namespace orvane::engine
