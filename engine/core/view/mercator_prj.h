#pragma once

// TGMercatorPrj: the flat map of the Mercator projection.

#include "engine/core/view/cartesian_prj.h"

namespace orvane::engine {

// Mercator: a cartesian map with its own latitude formulas, cut at 89 degrees.
class TGMercatorPrj : public TGCartesianPrj {
public:
    static constexpr const char* kClassName = "TGMercatorPrj";
    explicit TGMercatorPrj(TGGlobeContext* globe) : TGCartesianPrj(globe, MercatorKind{}) {}
    explicit TGMercatorPrj(TGProjector& projector) : TGCartesianPrj(projector, MercatorKind{}) {}

    std::string_view ClassName() const override { return kClassName; }
    std::unique_ptr<TGProjectionModel> Clone(TGProjector& owner) const override;

protected:
    double ProjectedLatitude(std::int32_t latitude) const override;
    long double LatitudeAt(long double dy) const override;
};

}  // namespace orvane::engine
