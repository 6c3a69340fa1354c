/*
 * Tests for globe points, their text forms, and rectangles given as left, bottom, width and
 * height. A rectangle whose left plus width passes 972,000,000 goes on across the 180 degree
 * meridian into western longitudes, and locating, intersecting and joining rectangles each handle
 * that crossing. Building a point wraps its longitude, while converting from degrees clamps one
 * unit inside the range. Rectangle edges count as inside.
 */
#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/screen_point.h"

#include <gtest/gtest.h>

namespace orvane::engine {
namespace {

TEST(PointLL, MakeWrapsWhileDegreesClampJustInsideTheMeridian)
{
    // -972,000,000 lies outside the half-open longitude range and wraps to +972,000,000;
    // 972,000,001 wraps to -971,999,999.
    EXPECT_EQ(MakePointLL(-972'000'000, 5), (TGPointLL{972'000'000, 5, 0}));
    EXPECT_EQ(MakePointLLH(972'000'001, 5, 7), (TGPointLL{-971'999'999, 5, 7}));
    EXPECT_EQ(DegreesToPointLL(-180.0, -90.0), (TGPointLL{-971'999'999, -485'999'999, 0}));
    EXPECT_EQ(DegreesToPointLL(180.0, 90.0), (TGPointLL{971'999'999, 485'999'999, 0}));
    // 1.5 × 5,400,000 = 8,100,000 and -0.25 × 5,400,000 = -1,350,000.
    EXPECT_EQ(DegreesToPointLL(1.5, -0.25), (TGPointLL{8'100'000, -1'350'000, 0}));
    const auto degrees = PointLLToDegrees({5'400'000, -2'700'000, 540});
    EXPECT_EQ(degrees.Longitude, 1.0);
    EXPECT_EQ(degrees.Latitude, -0.5);
    // Height uses the same scale: 540 / 5,400,000 = 0.0001 degree.
    EXPECT_EQ(degrees.Height, 0.0001);
}

TEST(PointLL, TextForms)
{
    // The height is written only when it is nonzero.
    EXPECT_EQ(PointLLToStr({1, -2, 0}), "1,-2");
    EXPECT_EQ(PointLLToStr({1, -2, 3}), "1,-2,3");
    EXPECT_EQ(StrToPointLL("5"), (TGPointLL{5, 0, 0}));
    EXPECT_EQ(StrToPointLL("1,-2,3"), (TGPointLL{1, -2, 3}));
    // A field that does not parse gives 0 for that field alone, and "1.5" is no integer, so the
    // height is 0 too.
    EXPECT_EQ(StrToPointLL("x,7,1.5"), (TGPointLL{0, 7, 0}));
    // A value beyond int32 also reads as 0, and the fields after it still parse.
    EXPECT_EQ(StrToPointLL("99999999999,1"), (TGPointLL{0, 1, 0}));
    EXPECT_EQ(StrToPointLL(""), (TGPointLL{}));
    EXPECT_EQ(PointToStr({-4, 9}), "-4,9");
    EXPECT_EQ(StrToPoint("-4,9"), (TPoint{-4, 9}));
    EXPECT_EQ(StrToPoint("12"), (TPoint{12, 0}));
    EXPECT_EQ(MERToStr({-1, 2, 3, 4}), "-1,2,3,4");
}

TEST(PointLL, PointNearSegmentNeedsTheFootOnTheSegment)
{
    const TGPointLL start{0, 0, 0};
    const TGPointLL end{1000, 0, 0};
    // The distance is measured from the foot of the perpendicular: 10 is within a tolerance of 10,
    // and 11 is not.
    EXPECT_TRUE(PointNearSegment({500, 10, 0}, start, end, 10));
    EXPECT_FALSE(PointNearSegment({500, 11, 0}, start, end, 10));
    EXPECT_TRUE(PointNearSegment({0, -10, 0}, start, end, 10));    // foot at the very end
    EXPECT_TRUE(PointNearSegment({1000, 3, 0}, start, end, 10));
    // (-1, 0) is only one unit from the start, but its foot falls before the segment, so it does
    // not count.
    EXPECT_FALSE(PointNearSegment({-1, 0, 0}, start, end, 10));    // beyond the end, though close
    EXPECT_FALSE(PointNearSegment({0, 0, 0}, start, start, 10));   // a segment of length 0
    // A point exactly at the start still counts at tolerance 0, even on a segment spanning the
    // whole range.
    EXPECT_TRUE(PointNearSegment({-972'000'000, -486'000'000, 0}, {-972'000'000, -486'000'000, 0},
                                 {972'000'000, 486'000'000, 0}, 0));
}

TEST(Mer, LocatePointInPlainAndCrossingRectangles)
{
    // The rectangle starts at 900,000,000 and is 100,000,000 wide, so it reaches 972,000,000 and
    // goes on a further 28,000,000 from -972,000,000, up to -944,000,000. The cases check both
    // inclusive ends, -944,000,000 and latitude 10.
    const TGMER crossing{900'000'000, 0, 100'000'000, 10};
    struct Case {
        TGPointLL point;
        MERLocation expected;
    };
    const Case cases[] = {
        {{-970'000'000, 5, 0}, MERLocation::WesternPart}, {{950'000'000, 5, 0}, MERLocation::EasternPart},
        {{0, 5, 0}, MERLocation::Outside},                {{972'000'000, 5, 0}, MERLocation::Outside},
        {{-972'000'000, 5, 0}, MERLocation::WesternPart}, {{-944'000'000, 10, 0}, MERLocation::WesternPart},
        {{-943'999'999, 5, 0}, MERLocation::Outside},     {{900'000'000, 0, 0}, MERLocation::EasternPart},
        {{950'000'000, 11, 0}, MERLocation::Outside},     {{950'000'000, -1, 0}, MERLocation::Outside},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MERLocatePoint(crossing, c.point), c.expected) << PointLLToStr(c.point);
    const TGMER plain{-10, -10, 20, 20};
    // The far edges at 10 are inside, and 11 is not.
    EXPECT_EQ(MERLocatePoint(plain, {10, 10, 0}), MERLocation::Inside);
    EXPECT_EQ(MERLocatePoint(plain, {11, 10, 0}), MERLocation::Outside);
    EXPECT_TRUE(MERContainsPoint(WorldMER(), {972'000'000, 486'000'000, 0}));
}

TEST(Mer, IntersectsWithEdgesInclusiveAndAcrossTheMeridian)
{
    struct Case {
        TGMER a, b;
        bool expected;
    };
    // Touching at a corner counts, since edges are inclusive, and a gap of one unit does not. The
    // crossing rectangle reaches -944,000,000, so it meets the one at -960,000,000 in either
    // order, but not those at 0 or -900,000,000.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 10, 5, 5}, true},
        {{0, 0, 10, 10}, {11, 0, 5, 5}, false},
        {{0, 0, 10, 10}, {0, 11, 5, 5}, false},
        {{900'000'000, 0, 100'000'000, 10}, {-960'000'000, 0, 10, 10}, true},
        {{-960'000'000, 0, 10, 10}, {900'000'000, 0, 100'000'000, 10}, true},
        {{900'000'000, 0, 100'000'000, 10}, {0, 0, 10, 10}, false},
        {{900'000'000, 0, 100'000'000, 10}, {-900'000'000, 0, 10, 10}, false},
        {{900'000'000, 0, 100'000'000, 10}, {950'000'000, 0, 100'000'000, 10}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MERIntersects(c.a, c.b), c.expected) << MERToStr(c.a) << " / " << MERToStr(c.b);
}

TEST(Mer, UnionWrapsWhenThatIsTheShorterWay)
{
    struct Case {
        TGMER a, b, expected;
    };
    // In the first two rows, wrapping east gives 72,000,000 + 32,000,000 = 104,000,000, far less
    // than the direct span from -960,000,000 to 950,000,000. In the last two rows a rectangle of
    // zero width and height is ignored, so the union is the other rectangle.
    const Case cases[] = {
        {{900'000'000, 0, 50'000'000, 10}, {-960'000'000, 0, 20'000'000, 10}, {900'000'000, 0, 104'000'000, 10}},
        {{-960'000'000, 0, 20'000'000, 10}, {900'000'000, 0, 50'000'000, 10}, {900'000'000, 0, 104'000'000, 10}},
        // Near 0 the direct span is shorter.
        {{-10, -5, 5, 5}, {20, 0, 10, 20}, {-10, -5, 40, 25}},
        {{0, 0, 10, 10}, {5, 2, 3, 3}, {0, 0, 10, 10}},
        {{-20, 0, 10, 10}, {-100, 0, 5, 1}, {-100, 0, 90, 10}},
        // A wide western rectangle is never wrapped around.
        {{-960'000'000, 0, 500'000'000, 10}, {900'000'000, 0, 50'000'000, 10}, {-960'000'000, 0, 1'910'000'000, 10}},
        {{5, 5, 0, 0}, {-3, 1, 2, 2}, {-3, 1, 2, 2}},
        {{-3, 1, 2, 2}, {972'000'000, 486'000'000, 0, 0}, {-3, 1, 2, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MERUnion(c.a, c.b), c.expected) << MERToStr(c.a) << " + " << MERToStr(c.b);
}

TEST(Mer, SmallOperations)
{
    // The whole range is 1,944,000,000 wide and 972,000,000 high.
    EXPECT_EQ(WorldMER(), (TGMER{-972'000'000, -486'000'000, 1'944'000'000, 972'000'000}));
    EXPECT_EQ(DegreesToMER(-1, 0.5, 2, 0.25), (TGMER{-5'400'000, 2'700'000, 10'800'000, 1'350'000}));
    TGPointLL center{0, 0, 42};
    MERCenter({-5, -5, 5, 5}, center);
    EXPECT_EQ(center, (TGPointLL{-3, -3, 42}));  // -5 + 5/2 truncated; the height is untouched
    // MERRight is left plus width without wrapping, so a crossing rectangle reports 1,000,000,000,
    // past the longitude range.
    EXPECT_EQ(MERRight({900'000'000, 0, 100'000'000, 0}), 1'000'000'000);
    EXPECT_EQ(MERTop({0, 1, 0, 2}), 3);
    // Each edge moves out by the margin: left and bottom drop by 2 and 3, and width and height
    // grow by 4 and 6.
    EXPECT_EQ(InflateMER({10, 10, 4, 4}, 2, 3), (TGMER{8, 7, 8, 10}));
    // A rectangle is empty only when both width and height are zero.
    EXPECT_TRUE(MERIsEmpty({7, 8, 0, 0}));
    EXPECT_FALSE(MERIsEmpty({7, 8, 1, 0}));
    TGMER mer{1, 2, 3, 4};
    ClearMER(mer);
    EXPECT_EQ(mer, TGMER{});
    EXPECT_TRUE(EqualMER({1, 2, 3, 4}, {1, 2, 3, 4}));
    // 2,700,000 units is half a degree.
    EXPECT_DOUBLE_EQ(MERWidthDegrees({0, 0, 2'700'000, 0}), 0.5);
    // The corners are reordered so that each coordinate pair comes out ascending.
    EXPECT_EQ(NormalizeRect({10, 20, 0, 5}), (TRect{0, 5, 10, 20}));
}

}  // namespace
}  // namespace orvane::engine
