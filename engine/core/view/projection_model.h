#pragma once

// Projection models turn globe-unit positions into screen pixels and back. The projector owns
// exactly one and holds the view parameters every model reads: the scale, the screen point of
// the projection centre, the rotations and the central meridian. This file holds their shared
// base; each model has a file of its own (spherical_prj.h, cartesian_prj.h, mercator_prj.h).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/xml/component.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/rotation_matrix.h"
#include "engine/core/geometry/screen_point.h"
#include "engine/core/render/render_types.h"

namespace orvane::engine {

class TGBitmap;
class TGChainBatch;
class TGPointStore;
class TGProjector;

// The projector's property indexes, passed to PropertyChanged after each change.
enum TGProjectorProperty : int {
    ppXRotation = 0,
    ppYRotation = 1,
    ppZRotation = 2,
    ppScaleFactor = 3,
    ppXOrigin = 4,
    ppYOrigin = 5,
    ppCentralMeridian = 6,
    ppCentralParallel = 7,
    ppFirstParallel = 8,
    ppSecondParallel = 9,
    ppXAxisChanges = 11,
    ppYAxisChanges = 12,
    ppMaxLatitude = 13,
    ppMinLatitude = 14,
    ppMaxLongitude = 15,
    ppMinLongitude = 16,
    ppMaxZoom = 17,
    ppMinZoom = 18,
};
inline constexpr int kLastProjectorProperty = 18;

// A view kept across a resize of the control.
struct TGViewState {
    double Scale = 0;
    std::int32_t OriginX = 0;
    std::int32_t OriginY = 0;
    // Spherical: the X, Y and Z rotations in globe units; flat: the centre's latitude and
    // longitude, and 0.
    std::array<std::int32_t, 3> Rotation{};
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
};

// One triangle of a surface texture: three globe points and the matching image pixels.
struct TGSurfaceTriangle {
    std::array<TGPointLL, 3> Corners;
    TGTriangle Texture;
};
using TGSurfaceTriangleSink = std::function<void(const TGSurfaceTriangle&)>;

// A model works for the projector it is attached to; the class registry makes models for a
// globe, and the projector attaches the one it installs. Saving writes only "Class".
class TGProjectionModel : public TGComponent {
public:
    explicit TGProjectionModel(TGGlobeContext* globe) : TGComponent(globe) {}
    explicit TGProjectionModel(TGProjector& projector) : TGComponent(nullptr), projector_(&projector) {}
    TGProjectionModel(const TGProjectionModel&) = delete;
    TGProjectionModel& operator=(const TGProjectionModel&) = delete;

    // Binds the model to the projector whose view it reads and writes.
    virtual void AttachTo(TGProjector& projector) { projector_ = &projector; }
    bool Attached() const { return projector_ != nullptr; }

    virtual bool IsSpherical() const { return false; }
    // A model of the same class for another projector, with this one's state.
    virtual std::unique_ptr<TGProjectionModel> Clone(TGProjector& owner) const = 0;
    virtual void Assign(const TGProjectionModel&) {}

    // The screen point of a globe point, written whether or not it is visible; returns its
    // visibility. The longitude is taken as given, without wrapping.
    virtual bool PointLLToXY(const TGPointLL& point, TPoint& screen) const = 0;
    bool LLToXY(std::int32_t longitude, std::int32_t latitude, TPoint& screen) const
    {
        return PointLLToXY({longitude, latitude, 0}, screen);
    }
    bool LLHToXY(std::int32_t longitude, std::int32_t latitude, std::int32_t height, TPoint& screen) const
    {
        return PointLLToXY({longitude, latitude, height}, screen);
    }
    // The globe point under a screen point; false (and `point` untouched) off the map.
    virtual bool XYToLL(std::int32_t x, std::int32_t y, TGPointLL& point) const = 0;

    // Projects many points in one call, each exactly as PointLLToXY would: `screen[i]` is always
    // written and `visible[i]` says whether it shows. `source`, when not null, is the store the
    // points were read from, in the same order: models use what it caches (3D vectors, Mercator
    // northings) instead of computing the same sines and logarithms on every frame.
    virtual void ProjectPoints(std::span<const TGPointLL> points, TPoint* screen, std::uint8_t* visible,
                               const TGPointStore* source) const;
    // Projects the points of every chain of a batch, one chain after the other from `screen[0]`
    // and `visible[0]`, each point exactly as ProjectPoints projects it with its chain as the
    // source, and tells in `shown[k]` what MERVisible answers for the rectangle of chain k when
    // that is certain without probing: kChainShown for true with rsFace and without rsBackFace,
    // kChainHidden for false (the chain's points may then be left unprojected), 0 when only
    // MERVisible can tell. A model may do its set-up once for the whole batch.
    void ProjectChainBatch(const TGChainBatch& batch, TPoint* screen, std::uint8_t* visible, std::uint8_t* shown,
                           int viewWidth, int viewHeight) const
    {
        ProjectChainBatch(batch, screen, visible, shown, nullptr, viewWidth, viewHeight);
    }
    static constexpr std::uint8_t kChainShown = 1;
    static constexpr std::uint8_t kChainHidden = 2;
    // The same, telling besides in `traits[k]` (when not null) what else is certain of chain k:
    // kChainOnOneSide when it does not cross a flat map's edge (CrossesMapEdge is false), or 0
    // when the model does not tell.
    virtual void ProjectChainBatch(const TGChainBatch& batch, TPoint* screen, std::uint8_t* visible,
                                   std::uint8_t* shown, std::uint8_t* traits, int viewWidth, int viewHeight) const;
    static constexpr std::uint8_t kChainOnOneSide = 1;

    // Projects a chain into `out`, which holds at least as many points, and returns how many
    // points it wrote. Flat maps drop invisible points; the sphere moves far-side points out to
    // its rim so filled shapes stay closed.
    virtual std::size_t PointsToXY(std::span<const TGPointLL> points, std::span<TPoint> out) const;
    // The same for the points of a store; the sphere uses the store's cached 3D points.
    virtual std::size_t PointStoreToXY(const TGPointStore& store, std::span<TPoint> out) const;

    // Left, Top, Right, Bottom in globe units.
    virtual TRect GetWorldExtent() const;

    virtual TGViewState SaveView(int clientWidth, int clientHeight) const = 0;
    virtual void RestoreView(const TGViewState& state, int clientWidth, int clientHeight) = 0;

    // Whether a rectangle of the globe shows in a viewport of the given size; adds rsFace, and
    // rsBackFace when part of it is hidden.
    bool MERVisible(const TGMER& mer, TGRenderStateSet& state, int viewWidth, int viewHeight) const;
    // The same answer and state for the rectangle of an object one of whose chains is at hand
    // (`chain`, or null): a model that can decide from what the chain caches, without probing
    // the rectangle, does so. Most objects are small and lie well inside or outside the view.
    bool MERVisible(const TGMER& mer, const TGPointStore* chain, TGRenderStateSet& state, int viewWidth,
                    int viewHeight) const;

    virtual void PropertyChanged(TGProjectorProperty kind) = 0;
    // The outline of the world on the screen, as the points of one closed polygon.
    virtual std::vector<TPoint> WorldOutline() const = 0;
    // Splits the world into triangles for texturing with an equirectangular world image.
    virtual void RenderSurfaceImage(const TGBitmap& bitmap, const TGSurfaceTriangleSink& sink) const = 0;

protected:
    // What a cheap look at a rectangle found: not shown; shown with every probe visible; or
    // the probes must decide.
    enum class TGQuickVisibility : std::uint8_t { Hidden, Shown, Undecided };
    // Decides MERVisible for a rectangle that holds `chain` without probing, when that is
    // certain; the answer must be the probes' answer.
    virtual TGQuickVisibility QuickMERVisible(const TGMER&, const TGPointStore& /*chain*/, int /*viewWidth*/,
                                              int /*viewHeight*/) const
    {
        return TGQuickVisibility::Undecided;
    }

    // The view a model reads; only the model's own reactions to a change of the view
    // (PropertyChanged) and RestoreView write to it. Whatever answers a question reads through
    // the const projector: a question never changes the view, so it never asks for a redraw.
    const TGProjector& Projector() const { return *projector_; }
    TGProjector& Projector() { return *projector_; }
    // Projects the sample points of a rectangle for MERVisible. They only decide whether the
    // rectangle shows, so a model may trade the last bit of precision for speed here.
    virtual void ProjectProbes(std::span<const TGPointLL> probes, TPoint* screen, std::uint8_t* visible) const;

private:
    bool BoxVisible(std::int64_t left, std::int64_t bottom, std::int64_t right, std::int64_t top,
                    TGRenderStateSet& state, int viewWidth, int viewHeight) const;

    TGProjector* projector_ = nullptr;
    mutable std::vector<TGPointLL> probePoints_;
    mutable std::vector<TPoint> probes_;
    mutable std::vector<std::uint8_t> probeVisible_;
    mutable std::vector<std::uint8_t> visibleScratch_;
};

// Registers the three models with the engine's class registry ("Cartesian Projection",
// "Mercator Projection", "Spherical Projection"). Called once at start-up; again changes nothing.
void RegisterProjectionClasses();

// A model of the named class (case-insensitive) attached to the projector, or null when the
// name is no projection model.
std::unique_ptr<TGProjectionModel> CreateProjectionModel(std::string_view className, TGProjector& projector);

}  // namespace orvane::engine
