/*
 * Holds the view parameters (origin, rotations, scale, parallels, limits, axis behaviour) and owns
 * one projection model. It forwards conversions to that model and tells it of each change. Each
 * writer stores the value and calls NotifyModel, which clears the one-point projection cache
 * before and after the model reacts; the writer then asks the host to redraw or update scroll
 * bars. A change of model class keeps the geographic point at the view centre by reading it before
 * the swap and re-centring afterwards. The cached last projection must be forgotten whenever
 * anything the model reads changes.
 */
#include "engine/core/view/projector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/exception.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/spherical_prj.h"

namespace orvane::engine {
namespace {

bool IsRotation(TGProjectorProperty index)
{
    return index == ppXRotation || index == ppYRotation || index == ppZRotation;
}

}  // namespace

TGProjector::TGProjector(TGProjectorHost& host) : host_(host)
{
    const int width = host_.RendererWidth();
    const int height = host_.RendererHeight();
    xOrigin_ = width / 2;
    yOrigin_ = height / 2;
    // The first scale fits 180 degrees of globe units into the renderer's smaller side; a zero or
    // negative size gives scale 0, which SetScaleFactor and ZoomAt treat as not yet set.
    scaleFactor_ = std::max(std::min(width, height), 0) / static_cast<double>(GU180Degrees);
    // The model is installed from the constructor; InstallModel replaces a null model with a
    // spherical one.
    InstallModel(std::make_unique<TGSphericalPrj>(*this));
}

TGProjector::~TGProjector() = default;

// Copies the view fields but not viewDistance_ or useMinMaxLimits_; CopyView adds those.
void TGProjector::Assign(const TGProjector& source)
{
    xOrigin_ = source.xOrigin_;
    yOrigin_ = source.yOrigin_;
    xRotation_ = source.xRotation_;
    yRotation_ = source.yRotation_;
    zRotation_ = source.zRotation_;
    maxLatitude_ = source.maxLatitude_;
    minLatitude_ = source.minLatitude_;
    maxLongitude_ = source.maxLongitude_;
    minLongitude_ = source.minLongitude_;
    maxZoom_ = source.maxZoom_;
    minZoom_ = source.minZoom_;
    scaleFactor_ = source.scaleFactor_;
    fieldOfViewAngle_ = source.fieldOfViewAngle_;
    centralMeridian_ = source.centralMeridian_;
    centralParallel_ = source.centralParallel_;
    firstParallel_ = source.firstParallel_;
    secondParallel_ = source.secondParallel_;
    spheroid_ = source.spheroid_;
    xAxisChanges_ = source.xAxisChanges_;
    yAxisChanges_ = source.yAxisChanges_;
    // The model is cloned against this projector so it reads this view; the assignment releases
    // the old model.
    model_ = source.model_->Clone(*this);
    // The cached projection belonged to the old model and view.
    ForgetProjection();
}

void TGProjector::CopyView(const TGProjector& source)
{
    Assign(source);
    viewDistance_ = source.viewDistance_;
    useMinMaxLimits_ = source.useMinMaxLimits_;
}

// --- conversions ------------------------------------------------------------------------

bool TGProjector::XYToPointLL(std::int32_t x, std::int32_t y, TGPointLL& point) const
{
    TGPointLL found;
    if (!model_->XYToLL(x, y, found)) {
        // Off the map, both coordinates become kOffMap and the call returns false.
        point = {kOffMap, kOffMap, 0};
        return false;
    }
    // A hit is rebuilt from its longitude and latitude through MakePointLL.
    point = MakePointLL(found.Longitude, found.Latitude);
    return true;
}

bool TGProjector::ProjectPoint(const TGPointLL& point, TPoint& screen) const
{
    // One-entry cache: the same point as last time returns the stored screen point and visibility
    // without calling the model.
    if (lastProjection_.Known && lastProjection_.Point == point) {
        screen = lastProjection_.Screen;
        return lastProjection_.Visible;
    }
    const bool visible = model_->PointLLToXY(point, screen);
    lastProjection_ = {true, visible, point, screen};
    return visible;
}

bool TGProjector::LLToXY(std::int32_t longitude, std::int32_t latitude, TPoint& screen) const
{
    return ProjectPoint({longitude, latitude, 0}, screen);
}

bool TGProjector::PointLLToXY(const TGPointLL& point, TPoint& screen) const { return ProjectPoint(point, screen); }

bool TGProjector::TriangleToXY(const std::array<TGPointLL, 3>& points, std::array<TPoint, 3>& screen) const
{
    // Stops at the first invisible corner, so later screen entries keep their old values; the
    // one-point cache is bypassed.
    for (std::size_t i = 0; i < 3; ++i)
        if (!model_->PointLLToXY(points[i], screen[i]))
            return false;
    return true;
}

std::int32_t TGProjector::PixelTolerance() const
{
    // Globe units covered by two pixels: 2 / scale, rounded, so scale 0.001 gives 2000; a scale of
    // 0 or less gives INT32_MAX.
    return scaleFactor_ > 0 ? RoundToInt32(2.0L / scaleFactor_) : INT32_MAX;
}

std::int32_t TGProjector::GUPerInch() const
{
    // Renderer DPI divided by the scale is the globe units across one inch of screen; 96 DPI at
    // scale 0.001 gives 96000.
    return scaleFactor_ > 0 ? RoundToInt32(host_.RendererDPI() / static_cast<long double>(scaleFactor_)) : INT32_MAX;
}

TGProjectorViewKey TGProjector::ViewKey() const
{
    // Gathers the model's address and class name with every view parameter into one value; the two
    // axis settings share one byte as x*4 + y.
    return {model_.get(),
            model_->ClassName(),
            xOrigin_,
            yOrigin_,
            viewDistance_,
            {xRotation_, yRotation_, zRotation_, scaleFactor_, centralMeridian_, centralParallel_, firstParallel_,
             secondParallel_, maxLatitude_, minLatitude_, maxLongitude_, minLongitude_, maxZoom_, minZoom_},
            fieldOfViewAngle_,
            spheroid_,
            static_cast<std::uint8_t>(xAxisChanges_ * 4 + yAxisChanges_),
            useMinMaxLimits_};
}

// --- writers ------------------------------------------------------------------------------

void TGProjector::NotifyModel(TGProjectorProperty kind)
{
    // Forgotten before, so the model's reaction does not read a projection made under the old
    // value, and after, so nothing projected while it adjusted survives.
    ForgetProjection();
    model_->PropertyChanged(kind);
    ForgetProjection();
}

double TGProjector::ShapeDegree(TGProjectorProperty index, double value)
{
    // Only these indexes are shaped: Y rotation is normalized, and the latitude, longitude and
    // zoom limits are clamped to the globe's range or the scale bounds; other indexes pass
    // through.
    switch (index) {
    case ppYRotation: return NormalizeDegrees(value);
    case ppMaxLatitude: return std::min(90.0, value);
    case ppMinLatitude: return std::max(-90.0, value);
    case ppMaxLongitude: return std::min(180.0, value);
    case ppMinLongitude: return std::max(-180.0, value);
    case ppMaxZoom: return std::min(kMaxScale, value);
    case ppMinZoom: return std::max(kMinScale, value);
    default: return value;
    }
}

// One switch serves Degree and SetDegree: a const Self yields const double* and a non-const one
// double*; indexes with no field here (origins, scale, axis settings) give null.
template <typename Self>
auto* TGProjector::DegreeField(Self& self, TGProjectorProperty index)
{
    using Field = decltype(&self.xRotation_);
    switch (index) {
    case ppXRotation: return &self.xRotation_;
    case ppYRotation: return &self.yRotation_;
    case ppZRotation: return &self.zRotation_;
    case ppCentralMeridian: return &self.centralMeridian_;
    case ppCentralParallel: return &self.centralParallel_;
    case ppFirstParallel: return &self.firstParallel_;
    case ppSecondParallel: return &self.secondParallel_;
    case ppMaxLatitude: return &self.maxLatitude_;
    case ppMinLatitude: return &self.minLatitude_;
    case ppMaxLongitude: return &self.maxLongitude_;
    case ppMinLongitude: return &self.minLongitude_;
    case ppMaxZoom: return &self.maxZoom_;
    case ppMinZoom: return &self.minZoom_;
    default: return Field{nullptr};
    }
}

double TGProjector::Degree(TGProjectorProperty index) const
{
    const double* field = DegreeField(*this, index);
    // An index with no field reads as 0.
    return field ? *field : 0;
}

void TGProjector::SetDegree(TGProjectorProperty index, double value)
{
    double* field = DegreeField(*this, index);
    // Indexes with no field, and NaN or infinite values, are ignored.
    if (field == nullptr || !std::isfinite(value))
        return;
    // Compared after shaping, so a limit set to a value it cannot take is still stored shaped
    // (a minimum zoom of 0 becomes 5e-8).
    const double shaped = ShapeDegree(index, value);
    // An unchanged value sends no notification and asks for no redraw.
    if (shaped == *field)
        return;
    *field = shaped;
    if (IsRotation(index))
        host_.Rotated();
    NotifyModel(index);
    host_.UpdateScrollBars();
    host_.Redraw();
}

void TGProjector::SetOriginValue(TGProjectorProperty index, std::int32_t value)
{
    // Any index other than ppXOrigin writes the Y origin.
    std::int32_t& origin = index == ppXOrigin ? xOrigin_ : yOrigin_;
    if (origin == value)
        return;
    origin = value;
    // While loading, Panned is not reported, but the model is still told and the host still
    // redraws.
    if (!host_.Loading())
        host_.Panned();
    NotifyModel(index);
    host_.Redraw();
}

void TGProjector::SetOrigin(TPoint origin)
{
    if (origin.X == xOrigin_ && origin.Y == yOrigin_)
        return;
    // Each single-value writer notifies the model and redraws on its own; the scroll-bar update
    // and a final redraw follow.
    SetXOrigin(origin.X);
    SetYOrigin(origin.Y);
    host_.UpdateScrollBars();
    host_.Redraw();
}

void TGProjector::SetScaleFactor(double value)
{
    // NaN, negative values and changes under 1e-10 are ignored; a value of 0 asks for the whole
    // world to fit.
    if (!std::isfinite(value) || value < 0 || std::fabs(value - scaleFactor_) < 1e-10)
        return;
    // The zoom limits apply only when the maximum exceeds the minimum.
    if (maxZoom_ > minZoom_)
        value = std::clamp(value, minZoom_, maxZoom_);
    const int width = host_.RendererWidth();
    const int height = host_.RendererHeight();
    // Fit: the origin moves to the renderer's centre, and the scale becomes the smaller of height
    // over extent height and width over extent width, so the whole extent shows; a zero-sized
    // renderer gives 0, replaced by 1.
    if (value == 0) {
        SetOrigin({RoundToInt32(width / 2.0L), RoundToInt32(height / 2.0L)});
        const TRect extent = model_->GetWorldExtent();
        const double extentWidth = std::fabs(static_cast<double>(std::int64_t{extent.Right} - extent.Left));
        const double extentHeight = std::fabs(static_cast<double>(std::int64_t{extent.Bottom} - extent.Top));
        value = std::min(height / extentHeight, width / extentWidth);
        if (!(value > 0))
            value = 1;
    }
    // A projector made before its renderer had a size has no scale to zoom from yet.
    if (scaleFactor_ <= 0) {
        // The scale is set directly here, clamped, so the ratio passed to ZoomAt below has a
        // positive divisor.
        scaleFactor_ = std::clamp(value, kMinScale, kMaxScale);
        ForgetProjection();
    }
    // Zooms about the renderer's centre by the ratio of the new scale to the current one.
    ZoomAt({width / 2, height / 2}, value / scaleFactor_);
}

void TGProjector::ZoomAt(TPoint point, double factor)
{
    // A render in progress is interrupted first, even when the call then does nothing.
    host_.InterruptRender();
    if (!std::isfinite(factor) || factor == 0 || scaleFactor_ <= 0)
        return;
    const int width = host_.RendererWidth();
    const int height = host_.RendererHeight();
    // Clamped to the scale bounds, then raised when needed so the wider renderer side never spans
    // more than INT32_MAX globe units.
    double scale = std::clamp(scaleFactor_ * factor, kMinScale, kMaxScale);
    const double widest = std::max(width, height);
    if (widest / scale > 2147483647.0)
        scale = widest / 2147483647.0;
    const long double ratio = static_cast<long double>(scale) / scaleFactor_;
    // Each origin's distance from point is multiplied by the scale ratio, keeping the globe point
    // under point in place: origin x 100, point x 300 and ratio 2 give 300 + 2·(100 − 300) = −100.
    SetXOrigin(RoundToInt32(ratio * (static_cast<long double>(xOrigin_) - point.X) + point.X));
    SetYOrigin(RoundToInt32(ratio * (static_cast<long double>(yOrigin_) - point.Y) + point.Y));
    const double fieldOfView = fieldOfViewAngle_ * std::numbers::pi / 180.0;
    // Viewing distance is the renderer width in globe units over the tangent of the field-of-view
    // angle.
    viewDistance_ = RoundToInt32(width / scale / std::tan(fieldOfView));
    host_.SetViewExtent(MakeMER(0, 0, RoundToInt32(width / scale), RoundToInt32(height / scale)));
    // The scale is stored only after the origins, distance and view extent were computed from the
    // ratio, and before the model is told.
    scaleFactor_ = scale;
    NotifyModel(ppScaleFactor);
    host_.Redraw();
    // Zoomed is not reported while loading.
    if (!host_.Loading())
        host_.Zoomed();
    host_.UpdateScrollBars();
}

void TGProjector::SetFieldOfViewAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    // Clamped to 1..89 degrees, which keeps the tangent in ZoomAt positive and finite; the model
    // is not told, only the cache is forgotten.
    fieldOfViewAngle_ = std::clamp(degrees, 1.0, 89.0);
    ForgetProjection();
}

void TGProjector::SetXAxisChanges(TGXAxisChanges value)
{
    // Values beyond xaNoAction become xaYOrigin; the model is told even when nothing changed.
    xAxisChanges_ = value <= xaNoAction ? value : xaYOrigin;
    NotifyModel(ppXAxisChanges);
}

void TGProjector::SetYAxisChanges(TGYAxisChanges value)
{
    // Values beyond yaNoAction become yaCentralMeridian; the model is told even when nothing
    // changed.
    yAxisChanges_ = value <= yaNoAction ? value : yaCentralMeridian;
    NotifyModel(ppYAxisChanges);
}

void TGProjector::SetUseMinMaxLimits(bool value)
{
    useMinMaxLimits_ = value;
    ForgetProjection();
    // Turning the limits off only stores the flag.
    if (!value)
        return;
    // Turning them on forces the flat-map set-up: both axis settings, a zero central meridian and
    // parallel, and the cartesian model.
    SetYAxisChanges(yaXOrigin);
    SetXAxisChanges(xaYOrigin);
    SetDegree(ppCentralMeridian, 0);
    SetDegree(ppCentralParallel, 0);
    SetProjectionClass(TGCartesianPrj::kClassName);
}

void TGProjector::SetProjectionClass(std::string_view name)
{
    // A case-insensitive match with the current class leaves everything as it is.
    if (EqualsIgnoringAsciiCase(model_->ClassName(), name))
        return;
    auto model = CreateProjectionModel(name, *this);
    // An unknown name throws and leaves the current model in place.
    if (!model)
        throw EGException("Class " + std::string(name) + " does not inherit from TProjectionModel");
    SetProjectionModel(std::move(model));
    // Any class other than cartesian switches the limits off; the cartesian class does not, so
    // SetUseMinMaxLimits(true) does not call back into itself.
    if (useMinMaxLimits_ && !EqualsIgnoringAsciiCase(name, TGCartesianPrj::kClassName))
        SetUseMinMaxLimits(false);
}

void TGProjector::InstallModel(std::unique_ptr<TGProjectionModel> model)
{
    // A null model is replaced by a spherical one.
    model_ = model ? std::move(model) : std::make_unique<TGSphericalPrj>(*this);
    ForgetProjection();
    // The central meridian is reset without its own notification; the loop below tells the model
    // of every index anyway.
    centralMeridian_ = 0;
    // Every index up to the last, the unused 10 included, as the model has always been told.
    for (int kind = 0; kind <= kLastProjectorProperty; ++kind)
        NotifyModel(static_cast<TGProjectorProperty>(kind));
}

void TGProjector::SetProjectionModel(std::unique_ptr<TGProjectionModel> model)
{
    const bool otherClass = !model || model_->ClassName() != model->ClassName();
    TGPointLL centre;
    // The centre is read from the old model only when the class changes (or the new model is
    // null), and only when the centre lies on its map.
    const bool centreTaken = otherClass && model_->XYToLL(host_.RendererWidth() / 2, host_.RendererHeight() / 2, centre);
    InstallModel(std::move(model));
    if (centreTaken) {
        // After the swap, the host zooms to its view extent, the origin goes to the renderer's
        // centre, and the host centres on the old centre point.
        host_.ZoomToViewExtent();
        SetOrigin({host_.RendererWidth() / 2, host_.RendererHeight() / 2});
        host_.CenterOnLL(centre.Longitude, centre.Latitude);
    }
    host_.Redraw();
}

// --- the view centre ----------------------------------------------------------------------

double TGProjector::CenterLatitude() const
{
    TGPointLL centre;
    if (!XYToPointLL(host_.RendererWidth() / 2, host_.RendererHeight() / 2, centre))
        return 2147483647.0;
    return centre.Latitude / static_cast<double>(GUPerDegree);
}

double TGProjector::CenterLongitude() const
{
    TGPointLL centre;
    if (!XYToPointLL(host_.RendererWidth() / 2, host_.RendererHeight() / 2, centre))
        return 2147483647.0;
    return centre.Longitude / static_cast<double>(GUPerDegree);
}

void TGProjector::SetCenterLongitude(double degrees)
{
    // The X origin moves to the renderer's centre before the value is stored as the Y rotation.
    SetXOrigin(host_.RendererWidth() / 2);
    SetDegree(ppYRotation, degrees);
}

void TGProjector::SetCenterLatitude(double degrees)
{
    SetYOrigin(host_.RendererHeight() / 2);
    TGPointLL centre;
    XYToPointLL(xOrigin_, yOrigin_, centre);
    // The latitude now under the origin is read, and the X rotation shifts by its difference from
    // the target: 10° under the origin with a target of 30° gives xRotation − (10 − 30), that is
    // xRotation + 20.
    SetDegree(ppXRotation, xRotation_ - (centre.Latitude / static_cast<double>(GUPerDegree) - degrees));
}

}  // namespace orvane::engine
