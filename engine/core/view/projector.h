#pragma once

// TGProjector: the view of one globe. It owns the projection model, holds the scale, the
// screen point of the projection centre, the rotations, the central meridian and parallels,
// the optional limits and the field of view, converts between screen and globe through the
// model, and zooms about a screen point. It reaches its owner only through TGProjectorHost, so
// it works and can be tested without any window.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/base/root.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/screen_point.h"
#include "engine/core/view/projection_model.h"

namespace orvane::engine {

// What the projector needs of the globe that owns it.
class TGProjectorHost {
public:
    virtual ~TGProjectorHost() = default;
    virtual int RendererWidth() const = 0;
    virtual int RendererHeight() const = 0;
    virtual int RendererDPI() const = 0;
    virtual void Redraw() {}
    virtual void UpdateScrollBars() {}
    virtual void Rotated() {}
    virtual void Panned() {}
    virtual void Zoomed() {}
    // True while the globe loads its settings; pan and zoom events are not fired then.
    virtual bool Loading() const { return false; }
    // Stops a running render; called before a zoom when periodic updates are on.
    virtual void InterruptRender() {}
    virtual void SetViewExtent(const TGMER&) {}
    // After the projection changed: zoom to the current view extent, then centre on a point.
    virtual void ZoomToViewExtent() {}
    virtual void CenterOnLL(std::int32_t /*longitude*/, std::int32_t /*latitude*/) {}
};

// A host of a fixed size that ignores notifications: enough for tools and tests.
class TGFixedSizeHost : public TGProjectorHost {
public:
    TGFixedSizeHost(int width, int height, int dpi = 96) : width_(width), height_(height), dpi_(dpi) {}
    int RendererWidth() const override { return width_; }
    int RendererHeight() const override { return height_; }
    int RendererDPI() const override { return dpi_; }
    void Resize(int width, int height)
    {
        width_ = width;
        height_ = height;
    }

private:
    int width_;
    int height_;
    int dpi_;
};

enum TGXAxisChanges : std::uint8_t { xaYOrigin, xaCentralParallel, xaNoAction };
enum TGYAxisChanges : std::uint8_t { yaXOrigin, yaCentralMeridian, yaNoAction };

// Every value the conversions between screen and globe are worked out from: the models keep
// nothing else that they read. Equal keys convert every point alike, so what was worked out
// from screen points for one key holds for the other.
struct TGProjectorViewKey {
    const TGProjectionModel* Model = nullptr;
    std::string_view ModelClass;
    std::int32_t XOrigin = 0;
    std::int32_t YOrigin = 0;
    std::int32_t ViewDistance = 0;
    std::array<double, 14> Degrees{};
    double FieldOfView = 0;
    std::uint8_t Spheroid = 0;
    std::uint8_t AxisChanges = 0;
    bool UseMinMaxLimits = false;
    bool operator==(const TGProjectorViewKey&) const = default;
};

class TGProjector : public TGENVPersistent {
public:
    // The position XYToPointLL reports for a screen point off the map.
    static constexpr std::int32_t kOffMap = GU180Degrees;
    static constexpr double kMinScale = 5e-8;
    static constexpr double kMaxScale = 1;
    static constexpr std::uint8_t kDefaultSpheroid = 16;

    // Installs a spherical model; the globe then sets the class it wants.
    explicit TGProjector(TGProjectorHost& host);
    ~TGProjector() override;
    TGProjector(const TGProjector&) = delete;
    TGProjector& operator=(const TGProjector&) = delete;

    std::string_view ClassName() const override { return "TGProjector"; }
    // The view as attributes (each left out at its default) and a child "ProjectionModel"
    // naming the model's class. Loading takes a class that is no projection model as the
    // sphere, and values that are not finite or out of range as their defaults.
    void SaveEnvironment(TGXML_Element& element) const override;
    void LoadEnvironment(const TGXML_Element* element) override;

    // Copies the view (not the limits switch nor the viewing distance) and a clone of the model.
    void Assign(const TGProjector& source);
    // Copies the whole view: what Assign copies, the viewing distance and the limits switch too.
    // A render drawing with the copy sees the altitude (zoom ranges, the scale legend) and the
    // limits of the source's view.
    void CopyView(const TGProjector& source);

    TGProjectorHost& Host() const { return host_; }
    const TGProjectionModel& Model() const { return *model_; }
    TGProjectionModel& Model() { return *model_; }

    // --- conversions ------------------------------------------------------------------------
    // The globe point under a screen point; off the map (972,000,000, 972,000,000, 0) and false.
    bool XYToPointLL(std::int32_t x, std::int32_t y, TGPointLL& point) const;
    bool LLToXY(std::int32_t longitude, std::int32_t latitude, TPoint& screen) const;
    bool PointLLToXY(const TGPointLL& point, TPoint& screen) const;
    // False at the first corner that is not visible.
    bool TriangleToXY(const std::array<TGPointLL, 3>& points, std::array<TPoint, 3>& screen) const;
    TRect GetWorldExtent() const { return model_->GetWorldExtent(); }
    bool IsSpherical() const { return model_->IsSpherical(); }
    // Two pixels in globe units, the base of hit-test tolerances.
    std::int32_t PixelTolerance() const;
    std::int32_t GUPerInch() const;
    TGProjectorViewKey ViewKey() const;

    // --- view parameters --------------------------------------------------------------------
    std::int32_t XOrigin() const { return xOrigin_; }
    std::int32_t YOrigin() const { return yOrigin_; }
    TPoint GetOrigin() const { return {xOrigin_, yOrigin_}; }
    void SetXOrigin(std::int32_t value) { SetOriginValue(ppXOrigin, value); }
    void SetYOrigin(std::int32_t value) { SetOriginValue(ppYOrigin, value); }
    void SetOrigin(TPoint origin);

    double XRotation() const { return xRotation_; }
    double YRotation() const { return yRotation_; }
    double ZRotation() const { return zRotation_; }
    double CentralMeridian() const { return centralMeridian_; }
    double CentralParallel() const { return centralParallel_; }
    double FirstParallel() const { return firstParallel_; }
    double SecondParallel() const { return secondParallel_; }
    double MaxLatitude() const { return maxLatitude_; }
    double MinLatitude() const { return minLatitude_; }
    double MaxLongitude() const { return maxLongitude_; }
    double MinLongitude() const { return minLongitude_; }
    double MaxZoom() const { return maxZoom_; }
    double MinZoom() const { return minZoom_; }
    // The writer of every degree-valued property, by its index; values that are not finite
    // are ignored.
    void SetDegree(TGProjectorProperty index, double value);
    double Degree(TGProjectorProperty index) const;
    void SetXRotation(double value) { SetDegree(ppXRotation, value); }
    void SetYRotation(double value) { SetDegree(ppYRotation, value); }
    void SetZRotation(double value) { SetDegree(ppZRotation, value); }
    void SetCentralMeridian(double value) { SetDegree(ppCentralMeridian, value); }

    double ScaleFactor() const { return scaleFactor_; }
    // 0 fits the world into the renderer; negative values and the current value are ignored.
    void SetScaleFactor(double value);
    void ZoomAt(TPoint point, double factor);
    std::int32_t ViewDistance() const { return viewDistance_; }
    // What a renderer drawing this view needs of it, handed over before each frame.
    TGViewScale ViewScale() const { return {scaleFactor_, viewDistance_}; }

    // Degrees, clamped to 1 .. 89 so the viewing distance stays positive and finite.
    double FieldOfViewAngle() const { return fieldOfViewAngle_; }
    void SetFieldOfViewAngle(double degrees);

    std::uint8_t Spheroid() const { return spheroid_; }
    void SetSpheroid(std::uint8_t value)
    {
        spheroid_ = value;
        ForgetProjection();
    }
    TGXAxisChanges XAxisChanges() const { return xAxisChanges_; }
    TGYAxisChanges YAxisChanges() const { return yAxisChanges_; }
    void SetXAxisChanges(TGXAxisChanges value);
    void SetYAxisChanges(TGYAxisChanges value);

    bool UseMinMaxLimits() const { return useMinMaxLimits_; }
    void SetUseMinMaxLimits(bool value);

    std::string ProjectionClass() const { return std::string(model_->ClassName()); }
    // Installs a model of the named class; throws EGException for a name that is no
    // projection model.
    void SetProjectionClass(std::string_view name);
    // Installs a model (null installs a spherical one) and keeps the view centred where it was.
    void SetProjectionModel(std::unique_ptr<TGProjectionModel> model);

    // The view centre in degrees; 2,147,483,647 when the centre is off the map.
    double CenterLatitude() const;
    double CenterLongitude() const;
    void SetCenterLatitude(double degrees);
    void SetCenterLongitude(double degrees);

private:
    static double ShapeDegree(TGProjectorProperty index, double value);
    // The field of a degree property (const or not, as the projector), or null.
    template <typename Self>
    static auto* DegreeField(Self& self, TGProjectorProperty index);
    void SetOriginValue(TGProjectorProperty index, std::int32_t value);
    void NotifyModel(TGProjectorProperty kind);
    void InstallModel(std::unique_ptr<TGProjectionModel> model);
    bool ProjectPoint(const TGPointLL& point, TPoint& screen) const;
    void ForgetProjection() const { lastProjection_.Known = false; }

    TGProjectorHost& host_;
    std::int32_t xOrigin_ = 0;
    std::int32_t yOrigin_ = 0;
    std::int32_t viewDistance_ = 0;
    double xRotation_ = 23.5;
    double yRotation_ = 0;
    double zRotation_ = 0;
    double maxLatitude_ = 90;
    double minLatitude_ = -90;
    double maxLongitude_ = 180;
    double minLongitude_ = -180;
    double maxZoom_ = 0;
    double minZoom_ = 0;
    double scaleFactor_ = 0;
    double centralMeridian_ = 0;
    double centralParallel_ = 0;
    double firstParallel_ = 0;
    double secondParallel_ = 0;
    std::uint8_t spheroid_ = kDefaultSpheroid;
    TGXAxisChanges xAxisChanges_ = xaYOrigin;
    TGYAxisChanges yAxisChanges_ = yaCentralMeridian;
    std::unique_ptr<TGProjectionModel> model_;
    bool useMinMaxLimits_ = false;
    double fieldOfViewAngle_ = 50;
    // The last point projected and where it went, forgotten at every change of the view: an
    // object is projected by the layer that decides it shows, by its presenter and for its
    // title, one after the other.
    struct LastProjection {
        bool Known = false;
        bool Visible = false;
        TGPointLL Point;
        TPoint Screen;
    };
    mutable LastProjection lastProjection_;
};

}  // namespace orvane::engine
