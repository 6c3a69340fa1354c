/*
 * Checks the view projector against a host of fixed size that counts each notification the
 * projector sends and keeps the last view extent it reported. In the fixture, the host is declared
 * before the projector so that it already exists when the projector is built from it, because
 * members are initialised in declaration order. The tests cover the starting view, how scales are
 * fitted, clamped or rejected, zooming about a cursor, limits on the field of view, property
 * writers that wrap or clamp degrees, and switching projection class by name. They also cover
 * reading the centre, rotation on flat maps, and copying a view with Assign or CopyView.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/projector.h"
#include "engine/core/view/spherical_prj.h"

namespace orvane::engine {
namespace {

// Counts what the projector tells its globe.
class RecordingHost : public TGFixedSizeHost {
public:
    // 800 x 600 pixels, so the default origin the tests expect is the centre, (400, 300).
    RecordingHost() : TGFixedSizeHost(800, 600) {}
    void Redraw() override { ++redraws; }
    void Rotated() override { ++rotations; }
    void Panned() override { ++pans; }
    void Zoomed() override { ++zooms; }
    void InterruptRender() override { ++interrupts; }
    // Only the latest extent is kept, so a test sees what the most recent change reported.
    void SetViewExtent(const TGMER& mer) override { extent = mer; }
    // The counters start at zero, and tests compare them with values read just before an action.
    int redraws = 0, rotations = 0, pans = 0, zooms = 0, interrupts = 0;
    TGMER extent{};
};

class ProjectorFixture : public ::testing::Test {
protected:
    RecordingHost host;
    TGProjector projector{host};
};

TEST_F(ProjectorFixture, StartsAsTheGlobeExpects)
{
    EXPECT_EQ(projector.ProjectionClass(), "TGSphericalPrj");
    EXPECT_EQ(projector.XRotation(), 23.5);
    EXPECT_EQ(projector.GetOrigin(), (TPoint{400, 300}));
    // A quotient is not exact, so it is compared within a few ulps.
    EXPECT_DOUBLE_EQ(projector.ScaleFactor(), 600 / 972'000'000.0);
    EXPECT_EQ(projector.FieldOfViewAngle(), 50);
    EXPECT_EQ(projector.Spheroid(), 16);
    EXPECT_EQ(projector.XAxisChanges(), xaYOrigin);
    EXPECT_EQ(projector.YAxisChanges(), yaCentralMeridian);
}

TEST_F(ProjectorFixture, ScaleZeroFitsTheWorldAndBadValuesAreIgnored)
{
    projector.SetOrigin({10, 20});
    // A scale of 0 fits the world to the view and recentres the origin, which discards the (10,
    // 20) set just above.
    projector.SetScaleFactor(0);
    EXPECT_EQ(projector.GetOrigin(), (TPoint{400, 300}));
    EXPECT_DOUBLE_EQ(projector.ScaleFactor(), 600 / 619'509'170.0);
    const double fitted = projector.ScaleFactor();
    // A negative, unchanged, NaN or infinite scale must each leave the fitted scale as it is.
    // Streaming the bad value names the failing case.
    for (double bad : {-1.0, fitted, std::nan(""), HUGE_VAL}) {
        projector.SetScaleFactor(bad);
        EXPECT_EQ(projector.ScaleFactor(), fitted) << bad;
    }
}

TEST_F(ProjectorFixture, ZoomAtKeepsThePointUnderTheCursorAndClampsTheScale)
{
    // The cursor is off-centre, so a zoom that scaled about the origin would move the point under
    // it.
    const TPoint cursor{350, 280};
    TGPointLL before;
    ASSERT_TRUE(projector.XYToPointLL(cursor.X, cursor.Y, before));
    projector.ZoomAt(cursor, 2);
    TGPointLL after;
    ASSERT_TRUE(projector.XYToPointLL(cursor.X, cursor.Y, after));
    // The tolerance is two pixels expressed in globe units: at scale s one pixel spans 1 / s
    // units, so 2 / s.
    EXPECT_NEAR(before.Longitude, after.Longitude, 2 / projector.ScaleFactor());
    EXPECT_NEAR(before.Latitude, after.Latitude, 2 / projector.ScaleFactor());
    EXPECT_GT(host.zooms, 0);
    // The extent sent to the host is the 800-pixel width divided by the scale, rounded to a 32-bit
    // integer.
    EXPECT_EQ(host.extent.Width, RoundToInt32(800 / projector.ScaleFactor()));

    // An absurdly large factor stops at the largest scale, 1.
    projector.ZoomAt(cursor, 1e12);
    EXPECT_EQ(projector.ScaleFactor(), 1);
    // The least scale is 5e-8, but the view's extent in globe units must fit 32 bits: 800
    // pixels allow no less than 800 / 2,147,483,647.
    projector.ZoomAt(cursor, 1e-12);
    EXPECT_DOUBLE_EQ(projector.ScaleFactor(), 800 / 2147483647.0);
    const TPoint origin = projector.GetOrigin();
    const int interrupts = host.interrupts;
    // A factor of 0 changes neither the scale nor the origin, yet it still interrupts rendering
    // exactly once.
    projector.ZoomAt(cursor, 0);
    EXPECT_DOUBLE_EQ(projector.ScaleFactor(), 800 / 2147483647.0);
    EXPECT_EQ(projector.GetOrigin(), origin);
    EXPECT_EQ(host.interrupts, interrupts + 1);
}

// 100 / 2,147,483,647 is about 4.66e-8, which is below 5e-8, so here the least scale itself is the
// binding limit. For 800 pixels the 32-bit bound, about 3.7e-7, wins instead.
TEST(Projector, SmallViewsZoomOutToTheLeastScale)
{
    TGFixedSizeHost host(100, 80);
    TGProjector projector(host);
    projector.ZoomAt({50, 40}, 1e-12);
    EXPECT_EQ(projector.ScaleFactor(), 5e-8);
}

TEST_F(ProjectorFixture, ViewDistanceStaysPositiveForAnyFieldOfView)
{
    // Angles out of range are clamped into 1..89 degrees. Both a moderate zoom and the widest view
    // must then give a positive viewing distance.
    for (double fov : {0.0, -5.0, 90.0, 170.0, 1e-9, 50.0}) {
        projector.SetFieldOfViewAngle(fov);
        EXPECT_GE(projector.FieldOfViewAngle(), 1);
        EXPECT_LE(projector.FieldOfViewAngle(), 89);
        projector.ZoomAt({400, 300}, 1.5);
        EXPECT_GT(projector.ViewDistance(), 0) << fov;
        projector.ZoomAt({400, 300}, 1e-9);  // the widest view, where a narrow angle would overflow
        EXPECT_GT(projector.ViewDistance(), 0) << fov;
    }
}

TEST_F(ProjectorFixture, DegreeWritersShapeTheirValues)
{
    struct Case {
        TGProjectorProperty index;
        double value, stored;
    };
    // Each case gives the value written and the value read back: a rotation of 190 wraps to -170,
    // latitudes and longitudes clamp to ±90 and ±180, MaxZoom clamps to 1, and a MinZoom of 0
    // becomes the least scale, 5e-8.
    const Case cases[] = {
        {ppYRotation, 190, -170}, {ppMaxLatitude, 120, 90},   {ppMinLatitude, -95, -90},
        {ppMaxLongitude, 200, 180}, {ppMinLongitude, -181, -180}, {ppMaxZoom, 3, 1},
        {ppMinZoom, 0, 5e-8},     {ppCentralParallel, 30, 30},
    };
    for (const Case& c : cases) {
        projector.SetDegree(c.index, c.value);
        EXPECT_EQ(projector.Degree(c.index), c.stored) << c.index;
    }
    // The sphere keeps its tilt between the poles.
    projector.SetXRotation(120);
    EXPECT_EQ(projector.XRotation(), 90);
    const int rotations = host.rotations;
    // A NaN tilt is ignored entirely and sends no rotation notice.
    projector.SetXRotation(std::nan(""));
    EXPECT_EQ(projector.XRotation(), 90);
    EXPECT_EQ(host.rotations, rotations);
}

TEST_F(ProjectorFixture, ZoomLimitsApplyOnlyWhenMaxIsAboveMin)
{
    projector.SetDegree(ppMinZoom, 0);  // stored as 5e-8; MaxZoom 0 is not above it
    // MaxZoom is not above MinZoom, so no zoom limit applies and 0.5 is kept.
    projector.SetScaleFactor(0.5);
    EXPECT_EQ(projector.ScaleFactor(), 0.5);
    projector.SetDegree(ppMinZoom, 1e-7);
    projector.SetDegree(ppMaxZoom, 1e-6);
    // MaxZoom 1e-6 is now above MinZoom 1e-7, so 0.25 is clamped down to 1e-6.
    projector.SetScaleFactor(0.25);
    EXPECT_EQ(projector.ScaleFactor(), 1e-6);
}

TEST_F(ProjectorFixture, ProjectionClassByNameAndTheLimitsSwitch)
{
    // Names match regardless of case, and the registered spelling is what gets stored.
    projector.SetProjectionClass("tgmercatorprj");
    EXPECT_EQ(projector.ProjectionClass(), "TGMercatorPrj");
    EXPECT_FALSE(projector.IsSpherical());
    // A registered class that is not a projection model is refused with an error, and the current
    // model stays.
    try {
        projector.SetProjectionClass("TGRenderer32");
        ADD_FAILURE() << "no error";
    } catch (const EGException& error) {
        EXPECT_EQ(std::string(error.what()), "Class TGRenderer32 does not inherit from TProjectionModel");
    }
    EXPECT_EQ(projector.ProjectionClass(), "TGMercatorPrj");

    // Turning the limits on switches to the Cartesian model and its y-axis rule. Choosing
    // Cartesian again keeps the limits; choosing any other class turns them off.
    projector.SetUseMinMaxLimits(true);
    EXPECT_EQ(projector.ProjectionClass(), "TGCartesianPrj");
    EXPECT_EQ(projector.YAxisChanges(), yaXOrigin);
    projector.SetProjectionClass("TGCartesianPrj");
    EXPECT_TRUE(projector.UseMinMaxLimits());
    projector.SetProjectionClass("TGSphericalPrj");
    EXPECT_FALSE(projector.UseMinMaxLimits());
}

TEST_F(ProjectorFixture, CentreReadsAndWritesAndOffTheMap)
{
    projector.SetXRotation(0);
    projector.SetCenterLongitude(40);
    EXPECT_NEAR(projector.CenterLongitude(), 40, 1e-5);
    projector.SetCenterLatitude(20);
    EXPECT_NEAR(projector.CenterLatitude(), 20, 1e-5);
    // An origin far off the 800 x 600 view puts the centre off the map, and both readers then
    // return the largest 32-bit integer.
    projector.SetOrigin({5000, 5000});
    EXPECT_EQ(projector.CenterLatitude(), 2147483647.0);
    EXPECT_EQ(projector.CenterLongitude(), 2147483647.0);
}

TEST_F(ProjectorFixture, FlatMapsTurnRotationIntoPanning)
{
    projector.SetProjectionClass("TGCartesianPrj");
    projector.SetXRotation(0);
    projector.SetScaleFactor(0);
    const TPoint origin = projector.GetOrigin();
    projector.SetYRotation(10);  // central meridian follows the drag
    EXPECT_EQ(projector.CentralMeridian(), 10);
    projector.SetXRotation(5);  // pans the map down by 5 degrees
    // The expected shift is 27,000,000 globe units for the 5 degrees, times the scale, rounded to
    // whole pixels.
    EXPECT_EQ(projector.YOrigin(), origin.Y + RoundToInt32(27'000'000 * projector.ScaleFactor()));
}

TEST_F(ProjectorFixture, AssignCopiesTheViewAndAModelOfTheSameClass)
{
    projector.SetProjectionClass("TGMercatorPrj");
    projector.SetCentralMeridian(33);
    projector.SetDegree(ppMinZoom, 1e-7);
    // A separate host, so the copy's notifications never reach the recording host.
    TGFixedSizeHost otherHost(800, 600);
    TGProjector copy(otherHost);
    copy.Assign(projector);
    EXPECT_EQ(copy.ProjectionClass(), "TGMercatorPrj");
    EXPECT_EQ(copy.CentralMeridian(), 33);
    EXPECT_EQ(copy.MinZoom(), 1e-7);
    TPoint a, b;
    // The same geographic point landing on the same pixel shows that the copied model projects
    // identically.
    projector.LLToXY(100'000'000, 50'000'000, a);
    copy.LLToXY(100'000'000, 50'000'000, b);
    EXPECT_EQ(a, b);
}

// Assign leaves out the viewing distance and the limits switch; a copy of the whole view, what a
// render draws with, has them, on every model, fitted, zoomed or limited.
TEST_F(ProjectorFixture, CopyViewAlsoCopiesTheViewingDistanceAndTheLimits)
{
    // The copy's own Model entry is put into the expected key, so every other part of the key must
    // match the source.
    const auto sameView = [](const TGProjector& source, const TGProjector& copy) {
        TGProjectorViewKey expected = source.ViewKey();
        expected.Model = copy.ViewKey().Model;
        return copy.ViewKey() == expected;
    };
    TGFixedSizeHost otherHost(800, 600);
    for (const char* model : {TGSphericalPrj::kClassName, TGMercatorPrj::kClassName, TGCartesianPrj::kClassName}) {
        SCOPED_TRACE(model);
        projector.SetProjectionClass(model);
        for (const double zoom : {1.0, 4.0, 300.0}) {
            // Each round refits the world and then zooms about an off-centre point, which gives a
            // positive distance for Assign to leave out.
            projector.SetScaleFactor(0);
            projector.ZoomAt({300, 200}, zoom);
            ASSERT_GT(projector.ViewDistance(), 0);
            TGProjector assigned(otherHost);
            assigned.Assign(projector);
            EXPECT_EQ(assigned.ViewDistance(), 0);
            TGProjector copy(otherHost);
            copy.CopyView(projector);
            EXPECT_TRUE(sameView(projector, copy)) << zoom;
            EXPECT_EQ(copy.ViewScale(), projector.ViewScale());
        }
    }
    projector.SetUseMinMaxLimits(true);
    TGProjector assigned(otherHost);
    assigned.Assign(projector);
    EXPECT_FALSE(assigned.UseMinMaxLimits());
    TGProjector copy(otherHost);
    copy.CopyView(projector);
    EXPECT_TRUE(copy.UseMinMaxLimits());
    EXPECT_TRUE(sameView(projector, copy));
}

}  // namespace
}  // namespace orvane::engine
