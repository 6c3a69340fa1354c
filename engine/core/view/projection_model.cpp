/*
 * Implements what all projection models share. Batch projection is built on the single-point
 * PointLLToXY, and chain projection drops hidden points. A rectangle's visibility is tested by
 * projecting probe points along its edges, and a model can be made by class name. Probing and
 * compaction reuse mutable scratch vectors held by the model, so concurrent calls on one model
 * would share them. MERVisible with a chain first asks the model's QuickMERVisible and probes only
 * when that answer is Undecided.
 */
#include "engine/core/view/projection_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/class_registry.h"
#include "engine/core/base/log.h"
#include "engine/core/geometry/chain_batch.h"
#include "engine/core/geometry/float_math.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/globe_vectors.h"
#include "engine/core/geometry/mercator.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/geometry/quaternion.h"
#include "engine/core/geometry/vector3d.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/render/screen_round.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/projector.h"
#include "engine/core/view/spherical_prj.h"

namespace orvane::engine {
namespace {

// Spacing of the edge probes in BoxVisible: one probe every 5 degrees along each side, besides the
// four corners.
constexpr std::int64_t kProbeStep = 5 * GUPerDegree;

}  // namespace

// --- shared by all models -----------------------------------------------------------------

void TGProjectionModel::ProjectPoints(std::span<const TGPointLL> points, TPoint* screen, std::uint8_t* visible,
                                      const TGPointStore* /*source*/) const
{
    // The base version ignores the source and projects one point at a time; an empty span writes
    // nothing.
    for (std::size_t i = 0; i < points.size(); ++i)
        visible[i] = PointLLToXY(points[i], screen[i]) ? 1 : 0;
}

void TGProjectionModel::ProjectChainBatch(const TGChainBatch& batch, TPoint* screen, std::uint8_t* visible,
                                          std::uint8_t* shown, std::uint8_t* traits, int, int) const
{
    // Each entry's points land at its First offset in the shared output arrays, with the entry's
    // chain passed as the source.
    for (const TGChainBatch::Entry& entry : batch.Entries())
        ProjectPoints(batch.PointsOf(entry), screen + entry.First, visible + entry.First, entry.Chain);
    // The base model never decides a chain without probing, so every shown flag is 0 (only
    // MERVisible can tell) and, when traits are asked for, every trait is 0.
    std::fill_n(shown, batch.Size(), std::uint8_t{0});
    if (traits)
        std::fill_n(traits, batch.Size(), std::uint8_t{0});
}

void TGProjectionModel::ProjectProbes(std::span<const TGPointLL> probes, TPoint* screen, std::uint8_t* visible) const
{
    ProjectPoints(probes, screen, visible, nullptr);
}

std::size_t TGProjectionModel::PointsToXY(std::span<const TGPointLL> points, std::span<TPoint> out) const
{
    TPoint* screen = out.data();
    // Visibility goes to a scratch buffer, because only the visible screen points are returned.
    visibleScratch_.resize(points.size());
    ProjectPoints(points, screen, visibleScratch_.data(), nullptr);
    // Invisible points are dropped: the visible ones close up in place.
    std::size_t kept = 0;
    // Example: visibilities 1,0,1 keep screen[0], move screen[2] into screen[1] and return 2; kept
    // never passes i, so each copy reads a slot not yet overwritten.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (visibleScratch_[i])
            screen[kept++] = screen[i];
    return kept;
}

std::size_t TGProjectionModel::PointStoreToXY(const TGPointStore& store, std::span<TPoint> out) const
{
    // A negative count is treated as empty; the points are copied out so the span-based PointsToXY
    // can do the work.
    const auto count = static_cast<std::size_t>(std::max(store.Count(), 0));
    std::vector<TGPointLL> points(count);
    for (std::size_t i = 0; i < count; ++i)
        points[i] = store.GetPoint(static_cast<std::int32_t>(i));
    return PointsToXY(points, out);
}

TRect TGProjectionModel::GetWorldExtent() const
{
    // Longitude runs from one unit east of −180 degrees to 180, and latitude from −90 to 90.
    return {-(GU180Degrees - 1), -GU90Degrees, GU180Degrees, GU90Degrees};
}

bool TGProjectionModel::MERVisible(const TGMER& mer, TGRenderStateSet& state, int viewWidth, int viewHeight) const
{
    // Both flags are cleared first so they reflect only this answer; a full-width rectangle then
    // counts as shown without rsFace being added.
    state.Exclude(rsFace);
    state.Exclude(rsBackFace);
    if (mer.Width >= GU360Degrees)
        return true;
    const std::int64_t left = mer.Left;
    const std::int64_t right = left + mer.Width;
    const std::int64_t bottom = mer.Bottom;
    const std::int64_t top = bottom + mer.Height;
    // Example: Left 170° and Width 20° give a right edge of 190°, past 180, so the box splits into
    // 170..180 and −180..−170 (190 − 360).
    if (mer.Width <= GU180Degrees && right <= GU180Degrees)
        return BoxVisible(left, bottom, right, top, state, viewWidth, viewHeight);
    // Across the 180-degree meridian: the eastern part first, then the western one.
    return BoxVisible(left, bottom, GU180Degrees, top, state, viewWidth, viewHeight) ||
           BoxVisible(-GU180Degrees, bottom, right - GU360Degrees, top, state, viewWidth, viewHeight);
}

bool TGProjectionModel::MERVisible(const TGMER& mer, const TGPointStore* chain, TGRenderStateSet& state,
                                   int viewWidth, int viewHeight) const
{
    // A full-width rectangle or a missing chain skips the quick test.
    if (chain != nullptr && mer.Width < GU360Degrees) {
        switch (QuickMERVisible(mer, *chain, viewWidth, viewHeight)) {
        case TGQuickVisibility::Hidden:
            state.Exclude(rsFace);
            state.Exclude(rsBackFace);
            return false;
        case TGQuickVisibility::Shown:
            // Shown means every probe would be visible, so only rsFace is set, as kChainShown
            // promises.
            state.Exclude(rsBackFace);
            state.Include(rsFace);
            return true;
        case TGQuickVisibility::Undecided: break;
        }
    }
    // Undecided falls through to probing.
    return MERVisible(mer, state, viewWidth, viewHeight);
}

bool TGProjectionModel::BoxVisible(std::int64_t left, std::int64_t bottom, std::int64_t right, std::int64_t top,
                                   TGRenderStateSet& state, int viewWidth, int viewHeight) const
{
    probePoints_.clear();
    auto probe = [&](std::int64_t longitude, std::int64_t latitude) {
        // Coordinates are computed in 64 bits and saturated to int32 as they are stored.
        probePoints_.push_back({SaturateToInt32(longitude), SaturateToInt32(latitude), 0});
    };
    probe(left, bottom);
    probe(right, bottom);
    probe(left, top);
    probe(right, top);
    // Edge probes stop before the far corner, which is already probed; for longitudes 0..12° the
    // bottom and top get probes at 5° and 10° besides the corners.
    for (std::int64_t longitude = left + kProbeStep; longitude < right; longitude += kProbeStep) {
        probe(longitude, bottom);
        probe(longitude, top);
    }
    for (std::int64_t latitude = bottom + kProbeStep; latitude < top; latitude += kProbeStep) {
        probe(left, latitude);
        probe(right, latitude);
    }
    // The scratch vectors keep their capacity between calls.
    probes_.resize(probePoints_.size());
    probeVisible_.resize(probePoints_.size());
    ProjectProbes(probePoints_, probes_.data(), probeVisible_.data());
    const auto visibleCount =
        static_cast<std::size_t>(std::count(probeVisible_.begin(), probeVisible_.end(), std::uint8_t{1}));
    // No probe visible: hidden, and the state is left as it is.
    if (visibleCount == 0)
        return false;
    // The bounds cover every probe, visible or not, since a screen point is written for each one.
    const auto [minX, maxX] = std::minmax_element(probes_.begin(), probes_.end(),
                                                  [](const TPoint& a, const TPoint& b) { return a.X < b.X; });
    const auto [minY, maxY] = std::minmax_element(probes_.begin(), probes_.end(),
                                                  [](const TPoint& a, const TPoint& b) { return a.Y < b.Y; });
    // Rejects only when the probe bounds lie wholly left of, right of, above or below the
    // viewport; a coordinate equal to the viewport size still counts as inside.
    if (maxX->X < 0 || minX->X > viewWidth || maxY->Y < 0 || minY->Y > viewHeight)
        return false;
    // Some probes hidden: the rectangle is partly hidden, so rsBackFace is added as well.
    if (visibleCount < probes_.size())
        state.Include(rsBackFace);
    state.Include(rsFace);
    return true;
}

// --- by name ------------------------------------------------------------------------------

void RegisterProjectionClasses()
{
    // Each model is registered under its kClassName with a display name.
    RegisterEngineClass<TGCartesianPrj>(TGCartesianPrj::kClassName, "Cartesian Projection");
    RegisterEngineClass<TGMercatorPrj>(TGMercatorPrj::kClassName, "Mercator Projection");
    RegisterEngineClass<TGSphericalPrj>(TGSphericalPrj::kClassName, "Spherical Projection");
}

std::unique_ptr<TGProjectionModel> CreateProjectionModel(std::string_view className, TGProjector& projector)
{
    // Registered classes first, so a model class added elsewhere can be chosen by name; the
    // registry only hands out projection models.
    if (const TGEngineClass* registered = FindEngineClassOf<TGProjectionModel>(className)) {
        std::unique_ptr<TGProjectionModel> model;
        try {
            // The model is made with no globe and attached afterwards; a throw is logged, and the
            // built-in names below are tried next.
            model = registered->Create<TGProjectionModel>(nullptr);
        } catch (...) {
            LogCaughtError("Projection " + std::string(className) + " not made");
            model = nullptr;
        }
        if (model) {
            model->AttachTo(projector);
            return model;
        }
    }
    // Fallback by case-insensitive name when the registry has no such class or could not make one;
    // any other name yields null.
    if (EqualsIgnoringAsciiCase(className, TGSphericalPrj::kClassName))
        return std::make_unique<TGSphericalPrj>(projector);
    if (EqualsIgnoringAsciiCase(className, TGCartesianPrj::kClassName))
        return std::make_unique<TGCartesianPrj>(projector);
    if (EqualsIgnoringAsciiCase(className, TGMercatorPrj::kClassName))
        return std::make_unique<TGMercatorPrj>(projector);
    return nullptr;
}

}  // namespace orvane::engine
