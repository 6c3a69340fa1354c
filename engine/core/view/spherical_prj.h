#pragma once

// TGSphericalPrj: the globe seen as a sphere, orthographically.

#include "engine/core/geometry/point_store.h"
#include "engine/core/view/projection_model.h"

namespace orvane::engine {

// An orthographic view of a rotating sphere.
class TGSphericalPrj : public TGProjectionModel {
public:
    static constexpr const char* kClassName = "TGSphericalPrj";
    explicit TGSphericalPrj(TGGlobeContext* globe) : TGProjectionModel(globe) {}
    explicit TGSphericalPrj(TGProjector& projector);

    std::string_view ClassName() const override { return kClassName; }
    void AttachTo(TGProjector& projector) override;
    bool IsSpherical() const override { return true; }
    std::unique_ptr<TGProjectionModel> Clone(TGProjector& owner) const override;
    void Assign(const TGProjectionModel& source) override;
    bool PointLLToXY(const TGPointLL& point, TPoint& screen) const override;
    bool XYToLL(std::int32_t x, std::int32_t y, TGPointLL& point) const override;
    void ProjectPoints(std::span<const TGPointLL> points, TPoint* screen, std::uint8_t* visible,
                       const TGPointStore* source) const override;
    using TGProjectionModel::ProjectChainBatch;
    // Rectangles the chain's cached point puts wholly behind the globe or beside the view are
    // decided before their points are projected: half the globe is at the back.
    void ProjectChainBatch(const TGChainBatch& batch, TPoint* screen, std::uint8_t* visible, std::uint8_t* shown,
                           std::uint8_t* traits, int viewWidth, int viewHeight) const override;
    std::size_t PointsToXY(std::span<const TGPointLL> points, std::span<TPoint> out) const override;
    std::size_t PointStoreToXY(const TGPointStore& store, std::span<TPoint> out) const override;
    TRect GetWorldExtent() const override;
    TGViewState SaveView(int clientWidth, int clientHeight) const override;
    void RestoreView(const TGViewState& state, int clientWidth, int clientHeight) override;
    void PropertyChanged(TGProjectorProperty kind) override;
    std::vector<TPoint> WorldOutline() const override;
    void RenderSurfaceImage(const TGBitmap& bitmap, const TGSurfaceTriangleSink& sink) const override;

    // The subdivision depth of the surface texture at a scale: 4 to 7.
    static int SurfaceDepth(double scaleFactor);
    long double Radius() const { return radius_; }

private:
    // Screen offsets from the origin (x, y) and depth (z, negative on the near side). The forward
    // projection works in double: far finer than a pixel, and fast enough for every frame.
    struct Screen3D {
        double x, y, z;
    };
    void ProjectProbes(std::span<const TGPointLL> probes, TPoint* screen, std::uint8_t* visible) const override;
    TGQuickVisibility QuickMERVisible(const TGMER& mer, const TGPointStore& chain, int viewWidth,
                                      int viewHeight) const override;
    // What the quick test reads of the view, taken once for many chains.
    struct QuickView {
        double Radius;
        std::int32_t XOrigin;
        std::int32_t YOrigin;
        int Width;
        int Height;
    };
    QuickView CurrentQuickView(int viewWidth, int viewHeight) const;
    // Whether QuickMERVisible can tell the rectangle from the chain's first point.
    static bool AnchorsQuickTest(const TGMER& mer, const TGPointStore& chain);
    // QuickMERVisible from that point, rotated.
    static TGQuickVisibility QuickFromAnchor(const Screen3D& anchor, const TGMER& mer, const QuickView& view);
    // The forward rotation: matrix_ in double. A loop over many points takes a copy, which
    // stays in registers.
    struct Rotation {
        double Forward[3][3]{};
        Screen3D operator()(double x, double y, double z) const
        {
            return {Forward[0][0] * x + Forward[0][1] * y + Forward[0][2] * z,
                    Forward[1][0] * x + Forward[1][1] * y + Forward[1][2] * z,
                    Forward[2][0] * x + Forward[2][1] * y + Forward[2][2] * z};
        }
        Screen3D operator()(const TGVector3& v) const { return (*this)(v.X, v.Y, v.Z); }
    };
#if defined(__SSE2__)
    // Whether every point on the surface, rotated, lands inside 32 bits at these origins.
    static bool SurfaceInsideInt32(const Rotation& rotation, std::int64_t xOrigin, std::int64_t yOrigin);
    // Projects chains of two surface points, when SurfaceInsideInt32 holds, and runs their
    // quick tests, with what it reads of the view set up once a batch.
    class LineKernel;
    // Such a chain of a batch: its entry's index and its cached vectors.
    struct BatchLine {
        std::size_t Index;
        const TGVector3* Vectors;
    };
#endif
    void Project(std::span<const TGPointLL> points, TPoint* screen, std::uint8_t* visible,
                 const std::vector<TGVector3>* vectors, bool deriveNearby) const;
    Screen3D Rotate(double x, double y, double z) const;
    Screen3D Rotate(const TGPoint3D& v) const;
    Screen3D Rotate(const TGVector3& v) const { return Rotate(v.X, v.Y, v.Z); }
    bool Visible(const Screen3D& s, std::int32_t height) const;
    // Appends the rotated points, far-side ones moved out to the rim, skipping repeats.
    template <typename VectorAt>
    std::size_t RimProject(std::size_t count, VectorAt&& vectorAt, std::span<TPoint> out) const;
    void RebuildMatrices();
    void RenderFace(const TGPoint3D& a, const TGPoint3D& b, const TGPoint3D& c, int depth, bool western,
                    const TGBitmap& bitmap, const TGSurfaceTriangleSink& sink) const;

    TGMatrix matrix_{};
    TGMatrix inverseMatrix_{};
    Rotation forward_;  // matrix_ in double, for the forward projection
    long double radius_ = 0;
    long double radiusSquared_ = 0;
};

}  // namespace orvane::engine
