#pragma once

// TGCartesianPrj: the flat map whose x and y are longitude and latitude.

#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/geometry/chain_batch.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/view/projection_model.h"

namespace orvane::engine {

// Plate carree: longitude and latitude scaled linearly.
class TGCartesianPrj : public TGProjectionModel {
public:
    static constexpr const char* kClassName = "TGCartesianPrj";
    explicit TGCartesianPrj(TGGlobeContext* globe) : TGProjectionModel(globe) {}
    explicit TGCartesianPrj(TGProjector& projector) : TGProjectionModel(projector) {}

    std::string_view ClassName() const override { return kClassName; }
    std::unique_ptr<TGProjectionModel> Clone(TGProjector& owner) const override;
    // From another flat model: the rotations it last saw, from which it turns rotations into pans.
    void Assign(const TGProjectionModel& source) override;
    bool PointLLToXY(const TGPointLL& point, TPoint& screen) const override;
    bool XYToLL(std::int32_t x, std::int32_t y, TGPointLL& point) const override;
    void ProjectPoints(std::span<const TGPointLL> points, TPoint* screen, std::uint8_t* visible,
                       const TGPointStore* source) const override;
    using TGProjectionModel::ProjectChainBatch;
    void ProjectChainBatch(const TGChainBatch& batch, TPoint* screen, std::uint8_t* visible, std::uint8_t* shown,
                           std::uint8_t* traits, int viewWidth, int viewHeight) const override;
    TGViewState SaveView(int clientWidth, int clientHeight) const override;
    void RestoreView(const TGViewState& state, int clientWidth, int clientHeight) override;
    void PropertyChanged(TGProjectorProperty kind) override;
    std::vector<TPoint> WorldOutline() const override;
    void RenderSurfaceImage(const TGBitmap& bitmap, const TGSurfaceTriangleSink& sink) const override;

protected:
    TGQuickVisibility QuickMERVisible(const TGMER& mer, const TGPointStore& chain, int viewWidth,
                                      int viewHeight) const override;
    // The screen X of a longitude relative to the central meridian, and the latitude's Y.
    std::int32_t ScreenX(std::int32_t longitude) const;
    virtual double ProjectedLatitude(std::int32_t latitude) const { return latitude; }
    // The projected latitudes a store keeps for this model, or null when it keeps none. Asked
    // for every chain drawn, so it is a flag and not a virtual call.
    const std::vector<double>* CachedNorthings(const TGPointStore& store) const
    {
        return mercatorNorthings_ ? &store.GetMercatorNorthings() : nullptr;
    }
    // The latitude under a screen Y, or nothing when it cannot be computed.
    virtual long double LatitudeAt(long double dy) const { return dy; }
    // Whether a longitude lies on the map: the right edge shows only on maps that say so. Asked
    // for every point projected, so it is a flag and not a virtual call.
    bool LongitudeVisible(std::int32_t longitude, const TRect& extent) const
    {
        return InLongitudeSpan(longitude, extent.Left, extent.Right, rightEdgeShows_);
    }
    // The same rule on values a caller's loop keeps in registers.
    static bool InLongitudeSpan(std::int64_t longitude, std::int32_t left, std::int32_t right, bool rightEdgeShows)
    {
        return left <= longitude && (longitude < right || (rightEdgeShows && longitude == right));
    }
    // For Mercator: the right edge shows, and stores cache the northings of ProjectedLatitude.
    struct MercatorKind {};
    TGCartesianPrj(TGGlobeContext* globe, MercatorKind)
        : TGProjectionModel(globe), rightEdgeShows_(true), mercatorNorthings_(true)
    {
    }
    TGCartesianPrj(TGProjector& projector, MercatorKind)
        : TGProjectionModel(projector), rightEdgeShows_(true), mercatorNorthings_(true)
    {
    }

private:
    // What projecting a point reads of the view, taken once for many points.
    struct FlatView {
        std::int64_t CentralMeridian = 0;
        std::int64_t XOrigin = 0;
        std::int64_t YOrigin = 0;
        double Scale = 0;
        TRect Extent;
        bool InsideInt32 = false;
        std::int64_t Relative(std::int64_t longitude) const { return RelativeLongitude(longitude, CentralMeridian); }
    };
    // A longitude relative to the central meridian, wrapped once; the difference is kept in 64 bits.
    static std::int64_t RelativeLongitude(std::int64_t longitude, std::int64_t centralMeridian)
    {
        std::int64_t value = longitude - centralMeridian;
        if (value > GU180Degrees)
            value -= GU360Degrees;
        else if (value < -(GU180Degrees - 1))
            value += GU360Degrees;
        return value;
    }
    // What the projected points of a chain of a batch tell besides where they lie.
    struct FusedChain {
        bool InsideRectangle = true;  // every point in the chain's rectangle (and there are points)
        bool CrossesEdge = false;     // as CrossesMapEdge of the open chain
        std::int32_t MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;  // the projected points' box
    };
    // The northing of every point of a batch, into batchNorthings_.
    void GatherNorthings(const TGChainBatch& batch) const;
    // Projects every point of a batch as ProjectFlat does for a view inside 32 bits, with the
    // northings gathered before; keeps each point's side of the map for the edge test.
    void ProjectBatchPoints(const FlatView& flat, std::span<const TGPointLL> points, TPoint* screen,
                            std::uint8_t* visible) const;
    // ShownFromPoints for a chain of two points, with what does not change between chains worked
    // out once.
    struct LineTest {
        std::int64_t ExtentLeft = 0;
        std::int64_t LastLongitude = 0;  // the easternmost longitude on the map
        std::int64_t ExtentTop = 0;
        std::int64_t ExtentBottom = 0;
        std::int64_t WestWrap = 0;  // RelativeLongitude adds a turn west of this longitude
        std::int64_t EastWrap = 0;  // and takes one away east of this one
        int LastColumn = 0;
        int LastRow = 0;
#if defined(__SSE2__)
        __m128i ViewSize;  // width, height, width, height
#endif
        static LineTest Of(const FlatView& flat, bool rightEdgeShows, int viewWidth, int viewHeight);
        bool Shown(const TGMER& mer, const TGPointLL& p, const TGPointLL& q, const TPoint& a, const TPoint& b) const;
    };
    // What the projected points of one chain of a batch tell.
    static FusedChain DescribeChain(const TGChainBatch::Entry& entry, std::span<const TGPointLL> points,
                                    const TPoint* screen, const std::int8_t* sides);
    FlatView CurrentFlatView() const;
    // ProjectPoints for a view taken before.
    void ProjectFlat(const FlatView& flat, std::span<const TGPointLL> points, const TGPointStore* source,
                     TPoint* screen, std::uint8_t* visible) const;
    // Whether the rectangle of a chain of the batch certainly shows, every probe visible, told
    // from the chain's projected points.
    bool ShownFromPoints(const FlatView& flat, const TGChainBatch::Entry& entry, std::span<const TGPointLL> points,
                         const TPoint* screen, int viewWidth, int viewHeight) const;
    // Whether every point projected at this scale and origin lands inside 32 bits.
    bool InsideInt32Range(double scale, std::int64_t xOrigin, std::int64_t yOrigin) const;

    bool rightEdgeShows_ = false;
    bool mercatorNorthings_ = false;
    mutable std::optional<double> largestNorthing_;  // the largest northing's size, found once
    // Scratch of ProjectChainBatch: each point's northing and side of the central meridian.
    mutable std::vector<double> batchNorthings_;
    mutable std::vector<std::int8_t> batchSides_;
    double lastXRotation_ = 0;
    double lastYRotation_ = 0;
};

}  // namespace orvane::engine
