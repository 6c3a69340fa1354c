/*
 * Tests the renderer's clipping of point chains against the viewport grown by twice the margin,
 * comparing polygon areas with a separate double-precision Sutherland-Hodgman clip and checking
 * open, closed, repeated, short, long and off-screen chains. The fixture sizes a recording
 * renderer to 200 x 120, and Clip loads the points with SetPoint, runs ClipPoly with margin 1 and
 * copies the counted prefix of ClipBuffer. With margin 1 the window is -2..202 by -2..122, and the
 * reference clips against the same bounds. The last tests drive BeginPolyPoly, AddPoly,
 * EndPolyPoly, DrawPoly and PolyVisible and read back the recorded Chains.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/core/render/recording_renderer.h"

namespace orvane::engine {
namespace {

// A point in double, so the reference clip keeps fractional crossings that the renderer's integer
// points cannot.
struct Vec {
    double x, y;
};

// An independent reference: Sutherland-Hodgman against each edge in turn, in double, with
// whole intermediate polygons (the code under test streams points through all edges at once).
std::vector<Vec> ReferenceClip(std::vector<Vec> polygon, double left, double top, double right, double bottom)
{
    // Walks every edge a -> b, with a the previous vertex wrapping to the last: an edge that
    // enters the kept side adds its crossing then b, one that stays inside adds b, and one that
    // leaves adds only its crossing. An empty input never enters the loop, so the modulo by zero
    // is never reached.
    auto clipEdge = [](const std::vector<Vec>& in, auto inside, auto cross) {
        std::vector<Vec> out;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Vec& a = in[(i + in.size() - 1) % in.size()];
            const Vec& b = in[i];
            if (inside(b)) {
                if (!inside(a))
                    out.push_back(cross(a, b));
                out.push_back(b);
            } else if (inside(a)) {
                out.push_back(cross(a, b));
            }
        }
        return out;
    };
    auto atX = [](double x) {
        // Crossing with the vertical line x; it is called only for an edge with one end on each
        // side, so b.x differs from a.x and the division is defined.
        return [x](Vec a, Vec b) { return Vec{x, a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x)}; };
    };
    auto atY = [](double y) {
        return [y](Vec a, Vec b) { return Vec{a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), y}; };
    };
    // Each pass clips the previous pass's whole output, left, right, top, then bottom; a square of
    // corners ±1000 comes out as the four window corners.
    polygon = clipEdge(polygon, [&](Vec p) { return p.x >= left; }, atX(left));
    polygon = clipEdge(polygon, [&](Vec p) { return p.x <= right; }, atX(right));
    polygon = clipEdge(polygon, [&](Vec p) { return p.y >= top; }, atY(top));
    polygon = clipEdge(polygon, [&](Vec p) { return p.y <= bottom; }, atY(bottom));
    return polygon;
}

// Shoelace formula through accessor lambdas, so one routine serves Vec and TPoint. The absolute
// value makes the winding irrelevant, and the repeated first point that ends a closed clipped
// chain adds a zero term, so closed and unclosed lists give the same area.
template <typename Points>
double Area(const Points& points, auto x, auto y)
{
    double twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        twice += double(x(a)) * double(y(b)) - double(x(b)) * double(y(a));
    }
    return std::fabs(twice) / 2;
}

// Used only as the tolerance for comparing areas.
double Perimeter(const std::vector<Vec>& points)
{
    double length = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec& a = points[i];
        const Vec& b = points[(i + 1) % points.size()];
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    return length;
}

class ClipFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 120;
    void SetUp() override { renderer.Resize(kWidth, kHeight); }

    // Clips with margin 1: the window is the viewport grown by 2 on every side.
    std::vector<TPoint> Clip(const std::vector<TPoint>& chain, bool closed)
    {
        for (std::size_t i = 0; i < chain.size(); ++i)
            renderer.SetPoint(i, chain[i]);
        // ClipPoly returns how many points of ClipBuffer are valid, and only that prefix is copied
        // into the result.
        const std::size_t count = renderer.ClipPoly(chain.size(), closed, 1);
        auto clipped = renderer.ClipBuffer();
        return {clipped.begin(), clipped.begin() + static_cast<std::ptrdiff_t>(count)};
    }

    TGRecordingRenderer renderer;
};

TEST_F(ClipFixture, ClippedAreaMatchesTheReferenceForRandomPolygons)
{
    // Fixed seed, so a failing round can be reproduced by its SCOPED_TRACE number.
    std::mt19937 random(20261212);
    const int kinds = 4;
    // Kind 0 takes random points in -300..500; kind 1 puts every even point on a window corner;
    // kind 2 puts the points on a circle of radius 5000 about the picture's centre; kind 3 uses
    // coordinates up to ±2e9 to stress overflow in the crossing arithmetic.
    for (int round = 0; round < 4000; ++round) {
        const int kind = round % kinds;
        std::vector<TPoint> polygon;
        const int count = 3 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            std::uniform_int_distribution<int> spread(-300, 500);
            TPoint p{spread(random), spread(random)};
            if (kind == 1 && i % 2 == 0) {
                // Through the window's corners and along its edges.
                const TPoint corners[] = {{-2, -2}, {kWidth + 2, -2}, {-2, kHeight + 2}, {kWidth + 2, kHeight + 2}};
                p = corners[random() % 4];
            } else if (kind == 2) {
                // Far away in every direction, so most polygons surround the window.
                const double angle = 2 * std::numbers::pi * i / count;
                p = {static_cast<int>(100 + 5000 * std::cos(angle)), static_cast<int>(60 + 5000 * std::sin(angle))};
            } else if (kind == 3) {
                std::uniform_int_distribution<int> far(-2000000000, 2000000000);
                p = {far(random), far(random)};
            }
            polygon.push_back(p);
        }
        std::vector<Vec> reference;
        for (const TPoint& p : polygon)
            reference.push_back({double(p.X), double(p.Y)});
        // The same grown window the margin-1 Clip uses.
        reference = ReferenceClip(reference, -2, -2, kWidth + 2, kHeight + 2);
        const std::vector<TPoint> clipped = Clip(polygon, true);
        SCOPED_TRACE(round);
        // Every clipped point must lie on or inside the window, even for kind 3's huge inputs.
        for (const TPoint& p : clipped) {
            ASSERT_GE(p.X, -2);
            ASSERT_LE(p.X, kWidth + 2);
            ASSERT_GE(p.Y, -2);
            ASSERT_LE(p.Y, kHeight + 2);
        }
        if (!clipped.empty()) {
            EXPECT_EQ(clipped.front(), clipped.back()) << "a closed chain comes back closed";
        }
        const double expected = Area(reference, [](Vec v) { return v.x; }, [](Vec v) { return v.y; });
        const double actual = Area(clipped, [](TPoint p) { return p.X; }, [](TPoint p) { return p.Y; });
        // Rounding each crossing to whole units can shift the boundary by about one unit, so the
        // allowed area error is about the reference perimeter, plus 1 for tiny or empty results.
        EXPECT_NEAR(actual, expected, Perimeter(reference) * 1.0 + 1.0);
    }
}

TEST_F(ClipFixture, PolygonAroundTheWindowClipsToTheWindowCorners)
{
    // A square enclosing the whole window clips to the window's four corners, plus the first
    // corner repeated to close it, which makes 5 points.
    const auto clipped = Clip({{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}}, true);
    const std::vector<TPoint> window{{-2, -2}, {kWidth + 2, -2}, {kWidth + 2, kHeight + 2}, {-2, kHeight + 2}, {-2, -2}};
    ASSERT_EQ(clipped.size(), 5u);
    // The result is exact: 204 x 124 = 25296.
    EXPECT_DOUBLE_EQ(Area(clipped, [](TPoint p) { return p.X; }, [](TPoint p) { return p.Y; }),
                     double(kWidth + 4) * (kHeight + 4));
    for (const TPoint& corner : window)
        EXPECT_NE(std::find(clipped.begin(), clipped.end(), corner), clipped.end()) << corner.X << "," << corner.Y;
}

TEST_F(ClipFixture, InsideChainsPassUnchangedAndRepeatsAreDropped)
{
    // The repeated (5,5) is dropped, and an open chain gets no closing point.
    EXPECT_EQ(Clip({{1, 1}, {5, 5}, {5, 5}, {9, 1}}, false), (std::vector<TPoint>{{1, 1}, {5, 5}, {9, 1}}));
    // A closed chain comes back with its first point appended.
    EXPECT_EQ(Clip({{1, 1}, {5, 5}, {9, 1}}, true), (std::vector<TPoint>{{1, 1}, {5, 5}, {9, 1}, {1, 1}}));
}

TEST_F(ClipFixture, OpenChainsAreCutAtTheWindow)
{
    // A line across the whole window keeps its direction and ends on the grown window.
    EXPECT_EQ(Clip({{-100, 50}, {300, 50}}, false), (std::vector<TPoint>{{-2, 50}, {kWidth + 2, 50}}));
    // A line wholly beyond one edge vanishes.
    EXPECT_TRUE(Clip({{-100, -50}, {300, -50}}, false).empty());
}

// A one-point chain is dropped for its length, and a two-point chain left of the window clips
// away, so EndPolyPoly records nothing.
TEST_F(ClipFixture, ChainsShorterThanTwoPointsAddNothing)
{
    renderer.BeginPolyPoly(false);
    renderer.SetPoint(0, {5, 5});
    renderer.AddPoly(1, 1);
    renderer.SetPoint(0, {-50, -50});
    renderer.SetPoint(1, {-60, -40});
    renderer.AddPoly(2, 1);
    renderer.EndPolyPoly();
    EXPECT_TRUE(renderer.Chains().empty());
}

// Switching to open mode first draws the pending closed chain as closed, then takes the new mode.
TEST_F(ClipFixture, BeginPolyPolyDrawsPendingChainsWithTheOldMode)
{
    renderer.BeginPolyPoly(true);
    renderer.SetPoint(0, {1, 1});
    renderer.SetPoint(1, {9, 1});
    renderer.SetPoint(2, {9, 9});
    renderer.AddPoly(3, 1);
    renderer.BeginPolyPoly(false);
    ASSERT_EQ(renderer.Chains().size(), 1u);
    EXPECT_TRUE(renderer.Chains()[0].Closed);
    EXPECT_FALSE(renderer.ChainsClosed());
}

TEST_F(ClipFixture, ChainsLongerThanThePointBufferAreDrawnWhole)
{
    // The pole edge walk alone can add tens of thousands of points to one chain.
    const std::size_t count = TGRenderer::kInitialPointBufferSize + 1000;
    // All points lie inside the window and neighbours always differ in y, so the clipper neither
    // drops nor cuts any point and the whole count must survive.
    std::vector<TPoint> chain(count);
    for (std::size_t i = 0; i < count; ++i)
        chain[i] = {static_cast<std::int32_t>(i % 150), static_cast<std::int32_t>(i % 2 ? 10 : 100)};
    renderer.DrawPoly(chain, false);
    ASSERT_EQ(renderer.Chains().size(), 1u);
    EXPECT_EQ(renderer.Chains()[0].Points.size(), count);
}

// Only the chain's bounding box is tested: the spanning line is visible although both its ends are
// outside, a box wholly left of or below the picture is not, and a single point is not visible
// even inside.
TEST_F(ClipFixture, PolyVisibleTestsTheBoundingBox)
{
    const std::vector<TPoint> left{{-10, 5}, {-1, 50}};
    const std::vector<TPoint> spanning{{-10, -10}, {kWidth + 10, kHeight + 10}};
    const std::vector<TPoint> below{{5, kHeight + 1}, {50, kHeight + 9}};
    const std::vector<TPoint> single{{5, 5}};
    EXPECT_FALSE(renderer.PolyVisible(left));
    EXPECT_TRUE(renderer.PolyVisible(spanning));
    EXPECT_FALSE(renderer.PolyVisible(below));
    EXPECT_FALSE(renderer.PolyVisible(single));
}

}  // namespace
}  // namespace orvane::engine
