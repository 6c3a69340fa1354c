#pragma once

// TGMapPoly: a polyline or, when Closed, a polygon made of one or more chains (outer rings,
// holes, islands). Each chain is tested on its own in hit tests, so a point in a hole counts as
// inside its outer ring.

#include <memory>

#include "engine/core/geometry/chain_store.h"
#include "engine/core/objects/map_point.h"

namespace orvane::engine {

class TGMapPoly : public TGMapPoint, public virtual IGMapPoly {
public:
    TGMapPoly();
    ~TGMapPoly() override;

    std::string_view ClassName() const override { return "TGMapPoly"; }
    std::string GetClassName() const override { return std::string(ClassName()); }

    TGChainStore& GetChains() override;
    const TGChainStore* LoadedChains() const override { return chains_.get(); }
    void SetChains(std::unique_ptr<TGChainStore> chains) override;
    void SetClosed(bool closed) override { SetFlag(MapObjectFlags::Closed, closed); }
    bool GetClosed() const override { return (Flags() & MapObjectFlags::Closed) != 0; }
    bool PolylineHitTest(const TGPointLL& point, std::int32_t tolerance, bool closed) override;
    bool PolygonHitTest(const TGPointLL& point, std::int32_t tolerance) override;

    TGPointLL GetCentroid() override;
    void SetCentroid(const TGPointLL& point) override;
    TGMER GetMER() override;
    TGDrawingFacts DrawingFacts() override;
    bool PointInObject(const TGPointLL& point, std::int32_t tolerance) override;
    bool InMER(const TGMER& mer) override;
    void Render(TGGlobeContext& globe) override;
    std::int64_t DataSize() const override;
    void Assign(IGMapPoint& other) override;
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) override;

protected:
    TGRef<IGMapPoint> CreateSame() const override;
    TGMapObjectKind Kind() const override { return TGMapObjectKind::Poly; }
    void SaveKindData(TGDataLink& link) override;

private:
    // DrawingFacts as this class answers the questions.
    TGDrawingFacts ownDrawingFacts();
    bool HasChains() const { return chains_ != nullptr && chains_->Count() > 0; }

    std::unique_ptr<TGChainStore> chains_;
};

}  // namespace orvane::engine
