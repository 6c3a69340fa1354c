/*
 * Keeps and changes the globe's view: client size, scale, origin and centre. All changes go to
 * whichever projector Projector() returns, a render target's or the globe's own. A resize takes
 * two steps: SetClientSize stores the size, then FollowClientSize scales the view by the ratio of
 * the diagonals. viewWidth_ and viewHeight_ hold the last non-empty size, so a control that
 * shrinks to nothing keeps its view. ScaleView, ZoomToMER, FitWorld and PanBy set scale and origin
 * together. ScreenRectToMER caches the sampled globe rectangle, keyed by the projector's view key
 * and the screen rectangle.
 */
#include "engine/core/globe/globe_view_state.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/base/log.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/render/renderer.h"

namespace orvane::engine {

namespace {

// Samples per row and rows of the screen rectangle ScreenRectToMER probes.
constexpr int kSampleSteps = 64;
// A visible rectangle wider than this is taken for the whole world.
constexpr std::int32_t kWidestView = 330 * GUPerDegree;

}  // namespace

TGGlobeViewState::TGGlobeViewState(TGProjectorHost& host)
    : host_(host), projector_(std::make_unique<TGProjector>(host))
{
}

TGGlobeViewState::~TGGlobeViewState() = default;

bool TGGlobeViewState::SetClientSize(int width, int height)
{
    // Clamping before the comparison makes (-5, 10) and (0, 10) the same size, so a repeated
    // negative size answers false.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == clientWidth_ && height == clientHeight_)
        return false;
    clientWidth_ = width;
    clientHeight_ = height;
    return true;
}

void TGGlobeViewState::FollowClientSize(bool constantScale)
{
    const int width = clientWidth_;
    const int height = clientHeight_;
    // An empty control has no view to scale: fitting the world into nothing would give the
    // closest zoom, which the control would keep when it grows back.
    if (width == 0 || height == 0)
        return;
    // viewWidth_ stays 0 until a non-empty size has been followed, so this is true once after
    // construction. A projector without a positive scale is re-centred instead of scaled, since
    // scaling a zero scale gives nothing.
    const bool firstSize = viewWidth_ == 0 || viewHeight_ == 0;
    // Example: growing from 400x300 to 800x600 takes the diagonal from 500 to 1000, so ScaleBy(2)
    // runs and the part of the world seen before now fills the larger control.
    if (firstSize || Projector().ScaleFactor() <= 0)
        Projector().SetOrigin({width / 2, height / 2});
    else if (!constantScale)
        ScaleBy(std::hypot(height, width) / std::hypot(viewHeight_, viewWidth_));
    // This is stored only after scaling, so the next ratio is taken against the size the view was
    // last fitted to.
    viewWidth_ = width;
    viewHeight_ = height;
}

void TGGlobeViewState::RescaleFromSavedSize(int savedWidth, int savedHeight)
{
    // Both saved sides 0 give a diagonal of 0, which the test below refuses, so there is no
    // division by zero.
    const double saved = std::hypot(static_cast<double>(savedHeight), static_cast<double>(savedWidth));
    if (saved > 0 && clientWidth_ > 0 && clientHeight_ > 0)
        ScaleBy(std::hypot(clientHeight_, clientWidth_) / saved);
}

void TGGlobeViewState::ScaleBy(double factor)
{
    // ZoomAt about the corner changes only the scale, so the origin is scaled by the same factor
    // here. For example, origin (200, 150) with factor 2 becomes (400, 300).
    const TPoint origin = Projector().GetOrigin();
    Projector().ZoomAt({0, 0}, factor);
    Projector().SetOrigin({RoundToInt32(factor * origin.X), RoundToInt32(factor * origin.Y)});
}

bool TGGlobeViewState::ScaleView(int width, int height, bool constantScale, bool fixedOrigin)
{
    if (width <= 0 || height <= 0)
        return false;
    // Before any size has been followed, the target size itself is used, which makes the ratios
    // below 1.
    const int controlWidth = viewWidth_ > 0 ? viewWidth_ : width;
    const int controlHeight = viewHeight_ > 0 ? viewHeight_ : height;
    TGProjector& view = Projector();
    TGPointLL centre;
    // The world point under the control's centre, if there is one, is kept so the view can be
    // centred on it again after scaling.
    const bool centreOnMap = view.XYToPointLL(controlWidth / 2, controlHeight / 2, centre);
    // The smaller ratio lets the old view fit the target in both directions. For example, 800x600
    // to 400x400 gives min(0.5, 0.667) = 0.5.
    const double factor = std::min(static_cast<double>(width) / controlWidth, static_cast<double>(height) / controlHeight);
    // This origin is used when the centre is off the map. It is scaled per axis in 64 bits so
    // origin times width cannot overflow, then saturated to int32.
    TPoint target{SaturateToInt32(std::int64_t{view.XOrigin()} * width / controlWidth),
                  SaturateToInt32(std::int64_t{view.YOrigin()} * height / controlHeight)};
    if (!constantScale && view.ScaleFactor() > 0) {
        const double scale = view.ScaleFactor();
        // The new scale is capped at 1. It is also floored so that the target's larger side,
        // divided by the scale, stays within int32 globe units.
        double newScale = std::min(scale * factor, 1.0);
        newScale = std::max(newScale, std::max(width, height) / 2147483647.0);
        // The origin's offset from the old control centre goes to globe units (divided by the old
        // scale), back to pixels at the new scale, and is then measured from the target's centre.
        const TPoint origin{RoundToInt32((view.XOrigin() - controlWidth / 2.0L) / scale * newScale + width / 2.0L),
                            RoundToInt32((view.YOrigin() - controlHeight / 2.0L) / scale * newScale + height / 2.0L)};
        view.ZoomAt({0, 0}, newScale / scale);
        view.SetOrigin(origin);
    }
    if (fixedOrigin)
        return true;
    // Projects the kept centre again and shifts the origin by its distance from the target centre,
    // so that point lands at (width/2, height/2).
    if (centreOnMap) {
        TPoint screen;
        view.PointLLToXY(centre, screen);
        target = {SaturateToInt32(std::int64_t{width / 2} + view.XOrigin() - screen.X),
                  SaturateToInt32(std::int64_t{height / 2} + view.YOrigin() - screen.Y)};
    }
    view.SetOrigin(target);
    return true;
}

TGMER TGGlobeViewState::ScreenRectToMER(const TRect& rect) const
{
    const TGProjectorViewKey view = Projector().ViewKey();
    // A hit needs both the same view key and the same rectangle. Known covers the first call, when
    // View and Rect hold only defaults.
    if (lastVisibleArea_.Known && lastVisibleArea_.View == view && lastVisibleArea_.Rect == rect)
        return lastVisibleArea_.Area;
    const TGMER area = SampleScreenRect(rect);
    lastVisibleArea_ = {true, view, rect, area};
    return area;
}

TGMER TGGlobeViewState::SampleScreenRect(const TRect& rect) const
{
    const TRect r = NormalizeRect(rect);
    const long double width = static_cast<long double>(r.Right) - r.Left;
    const long double height = static_cast<long double>(r.Bottom) - r.Top;
    // Columns are width/64 apart. Each x is truncated from the left edge so the samples fall on
    // whole pixels.
    const long double step = width / kSampleSteps;
    TGPointStore hits;
    // Every probe that lands on the map, grid sample or edge search, adds its world point to hits.
    // The MER is taken over all of them.
    auto test = [&](long double x, std::int32_t y) {
        TGPointLL point;
        const bool onMap = Projector().XYToPointLL(static_cast<std::int32_t>(x), y, point);
        if (onMap)
            hits.Add(point);
        return onMap;
    };
    // There are 65 rows by 65 columns, edges included, so each uncached call makes at least 4225
    // inverse projections plus the edge searches.
    for (int row = 0; row <= kSampleSteps; ++row) {
        const auto y = static_cast<std::int32_t>(r.Top + std::trunc(height / kSampleSteps * row));
        // carried records whether the previous probe on this row hit the map.
        bool carried = test(r.Left, y);
        for (int column = 1; column <= kSampleSteps; ++column) {
            const long double x = r.Left + std::trunc(step * column);
            const bool visible = test(x, y);
            if (visible == carried)
                continue;
            // The edge of the map lies between the last sample and this one: find it.
            long double half = step / 2;
            // Binary search from halfway back. It steps toward whichever side still differs from
            // carried and halves until the step is below a pixel. With a 16-pixel step it probes
            // x-8, then ±4, ±2 and ±1: four probes. The points near the map's edge are recorded
            // this way.
            long double probe = x - half;
            bool last = visible;
            while (half >= 1) {
                last = test(probe, y);
                half /= 2;
                probe += last == carried ? half : -half;
            }
            // The next column is compared against the state of the last probe, not the state of
            // this grid sample.
            carried = last;
        }
    }
    if (hits.Count() <= 10)
        return {};
    const TGMER mer = hits.GetMER();
    return mer.Width > kWidestView ? WorldMER() : mer;
}

std::int32_t TGGlobeViewState::UnitsToGlobeUnits(TGUnitTypes units, std::int32_t value) const
{
    if (units == guPixel) {
        const double scale = Projector().ScaleFactor();
        // Pixels are divided by the scale (pixels per globe unit). At scale 0.001, 5 pixels are
        // 5000 globe units.
        return scale > 0 ? RoundToInt32(value / static_cast<long double>(scale)) : 0;
    }
    return UnitsToGU(units, value);
}

std::int32_t TGGlobeViewState::UnitsToPixels(std::int32_t value, TGUnitTypes units) const
{
    // Pixel values are taken at kScreenDPI and converted to the renderer's DPI in 64 bits. At
    // twice kScreenDPI, 10 becomes 20.
    if (units == guPixel)
        return SaturateToInt32(std::int64_t{value} * host_.RendererDPI() / kScreenDPI);
    // Other units go through globe units and are then multiplied by the current scale.
    return RoundToInt32(static_cast<long double>(UnitsToGlobeUnits(units, value)) * Projector().ScaleFactor());
}

bool TGGlobeViewState::ZoomToMER(const TGMER& mer)
{
    TGProjector& view = Projector();
    const int width = host_.RendererWidth();
    const int height = host_.RendererHeight();
    // This test comes before the divisions by mer.Width and mer.Height below.
    if (mer.Width == 0 || mer.Height == 0) {
        FitWorld();
        return false;
    }
    const double scale = view.ScaleFactor();
    // The smaller ratio fits the whole rectangle. For example, an 800x600 renderer and a 1600x600
    // MER give min(1, 0.5) = 0.5.
    double fit = std::min(static_cast<double>(height) / mer.Height, static_cast<double>(width) / mer.Width);
    fit = std::min(fit, 1.0);
    // The zoom limits apply only when the projector has a real range, with the maximum above the
    // minimum.
    if (view.MaxZoom() > view.MinZoom())
        fit = std::clamp(fit, view.MinZoom(), view.MaxZoom());
    // The negated form also rejects NaN.
    if (!(fit > 0) || !(scale > 0))
        return false;
    // This origin puts the MER's centre (Left plus half the Width, Bottom plus half the Height) at
    // the renderer's centre. It takes the old origin in unscaled units minus that centre,
    // multiplies by the new scale and adds half the renderer.
    const TPoint origin{
        RoundToInt32(fit * (view.XOrigin() / static_cast<long double>(scale) - (mer.Left + mer.Width / 2))) + width / 2,
        RoundToInt32(fit * (view.YOrigin() / static_cast<long double>(scale) - (mer.Bottom + mer.Height / 2))) +
            height / 2};
    // Same floor as in ScaleView: the renderer's larger side in globe units must fit in int32.
    if (std::max(width, height) / fit > 2147483647.0)
        fit = std::max(width, height) / 2147483647.0;
    // Rounding of the rectangle must not count as a new scale.
    if (std::fabs(fit - scale) > scale * 1e-9) {
        try {
            view.ZoomAt({0, 0}, fit / scale);
            view.SetOrigin(origin);
        } catch (const std::exception&) {
            // A zoom the view cannot take leaves it where it was.
            LogCaughtError("The globe keeps its view");
        }
    }
    return true;
}

void TGGlobeViewState::FitWorld()
{
    const int width = host_.RendererWidth();
    const int height = host_.RendererHeight();
    if (width <= 0 || height <= 0)
        return;
    const TRect extent = Projector().GetWorldExtent();
    // The sides are differenced in 64 bits and made absolute, so a rectangle with swapped edges
    // still gives a positive size.
    const double extentWidth = std::fabs(static_cast<double>(std::int64_t{extent.Right} - extent.Left));
    const double extentHeight = std::fabs(static_cast<double>(std::int64_t{extent.Bottom} - extent.Top));
    // The result is infinite only when both extents are 0, and the check below rejects that.
    const double fit = std::min(height / extentHeight, width / extentWidth);
    if (!(fit > 0) || !std::isfinite(fit))
        return;
    Projector().SetOrigin({width / 2, height / 2});
    Projector().SetScaleFactor(fit);
}

void TGGlobeViewState::CenterOnLL(std::int32_t longitude, std::int32_t latitude)
{
    // The longitude is wrapped first. Both values are then converted from globe units to the
    // degrees the projector takes.
    Projector().SetCenterLongitude(WrapLongitude(longitude) / static_cast<double>(GUPerDegree));
    Projector().SetCenterLatitude(latitude / static_cast<double>(GUPerDegree));
}

bool TGGlobeViewState::PanBy(std::int32_t dx, std::int32_t dy)
{
    if (dx == 0 && dy == 0)
        return false;
    const double scale = Projector().ScaleFactor();
    const TPoint origin = Projector().GetOrigin();
    // dx and dy are globe units and become pixels at the current scale. They are subtracted, so dx
    // 1000 at scale 0.01 moves the origin 10 pixels left.
    Projector().SetOrigin({SaturateToInt32(origin.X - std::int64_t{RoundToInt32(dx * static_cast<long double>(scale))}),
                           SaturateToInt32(origin.Y - std::int64_t{RoundToInt32(dy * static_cast<long double>(scale))})});
    return true;
}

}  // namespace orvane::engine
