#pragma once

// TMarkerConnector: one connecting line of a marker set, through its places in drawing order
// (a person's dated events, or consecutive place markers). Its rectangle and hit test take the
// shorter way across the 180-degree meridian; the presenter hides single segments outside the
// time window.

#include <cstdint>
#include <vector>

#include "atlas/core/markers/marker_object.h"
#include "atlas/core/markers/marker_place.h"

namespace orvane::atlas {

class TMarkerConnector : public TMarkerObject {
public:
    static constexpr const char* kClassName = "TMarkerConnector";

    TMarkerConnector(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID);

    // A new connector without places, added to the layer's object source.
    static engine::TGRef<TMarkerConnector> Create(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID);

    std::string_view ClassName() const override { return kClassName; }
    const std::vector<TMarkerPlace>& Places() const { return places_; }
    // The places' points, in the same order.
    const std::vector<engine::TGPointLL>& Points() const { return points_; }
    void AddPlace(const TMarkerPlace& place);

    // The line has no centroid of its own: (0, 0).
    engine::TGPointLL GetCentroid() override { return {}; }
    // The rectangle of the points; across the 180-degree meridian when that way is narrower.
    engine::TGMER GetMER() override;
    // Within the tolerance of a segment (segments that cross the 180-degree meridian split there).
    bool PointInObject(const engine::TGPointLL& point, std::int32_t tolerance) override;
    std::string GetClassName() const override { return kClassName; }
    std::int64_t DataSize() const override { return sizeof(TMarkerConnector); }
    void Detach() override;

private:
    std::vector<TMarkerPlace> places_;
    std::vector<engine::TGPointLL> points_;
};

}  // namespace orvane::atlas
