#pragma once

// TGObjectSource: the container of one layer's map objects. It hands them out by id, searches
// them by rectangle, and keeps the presenters that came with its data, its metadata (among them
// the column names), free user XML and a GUID that identifies it across saves.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/xml/component.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/objects/guid.h"
#include "engine/core/objects/iterators.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/objects/meta_data.h"
#include "engine/core/objects/object_source_owner.h"
#include "engine/core/objects/presenter_store_interface.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {

class TGBitmap;
class TGDataReader;
class TGLayer;
class TGStream;

class TGObjectSource : public TGComponent {
public:
    // Called for each object found, until it sets `stop`.
    using ObjectCallback = std::function<void(TGObjectID id, bool& stop)>;

    explicit TGObjectSource(TGGlobeContext* globe);
    ~TGObjectSource() override;
    TGObjectSource(const TGObjectSource&) = delete;
    TGObjectSource& operator=(const TGObjectSource&) = delete;

    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;

    virtual std::string GetName() const { return name_; }
    virtual std::uint32_t GetObjectCount() const = 0;
    virtual void SetName(const std::string& value) { name_ = value; }
    virtual void SetID(const TGGuid& id) { id_ = id; }
    // A source of the same class for the same globe holding copies of everything here.
    virtual std::unique_ptr<TGObjectSource> Clone();
    virtual void CopyFrom(TGObjectSource& source);
    // An object announces that it is being edited, and that its edit ended.
    virtual void BeginEdit(IGMapPoint&) {}
    virtual void EndEdit(IGMapPoint&) {}
    virtual void SaveMetaData();
    virtual void LoadObjectsXML(const TGXML_Element* element);
    virtual void SaveObjectsXML(TGXML_Element& element);
    virtual TGMapObjectRef First();
    virtual TGMapObjectRef Next(const IGMapPoint* object);
    // 0 when the source is empty.
    virtual TGObjectID FirstID() = 0;
    // 0 after the last object.
    virtual TGObjectID NextID(TGObjectID id) = 0;
    virtual TGMapObjectRef ObjectByID(TGObjectID id) = 0;
    virtual std::unique_ptr<TGIterator> CreateIterator();
    // The ids of the objects whose rectangles meet the rectangle.
    virtual std::unique_ptr<TGListIterator> SearchMER(const TGMER& mer) = 0;
    virtual void ForEachInMER(const TGMER& mer, const ObjectCallback& callback) = 0;
    // Called for each object visited, until it sets `stop`.
    using ObjectVisitor = std::function<void(IGMapPoint& object, bool& stop)>;
    // The objects ForEachInMER finds, in its order, as ObjectByID hands them out; ids without an
    // object are passed over. The object stays alive while it is visited.
    virtual void VisitInMER(const TGMER& mer, const ObjectVisitor& visit);
    // Whether an object VisitInMER handed out stays alive until the last PassHold ends, without
    // a reference of the caller's.
    virtual bool HoldsVisitedObjects() const { return false; }
    // Drops the presenters, metadata and user XML (and, in descendants, the objects).
    virtual void Clear();
    // Removes the stored data for good.
    virtual void DeleteData() = 0;
    // Nothing for none; descendants store the object and give it its id.
    virtual void Add(const TGMapObjectRef& object);
    virtual void Remove(IGMapPoint& object) = 0;
    virtual TGMER GetMER();
    virtual bool IsValid() const { return true; }
    virtual bool KeepsObjectsInMemory() const = 0;
    virtual bool LoadImage(TGBitmap& bitmap, std::string& fileName) = 0;
    // Takes a file into the source and returns the name it is found under again.
    virtual std::string AddFile(const std::string& fileName) = 0;
    virtual void StoreFile(const std::string& name, TGStream& stream) = 0;
    virtual void ReadFile(const std::string& fileName, TGStream& stream) = 0;
    virtual void LoadFromReader(TGDataReader* reader);

    TGLayer* Layer() const { return owner_ ? owner_->OwnerLayer() : nullptr; }
    // The selected state of one of this source's objects, kept in its layer's selection; a source
    // without a layer selects nothing.
    void SetObjectSelected(TGObjectID id, bool selected);
    // Asked of every object drawn.
    bool ObjectSelected(TGObjectID id) const { return owner_ && owner_->SourceObjectIsSelected(id); }
    // Set by the layer that takes the source.
    void SetOwner(IGObjectSourceOwner* owner) { owner_ = owner; }
    IGObjectSourceOwner* Owner() const { return owner_; }
    IGPresenterStore& Presenters() const { return *presenters_; }
    std::int32_t CullSize() const { return cullSize_; }
    void SetCullSize(std::int32_t size) { cullSize_ = size; }
    TGMetaData& MetaData() { return metaData_; }
    const TGMetaData& MetaData() const { return metaData_; }
    TGXML_Element& UserXML() { return userXML_; }
    const TGXML_Element& UserXML() const { return userXML_; }
    const TGGuid& ID() const { return id_; }
    std::string ColumnNames() const { return metaData_.Value("ColumnNames"); }
    void SetColumnNames(const std::string& names) { metaData_.SetValue("ColumnNames", names); }

    // Held while objects of the source are being drawn: an object the source lets go of
    // meanwhile (removed, cleared) is freed only when the last hold ends, so whoever drew it may
    // still point at it.
    class PassHold {
    public:
        explicit PassHold(TGObjectSource& source) : source_(source) { ++source_.openPasses_; }
        ~PassHold();
        PassHold(const PassHold&) = delete;
        PassHold& operator=(const PassHold&) = delete;

    private:
        TGObjectSource& source_;
    };

protected:
    // Drops the source's reference to an object, or keeps it until the last PassHold ends.
    void LetGo(TGMapObjectRef object);
    // Adds the presenter an object brings from its previous source, when this source has no
    // presenter of that id yet.
    void AdoptPresenterOf(IGMapPoint& object);
    // Takes the reader's presenters and metadata.
    void TakeReaderSettings(const TGDataReader& reader);

private:
    IGObjectSourceOwner* owner_ = nullptr;
    std::unique_ptr<IGPresenterStore> presenters_;
    std::string name_;
    std::int32_t cullSize_ = 0;
    TGMetaData metaData_;
    TGXML_Element userXML_{"User"};
    TGGuid id_;
    int openPasses_ = 0;
    std::vector<TGMapObjectRef> keptForPass_;
};

}  // namespace orvane::engine
