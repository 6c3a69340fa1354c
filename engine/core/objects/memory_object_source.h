#pragma once

// TGMemoryObjectSource: the object source that keeps its objects in memory, the default source
// of every layer and the one the application fills with its markers. An object's id is its
// position plus 1; a removed object leaves a gap that the next added object fills. It may be
// given a data reader, from which it loads everything, and which it keeps in its settings.

#include <memory>
#include <vector>

#include "engine/core/objects/data_reader.h"
#include "engine/core/objects/object_source.h"

namespace orvane::engine {

class TGMemoryObjectSource : public TGObjectSource {
public:
    explicit TGMemoryObjectSource(TGGlobeContext* globe);
    ~TGMemoryObjectSource() override;

    std::string_view ClassName() const override { return "TGMemoryObjectSource"; }

    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;

    std::uint32_t GetObjectCount() const override;
    TGObjectID FirstID() override;
    TGObjectID NextID(TGObjectID id) override;
    TGMapObjectRef ObjectByID(TGObjectID id) override;
    // Every object, in id order: the rectangle is not used.
    std::unique_ptr<TGListIterator> SearchMER(const TGMER& mer) override;
    void ForEachInMER(const TGMER& mer, const ObjectCallback& callback) override;
    // Walks the objects in place, without listing their ids first.
    void VisitInMER(const TGMER& mer, const ObjectVisitor& visit) override;
    bool HoldsVisitedObjects() const override { return true; }
    void Add(const TGMapObjectRef& object) override;
    void Remove(IGMapPoint& object) override;
    void Clear() override;
    void DeleteData() override { Clear(); }
    bool KeepsObjectsInMemory() const override { return true; }
    bool LoadImage(TGBitmap& bitmap, std::string& fileName) override;
    // Files stay where they are.
    std::string AddFile(const std::string& fileName) override { return fileName; }
    void StoreFile(const std::string&, TGStream&) override {}
    // The file's size as 4 little-endian bytes, then its bytes. Nothing for a missing file;
    // throws EGException for a file the 4-byte size cannot describe (4 GiB or more) or that
    // cannot be read.
    void ReadFile(const std::string& fileName, TGStream& stream) override;

    TGDataReader* DataReader() const { return dataReader_.get(); }
    // Keeps the reader (freeing the previous one) and, with a reader, refills the source from it.
    void SetDataReader(std::unique_ptr<TGDataReader> reader);

private:
    std::vector<TGMapObjectRef> objects_;
    std::int32_t freeSlots_ = 0;
    std::unique_ptr<TGDataReader> dataReader_;
};

}  // namespace orvane::engine
