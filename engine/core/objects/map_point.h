#pragma once

// TGMapPoint: a point object of an object source, and the base of the poly object. It keeps its
// attribute values as one comma list, a presenter id, a cached rectangle and centroid, and
// optionally the record it is stored in.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/objects/data_link.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/objects/object_source.h"

namespace orvane::engine {

class TGMapPoint : public TGInterfacedPersistent, public virtual IGMapPoint {
public:
    // The height that marks a centroid as not computed yet.
    static constexpr std::int32_t kHeightNotComputed = -2'147'483'647;
    // The attribute text of an object whose values have not been read yet.
    static constexpr std::string_view kNotRead = "\t";

    TGMapPoint();
    ~TGMapPoint() override;

    std::string_view ClassName() const override { return "TGMapPoint"; }

    TGPointLL GetCentroid() override;
    void SetCentroid(const TGPointLL& point) override;
    void SetHidden(bool hidden) override;
    bool GetHidden() const override { return (flags_ & MapObjectFlags::Hidden) != 0; }
    void SetModified(bool modified) override { modified_ = modified; }
    bool GetModified() const override { return modified_; }
    void SetObjectID(TGObjectID id) override { objectID_ = id; }
    TGObjectID GetObjectID() const override { return objectID_; }
    void SetObjectDataCSL(const std::string& text) override;
    std::string GetObjectDataCSL() override;
    void SetPresenterID(std::int32_t id) override;
    std::int32_t GetPresenterID() const override { return presenterID_; }
    void SetSelected(bool selected) override;
    bool GetSelected() const override { return objectSource_ && objectSource_->ObjectSelected(objectID_); }
    TGMER GetMER() override;
    void SetMER(const TGMER& mer) override;
    TGDrawingFacts DrawingFacts() override;
    TGObjectSource* GetObjectSource() const override { return objectSource_; }
    void SetObjectSource(TGObjectSource* source) override { objectSource_ = source; }
    std::string GetColumnText(int column) override;
    void SetColumnText(int column, const std::string& text) override;
    double GetColumnFloat(int column) override;
    void SetColumnFloat(int column, double value) override;
    std::string GetUserID() const override { return userID_; }
    void SetUserID(const std::string& id) override;
    TGDataLink* GetDataLink() const override { return dataLink_.get(); }
    void SetDataLink(std::unique_ptr<TGDataLink> link) override;
    void SetXML(const std::string& text) override;
    std::string GetXML() override;
    void Assign(IGMapPoint& other) override;
    std::string GetClassName() const override { return std::string(ClassName()); }
    TGRef<IGMapPoint> Clone() override;
    TGLayer* GetLayer() const override;
    void Delete() override;
    std::int64_t DataSize() const override;
    bool IsCacheable() const override { return false; }
    void LoadFromDataLink(std::unique_ptr<TGDataLink> link) override;
    void SaveToDataLink(std::unique_ptr<TGDataLink> link) override;
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) override;
    void EndEdit() override;
    void BeginEdit() override;
    void CancelEdit() override;
    void Render(TGGlobeContext& globe) override;
    bool PointInObject(const TGPointLL& point, std::int32_t tolerance) override;
    int PointInMER(const TGPointLL& point, std::int32_t tolerance) override;
    bool InMER(const TGMER& mer) override;
    void InvalidateMER() override;

protected:
    // A new, empty object of the same class, for Clone.
    virtual TGRef<IGMapPoint> CreateSame() const;
    // The record kind SaveToDataLink writes.
    virtual TGMapObjectKind Kind() const { return TGMapObjectKind::Point; }
    // Writes what the kind adds to the record (polys: their chains).
    virtual void SaveKindData(TGDataLink&) {}

    bool CentroidComputed() const { return centroid_.Height != kHeightNotComputed; }
    // Stores the centroid as computed (a 1 x 1 rectangle at it) and marks the object modified.
    void StoreCentroid(const TGPointLL& point);
    void StoreCentroidOnly(const TGPointLL& point) { centroid_ = point; }
    const TGPointLL& RawCentroid() const { return centroid_; }
    const TGMER& CachedMER() const { return mer_; }
    void CacheMER(const TGMER& mer) { mer_ = mer; }
    std::uint8_t Flags() const { return flags_; }
    void SetFlag(std::uint8_t flag, bool on);

private:
    // DrawingFacts as this class answers the questions.
    TGDrawingFacts ownDrawingFacts();

    bool modified_ = false;
    TGObjectID objectID_ = 0;
    std::int32_t presenterID_ = 0;
    std::string userID_;
    std::string objectDataCSL_{kNotRead};
    std::unique_ptr<TGDataLink> dataLink_;
    TGObjectSource* objectSource_ = nullptr;
    TGMER mer_{};
    TGPointLL centroid_{0, 0, kHeightNotComputed};
    std::uint8_t flags_ = 0;
};

}  // namespace orvane::engine
