/*
 * Implements layers and the list of a database's layers. A layer's header holds a magic value and
 * its GUID. Its six catalogue objects are named by the GUID text plus a suffix; each is found or
 * created on first access and kept until Clear or destruction. Metadata is read lazily from a text
 * row of ".Data", which the shared key index finds by the GUID text, and Flush rewrites it when it
 * changed. The list owns its layers, reloads them from the "TGSDBLayer" class table when the cache
 * opens or rolls back, flushes on closing, and notifies listeners of created, copied or deleted
 * layers.
 */
#include "engine/core/sdb/sdb_layer.h"

#include "engine/core/base/comma_list.h"
#include "engine/core/base/scope_exit.h"
#include "engine/core/sdb/sdb_catalogue.h"
#include "engine/core/sdb/sdb_data_link.h"
#include "engine/core/sdb/sdb_stored_object.h"
#include "engine/core/xml/xml_element.h"

#include <algorithm>

namespace orvane::engine {
namespace {

constexpr const char* kPropIndexName = "LayerPropIndex";

// Each comma-list line is split at its first '=', so "Unit=m=x" gives the name "Unit" and the
// value "m=x"; lines without '=' are dropped.
TGMetaData metaDataFromCommaText(const std::string& text)
{
    TGMetaData metaData;
    for (const std::string& line : SplitCommaList(text)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            metaData.SetValue(line.substr(0, equals), line.substr(equals + 1));
    }
    return metaData;
}

// Returns the catalogue object of this name and creates it when absent. Spatial indexes are looked
// up through FindStoredObject and others through FindObject, where a found object of another class
// raises. An object not yet stored is flushed at once, so it has a catalogue row before it is
// used.
template <typename T>
std::unique_ptr<T> findOrCreate(TGSDBSysRoot& root, const std::string& name, const char* className)
{
    std::unique_ptr<T> object;
    if constexpr (std::is_same_v<T, TGRTreeIndex>) {
        object = FindStoredObject<TGRTreeIndex>(root, name);
        if (!object)
            object = std::make_unique<TGRTreeIndex>(root, name);
    } else {
        auto found = root.FindObject(className, name);
        if (found) {
            auto* typed = dynamic_cast<T*>(found.get());
            if (typed == nullptr)
                throw EGException("SDB catalogue object " + name + " is not of the class " + className);
            // Ownership is released only after the cast succeeded, so when the cast fails and
            // raises, found still frees the object.
            found.release();
            object.reset(typed);
        } else if constexpr (std::is_same_v<T, TGSDBTable>) {
            object = std::make_unique<TGSDBTable>(root, std::string(), name);
        } else {
            object = std::make_unique<T>(root, name);
        }
    }
    if (object->CatalogueRow() == TGSDBObject::kNotStored) {
        object->SetModified();
        object->Flush();
    }
    return object;
}

}  // namespace

// For example, Data1 0x01020304 is stored as bytes 04 03 02 01, Data2 and Data3 likewise at bytes
// 4 and 6, and Data4 unchanged as bytes 8 to 15.
std::array<std::byte, 16> GuidBytes(const TGGuid& guid)
{
    std::array<std::byte, 16> bytes{};
    writeLittleEndian(bytes.data(), guid.Data1);
    writeLittleEndian(bytes.data() + 4, guid.Data2);
    writeLittleEndian(bytes.data() + 6, guid.Data3);
    for (std::size_t i = 0; i < 8; ++i)
        bytes[8 + i] = static_cast<std::byte>(guid.Data4[i]);
    return bytes;
}

TGGuid GuidFromBytes(std::span<const std::byte, 16> bytes)
{
    TGGuid guid;
    guid.Data1 = readLittleEndian<std::uint32_t>(bytes.data());
    guid.Data2 = readLittleEndian<std::uint16_t>(bytes.data() + 4);
    guid.Data3 = readLittleEndian<std::uint16_t>(bytes.data() + 6);
    for (std::size_t i = 0; i < 8; ++i)
        guid.Data4[i] = std::to_integer<std::uint8_t>(bytes[8 + i]);
    return guid;
}

// ---------------------------------------------------------------------------------------------
// A layer

TGSDBLayer::TGSDBLayer(TGSDBSysRoot& root, const std::string& name) : TGSDBObject(root, name) {}

TGSDBLayer::~TGSDBLayer() { FlushOnDestruction(); }

void TGSDBLayer::LoadHeader(ByteReader& reader)
{
    // The magic is kept as read; SaveHeader writes kMagic whatever was read.
    magic_ = reader.read<std::uint32_t>();
    const auto guid = reader.readBytes(16);
    // One check after both reads covers a header too short for either of them.
    if (!reader.ok())
        throw EGException("SDB layer " + Name() + " is corrupt: its header is cut short");
    layerId_ = GuidFromBytes(std::span<const std::byte, 16>(guid.data(), 16));
}

void TGSDBLayer::SaveHeader(ByteWriter& writer)
{
    // 4 magic bytes, 16 GUID bytes and 4 zero bytes make the 24-byte header.
    magic_ = kMagic;
    writer.write(magic_);
    writer.writeBytes(GuidBytes(layerId_));
    writer.write<std::uint32_t>(0);
}

void TGSDBLayer::SetLayerID(const TGGuid& guid)
{
    // An unchanged GUID leaves the layer unmodified, so setting the same GUID again writes
    // nothing.
    if (guid == layerId_)
        return;
    layerId_ = guid;
    SetModified();
}

template <typename T>
T& TGSDBLayer::OpenObject(std::unique_ptr<T>& slot, const char* suffix, const char* className)
{
    // Each object is opened once; later calls return the same object until CloseObjects resets the
    // slot.
    if (!slot)
        slot = findOrCreate<T>(Root(), TablePrefix() + suffix, className);
    return *slot;
}

TGSDBTable& TGSDBLayer::Data() { return OpenObject(data_, ".Data", "TGSDBTable"); }
TGSDBTable& TGSDBLayer::Blob() { return OpenObject(blob_, ".Blob", "TGSDBTable"); }
TGSDBTable& TGSDBLayer::Chains() { return OpenObject(chains_, ".Chains", "TGSDBTable"); }
TGSDBTable& TGSDBLayer::Objects() { return OpenObject(objects_, ".Objects", "TGSDBTable"); }
TGRTreeIndex& TGSDBLayer::RTree() { return OpenObject(rtree_, ".RTree", "TGRTreeIndex"); }
TGBTreeIndex& TGSDBLayer::BTree() { return OpenObject(btree_, ".BTree", "TGBTreeIndex"); }

const TGMetaData& TGSDBLayer::GetMetaData()
{
    // The result is cached even when nothing was found. A layer outside a list, a discarded layer
    // or one without a key row therefore answers empty metadata until SetMetaData or Clear.
    if (!metaData_) {
        metaData_.emplace();
        if (list_ != nullptr && !discarded_)
            if (TGSDBKeyIndex* index = list_->FindPropIndex())
                if (const RowId row = index->GetKeyValue(TablePrefix()); row != 0)
                    metaData_ = metaDataFromCommaText(Data().ReadTextRow(row));
    }
    return *metaData_;
}

void TGSDBLayer::SetMetaData(const TGMetaData& metaData)
{
    metaData_ = metaData;
    metaDataChanged_ = true;
}

void TGSDBLayer::AssignMeta(TGSDBLayer& other) { SetMetaData(other.GetMetaData()); }

void TGSDBLayer::Flush()
{
    if (discarded_)
        return;
    // On a read-only database the metadata is not written and stays marked as changed.
    if (metaDataChanged_ && list_ != nullptr && !Root().Cache().GetReadOnly()) {
        auto& index = list_->PropIndex();
        const std::string key = TablePrefix();
        // The old text row is deleted before the new one is added, so the key never leaves a stale
        // row behind.
        if (const RowId old = index.GetKeyValue(key); old != 0)
            Data().DeleteRow(old);
        // With no metadata loaded, an empty text row is stored.
        const RowId row = Data().AddTextRow(JoinCommaList(metaData_ ? metaData_->Lines() : std::vector<std::string>{}));
        index.SetKeyValue(key, row);
        metaDataChanged_ = false;
    }
    // Only objects opened in this session are flushed, and the layer's own header comes last.
    for (TGSDBObject* object : std::initializer_list<TGSDBObject*>{data_.get(), blob_.get(), chains_.get(),
                                                                   objects_.get(), rtree_.get(), btree_.get()})
        if (object != nullptr)
            object->Flush();
    TGSDBObject::Flush();
}

void TGSDBLayer::Clear()
{
    // The key is deleted only when the index already exists; a missing index is not created for
    // this.
    if (list_ != nullptr && !Root().Cache().GetReadOnly())
        if (TGSDBKeyIndex* index = list_->FindPropIndex())
            index->DeleteKey(TablePrefix());
    // Each is opened first, so that one never opened since the file was opened goes too.
    Root().DeleteObject(Data());
    Root().DeleteObject(Blob());
    Root().DeleteObject(Chains());
    Root().DeleteObject(Objects());
    Root().DeleteObject(BTree());
    Root().DeleteObject(RTree());
    CloseObjects();
    metaData_.reset();
    metaDataChanged_ = false;
    // The embedded-file list is read again on its next use.
    blobFiles_.reset();
}

void TGSDBLayer::CloseObjects()
{
    // Deleted objects are no longer modified, so dropping them writes nothing.
    data_.reset();
    blob_.reset();
    chains_.reset();
    objects_.reset();
    rtree_.reset();
    btree_.reset();
}

void TGSDBLayer::RebuildIndex()
{
    auto& objects = Objects();
    std::vector<TGRTreeEntry> entries;
    entries.reserve(objects.RowCount());
    std::array<std::byte, SdbObjectRecord::kSize> buffer{};
    // Every object row is read into one record-sized buffer and parsed, and a row too short to
    // parse raises.
    objects.ForEachRow([&](RowId row) {
        SdbObjectRecord record;
        const auto read = objects.ReadRowBuf(row, buffer, buffer.size());
        if (!SdbObjectRecord::Parse(std::span<const std::byte>(buffer.data(), read), record))
            throw EGException("SDB layer " + Name() + " is corrupt: object " + std::to_string(row) + " is cut short");
        TGMER mer = record.MER;
        // An empty extent is raised to 1, so every index entry covers an area; for example, a 0 ×
        // 5 rectangle is indexed as 1 × 5.
        mer.Width = std::max(mer.Width, 1);
        mer.Height = std::max(mer.Height, 1);
        entries.push_back({mer, row});
    });
    auto& tree = RTree();
    // All entries go in through one bulk load rather than one insert each.
    tree.BulkLoad(std::move(entries));
    tree.Flush();
}

void TGSDBLayer::EndDeferredIndex()
{
    // Ending a deferral that was never begun rebuilds nothing.
    if (!indexDeferred_)
        return;
    indexDeferred_ = false;
    RebuildIndex();
}

const std::vector<std::pair<std::string, RowId>>& TGSDBLayer::BlobFiles()
{
    // The rows of ".Blob" alternate: a text row with a file's name, then the row with its bytes.
    // Pairs follow the order of ForEachRow, and a final name without bytes is left out.
    if (!blobFiles_) {
        blobFiles_.emplace();
        auto& blob = Blob();
        RowId nameRow = 0;
        blob.ForEachRow([&](RowId row) {
            if (nameRow == 0) {
                nameRow = row;
                return;
            }
            blobFiles_->emplace_back(blob.ReadTextRow(nameRow), row);
            nameRow = 0;
        });
    }
    return *blobFiles_;
}

void TGSDBLayer::StoreFile(const std::string& name, std::span<const std::byte> bytes)
{
    // Makes sure the cached list exists and holds the stored files before the new pair is appended
    // to it.
    BlobFiles();
    Blob().AddTextRow(name);
    const RowId row = Blob().AddRow(bytes);
    blobFiles_->emplace_back(name, row);
}

void TGSDBLayer::DumpXML(TGXML_Element& element)
{
    TGSDBObject::DumpXML(element);
    element.SetAttribute("LayerID", GuidToString(layerId_));
    auto& meta = element.AddElement("MetaData");
    // A line without '=' is dumped with the whole line as its name and empty text.
    for (const std::string& line : GetMetaData().Lines()) {
        const auto equals = line.find('=');
        auto& data = meta.AddElement("Data");
        data.SetAttribute("Name", line.substr(0, equals));
        data.SetText(equals == std::string::npos ? std::string() : line.substr(equals + 1));
    }
    // Each object row becomes an OBJ element, written through a data link on that row.
    Objects().ForEachRow([&](RowId row) { TGSDBDataLink(*this, row).DumpXML(element.AddElement("OBJ")); });
}

// ---------------------------------------------------------------------------------------------
// The list of layers

TGSDBLayerList::TGSDBLayerList(TGSDBSysRoot& root) : root_(&root)
{
    // The list registers before loading so that later opens, rollbacks and closes reach it. Layers
    // load here only when the cache is already active.
    root_->Cache().AddListener(*this);
    if (root_->Cache().Active())
        LoadLayers();
}

TGSDBLayerList::~TGSDBLayerList()
{
    // The layers are destroyed, and their destructors flush them, before the list stops listening.
    FreeLayers();
    root_->Cache().RemoveListener(*this);
}

TGSDBLayer& TGSDBLayerList::Layer(std::size_t index)
{
    // at() raises on an index out of range, and the layer is tied to this list each time it is
    // handed out.
    auto& layer = *layers_.at(index);
    layer.SetLayerList(this);
    return layer;
}

TGSDBLayer* TGSDBLayerList::LayerByID(const TGGuid& guid)
{
    for (auto& layer : layers_)
        if (layer->GetLayerID() == guid)
            return layer.get();
    return nullptr;
}

TGSDBLayer* TGSDBLayerList::LayerByName(const std::string& name)
{
    for (auto& layer : layers_)
        if (layer->Name() == name)
            return layer.get();
    return nullptr;
}

TGSDBKeyIndex* TGSDBLayerList::FindPropIndex()
{
    if (!propIndex_) {
        // The index is found once and cached until Flush or FreeLayers drops it; none is created
        // here.
        if (auto found = root_->FindObject("TGSDBKeyIndex", kPropIndexName))
            propIndex_.reset(static_cast<TGSDBKeyIndex*>(found.release()));
    }
    return propIndex_.get();
}

TGSDBKeyIndex& TGSDBLayerList::PropIndex()
{
    // A new index is stored at once, so it has a catalogue row.
    if (FindPropIndex() == nullptr) {
        propIndex_ = std::make_unique<TGSDBKeyIndex>(*root_, kPropIndexName);
        propIndex_->SetModified();
        propIndex_->Flush();
    }
    return *propIndex_;
}

TGSDBLayer* TGSDBLayerList::CreateLayer(const std::string& name, const TGGuid& guid)
{
    // On a read-only database no layer is created and no one is notified.
    if (root_->Cache().GetReadOnly())
        return nullptr;
    auto layer = std::make_unique<TGSDBLayer>(*root_, name);
    layer->SetLayerID(guid);
    layer->SetLayerList(this);
    layer->SetModified();
    // The layer's header is stored first; then each accessor finds or creates one of its objects
    // and stores it.
    layer->Flush();
    // A new layer owns all six of its objects from the start.
    layer->Data();
    layer->Blob();
    layer->Chains();
    layer->Objects();
    layer->RTree();
    layer->BTree();
    layers_.push_back(std::move(layer));
    NotifyChanged();
    return layers_.back().get();
}

TGSDBLayer* TGSDBLayerList::AddLayer(TGSDBLayer& layer)
{
    // A layer of this database that is not in the list answers none.
    if (!Owns(layer))
        return CopyLayer(layer, layer.Name());
    for (auto& listed : layers_)
        if (listed.get() == &layer)
            return &layer;
    return nullptr;
}

TGSDBLayer* TGSDBLayerList::CopyLayer(TGSDBLayer& source, const std::string& name)
{
    if (root_->Cache().GetReadOnly())
        return nullptr;
    // A layer from another database keeps its identity, unless this one has it already (two
    // layers of one GUID would share their tables).
    TGGuid guid = source.GetLayerID();
    // A source from this database always gets a new GUID, because its tables are named by the
    // GUID.
    if (Owns(source) || LayerByID(guid) != nullptr)
        guid = NewGuid();
    TGSDBLayer* copy = nullptr;
    {
        // Notifications from CreateLayer are held back during the copy. The scope guard ends the
        // update even when copying raises, and one notification follows at the end.
        BeginUpdate();
        const TGScopeExit endUpdate([this] { EndUpdate(); });
        copy = CreateLayer(name, guid);
        copy->AssignMeta(source);
        // While copying, IndexDeferred answers true, so written objects skip the spatial index,
        // which RebuildIndex then builds in one pass.
        copy->SetCopying(true);
        source.Objects().ForEachRow([&](RowId row) {
            TGSDBDataLink from(source, row);
            // Row 0 is no row, so each copied object starts without a row in the copy.
            TGSDBDataLink to(*copy, 0);
            to.CopyFrom(from);
            to.Write();
        });
        auto& blob = source.Blob();
        // Blob rows alternate between name and bytes, so the flag keeps the copy's rows in the
        // same pairs.
        bool nameRow = true;
        blob.ForEachRow([&](RowId row) {
            if (nameRow)
                copy->Blob().AddTextRow(blob.ReadTextRow(row));
            else
                copy->Blob().AddRow(blob.ReadRow(row));
            nameRow = !nameRow;
        });
        copy->SetCopying(false);
        copy->RebuildIndex();
        copy->Flush();
    }
    NotifyChanged();
    return copy;
}

void TGSDBLayerList::DeleteLayer(TGSDBLayer* layer)
{
    // A null layer or a read-only database does nothing; a layer of another database raises.
    if (layer == nullptr || root_->Cache().GetReadOnly())
        return;
    if (!Owns(*layer))
        throw EGException("Cannot delete layer. Layer does not belong to this SDB");
    root_->DeleteObject(*layer);
    // The layer is discarded before it is erased, so its Flush, run by its destructor, returns at
    // once.
    layer->Discard();
    std::erase_if(layers_, [layer](const auto& listed) { return listed.get() == layer; });
    root_->FlushAll();
    NotifyChanged();
}

void TGSDBLayerList::Flush()
{
    for (auto& layer : layers_)
        layer->Flush();
    // The key index is dropped, so the next FindPropIndex looks it up again.
    propIndex_.reset();
}

void TGSDBLayerList::NotifyChanged()
{
    // While an update is open no one is notified, and EndUpdate itself notifies no one.
    if (updateCount_ > 0)
        return;
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        it->second(*this);
}

int TGSDBLayerList::AddListener(Listener listener)
{
    listeners_.emplace_back(nextListener_, std::move(listener));
    // Handles start at 1 and grow with each listener, so no handle is reused.
    return nextListener_++;
}

void TGSDBLayerList::RemoveListener(int handle)
{
    std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
}

void TGSDBLayerList::FreeLayers() noexcept
{
    layers_.clear();
    propIndex_.reset();
}

// Each row of the "TGSDBLayer" class table becomes one layer, loaded from its stored header.
void TGSDBLayerList::LoadLayers()
{
    auto& table = root_->GetClassTable("TGSDBLayer");
    table.ForEachRow([&](RowId row) {
        const auto stored = ReadStoredObjectRow(table, row);
        auto layer = std::make_unique<TGSDBLayer>(*root_, stored.Name);
        LoadStoredObject(*layer, table, row, stored);
        layer->SetLayerList(this);
        layers_.push_back(std::move(layer));
    });
}

void TGSDBLayerList::CacheNotify(TGPageCache&, CacheNotifyCode code)
{
    switch (code) {
    case kCacheOpened:
    case kCacheRolledBack:
    {
        BeginUpdate();
        const TGScopeExit endUpdate([this] { EndUpdate(); });
        // After a rollback the file holds what was committed: nothing in memory is written.
        if (code == kCacheRolledBack)
            for (auto& layer : layers_)
                layer->Discard();
        // Every layer is destroyed and loaded afresh, so references to earlier layer objects must
        // not be kept across an open or a rollback.
        FreeLayers();
        LoadLayers();
        break;
    }
    // A closing cache gets a flush while the file is still open; a closed cache gets a flush and
    // the layers are freed.
    case kCacheClosed:
        Flush();
        FreeLayers();
        break;
    case kCacheClosing: Flush(); break;
    default: break;
    }
}

}  // namespace orvane::engine
