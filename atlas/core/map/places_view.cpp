#include "atlas/core/map/places_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/globe.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/view/spherical_prj.h"

namespace orvane::atlas {
namespace {

using engine::GUPerDegree;
using engine::TGPointLL;

// Share of the map the places fill, and the least span of a view, in degrees.
constexpr double kFill = 0.8;
constexpr double kLeastSpanDegrees = 4;
constexpr double kWorldShare = 0.9;

struct TLongitudeSpan {
    double West;   // degrees, -180 .. 180
    double Width;  // degrees eastwards from West, 0 .. 360
};

// The shortest run of longitudes holding all of them: the complement of the widest gap between
// neighbours around the circle.
TLongitudeSpan ShortestSpan(std::vector<double> longitudes)
{
    std::sort(longitudes.begin(), longitudes.end());
    double widestGap = longitudes.front() + 360 - longitudes.back();
    double west = longitudes.front();
    for (std::size_t i = 1; i < longitudes.size(); ++i) {
        const double gap = longitudes[i] - longitudes[i - 1];
        if (gap > widestGap) {
            widestGap = gap;
            west = longitudes[i];
        }
    }
    return {west, 360 - widestGap};
}

double Wrapped(double longitude)
{
    while (longitude > 180)
        longitude -= 360;
    while (longitude < -180)
        longitude += 360;
    return longitude;
}

}  // namespace

TGlobeView ViewOfPlaces(std::span<const TGPointLL> places, int width, int height)
{
    if (places.empty() || width <= 0 || height <= 0)
        return {};
    std::vector<double> longitudes;
    double south = 90;
    double north = -90;
    for (const TGPointLL& place : places) {
        longitudes.push_back(static_cast<double>(place.Longitude) / GUPerDegree);
        const double latitude = static_cast<double>(place.Latitude) / GUPerDegree;
        south = std::min(south, latitude);
        north = std::max(north, latitude);
    }
    const TLongitudeSpan span = ShortestSpan(std::move(longitudes));
    const double centreLongitude = Wrapped(span.West + span.Width / 2);
    const double centreLatitude = (south + north) / 2;

    engine::TGGlobe globe(std::make_unique<engine::TGRecordingRenderer>());
    globe.SetClientSize(width, height);
    engine::TGProjector& projector = globe.Projector();
    projector.SetProjectionClass(engine::TGSphericalPrj::kClassName);
    globe.FitWorld();
    const double world = projector.ScaleFactor() * kWorldShare;
    projector.SetScaleFactor(world);
    projector.SetOrigin({width / 2, height / 2});
    projector.SetCenterLongitude(centreLongitude);
    projector.SetCenterLatitude(centreLatitude);

    // How far the places lie from the centre at this scale, on either axis; the least span counts
    // as places too. A place on the far side needs the whole world.
    double farX = 0;
    double farY = 0;
    bool allInView = true;
    std::vector<TGPointLL> measured(places.begin(), places.end());
    const double half = kLeastSpanDegrees / 2;
    for (const double dLatitude : {-half, half})
        measured.push_back(engine::DegreesToPointLL(centreLongitude, std::clamp(centreLatitude + dLatitude, -90.0, 90.0)));
    for (const double dLongitude : {-half, half})
        measured.push_back(engine::DegreesToPointLL(Wrapped(centreLongitude + dLongitude), centreLatitude));
    for (const TGPointLL& place : measured) {
        engine::TPoint at;
        if (!projector.PointLLToXY(place, at)) {
            allInView = false;
            break;
        }
        farX = std::max(farX, std::abs(static_cast<double>(at.X) - width / 2.0));
        farY = std::max(farY, std::abs(static_cast<double>(at.Y) - height / 2.0));
    }
    if (allInView) {
        const double fitX = farX > 0 ? kFill * width / 2 / farX : 1e9;
        const double fitY = farY > 0 ? kFill * height / 2 / farY : 1e9;
        projector.SetScaleFactor(std::max(world, world * std::min(fitX, fitY)));
        projector.SetOrigin({width / 2, height / 2});
    }
    return GlobeViewOf(projector);
}

}  // namespace orvane::atlas
