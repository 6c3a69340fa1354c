#pragma once

// TMarkerObject: the base of the map objects a marker set places on its layers (symbols and
// connecting lines). They take part in the engine as point objects (IGMapPoint) held by the
// layers' memory object sources, which give them their ids; most of what the interface offers
// for stored objects does nothing here. Presenters reach the object behind the interface by
// dynamic_cast.
//
// Only a marker set's rebuild makes them, through the Create functions of the descendants, which
// add the new object to the layer's object source (the source holds the reference).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/interfaced.h"
#include "engine/core/objects/map_object.h"

namespace orvane::atlas {

class TOVMarker;

class TMarkerObject : public engine::TGInterfacedPersistent, public virtual engine::IGMapPoint {
public:
    static constexpr const char* kClassName = "TMarkerObject";

    // Not yet in the layer's source (see the descendants' Create functions).
    TMarkerObject(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID);

    std::string_view ClassName() const override { return kClassName; }

    // The set and layer the object belongs to; null once the set let it go.
    TOVMarker* Marker() const { return marker_; }
    engine::TGLayer* Layer() const { return layer_; }
    // The set is clearing or freeing its layers: the object forgets the set, the layer and what
    // it stands for, and from then on is hidden from nothing and draws nothing.
    virtual void Detach();

    // --- IGMapPoint ----------------------------------------------------------------------------
    engine::TGPointLL GetCentroid() override { return {}; }
    bool GetHidden() const override { return false; }
    engine::TGMER GetMER() override { return {}; }
    bool PointInObject(const engine::TGPointLL& point, std::int32_t tolerance) override;
    std::string GetClassName() const override { return std::string(ClassName()); }

    void SetObjectID(engine::TGObjectID id) override { objectID_ = id; }
    engine::TGObjectID GetObjectID() const override { return objectID_; }
    void SetPresenterID(std::int32_t id) override { presenterID_ = id; }
    std::int32_t GetPresenterID() const override { return presenterID_; }
    bool GetSelected() const override { return selected_; }
    // Also adds the id to (or removes it from) the selection of the object's layer.
    void SetSelected(bool selected) override;
    // The source that holds the object (it says so when it takes the object).
    engine::TGObjectSource* GetObjectSource() const override { return source_; }
    void SetObjectSource(engine::TGObjectSource* source) override { source_ = source; }
    engine::TGLayer* GetLayer() const override { return layer_; }
    // A plain object of the same set, presenter and layer, in no source.
    engine::TGRef<engine::IGMapPoint> Clone() override;
    std::int64_t DataSize() const override { return sizeof(TMarkerObject); }
    // 0 while hidden; else where the point lies in the rectangle grown by the tolerance.
    int PointInMER(const engine::TGPointLL& point, std::int32_t tolerance) override;
    // Whether the centroid lies in the rectangle.
    bool InMER(const engine::TGMER& mer) override;

    bool GetModified() const override { return false; }
    bool IsCacheable() const override { return false; }
    std::string GetObjectDataCSL() override { return {}; }
    std::string GetColumnText(int) override { return {}; }
    double GetColumnFloat(int) override { return 0.0; }
    std::string GetUserID() const override { return {}; }
    std::string GetXML() override { return {}; }
    engine::TGDataLink* GetDataLink() const override { return nullptr; }

    // Nothing to set, store or edit.
    void SetCentroid(const engine::TGPointLL&) override {}
    void SetHidden(bool) override {}
    void SetModified(bool) override {}
    void SetObjectDataCSL(const std::string&) override {}
    void SetMER(const engine::TGMER&) override {}
    void SetColumnText(int, const std::string&) override {}
    void SetColumnFloat(int, double) override {}
    void SetUserID(const std::string&) override {}
    void SetDataLink(std::unique_ptr<engine::TGDataLink>) override {}
    void SetXML(const std::string&) override {}
    void Assign(engine::IGMapPoint&) override {}
    void Delete() override {}
    void LoadFromDataLink(std::unique_ptr<engine::TGDataLink>) override {}
    void SaveToDataLink(std::unique_ptr<engine::TGDataLink>) override {}
    void LoadEnvironment(const engine::TGXML_Element*) override {}
    void SaveEnvironment(engine::TGXML_Element&) override {}
    void EndEdit() override {}
    void BeginEdit() override {}
    void CancelEdit() override {}
    void Render(engine::TGGlobeContext&) override {}
    void InvalidateMER() override {}

protected:
    // Puts a new object into its layer's object source.
    static void AddToLayer(engine::IGMapPoint& object, engine::TGLayer* layer);

private:
    TOVMarker* marker_;
    engine::TGLayer* layer_;
    std::int32_t presenterID_;
    engine::TGObjectID objectID_ = 0;
    engine::TGObjectSource* source_ = nullptr;
    bool selected_ = false;
};

}  // namespace orvane::atlas
