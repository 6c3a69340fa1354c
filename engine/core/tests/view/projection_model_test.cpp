/*
 * Checks the spherical, Cartesian and Mercator models through a projector in a fixed-size test
 * view. Each test builds a View at a given size, may arrange, zoom or move its central meridian,
 * and then projects from globe to screen, from screen back to globe, or tests a rectangle. The
 * expected values are worked out here on their own: long double unit vectors and an atan2 angle
 * measure round-trip error on the sphere, and the log-tan formula gives Mercator pixels. Globe
 * units are used throughout, with 972,000,000 as 180 degrees, so 486,000,000 is 90 degrees and one
 * degree is 5,400,000.
 */
#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/tests/view_test_support.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/projector.h"
#include "engine/core/view/spherical_prj.h"

namespace orvane::engine {
namespace {

using testing_support::Arrange;
using testing_support::View;
using testing_support::ViewKind;

// The sphere's radius in globe units. Scaled by ScaleFactor it gives the disc's radius in pixels,
// and times an angle it gives distance along the surface.
constexpr long double kEarthRadius = 309'754'584.54206382L;  // globe units
// Globe units per radian, taken from 972,000,000 units being pi radians.
constexpr long double kPerRadian = 972'000'000.0L / std::numbers::pi_v<long double>;

struct Direction {
    long double x, y, z;
};

// Height is ignored. Longitude 0, latitude 0 gives (0, 0, 1), 90 N gives (0, 1, 0), and 90 E on
// the equator gives (1, 0, 0).
Direction UnitVector(const TGPointLL& p)
{
    const long double lon = p.Longitude / kPerRadian;
    const long double lat = p.Latitude / kPerRadian;
    return {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
}

// Uses atan2 of the cross product's length and the dot product rather than acos of the dot
// product, which loses precision for nearly equal directions. Those are exactly the small
// round-trip errors measured here. The nested hypot gives the cross product's three-component
// length.
long double AngleBetween(const TGPointLL& a, const TGPointLL& b)
{
    const Direction u = UnitVector(a);
    const Direction v = UnitVector(b);
    const long double cross = std::hypot(u.y * v.z - u.z * v.y, std::hypot(u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x));
    return std::atan2(cross, u.x * v.x + u.y * v.y + u.z * v.z);
}

class RoundTrip : public ::testing::TestWithParam<std::tuple<const char*, ViewKind>> {};

TEST_P(RoundTrip, VisiblePointsComeBackWithinOnePixel)
{
    const auto [projection, kind] = GetParam();
    View view(projection, 800, 600);
    Arrange(view.projector, kind);
    const TGProjector& projector = view.projector;
    const bool sphere = projector.IsSpherical();
    const bool mercator = std::string(projection) == "TGMercatorPrj";
    // Globe units covered by one pixel.
    const long double pixel = 1 / static_cast<long double>(projector.ScaleFactor());
    int checked = 0;
    // Steps of 7.3 degrees start on -90 and -180 but never land on +90 or +180, since 180 / 7.3
    // and 360 / 7.3 are not whole numbers.
    for (double latitude = -90; latitude <= 90; latitude += 7.3) {
        for (double longitude = -180; longitude <= 180; longitude += 7.3) {
            // Mercator is cut at 89 degrees (FlatPrj.KnownPixels shows 89 and 90 on one row), so a
            // higher latitude cannot come back from its pixel.
            if (mercator && std::fabs(latitude) > 89)
                continue;
            // On a flat map's border a rounded pixel may fall just off the map.
            if (!sphere && (std::fabs(latitude) > 89.9 || std::fabs(longitude) > 179.9))
                continue;
            const TGPointLL point = DegreesToPointLL(longitude, latitude);
            TPoint screen;
            if (!projector.PointLLToXY(point, screen))
                continue;
            // Only points the view can hand back: inside 32-bit screen sums and, on the sphere,
            // away from the rim where one pixel spans a long way.
            long double tolerance = pixel + 1;
            if (sphere) {
                const long double fromCentre = std::hypot(static_cast<long double>(screen.X) - projector.XOrigin(),
                                                          static_cast<long double>(screen.Y) - projector.YOrigin());
                const long double radius = projector.ScaleFactor() * kEarthRadius;
                // Past 0.9 of the radius the stretch below grows without bound, so those points
                // are skipped.
                if (fromCentre > 0.9 * radius)
                    continue;
                // A screen step at distance d from the centre spans 1 / sqrt(1 - (d/r)^2) times as
                // much surface. At d = 0.6r the factor is 1.25, so the tolerance is 1.25 pixels
                // plus one unit; at the 0.9r cut it is about 2.29.
                tolerance = pixel / std::sqrt(1 - std::pow(fromCentre / radius, 2)) + 1;
            }
            TGPointLL back;
            SCOPED_TRACE(testing::Message() << longitude << " " << latitude);
            ASSERT_TRUE(projector.XYToPointLL(screen.X, screen.Y, back));
            if (sphere) {
                // The angle times the radius is the distance along the sphere, in globe units.
                EXPECT_LE(AngleBetween(point, back) * kEarthRadius, tolerance);
            } else {
                EXPECT_LE(std::abs(LongitudeDiff(point.Longitude, back.Longitude)), tolerance);
                // Mercator stretches latitudes, so one pixel there is less than 1 / scale.
                EXPECT_LE(std::abs(static_cast<long double>(point.Latitude) - back.Latitude), tolerance);
            }
            ++checked;
        }
    }
    // Makes sure the skips and hidden points did not leave the test checking nothing.
    EXPECT_GT(checked, 10);
}

INSTANTIATE_TEST_SUITE_P(AllModels, RoundTrip,
                         ::testing::Combine(::testing::Values("TGSphericalPrj", "TGCartesianPrj", "TGMercatorPrj"),
                                            ::testing::Values(ViewKind::Default, ViewKind::Meridian150,
                                                              ViewKind::Turned, ViewKind::Zoomed)),
                         [](const auto& info) { return testing_support::ProjectionViewName(info.param); });

TEST(SphericalPrj, NorthPoleIsTheRadiusAboveTheOriginAndTheFarSideHidden)
{
    View view("TGSphericalPrj", 800, 600);
    const TGProjector& projector = view.projector;
    // Fitted: 600 pixels over the sphere's diameter of 2 x 309,754,585.
    const double scale = 600.0 / 619'509'170.0;
    ASSERT_NEAR(projector.ScaleFactor(), scale, 1e-15);
    TPoint screen;
    projector.LLToXY(0, 486'000'000, screen);
    // About 300 pixels: the fitted scale times the radius is 600 / 2 with the radius's fraction
    // rounded away.
    const long double radius = projector.ScaleFactor() * kEarthRadius;
    EXPECT_EQ(screen.X, 400);
    // 486,000,000 is 90 N, so the pole sits one radius above the centre, at (400, 0).
    EXPECT_EQ(screen.Y, 300 - static_cast<int>(std::nearbyint(radius)));
    EXPECT_TRUE(projector.LLToXY(0, 0, screen));
    EXPECT_EQ(screen, (TPoint{400, 300}));
    // 180 degrees on the equator is the point straight behind the centre.
    EXPECT_FALSE(projector.LLToXY(972'000'000, 0, screen));
    // 90 E is at the right-hand rim.
    projector.LLToXY(486'000'000, 0, screen);
    EXPECT_EQ(screen.X, 400 + static_cast<int>(std::nearbyint(radius)));
}

TEST(SphericalPrj, ScreenToGlobeAtTheCentreAndOffTheDisc)
{
    View view("TGSphericalPrj", 800, 600);
    // Starting from a value other than the answer shows that XYToLL wrote the point.
    TGPointLL point{123, 456, 0};
    ASSERT_TRUE(view.projector.Model().XYToLL(400, 300, point));
    EXPECT_EQ(point, (TGPointLL{0, 0, 0}));
    const auto& sphere = static_cast<const TGSphericalPrj&>(view.projector.Model());
    // One pixel past the rounded-up radius, so surely off the disc.
    const int outside = 400 + static_cast<int>(std::ceil(sphere.Radius())) + 1;
    point = {123, 456, 0};
    EXPECT_FALSE(view.projector.Model().XYToLL(outside, 300, point));
    EXPECT_EQ(point, (TGPointLL{123, 456, 0})) << "nothing written off the disc";
    EXPECT_FALSE(view.projector.XYToPointLL(outside, 300, point));
    // Unlike the model's XYToLL, the projector's XYToPointLL writes 972,000,000 in both
    // coordinates when it fails.
    EXPECT_EQ(point, (TGPointLL{972'000'000, 972'000'000, 0}));
}

TEST(SphericalPrj, FarSidePointsFollowTheRimAndRaisedPointsShowBesideTheDisc)
{
    View view("TGSphericalPrj", 800, 600);
    const TGProjector& projector = view.projector;
    TPoint screen;
    // About 166.7 degrees east, well behind the disc.
    const TGPointLL behind{900'000'000, 0, 0};
    EXPECT_FALSE(projector.PointLLToXY(behind, screen));
    const TGPointLL chain[] = {{0, 0, 0}, behind, behind};
    std::array<TPoint, 3> out{};
    // The hidden point is drawn on the rim, as the distance check below shows, and its repeat is
    // dropped, so three inputs give two outputs.
    ASSERT_EQ(view.projector.Model().PointsToXY(chain, out), 2u) << "a repeated point is written once";
    const TPoint rim = out[1];
    const long double radius = projector.ScaleFactor() * kEarthRadius;
    EXPECT_NEAR(std::hypot(rim.X - 400.0, rim.Y - 300.0), static_cast<double>(radius), 1.0);
    // A satellite high above a point just behind the rim shows beside the disc.
    EXPECT_TRUE(projector.PointLLToXY({500'000'000, 0, 200'000'000}, screen));
    EXPECT_FALSE(projector.PointLLToXY({900'000'000, 0, 1000}, screen));
}

TEST(ProjectionModels, PointStoresProjectAsTheirPoints)
{
    // Includes a repeated point and 180 degrees, so the two paths may write fewer points than they
    // are given. Only the count both return is compared.
    const TGPointLL points[] = {{0, 0, 0}, {100'000'000, 50'000'000, 0}, {900'000'000, 10'000'000, 0},
                                {900'000'000, 10'000'000, 0}, {-400'000'000, -300'000'000, 0}, {972'000'000, 0, 0}};
    TGPointStore store;
    for (const TGPointLL& point : points)
        store.Add(point);
    for (const char* projection : {"TGSphericalPrj", "TGCartesianPrj", "TGMercatorPrj"}) {
        SCOPED_TRACE(projection);
        View view(projection, 800, 600);
        std::array<TPoint, std::size(points)> fromPoints{}, fromStore{};
        const std::size_t count = view.projector.Model().PointsToXY(points, fromPoints);
        ASSERT_EQ(view.projector.Model().PointStoreToXY(store, fromStore), count);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(fromStore[i], fromPoints[i]) << i;
    }
}

TEST(FlatPrj, KnownPixels)
{
    View cartesian("TGCartesianPrj", 1000, 500);
    TPoint screen;
    // With a 1000-pixel width, 90 E lands 250 pixels right of the centre, so 180 degrees spans 500
    // pixels.
    EXPECT_TRUE(cartesian.projector.LLToXY(486'000'000, 0, screen));
    EXPECT_EQ(screen, (TPoint{750, 250}));
    EXPECT_TRUE(cartesian.projector.LLToXY(0, 486'000'000, screen));
    // 90 N is the map's top row, since screen Y grows downward.
    EXPECT_EQ(screen, (TPoint{500, 0}));
    // Exactly 180 degrees is the western edge's twin and counts as not visible.
    EXPECT_FALSE(cartesian.projector.LLToXY(972'000'000, 0, screen));

    View mercator("TGMercatorPrj", 1000, 500);
    TPoint at89, at90;
    // 480,600,000 is 89 N. The same row as 90 N shows the cut.
    mercator.projector.LLToXY(0, 480'600'000, at89);
    mercator.projector.LLToXY(0, 486'000'000, at90);
    EXPECT_EQ(at89.Y, at90.Y);
    // Unlike the Cartesian model, Mercator reports 180 degrees as visible.
    EXPECT_TRUE(mercator.projector.LLToXY(972'000'000, 0, screen));
    // 45 N: ln(tan(67.5 degrees)) radians up.
    mercator.projector.LLToXY(0, 243'000'000, screen);
    // The northing in radians times units per radian times scale gives pixels above the centre
    // row, which is then subtracted from 250.
    const double y = std::log(std::tan(67.5 * std::numbers::pi / 180)) * static_cast<double>(kPerRadian) *
                     mercator.projector.ScaleFactor();
    EXPECT_EQ(screen.Y, 250 - static_cast<int>(std::nearbyint(y)));
}

TEST(FlatPrj, TheCentralMeridianMovesTheMapAndWrapsLongitudes)
{
    View view("TGCartesianPrj", 1000, 500);
    // With 150 E as the central meridian, 150 E lands at the centre column, X 500.
    view.projector.SetCentralMeridian(150);
    TPoint screen;
    view.projector.LLToXY(810'000'000, 0, screen);  // 150 E
    EXPECT_EQ(screen.X, 500);
    view.projector.LLToXY(-918'000'000, 0, screen);  // 170 W is 40 degrees east of 150 E
    // 40 degrees is 216,000,000 units east of the centre, reached by wrapping across 180.
    EXPECT_EQ(screen.X, 500 + static_cast<int>(std::nearbyint(216'000'000 * view.projector.ScaleFactor())));
    TGPointLL back;
    ASSERT_TRUE(view.projector.XYToPointLL(screen.X, screen.Y, back));
    // Allows one pixel's worth of globe units.
    EXPECT_NEAR(back.Longitude, -918'000'000, 1 / view.projector.ScaleFactor());
}

// One row of the visibility table. The name labels the case through PrintTo and ByName, and a name
// starting "zoomed" makes the test zoom before testing.
struct MERCase {
    const char* name;
    const char* projection;
    TGMER mer;
    bool visible;
    bool face;
    bool backFace;
};

void PrintTo(const MERCase& c, std::ostream* os) { *os << c.name; }

class MERVisibility : public ::testing::TestWithParam<MERCase> {};

TEST_P(MERVisibility, MatchesTheView)
{
    const MERCase& c = GetParam();
    View view(c.projection, 1000, 500);
    if (std::string(c.name).starts_with("zoomed"))
        view.projector.ZoomAt({500, 250}, 40);
    // All three states start set, so face and back face must be cleared when a case expects them
    // false, and rsClosed must survive.
    TGRenderStateSet state{rsFace, rsBackFace, rsClosed};
    EXPECT_EQ(view.projector.Model().MERVisible(c.mer, state, 1000, 500), c.visible);
    EXPECT_EQ(state.Contains(rsFace), c.face);
    EXPECT_EQ(state.Contains(rsBackFace), c.backFace);
    EXPECT_TRUE(state.Contains(rsClosed)) << "other states are left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Table, MERVisibility,
    ::testing::Values(
        MERCase{"world", "TGSphericalPrj", {-972'000'000, -486'000'000, 1'944'000'000, 972'000'000}, true, false, false},
        MERCase{"front", "TGSphericalPrj", {-27'000'000, -27'000'000, 54'000'000, 54'000'000}, true, true, false},
        MERCase{"back", "TGSphericalPrj", {900'000'000, -27'000'000, 50'000'000, 54'000'000}, false, false, false},
        MERCase{"rim", "TGSphericalPrj", {400'000'000, -27'000'000, 200'000'000, 54'000'000}, true, true, true},
        // 170 E to 170 W on a flat map: the eastern part is tested first and shows; its corners
        // at exactly 180 E are not visible there, so part of it counts as hidden.
        MERCase{"across180", "TGCartesianPrj", {918'000'000, 0, 108'000'000, 10'000'000}, true, true, true},
        // Across 180 on the sphere whose back faces us there: both parts hidden.
        MERCase{"across180back", "TGSphericalPrj", {918'000'000, 0, 108'000'000, 10'000'000}, false, false, false},
        MERCase{"zoomedaway", "TGCartesianPrj", {400'000'000, 0, 10'000'000, 10'000'000}, false, false, false},
        MERCase{"zoomedcentre", "TGCartesianPrj", {-1'000'000, -1'000'000, 2'000'000, 2'000'000}, true, true, false}),
    case_names::ByName());

// A projector's host that counts the redraws it is asked for.
class RedrawCountingHost : public TGFixedSizeHost {
public:
    using TGFixedSizeHost::TGFixedSizeHost;
    // Counts instead of redrawing, so the test can tell whether a call asked for a render.
    void Redraw() override { ++redraws; }
    int redraws = 0;
};

// The outline is asked for when each render begins: a question that changed the view would ask
// for another render, and the map would never be done.
TEST(ProjectionModels, TheWorldOutlineIsTheWorldsBorderAndAQuestionThatChangesNothing)
{
    for (const char* projection : {"TGSphericalPrj", "TGCartesianPrj", "TGMercatorPrj"}) {
        SCOPED_TRACE(projection);
        RedrawCountingHost host(1000, 500);
        TGProjector projector(host);
        projector.SetProjectionClass(projection);
        projector.SetScaleFactor(0);
        projector.SetXRotation(0);
        projector.SetYRotation(0);
        // The outline at meridian 0 is the reference for every other meridian.
        const std::vector<TPoint> atMeridianZero = projector.Model().WorldOutline();
        for (const double meridian : {10.0, -120.0, 179.0}) {
            projector.SetCentralMeridian(meridian);
            const int redraws = host.redraws;
            const TGProjectorViewKey view = projector.ViewKey();
            EXPECT_EQ(projector.Model().WorldOutline(), atMeridianZero) << meridian;
            // Asking for the outline must neither ask for a render nor change the view's key.
            // Otherwise each render's start would trigger another render.
            EXPECT_EQ(host.redraws, redraws);
            EXPECT_EQ(projector.ViewKey(), view);
        }
    }
}

TEST(ProjectionModels, WorldOutlineIsOneClosedPolygon)
{
    for (const char* projection : {"TGSphericalPrj", "TGCartesianPrj", "TGMercatorPrj"}) {
        SCOPED_TRACE(projection);
        View view(projection, 1000, 500);
        TGRecordingRenderer renderer;
        renderer.Resize(1000, 500);
        view.projector.SetCentralMeridian(40);
        // Drawn as closed, it must come out as a single recorded chain.
        renderer.DrawPoly(view.projector.Model().WorldOutline(), true);
        ASSERT_EQ(renderer.Chains().size(), 1u);
        EXPECT_TRUE(renderer.Chains()[0].Closed);
        EXPECT_GE(renderer.Chains()[0].Points.size(), 5u);
        EXPECT_EQ(view.projector.CentralMeridian(), 40) << "the outline leaves the view as it was";
    }
}

TEST(ProjectionModels, SurfaceTextureTriangles)
{
    // Depth 4 at 2e-7 and 5 at 2.1e-7 place a step between those scales; 2.1e-5 reaches depth 7.
    EXPECT_EQ(TGSphericalPrj::SurfaceDepth(2e-7), 4);
    EXPECT_EQ(TGSphericalPrj::SurfaceDepth(2.1e-7), 5);
    EXPECT_EQ(TGSphericalPrj::SurfaceDepth(2.1e-5), 7);
    TGBitmap image;
    image.SetSize(360, 180);

    View flat("TGCartesianPrj", 1000, 500);
    int flatCount = 0;
    TGSurfaceTriangle first{};
    flat.projector.Model().RenderSurfaceImage(image, [&](const TGSurfaceTriangle& t) {
        if (flatCount++ == 0)
            first = t;
    });
    // The 360 x 180 image is cut into 36 x 18 cells of 10 x 10 pixels with two triangles each,
    // 1296 in all.
    EXPECT_EQ(flatCount, 36 * 18 * 2);
    // The first corner sits one unit east of -180 at the south pole.
    EXPECT_EQ(first.Corners[0], (TGPointLL{-971'999'999, -486'000'000, 0}));
    // The south-west cell's texture corners: latitude -90 is image row 180, the bottom.
    EXPECT_EQ(first.Texture, (TGTriangle{0, 180, 10, 180, 0, 170}));

    View sphere("TGSphericalPrj", 800, 600);
    int sphereCount = 0;
    bool straddles = false;
    sphere.projector.Model().RenderSurfaceImage(image, [&](const TGSurfaceTriangle& t) {
        ++sphereCount;
        // 900,000,000 is about 166.7 degrees. A triangle with corners beyond it both east and west
        // would wrap across the 180-degree meridian.
        const bool east = t.Corners[0].Longitude > 900'000'000 || t.Corners[1].Longitude > 900'000'000;
        const bool west = t.Corners[0].Longitude < -900'000'000 || t.Corners[1].Longitude < -900'000'000;
        straddles = straddles || (east && west);
    });
    // Depth 5 at the fitted scale (about 9.7e-7): 4^5 triangles a face, the four faces turned
    // to us whole, the others only where they reach the visible side.
    EXPECT_GT(sphereCount, 4 * 1024);
    EXPECT_LT(sphereCount, 8 * 1024);
    EXPECT_FALSE(straddles) << "no triangle spans the 180-degree meridian";
}

}  // namespace
}  // namespace orvane::engine
