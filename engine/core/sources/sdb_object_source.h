#pragma once

// The object source of a globe layer whose objects live in a layer of a spatial database. It
// finds its stored layer by GUID (or by name, asking the program when the layer is missing),
// hands out map objects made from the stored records, searches them through the layer's R-tree,
// merges in the objects held in the database's edit and read caches, stores new objects and
// embedded files, and copies itself into a new database layer when cloned.

#include "engine/core/objects/object_source.h"
#include "engine/core/sdb/spatial_database.h"

#include <functional>
#include <span>

namespace orvane::engine {

class TGSDBObjectSource : public TGObjectSource {
public:
    // Asked when a layer is found neither by GUID nor by name: the source's name, its
    // "SourceName", its user element, and whether to look again (false when not set). Without
    // one the globe is asked.
    using MissingLayerHandler =
        std::function<void(const std::string& name, const std::string& sourceName, const TGXML_Element& user, bool& retry)>;
    // Turns the bytes of an embedded image file into pixels; the globe's platform side sets one.
    using ImageDecoder = std::function<bool(std::span<const std::byte> bytes, TGBitmap& bitmap)>;

    // The largest file a stored row can hold.
    static constexpr std::uintmax_t kMaxStoredFileBytes = 0x7FFFFFFF;

    // Without a database of its own the source reads the globe's (none without a globe).
    explicit TGSDBObjectSource(TGGlobeContext* globe, TGSpatialDatabase* database = nullptr);
    ~TGSDBObjectSource() override;

    std::string_view ClassName() const override { return "TGSDBObjectSource"; }
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;

    void SetDatabase(TGSpatialDatabase* database) { database_ = database; }
    TGSpatialDatabase* Database() const { return database_; }
    void SetMissingLayerHandler(MissingLayerHandler handler) { onMissingLayer_ = std::move(handler); }
    static void SetImageDecoder(ImageDecoder decoder);

    std::uint32_t GetObjectCount() const override;
    void SetID(const TGGuid& id) override;
    std::unique_ptr<TGObjectSource> Clone() override;
    void BeginEdit(IGMapPoint& object) override;
    void EndEdit(IGMapPoint& object) override;
    void SaveMetaData() override;
    TGObjectID FirstID() override;
    TGObjectID NextID(TGObjectID id) override;
    TGMapObjectRef ObjectByID(TGObjectID id) override;
    std::unique_ptr<TGListIterator> SearchMER(const TGMER& mer) override;
    void ForEachInMER(const TGMER& mer, const ObjectCallback& callback) override;
    void Clear() override;
    void DeleteData() override;
    void Add(const TGMapObjectRef& object) override;
    void Remove(IGMapPoint& object) override;
    TGMER GetMER() override;
    bool IsValid() const override { return layer_ != nullptr; }
    bool KeepsObjectsInMemory() const override { return false; }
    bool LoadImage(TGBitmap& bitmap, std::string& fileName) override;
    std::string AddFile(const std::string& fileName) override;
    void StoreFile(const std::string& name, TGStream& stream) override;
    void ReadFile(const std::string& fileName, TGStream& stream) override;

    std::string SourceName() const { return MetaData().Value("SourceName"); }
    void SetSourceName(const std::string& name) { MetaData().SetValue("SourceName", name); }
    TGSDBLayer* SDBLayer() const { return layer_; }

private:
    bool DatabaseActive() const { return database_ != nullptr && database_->Active(); }
    void Attach(TGSDBLayer* layer);
    bool Holds(IGMapPoint& object) const;
    // The stored bytes of an embedded file, by its name without folder; false when none.
    bool EmbeddedBytes(const std::string& fileName, std::vector<std::byte>& bytes);

    TGSDBLayer* layer_ = nullptr;
    TGSpatialDatabase* database_ = nullptr;
    bool searching_ = false;
    MissingLayerHandler onMissingLayer_;
};

// Registers the source with the engine's classes under "SDB Object Source", so saved layer trees
// can create it by class name.
void RegisterSDBObjectSourceClass();

}  // namespace orvane::engine
