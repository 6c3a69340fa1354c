/*
 * Presents a layer of a spatial database as an object source. SetID finds the layer by ID or name,
 * letting a handler or the globe context supply a missing one and retrying while asked, and Attach
 * copies the layer's name, metadata and presenters. ObjectByID builds objects on demand from data
 * links, while the database's edit and read caches hold live objects; searches and the extent
 * merge R-tree results with cached objects of this source, whose positions may differ from what is
 * stored. Files such as images are embedded in the layer as blobs keyed by their name without
 * folder.
 */
#include "engine/core/sources/sdb_object_source.h"

#include "engine/core/base/class_registry.h"
#include "engine/core/base/exception.h"
#include "engine/core/base/regular_file.h"
#include "engine/core/base/scope_exit.h"
#include "engine/core/base/stream.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/map_poly.h"
#include "engine/core/objects/map_raster.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/sdb/sdb_data_link.h"

#include <algorithm>
#include <filesystem>

namespace orvane::engine {
namespace {

TGSDBObjectSource::ImageDecoder& imageDecoder()
{
    // One decoder shared by every source, set process-wide by SetImageDecoder.
    static TGSDBObjectSource::ImageDecoder decoder;
    return decoder;
}

std::string withoutFolder(const std::string& fileName)
{
    // E.g. maps/pic.png gives pic.png; blobs are stored and looked up under this bare name.
    return std::filesystem::path(fileName).filename().string();
}

std::vector<std::byte> streamBytes(TGStream& stream)
{
    // Sized to the bytes from the current position to the end, never negative, then shrunk to what
    // Read returned.
    std::vector<std::byte> bytes(static_cast<std::size_t>(std::max<std::int64_t>(stream.Size() - stream.Position(), 0)));
    bytes.resize(stream.Read(bytes));
    return bytes;
}

}  // namespace

TGSDBObjectSource::TGSDBObjectSource(TGGlobeContext* globe, TGSpatialDatabase* database)
    : TGObjectSource(globe), database_(database != nullptr || globe == nullptr ? database : globe->SpatialDatabase())
{
}

TGSDBObjectSource::~TGSDBObjectSource() = default;

void TGSDBObjectSource::SetImageDecoder(ImageDecoder decoder) { imageDecoder() = std::move(decoder); }

void TGSDBObjectSource::LoadEnvironment(const TGXML_Element* element)
{
    if (element != nullptr)
        SetSourceName(element->GetAttribute("SourceName"));
    TGObjectSource::LoadEnvironment(element);
}

void TGSDBObjectSource::SaveEnvironment(TGXML_Element& element) const
{
    TGObjectSource::SaveEnvironment(element);
    element.SetAttribute("SourceName", SourceName(), {});
}

std::uint32_t TGSDBObjectSource::GetObjectCount() const { return layer_ == nullptr ? 0 : layer_->GetObjectCount(); }

void TGSDBObjectSource::SetID(const TGGuid& id)
{
    TGObjectSource::SetID(id);
    if (database_ == nullptr)
        return;
    // An empty ID saves the metadata to the layer attached so far before lookup.
    if (id.IsEmpty())
        SaveMetaData();
    auto& layers = database_->LayerList();
    TGSDBLayer* found = layers.LayerByID(id);
    // Lookup by ID, then by the source's name; when both fail, the handler or else the globe
    // context may create the layer and set retry, and the loop searches again, while without retry
    // Attach receives null and the source is detached.
    while (found == nullptr) {
        found = layers.LayerByName(GetName());
        if (found != nullptr)
            break;
        bool retry = false;
        TGGlobeContext* context = Context();
        if (onMissingLayer_ || context != nullptr) {
            {
                // The scope guard ends the update even if the handler throws, and Changed is
                // signalled only after the update ends.
                database_->BeginUpdate();
                const TGScopeExit endUpdate([this] { database_->EndUpdate(); });
                if (onMissingLayer_)
                    onMissingLayer_(GetName(), SourceName(), UserXML(), retry);
                else
                    context->MissingLayer(GetName(), SourceName(), UserXML(), retry);
            }
            database_->Changed();
        }
        if (!retry)
            break;
        found = layers.LayerByID(id);
    }
    Attach(found);
}

void TGSDBObjectSource::Attach(TGSDBLayer* layer)
{
    // Reattaching a layer with the same ID leaves metadata and presenters as they are.
    if (layer != nullptr && layer_ != nullptr && layer->GetLayerID() == layer_->GetLayerID())
        return;
    layer_ = layer;
    if (layer == nullptr) {
        // Calls the base SetID directly, so detaching does not rerun this class's layer lookup.
        TGObjectSource::SetID(TGGuid{});
        return;
    }
    MetaData() = layer->GetMetaData();
    Presenters().LoadFromXMLString(MetaData().Value("PresenterXML"));
    SetName(layer->Name());
    TGObjectSource::SetID(layer->GetLayerID());
}

std::unique_ptr<TGObjectSource> TGSDBObjectSource::Clone()
{
    // Creates a layer named e.g. Clone of Roads, binds the copy to it through the GUID CreateLayer
    // fills in, then copies this source's contents; the scope guard ends the layer list update on
    // every exit.
    if (database_ == nullptr)
        throw EGException("CreateLayer: SDB is not open");
    auto copy = std::make_unique<TGSDBObjectSource>(Context(), database_);
    database_->LayerList().BeginUpdate();
    const TGScopeExit endUpdate([this] { database_->LayerList().EndUpdate(); });
    TGGuid guid;
    database_->CreateLayer("Clone of " + GetName(), guid);
    copy->SetID(guid);
    copy->CopyFrom(*this);
    return copy;
}

void TGSDBObjectSource::BeginEdit(IGMapPoint& object)
{
    // The first object begun for an ID stays in the edit cache; later ones for the same ID are not
    // added.
    if (database_ == nullptr || database_->EditCache().Find(object.GetObjectID()) != nullptr)
        return;
    database_->EditCache().Add(object.GetObjectID(), TGMapObjectRef(&object));
}

void TGSDBObjectSource::EndEdit(IGMapPoint& object)
{
    // Removed only when the cached entry is this very object, so ending an edit of another
    // instance with the same ID leaves the cache alone.
    if (database_ != nullptr && database_->EditCache().Find(object.GetObjectID()) == &object)
        database_->EditCache().Remove(object.GetObjectID());
}

void TGSDBObjectSource::SaveMetaData()
{
    TGObjectSource::SaveMetaData();
    // The layer is written and flushed only when the metadata differ from the layer's and the
    // database is writable.
    if (layer_ != nullptr && !(MetaData() == layer_->GetMetaData()) && !database_->GetReadOnly()) {
        layer_->SetMetaData(MetaData());
        layer_->Flush();
    }
}

TGObjectID TGSDBObjectSource::FirstID()
{
    // 0 means no object: FirstID gives it without a layer or active database, and NextID of 0
    // gives 0, which ends an enumeration.
    return layer_ != nullptr && DatabaseActive() ? layer_->Objects().FirstRow() : 0;
}

TGObjectID TGSDBObjectSource::NextID(TGObjectID id)
{
    return layer_ != nullptr && id != 0 ? layer_->Objects().NextRow(id) : 0;
}

bool TGSDBObjectSource::Holds(IGMapPoint& object) const
{
    const TGObjectSource* source = object.GetObjectSource();
    // Sources are compared by ID, not by pointer, so another source on the same layer also counts
    // as holding the object.
    return source != nullptr && source->ID() == ID();
}

TGMapObjectRef TGSDBObjectSource::ObjectByID(TGObjectID id)
{
    if (id == 0 || layer_ == nullptr || database_ == nullptr)
        return nullptr;
    // The edit cache is searched before the read cache, so an object being edited is returned
    // before a cached read copy.
    for (TGMapObjectCache* cache : {&database_->EditCache(), &database_->ReadCache()}) {
        if (IGMapPoint* cached = cache->Find(id)) {
            // During a tree walk the caches are reported after it, so not twice.
            if (searching_)
                return nullptr;
            cached->SetObjectSource(this);
            return TGMapObjectRef(cached);
        }
    }
    auto link = std::make_unique<TGSDBDataLink>(*layer_, id);
    TGMapObjectRef object;
    // The row's kind picks the class: 0 a point, 1 a poly, 2 a raster; any other kind gives null.
    switch (link->GetKind()) {
    case 0: object = MakeInterfaced<TGMapPoint>(); break;
    case 1: object = MakeInterfaced<TGMapPoly>(); break;
    case 2: object = MakeInterfaced<TGMapRaster>(); break;
    default: return nullptr;
    }
    object->SetObjectSource(this);
    object->SetObjectID(id);
    object->LoadFromDataLink(std::move(link));
    // Only cacheable objects enter the read cache; others are rebuilt from the database on each
    // call.
    if (object->IsCacheable())
        database_->ReadCache().Add(id, object);
    return object;
}

std::unique_ptr<TGListIterator> TGSDBObjectSource::SearchMER(const TGMER& mer)
{
    auto found = std::make_unique<TGListIterator>(*this);
    if (!DatabaseActive() || layer_ == nullptr)
        return found;
    std::vector<std::uint32_t> ids;
    layer_->RTree().SearchMER(mer, CullSize(), ids);
    // Objects held in the caches may have moved since they were stored.
    for (TGMapObjectCache* cache : {&database_->EditCache(), &database_->ReadCache()}) {
        // For each cached object of this source, its id is added when InMER holds but the tree
        // missed it, and removed when the tree listed it but InMER no longer holds.
        cache->ForEach([&](TGObjectID id, IGMapPoint& object, bool&) {
            if (!Holds(object))
                return;
            const auto listed = std::find(ids.begin(), ids.end(), id);
            const bool inside = object.InMER(mer);
            if (inside && listed == ids.end())
                ids.push_back(id);
            else if (!inside && listed != ids.end())
                ids.erase(listed);
        });
    }
    for (const auto id : ids)
        found->AddID(id);
    return found;
}

void TGSDBObjectSource::ForEachInMER(const TGMER& mer, const ObjectCallback& callback)
{
    if (!DatabaseActive())
        return;
    // While set, ObjectByID returns null for cached objects, leaving them to the cache pass below;
    // it is also cleared when the walk throws.
    searching_ = true;
    try {
        if (layer_ != nullptr)
            layer_->RTree().ForEachInMER(mer, CullSize(), callback);
    } catch (...) {
        searching_ = false;
        throw;
    }
    searching_ = false;
    // The callback's stop flag is handed to each cache's ForEach, and both caches are visited
    // after the tree walk.
    for (TGMapObjectCache* cache : {&database_->EditCache(), &database_->ReadCache()}) {
        cache->ForEach([&](TGObjectID id, IGMapPoint& object, bool& stop) {
            if (!Holds(object) || !object.InMER(mer))
                return;
            object.SetObjectSource(this);
            callback(id, stop);
        });
    }
}

void TGSDBObjectSource::Clear()
{
    TGObjectSource::Clear();
    // The base contents are cleared first, then the layer's stored objects.
    if (layer_ != nullptr)
        layer_->Clear();
}

void TGSDBObjectSource::DeleteData()
{
    // layer_ is cleared before the layer is deleted; without a layer or database only the ID is
    // reset, through Attach(null).
    if (layer_ != nullptr && database_ != nullptr) {
        const TGGuid guid = layer_->GetLayerID();
        layer_ = nullptr;
        database_->DeleteLayer(guid);
    }
    Attach(nullptr);
}

void TGSDBObjectSource::Add(const TGMapObjectRef& object)
{
    TGObjectSource::Add(object);
    if (!object || layer_ == nullptr)
        return;
    // A link with ID 0 stands for a new row; after Post the object takes the ID the link then
    // reports.
    object->SaveToDataLink(std::make_unique<TGSDBDataLink>(*layer_, 0));
    TGDataLink* link = object->GetDataLink();
    link->Post();
    object->SetObjectID(link->GetID());
}

void TGSDBObjectSource::Remove(IGMapPoint& object)
{
    // Drops the object from the read cache and the layer's selection and unbinds it; the stored
    // row is not deleted here.
    if (database_ != nullptr)
        database_->ReadCache().Remove(object.GetObjectID());
    if (TGLayer* layer = Layer())
        layer->Selection().Remove(object.GetObjectID());
    object.SetObjectSource(nullptr);
}

TGMER TGSDBObjectSource::GetMER()
{
    // Starts from the tree's extent (empty without a layer) and widens it by every cached object
    // of this source, so edits not yet in the tree are included.
    TGMER mer = layer_ != nullptr ? layer_->RTree().GetMER() : TGMER{};
    if (database_ == nullptr)
        return mer;
    for (TGMapObjectCache* cache : {&database_->EditCache(), &database_->ReadCache()})
        cache->ForEach([&](TGObjectID, IGMapPoint& object, bool&) {
            if (Holds(object))
                mer = MERUnion(mer, object.GetMER());
        });
    return mer;
}

bool TGSDBObjectSource::EmbeddedBytes(const std::string& fileName, std::vector<std::byte>& bytes)
{
    if (layer_ == nullptr)
        return false;
    // Names compare exactly and case-sensitively; the first match's row is read whole.
    const std::string name = withoutFolder(fileName);
    for (const auto& [stored, row] : layer_->BlobFiles()) {
        if (stored == name) {
            bytes = layer_->Blob().ReadRow(row);
            return true;
        }
    }
    return false;
}

bool TGSDBObjectSource::LoadImage(TGBitmap& bitmap, std::string& fileName)
{
    // Decoded from memory: nothing is written beside the database, whose folder may be
    // read-only and whose temporary names others could foresee.
    std::vector<std::byte> bytes;
    if (!EmbeddedBytes(fileName, bytes))
        return false;
    // False when no decoder is set or decoding fails; fileName is left unchanged.
    return imageDecoder() && imageDecoder()(bytes, bitmap);
}

std::string TGSDBObjectSource::AddFile(const std::string& fileName)
{
    // The bare name is returned in every case, and an existing blob of that name is kept, not
    // overwritten; reading from disk is capped at kMaxStoredFileBytes.
    const std::string name = withoutFolder(fileName);
    std::vector<std::byte> existing;
    if (layer_ == nullptr || EmbeddedBytes(name, existing))
        return name;
    TGRegularFile file(fileName);
    if (!file.IsOpen())
        return name;
    layer_->StoreFile(name, file.ReadAll(kMaxStoredFileBytes, "TGSDBObjectSource.AddFile"));
    return name;
}

void TGSDBObjectSource::StoreFile(const std::string& name, TGStream& stream)
{
    // Stores only the bytes from the stream's current position to its end.
    if (layer_ != nullptr)
        layer_->StoreFile(name, streamBytes(stream));
}

void TGSDBObjectSource::ReadFile(const std::string& fileName, TGStream& stream)
{
    std::vector<std::byte> bytes;
    // An embedded blob wins over a file on disk; either is written with a count, and with neither
    // nothing is written.
    if (EmbeddedBytes(fileName, bytes)) {
        WriteCountedBytes(stream, bytes);
        return;
    }
    TGRegularFile file(fileName);
    if (file.IsOpen())
        WriteCountedFile(file, "TGSDBObjectSource.ReadFile", stream);
}

void RegisterSDBObjectSourceClass()
{
    // A function-local static runs the registration once, however often this is called.
    static const bool registered = RegisterEngineClass<TGSDBObjectSource>("TGSDBObjectSource", "SDB Object Source");
    (void)registered;
}

}  // namespace orvane::engine
