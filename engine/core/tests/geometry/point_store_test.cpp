/*
 * Tests the point store: a growable list of longitude/latitude points that keeps heights only
 * while its height flag is set, caches a 3D form of its points, and answers geometric queries.
 * Most tests build a store through storeOf, which sets the height flag before any point is added.
 * Cases cover index checks, flag changes that rebuild the points, copying, offsets, the 3D cache
 * and memory accounting. The queries tested are the enclosing rectangle, centroid and signed area,
 * point-in-polygon and segment hit tests, several of them on shapes that cross the 180-degree
 * meridian.
 */
#include "engine/core/geometry/point_store.h"

#include "engine/core/base/exception.h"
#include "engine/core/geometry/globe_units.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace orvane::engine {
namespace {

// Test coordinates are written as multiples of this; the expected rectangles below put 170 degrees
// at 918,000,000 units and 180 degrees at 972,000,000.
constexpr std::int32_t degree = GUPerDegree;

// The height flag is set before the first Add, so with the default false every added height is
// dropped.
TGPointStore storeOf(std::initializer_list<TGPointLL> points, bool storeHeight = false)
{
    TGPointStore store;
    store.SetStoreHeight(storeHeight);
    for (const auto& point : points)
        store.Add(point);
    return store;
}

TEST(PointStore, GrowsWithZeroPointsAndChecksIndices)
{
    TGPointStore store;
    EXPECT_EQ(store.Count(), 0);
    store.Add({1, 2, 3});
    // Growing past the one added point fills the new slots with zero points; valid indices are 0
    // to Count - 1.
    store.SetCount(3);
    EXPECT_EQ(store.GetPoint(0), (TGPointLL{1, 2, 0}));  // no heights stored
    EXPECT_EQ(store.GetPoint(2), (TGPointLL{0, 0, 0}));
    // An index equal to Count is already out of range.
    EXPECT_THROW(store.GetPoint(3), EGException);
    EXPECT_THROW(store.GetPoint(-1), EGException);
    EXPECT_THROW(store.SetPoint(3, {}), EGException);
    EXPECT_THROW(store.SetCount(-1), EGException);
    // SetCount also shrinks, discarding the points past the new count.
    store.SetCount(1);
    EXPECT_EQ(store.Count(), 1);
}

// Turning heights on keeps longitude and latitude with height 0; turning them off discards the
// heights, so turning them on again does not bring them back.
TEST(PointStore, SwitchingHeightsKeepsLongitudeAndLatitude)
{
    TGPointStore store = storeOf({{1, 2, 0}, {3, 4, 0}});
    store.SetStoreHeight(true);
    EXPECT_EQ(store.Flags(), PointStoreFlags::StoreHeight);
    store.SetPoint(1, {3, 4, 5});
    EXPECT_EQ(store.GetPoint(0), (TGPointLL{1, 2, 0}));
    EXPECT_EQ(store.GetPoint(1), (TGPointLL{3, 4, 5}));
    store.SetStoreHeight(false);
    EXPECT_EQ(store.Flags(), 0);
    EXPECT_EQ(store.GetPoint(1), (TGPointLL{3, 4, 0}));
    store.SetStoreHeight(true);
    EXPECT_EQ(store.GetPoint(1), (TGPointLL{3, 4, 0}));  // the dropped height is gone
}

TEST(PointStore, SetFlagsRebuildsThePointsWhenHeightsComeOrGo)
{
    TGPointStore store = storeOf({{1, 2, 0}, {3, 4, 0}});
    // Only the StoreHeight bit rebuilds the points; Coarse and LayerFile are simply kept among the
    // flags.
    store.SetFlags(PointStoreFlags::StoreHeight | PointStoreFlags::Coarse | PointStoreFlags::LayerFile);
    EXPECT_TRUE(store.StoreHeight());
    EXPECT_TRUE(store.Coarse());
    EXPECT_FALSE(store.Hidden());
    store.SetPoint(1, {3, 4, 5});
    EXPECT_EQ(store.GetPoint(1), (TGPointLL{3, 4, 5}));
    // Replacing the whole flag set also clears StoreHeight, so the height 5 is dropped while both
    // points stay.
    store.SetFlags(PointStoreFlags::Hidden);
    EXPECT_EQ(store.Flags(), PointStoreFlags::Hidden);
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.GetPoint(1), (TGPointLL{3, 4, 0}));
}

TEST(PointStore, CloneAndAssignCopyFlagsAndPoints)
{
    TGPointStore source = storeOf({{1, 2, 3}, {4, 5, 6}}, true);
    source.SetHidden(true);
    const auto clone = source.Clone();
    EXPECT_EQ(clone->Flags(), PointStoreFlags::StoreHeight | PointStoreFlags::Hidden);
    EXPECT_EQ(clone->GetPoint(1), (TGPointLL{4, 5, 6}));

    // Building the 3D cache here for the single point shows, after Assign, that the cache was
    // rebuilt for the two copied points.
    TGPointStore target = storeOf({{9, 9, 0}});
    (void)target.GetPoints3D();
    target.Assign(source);
    EXPECT_TRUE(target.Hidden());
    EXPECT_EQ(target.Count(), 2);
    EXPECT_EQ(target.GetPoint(0), (TGPointLL{1, 2, 3}));
    EXPECT_EQ(target.GetPoints3D().size(), 2u);  // the old cache is not served
    source.SetPoint(0, {7, 7, 7});
    EXPECT_EQ(target.GetPoint(0), (TGPointLL{1, 2, 3}));  // a copy, not shared
}

TEST(PointStore, OffsetMovesWithoutWrapping)
{
    // Offset adds to longitude and latitude with no wrapping: 971,999,999 + 10 gives 972,000,009,
    // past the 180-degree value.
    TGPointStore flat = storeOf({{971'999'999, 0, 0}, {-5, 7, 0}});
    // The height offset of 100 applies only to a store that keeps heights, so the flat point keeps
    // height 0 while the raised one goes from 1 to 101.
    flat.Offset(10, -7, 100);
    EXPECT_EQ(flat.GetPoint(0), (TGPointLL{972'000'009, -7, 0}));
    EXPECT_EQ(flat.GetPoint(1), (TGPointLL{5, 0, 0}));

    TGPointStore raised = storeOf({{1, 1, 1}}, true);
    raised.Offset(1, 1, 100);
    EXPECT_EQ(raised.GetPoint(0), (TGPointLL{2, 2, 101}));
}

TEST(PointStore, Points3DAreCachedAndRebuiltAfterEveryChange)
{
    TGPointStore store = storeOf({{0, 0, 0}});
    const TGPoint3DArray& first = store.GetPoints3D();
    ASSERT_EQ(first.size(), 1u);
    // Longitude 0 on the equator maps onto the Z axis at the earth radius.
    EXPECT_NEAR(static_cast<double>(first[0].Z), static_cast<double>(GUEarthRadius), 1e-6);

    // SetPoint must invalidate the cache: longitude 486,000,000 on the equator lands on the X
    // axis.
    store.SetPoint(0, {486'000'000, 0, 0});
    EXPECT_NEAR(static_cast<double>(store.GetPoints3D()[0].X), static_cast<double>(GUEarthRadius), 1e-6);
    // After Offset the point is at longitude 0 and latitude 486,000,000, which lands on the Y
    // axis.
    store.Offset(-486'000'000, 486'000'000, 0);
    EXPECT_NEAR(static_cast<double>(store.GetPoints3D()[0].Y), static_cast<double>(GUEarthRadius), 1e-6);
    store.Add({0, 0, 0});
    EXPECT_EQ(store.GetPoints3D().size(), 2u);
}

TEST(PointStore, MemorySizeCountsTheBlockAndTheCache)
{
    TGPointStore store;
    // The charges measured against the bare store: 12 for the point block once SetCount creates
    // it, 8 per point without heights, 12 per point with heights, and 30 per cached 3D point. Four
    // flat points with the cache come to bare + 12 + 32 + 120.
    const std::int64_t bare = store.MemorySize();
    store.SetCount(0);
    EXPECT_EQ(store.MemorySize(), bare + 12);
    store.SetCount(4);
    EXPECT_EQ(store.MemorySize(), bare + 12 + 4 * 8);
    (void)store.GetPoints3D();
    EXPECT_EQ(store.MemorySize(), bare + 12 + 4 * 8 + 4 * 30);
    store.SetStoreHeight(true);
    EXPECT_EQ(store.MemorySize(), bare + 12 + 4 * 12 + 4 * 30);
}

// The expected rectangle is written as longitude, latitude, width and height, where the width is
// max minus min plus one, so one point is 1 x 1.
struct MERCase {
    const char* name;
    std::initializer_list<TGPointLL> points;
    TGMER expected;
};

// For points on both sides of Greenwich, GetMER takes the shorter way round. For 170 E and 170 W
// the way across the meridian is shorter, so the rectangle starts at 918,000,000 and is
// 108,000,001 wide. For -486,000,000 and 486,000,000 both ways span 972,000,000 and the tie goes
// to the direct way. Moving one end to -486,000,001 makes the way across span 971,999,999, so it
// starts at 486,000,000 with width 972,000,000.
TEST(PointStore, EnclosingRectangle)
{
    const MERCase cases[] = {
        {"no points", {}, {0, 0, 0, 0}},
        {"one point is 1 x 1", {{-7, 3, 0}}, {-7, 3, 1, 1}},
        {"170 E and 170 W cross the meridian", {{170 * degree, 0, 0}, {-170 * degree, 1, 0}},
         {918'000'000, 0, 108'000'001, 2}},
        {"10 W and 10 E do not", {{-10 * degree, 0, 0}, {10 * degree, 0, 0}}, {-54'000'000, 0, 108'000'001, 1}},
        {"all east of Greenwich", {{5, -10, 0}, {900'000'000, 20, 0}}, {5, -10, 899'999'996, 31}},
        {"all west", {{-900'000'000, 0, 0}, {-5, 0, 0}}, {-900'000'000, 0, 899'999'996, 1}},
        {"equal spans take the direct way", {{-486'000'000, 0, 0}, {486'000'000, 0, 0}},
         {-486'000'000, 0, 972'000'001, 1}},
        {"one unit shorter across the meridian", {{-486'000'001, 0, 0}, {486'000'000, 0, 0}},
         {486'000'000, 0, 972'000'000, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(storeOf(c.points).GetMER(), c.expected);
    }
}

TEST(PointStore, AnyPointInMER)
{
    const TGPointStore store = storeOf({{100, 100, 0}, {500, 500, 0}});
    // A rectangle starting at 101 leaves out the point at 100, so the second query finds neither
    // point.
    EXPECT_TRUE(store.AnyPointInMER({400, 400, 100, 100}));
    EXPECT_FALSE(store.AnyPointInMER({101, 101, 10, 10}));
    // An empty store finds nothing even in the whole-world rectangle.
    EXPECT_FALSE(TGPointStore().AnyPointInMER(WorldMER()));
}

struct CentroidCase {
    const char* name;
    std::initializer_list<TGPointLL> points;
    TGPointLL expected;
    // Sign expected of the area: 1 for counter-clockwise, -1 for clockwise, 0 for fewer than three
    // points.
    int areaSign;
};

// With two points the centroid is the midpoint with integer halves truncated toward zero: (-3 + 0)
// / 2 gives -1 and (4 + 1) / 2 gives 2. The square from 170 E to 175 W is centred across the
// meridian at 177.5 E, not near Greenwich.
TEST(PointStore, CentroidAndSignedArea)
{
    const CentroidCase cases[] = {
        {"no points", {}, {0, 0, 0}, 0},
        {"one point, height dropped", {{5, 6, 7}}, {5, 6, 0}, 0},
        {"two points, halves truncated toward zero", {{-3, 4, 0}, {0, 1, 0}}, {-1, 2, 0}, 0},
        {"counter-clockwise square",
         {{0, 0, 0}, {10 * degree, 0, 0}, {10 * degree, 10 * degree, 0}, {0, 10 * degree, 0}},
         {5 * degree, 5 * degree, 0}, 1},
        {"clockwise square",
         {{0, 0, 0}, {0, 10 * degree, 0}, {10 * degree, 10 * degree, 0}, {10 * degree, 0, 0}},
         {5 * degree, 5 * degree, 0}, -1},
        {"square across the meridian",
         {{170 * degree, 0, 0}, {-175 * degree, 0, 0}, {-175 * degree, 10 * degree, 0}, {170 * degree, 10 * degree, 0}},
         {177 * degree + degree / 2, 5 * degree, 0}, 1},
        {"square west of the meridian's far side",
         {{-175 * degree, 0, 0}, {-165 * degree, 0, 0}, {-165 * degree, 10 * degree, 0}, {-175 * degree, 10 * degree, 0}},
         {-170 * degree, 5 * degree, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PointStoreCentroid centroid = storeOf(c.points).Centroid();
        EXPECT_NEAR(centroid.point.Longitude, c.expected.Longitude, 1);
        EXPECT_NEAR(centroid.point.Latitude, c.expected.Latitude, 1);
        EXPECT_EQ(centroid.point.Height, 0);
        // Reduces the area to its sign so only the orientation is compared.
        EXPECT_EQ((centroid.area > 0) - (centroid.area < 0), c.areaSign);
    }
}

// A rectangle across the 180-degree meridian, split there as stored shapes are, plus a
// concave shape that lies east of Greenwich.
TGPointStore meridianRectangle()
{
    // The eastern half ends at 972,000,000 and the western half starts at -972,000,000, so both
    // halves meet on the meridian with an edge along it at each end.
    return storeOf({{918'000'000, 0, 0},
                    {972'000'000, 0, 0},
                    {-972'000'000, 0, 0},
                    {-918'000'000, 0, 0},
                    {-918'000'000, 10 * degree, 0},
                    {-972'000'000, 10 * degree, 0},
                    {972'000'000, 10 * degree, 0},
                    {918'000'000, 10 * degree, 0}});
}

TGPointStore letterU()
{
    // A U open to the north: the gap between x 4 and 6 above y 2 is outside.
    return storeOf({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {6, 10, 0}, {6, 2, 0}, {4, 2, 0}, {4, 10, 0}, {0, 10, 0}});
}

struct InsideCase {
    const char* name;
    // A function rather than a store, so each case builds a fresh shape.
    TGPointStore (*shape)();
    TGPointLL point;
    bool inside;
};

// PointInPolygon takes where the point lies against the shape's rectangle, as found by
// MERLocatePoint; a point outside that rectangle is never inside. The bottom edge of the U counts
// as inside and its top edge does not. An empty store answers false even when told the point is
// inside.
TEST(PointStore, PointInPolygonUsesTheHalfOfACrossingShape)
{
    const InsideCase cases[] = {
        {"U: left arm", letterU, {2, 5, 0}, true},
        {"U: in the gap", letterU, {5, 5, 0}, false},
        {"U: base", letterU, {5, 1, 0}, true},
        {"U: bottom edge counts", letterU, {5, 0, 0}, true},
        {"U: top edge does not", letterU, {2, 10, 0}, false},
        {"crossing: eastern half", meridianRectangle, {175 * degree, 5 * degree, 0}, true},
        {"crossing: western half", meridianRectangle, {-175 * degree, 5 * degree, 0}, true},
        {"crossing: outside the rectangle", meridianRectangle, {165 * degree, 5 * degree, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TGPointStore shape = c.shape();
        const MERLocation side = MERLocatePoint(shape.GetMER(), c.point);
        EXPECT_EQ(shape.PointInPolygon(c.point.Longitude, c.point.Latitude, side), c.inside);
    }
    EXPECT_FALSE(letterU().PointInPolygon(2, 5, MERLocation::Outside));
    EXPECT_FALSE(TGPointStore().PointInPolygon(0, 0, MERLocation::Inside));
}

struct HitCase {
    const char* name;
    TGPointLL point;
    bool closed;
    // The one-based number of the segment hit, where segment 1 joins points 0 and 1, or -1 for no
    // hit.
    std::int32_t expected;
};

// The eastern half-segment's midpoint is hit and a point 100 units above it is not, with a
// tolerance of 10.
TEST(PointStore, HitTestSegmentSplitsAtTheMeridian)
{
    // 179 E on the equator to 179 W at 2 degrees N: split at latitude 5,399,999.
    const TGPointStore line = storeOf({{179 * degree, 0, 0}, {-179 * degree, 2 * degree, 0}});
    const HitCase cases[] = {
        {"eastern half", {969'300'000, 2'700'000, 0}, false, 1},
        {"western half", {-969'300'000, 8'100'000, 0}, false, 1},
        {"on the split point", {971'999'999, 5'399'999, 0}, false, 1},
        {"just off the eastern half", {969'300'000, 2'700'100, 0}, false, -1},
        {"the straight line through Greenwich is not the segment", {0, 1 * degree, 0}, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line.HitTestSegment(c.point.Longitude, c.point.Latitude, 10, c.closed), c.expected);
    }
}

// The closing segment from the last point back to the first counts only when closed is true and is
// numbered after the others. Fewer than two points give -1 even when closed.
TEST(PointStore, HitTestSegmentFindsTheFirstSegmentAndTheClosingOne)
{
    const TGPointStore triangle = storeOf({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    EXPECT_EQ(triangle.HitTestSegment(50, 1, 2, false), 1);
    EXPECT_EQ(triangle.HitTestSegment(100, 0, 2, false), 1);  // the shared vertex: first segment wins
    // One unit from the vertical edge at longitude 100, within the tolerance of 2.
    EXPECT_EQ(triangle.HitTestSegment(99, 50, 2, false), 2);
    // The point lies on the diagonal from the last vertex back to the first, so it is hit only as
    // the closing segment.
    EXPECT_EQ(triangle.HitTestSegment(50, 50, 2, false), -1);
    EXPECT_EQ(triangle.HitTestSegment(50, 50, 2, true), 3);
    EXPECT_EQ(TGPointStore().HitTestSegment(0, 0, 100, true), -1);
    EXPECT_EQ(storeOf({{0, 0, 0}}).HitTestSegment(0, 0, 100, true), -1);
}

}  // namespace
}  // namespace orvane::engine
