#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/geometry/chain_batch.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/mercator.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/globe/edge_split.h"
#include "engine/core/render/screen_round.h"
#include "engine/core/tests/view_test_support.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/projection_model.h"
#include "engine/core/view/projector.h"
#include "engine/core/view/spherical_prj.h"

namespace orvane::engine {
namespace {

using testing_support::ViewKind;

// An 800 x 600 view arranged as the view tests arrange theirs.
struct View : testing_support::View {
    View(const char* projection, ViewKind kind) : testing_support::View(projection, 800, 600)
    {
        testing_support::Arrange(projector, kind);
    }
};

// Random points over the whole globe, some raised, plus the places where the models' rules
// change: the 180-degree meridian, the poles, Mercator's cut at 89 degrees.
std::vector<TGPointLL> TestPoints()
{
    std::vector<TGPointLL> points = {
        {GU180Degrees, 0, 0},          {-GU180Degrees, 0, 0},         {0, GU90Degrees, 0},
        {0, -GU90Degrees, 0},          {0, MercatorLatitudeLimit, 0},  {0, MercatorLatitudeLimit + 1, 0},
        {GU180Degrees - 1, -GU90Degrees, 0}, {5'000'000, 2'000'000, 30'000'000}, {-GU180Degrees, 0, 50'000'000},
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> longitude(-GU180Degrees, GU180Degrees);
    std::uniform_int_distribution<std::int32_t> latitude(-GU90Degrees, GU90Degrees);
    std::uniform_int_distribution<std::int32_t> height(0, 3);
    for (int i = 0; i < 2000; ++i)
        points.push_back({longitude(random), latitude(random), height(random) == 0 ? 40'000'000 : 0});
    return points;
}

class BatchProjection : public ::testing::TestWithParam<std::tuple<const char*, ViewKind>> {};

// Frames project whole chains at once, from the caches of their stores; a hit test or a probe
// projects single points. Both must put every point on the same pixel with the same visibility.
TEST_P(BatchProjection, MatchesSinglePointsWithAndWithoutTheStoreCaches)
{
    const auto [projection, kind] = GetParam();
    View view(projection, kind);
    const TGProjectionModel& model = view.projector.Model();
    const std::vector<TGPointLL> points = TestPoints();
    TGPointStore store;
    store.SetStoreHeight(true);
    for (const TGPointLL& point : points)
        store.Add(point);

    const TGPointStore* const sources[] = {nullptr, &store};
    for (const TGPointStore* source : sources) {
        std::vector<TPoint> screen(points.size());
        std::vector<std::uint8_t> visible(points.size());
        model.ProjectPoints(points, screen.data(), visible.data(), source);
        int differences = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            TPoint single;
            const bool shows = model.PointLLToXY(points[i], single);
            if (single != screen[i] || shows != (visible[i] != 0)) {
                ADD_FAILURE() << "point " << i << " (" << points[i].Longitude << ", " << points[i].Latitude << ", "
                              << points[i].Height << ") from " << (source ? "the store" : "the points");
                if (++differences > 5)
                    return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, BatchProjection,
                         ::testing::Combine(::testing::Values("TGSphericalPrj", "TGCartesianPrj", "TGMercatorPrj"),
                                            ::testing::Values(ViewKind::Default, ViewKind::Meridian150,
                                                              ViewKind::Turned, ViewKind::Zoomed)),
                         [](const auto& info) { return testing_support::ProjectionViewName(info.param); });

TEST(BatchProjection, StoreCachesFollowEveryChangeOfThePoints)
{
    for (const char* projection : {"TGSphericalPrj", "TGMercatorPrj"}) {
        SCOPED_TRACE(projection);
        View view(projection, ViewKind::Default);
        const TGProjectionModel& model = view.projector.Model();
        TGPointStore store;
        store.Add({0, 0, 0});
        store.Add({10'000'000, 200'000'000, 0});
        auto projected = [&](std::int32_t index) {
            std::vector<TGPointLL> points;
            for (std::int32_t i = 0; i < store.Count(); ++i)
                points.push_back(store.GetPoint(i));
            std::vector<TPoint> screen(points.size());
            std::vector<std::uint8_t> visible(points.size());
            model.ProjectPoints(points, screen.data(), visible.data(), &store);
            return screen[static_cast<std::size_t>(index)];
        };
        const TPoint before = projected(1);
        store.SetPoint(1, {10'000'000, -200'000'000, 0});
        TPoint expected;
        model.PointLLToXY(store.GetPoint(1), expected);
        EXPECT_NE(projected(1), before);
        EXPECT_EQ(projected(1), expected);
        store.Offset(0, 5'000'000, 0);
        model.PointLLToXY(store.GetPoint(0), expected);
        EXPECT_EQ(projected(0), expected);
    }
}

// A batch projected in one call, as a frame projects it, into an 800 x 600 view.
struct ProjectedBatch {
    std::vector<TPoint> screen;
    std::vector<std::uint8_t> visible;
    std::vector<std::uint8_t> shown;
    std::vector<std::uint8_t> traits;

    ProjectedBatch(const TGProjectionModel& model, const TGChainBatch& batch)
        : screen(batch.Points().size()), visible(batch.Points().size()), shown(batch.Size()), traits(batch.Size())
    {
        model.ProjectChainBatch(batch, screen.data(), visible.data(), shown.data(), traits.data(), 800, 600);
    }
};

// Whether a rectangle shows, by the rule of MERVisible, with every sample point projected on
// its own: the corners, then every 5 degrees along the edges.
bool ReferenceVisible(const TGProjectionModel& model, const TGMER& mer, int width, int height, bool& backFace)
{
    constexpr std::int64_t step = 27'000'000;
    const std::int64_t left = mer.Left, bottom = mer.Bottom, right = left + mer.Width, top = bottom + mer.Height;
    std::vector<std::pair<std::int64_t, std::int64_t>> probes = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    for (std::int64_t lon = left + step; lon < right; lon += step)
        probes.insert(probes.end(), {{lon, bottom}, {lon, top}});
    for (std::int64_t lat = bottom + step; lat < top; lat += step)
        probes.insert(probes.end(), {{left, lat}, {right, lat}});
    std::size_t shown = 0;
    std::int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    for (const auto& [lon, lat] : probes) {
        TPoint screen;
        shown += model.LLToXY(static_cast<std::int32_t>(lon), static_cast<std::int32_t>(lat), screen) ? 1 : 0;
        minX = std::min<std::int64_t>(minX, screen.X);
        maxX = std::max<std::int64_t>(maxX, screen.X);
        minY = std::min<std::int64_t>(minY, screen.Y);
        maxY = std::max<std::int64_t>(maxY, screen.Y);
    }
    backFace = shown < probes.size();
    return shown > 0 && !(maxX < 0 || minX > width || maxY < 0 || minY > height);
}

// Rectangles are tested by sampling; the sphere may take shortcuts in the sampling's
// trigonometry, but never so that a rectangle's answer changes.
TEST(BatchProjection, RectangleTestsAgreeWithSamplingPointByPoint)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> longitude(-GU180Degrees, 100 * GUPerDegree);
    std::uniform_int_distribution<std::int32_t> latitude(-GU90Degrees, 70 * GUPerDegree);
    std::uniform_int_distribution<std::int32_t> size(1, 12 * GUPerDegree);
    for (const ViewKind kind : {ViewKind::Default, ViewKind::Turned, ViewKind::Zoomed}) {
        View view("TGSphericalPrj", kind);
        const TGProjectionModel& model = view.projector.Model();
        int mismatches = 0;
        for (int i = 0; i < 3000 && mismatches < 5; ++i) {
            const TGMER mer{longitude(random), latitude(random), size(random), size(random)};
            bool backFace = false;
            const bool expected = ReferenceVisible(model, mer, 800, 600, backFace);
            TGRenderStateSet state;
            const bool visible = model.MERVisible(mer, state, 800, 600);
            if (visible != expected || (visible && state.Contains(rsBackFace) != backFace)) {
                ++mismatches;
                ADD_FAILURE() << "rectangle " << mer.Left << " " << mer.Bottom << " " << mer.Width << " " << mer.Height;
            }
        }
    }
}

// An object's chain lets a model decide a rectangle without probing it; the answer and the
// state must stay those of the probes, in every view, for rectangles inside, beside, across
// and behind the picture, on the rim and across the map's edge.
TEST(BatchProjection, RectangleTestsWithAChainAtHandAgreeWithTheProbes)
{
    std::mt19937 random(34);
    std::uniform_int_distribution<std::int32_t> longitude(-GU180Degrees, GU180Degrees - 1);
    std::uniform_int_distribution<std::int32_t> latitude(-GU90Degrees, GU90Degrees - 3 * GUPerDegree);
    std::uniform_int_distribution<std::int32_t> smallSize(1, GUPerDegree);
    std::uniform_int_distribution<std::int32_t> largeSize(1, 12 * GUPerDegree);
    std::uniform_int_distribution<int> shape(0, 4);
    for (const char* projection : {"TGSphericalPrj", "TGMercatorPrj", "TGCartesianPrj"}) {
        for (const ViewKind kind : {ViewKind::Default, ViewKind::Meridian150, ViewKind::Turned, ViewKind::Zoomed}) {
            SCOPED_TRACE(std::string(projection) + " " + testing_support::ViewKindName(kind));
            View view(projection, kind);
            const TGProjectionModel& model = view.projector.Model();
            int mismatches = 0;
            for (int i = 0; i < 4000 && mismatches < 5; ++i) {
                const int form = shape(random);
                const std::int32_t width = form == 4 ? largeSize(random) : smallSize(random);
                const std::int32_t height = form == 4 ? largeSize(random) : smallSize(random);
                const std::int32_t west = longitude(random);
                const std::int32_t south = latitude(random);
                const std::int32_t east = WrapLongitude(SaturateToInt32(std::int64_t{west} + width));
                TGPointStore chain;
                // A line corner to corner (as its own rectangle holds it), one the other way, a
                // point inside, a raised line, and a larger rectangle.
                switch (form) {
                case 0: chain.Add({west, south, 0}); chain.Add({east, south + height, 0}); break;
                case 1: chain.Add({west, south + height, 0}); chain.Add({east, south, 0}); break;
                case 2: chain.Add({WrapLongitude(west + width / 3), south + height / 2, 0}); break;
                case 3:
                    chain.SetStoreHeight(true);
                    chain.Add({west, south, 5000});
                    chain.Add({east, south + height, 0});
                    break;
                default: chain.Add({west, south + height / 2, 0}); chain.Add({east, south + height / 2, 0}); break;
                }
                const TGMER mer = form == 2 ? TGMER{west, south, width, height} : chain.GetMER();
                TGRenderStateSet probed{rsSelected};
                const bool expected = model.MERVisible(mer, probed, 800, 600);
                TGRenderStateSet quick{rsSelected};
                const bool visible = model.MERVisible(mer, &chain, quick, 800, 600);
                if (visible != expected || !(quick == probed)) {
                    ++mismatches;
                    ADD_FAILURE() << "rectangle " << mer.Left << " " << mer.Bottom << " " << mer.Width << " "
                                  << mer.Height << " drawn as " << visible << ", probes say " << expected;
                }
            }
        }
    }
}

// Many small chains are projected in one call and most are decided from their projected points:
// every point lands where projecting its chain alone puts it, and a chain marked as shown is one
// whose rectangle the probes show with every probe visible. Chains lie anywhere, also across the
// edges of the view and of the map, raised, and in rectangles that do not hold them.
TEST(BatchProjection, ChainBatchesProjectAndShowAsChainByChain)
{
    std::mt19937 random(35);
    std::uniform_int_distribution<std::int32_t> longitude(-GU180Degrees, GU180Degrees - 1);
    std::uniform_int_distribution<std::int32_t> latitude(-GU90Degrees, GU90Degrees - 3 * GUPerDegree);
    std::uniform_int_distribution<std::int32_t> step(-GUPerDegree / 2, GUPerDegree / 2);
    std::uniform_int_distribution<int> points(1, 16);
    std::uniform_int_distribution<int> form(0, 9);
    for (const char* projection : {"TGSphericalPrj", "TGMercatorPrj", "TGCartesianPrj"}) {
        for (const ViewKind kind : {ViewKind::Default, ViewKind::Meridian150, ViewKind::Turned, ViewKind::Zoomed}) {
            SCOPED_TRACE(std::string(projection) + " " + testing_support::ViewKindName(kind));
            View view(projection, kind);
            const TGProjectionModel& model = view.projector.Model();
            TGChainStore stores;
            std::vector<TGMER> rectangles;
            for (int i = 0; i < 3000; ++i) {
                const int f = form(random);
                TGPointStore& chain = stores.GetChain(i);
                chain.SetStoreHeight(f == 1);
                std::int32_t lon = longitude(random), lat = latitude(random);
                for (int n = points(random); n > 0; --n) {
                    chain.Add({lon, lat, f == 1 ? 30'000 : 0});
                    lon = WrapLongitude(SaturateToInt32(std::int64_t{lon} + step(random)));
                    lat += step(random);
                }
                TGMER mer = chain.GetMER();
                if (f == 2)  // a rectangle beside the chain
                    mer.Left = WrapLongitude(SaturateToInt32(std::int64_t{mer.Left} + 3 * GUPerDegree));
                rectangles.push_back(mer);
            }
            TGChainBatch batch;
            for (std::int32_t i = 0; i < stores.Count(); ++i)
                batch.Add(stores, stores.Chain(i), rectangles[static_cast<std::size_t>(i)]);
            const auto [screen, visible, shown, traits] = ProjectedBatch(model, batch);
            int mismatches = 0;
            std::size_t marked = 0;
            std::size_t probedWhole = 0;  // shown with every probe visible
            for (std::size_t k = 0; k < batch.Size() && mismatches < 5; ++k) {
                const TGChainBatch::Entry& entry = batch.Entries()[k];
                std::vector<TGPointLL> alone;
                entry.Chain->CopyPoints(alone);
                std::vector<TPoint> aloneScreen(alone.size());
                std::vector<std::uint8_t> aloneVisible(alone.size());
                model.ProjectPoints(alone, aloneScreen.data(), aloneVisible.data(), entry.Chain);
                // The points of a chain decided hidden need not be projected.
                const bool sameProjection =
                    shown[k] == TGProjectionModel::kChainHidden ||
                    (std::equal(aloneScreen.begin(), aloneScreen.end(), screen.begin() + static_cast<std::ptrdiff_t>(entry.First)) &&
                     std::equal(aloneVisible.begin(), aloneVisible.end(), visible.begin() + static_cast<std::ptrdiff_t>(entry.First)));
                TGRenderStateSet state;
                const bool probed = model.MERVisible(entry.MER, state, 800, 600);
                const bool shownRight =
                    shown[k] == 0 ||
                    (shown[k] == TGProjectionModel::kChainShown && probed && state.Contains(rsFace) &&
                     !state.Contains(rsBackFace)) ||
                    (shown[k] == TGProjectionModel::kChainHidden && !probed);
                marked += shown[k] == TGProjectionModel::kChainShown ? 1 : 0;
                probedWhole += probed && !state.Contains(rsBackFace) ? 1 : 0;
                if (!sameProjection || !shownRight) {
                    ++mismatches;
                    ADD_FAILURE() << "chain " << k << (sameProjection ? "" : " projects elsewhere")
                                  << (shownRight ? "" : " is decided against the probes");
                }
            }
            // Most chains in the picture are told without probing.
            EXPECT_GE(2 * marked, probedWhole);
        }
    }
}

// The sphere projects lines (two points, no heights) by a path of their own. A line and the
// chain that repeats its last point share their rectangle and first point, so the sphere must
// place their points alike and decide them alike. The lines come in an odd number, between
// the longer chains, in rectangles that hold them, that lie beside them and that are too wide
// to anchor a quick test; the views put lines in front, behind, on the rim and beside the view.
TEST(BatchProjection, SphereDecidesLinesAsTheChainsThatRepeatTheirLastPoint)
{
    std::mt19937 random(37);
    std::uniform_int_distribution<std::int32_t> longitude(-GU180Degrees, GU180Degrees - 1);
    std::uniform_int_distribution<std::int32_t> latitude(-GU90Degrees, GU90Degrees - 3 * GUPerDegree);
    std::uniform_int_distribution<std::int32_t> step(-GUPerDegree, GUPerDegree);
    std::uniform_int_distribution<int> form(0, 5);
    std::array<std::size_t, 3> decided{};
    for (const ViewKind kind : {ViewKind::Default, ViewKind::Meridian150, ViewKind::Turned, ViewKind::Zoomed}) {
        SCOPED_TRACE(testing_support::ViewKindName(kind));
        View view("TGSphericalPrj", kind);
        const TGProjectionModel& model = view.projector.Model();
        TGChainStore lines;
        TGChainStore longer;
        std::vector<TGMER> rectangles;
        constexpr int kLines = 1501;
        for (int i = 0; i < kLines; ++i) {
            const TGPointLL from{longitude(random), latitude(random), 0};
            const TGPointLL to{WrapLongitude(SaturateToInt32(std::int64_t{from.Longitude} + step(random))),
                               from.Latitude + step(random), 0};
            lines.GetChain(i).Add(from);
            lines.GetChain(i).Add(to);
            TGPointStore& repeated = longer.GetChain(i);
            repeated.Add(from);
            repeated.Add(to);
            repeated.Add(to);
            TGMER mer = lines.Chain(i).GetMER();
            switch (form(random)) {
            case 0: mer.Left = WrapLongitude(SaturateToInt32(std::int64_t{mer.Left} + 2 * GUPerDegree)); break;
            case 1: mer.Bottom -= mer.Height + 1; break;
            case 2: mer.Width = GU180Degrees + 1; break;
            default: break;
            }
            rectangles.push_back(mer);
        }
        TGChainBatch batch;
        for (std::int32_t i = 0; i < kLines; ++i) {
            const TGMER& mer = rectangles[static_cast<std::size_t>(i)];
            batch.Add(lines, lines.Chain(i), mer);
            if (i % 3 == 0)
                batch.Add(longer, longer.Chain(i), mer);
        }
        const auto [screen, visible, shown, traits] = ProjectedBatch(model, batch);
        // Each line against the longer chain of its own, alone in a batch.
        int mismatches = 0;
        std::size_t k = 0;
        for (std::int32_t i = 0; i < kLines && mismatches < 5; ++i, ++k) {
            TGChainBatch alone;
            alone.Add(longer, longer.Chain(i), rectangles[static_cast<std::size_t>(i)]);
            std::array<TPoint, 3> aloneScreen;
            std::array<std::uint8_t, 3> aloneVisible;
            std::uint8_t aloneShown = 0;
            model.ProjectChainBatch(alone, aloneScreen.data(), aloneVisible.data(), &aloneShown, 800, 600);
            const std::size_t first = batch.Entries()[k].First;
            const bool samePoints = aloneShown == TGProjectionModel::kChainHidden ||
                                    (screen[first] == aloneScreen[0] && screen[first + 1] == aloneScreen[1] &&
                                     visible[first] == aloneVisible[0] && visible[first + 1] == aloneVisible[1]);
            if (shown[k] != aloneShown || !samePoints) {
                ++mismatches;
                ADD_FAILURE() << "line " << i << " decided " << int{shown[k]} << ", the longer chain "
                              << int{aloneShown} << (samePoints ? "" : "; the points differ");
            }
            ++decided[shown[k]];
            if (i % 3 == 0)
                ++k;
        }
    }
    // Every answer occurs, so each of the quick test's ways is taken.
    for (const std::size_t count : decided)
        EXPECT_GT(count, 20u);
}

// The batch also tells which chains keep to one side of a flat map's edge, so that drawing need
// not look for crossings again. Chains here straddle the places where the edge test's answer
// turns: the map's edge and the quarter turns on either side of the central meridian.
TEST(BatchProjection, ChainsToldOnOneSideAreThoseThatDoNotCrossTheMapEdge)
{
    std::mt19937 random(36);
    std::uniform_int_distribution<std::int32_t> near(-GUPerDegree, GUPerDegree);
    std::uniform_int_distribution<std::int32_t> latitude(-80 * GUPerDegree, 80 * GUPerDegree);
    std::uniform_int_distribution<int> points(1, 6);
    std::uniform_int_distribution<int> place(0, 4);
    for (const char* projection : {"TGSphericalPrj", "TGMercatorPrj", "TGCartesianPrj"}) {
        for (const ViewKind kind : {ViewKind::Default, ViewKind::Meridian150, ViewKind::Zoomed}) {
            SCOPED_TRACE(std::string(projection) + " " + testing_support::ViewKindName(kind));
            View view(projection, kind);
            const TGProjectionModel& model = view.projector.Model();
            const std::int32_t centralMeridian = RoundToPixel(view.projector.CentralMeridian() * GUPerDegree);
            TGChainStore stores;
            for (int i = 0; i < 2000; ++i) {
                // The edge, a quarter turn east or west of the central meridian, or exactly on one.
                const int p = place(random);
                const std::int64_t offset = p == 0 ? GU180Degrees : p == 1 ? GU90Degrees : p == 2 ? -GU90Degrees : 0;
                const bool exact = p == 4;
                TGPointStore& chain = stores.GetChain(i);
                const std::int32_t lat = latitude(random);
                for (int n = points(random); n > 0; --n) {
                    const std::int64_t base = std::int64_t{centralMeridian} + (exact ? GU90Degrees : offset);
                    const std::int64_t lon = base + (exact && n % 2 == 0 ? -GU180Degrees : near(random));
                    chain.Add({WrapLongitude(SaturateToInt32(lon)), lat + near(random), 0});
                }
            }
            TGChainBatch batch;
            for (std::int32_t i = 0; i < stores.Count(); ++i)
                batch.Add(stores, stores.Chain(i), stores.Chain(i).GetMER());
            const auto [screen, visible, shown, traits] = ProjectedBatch(model, batch);
            int mismatches = 0;
            std::size_t crossing = 0;
            for (std::size_t k = 0; k < batch.Size() && mismatches < 5; ++k) {
                const bool crosses = CrossesMapEdge(batch.PointsOf(batch.Entries()[k]), false, centralMeridian);
                crossing += crosses ? 1 : 0;
                const bool oneSide = (traits[k] & TGProjectionModel::kChainOnOneSide) != 0;
                // The sphere has no edge; flat maps tell every chain.
                const bool right = model.IsSpherical() ? oneSide : oneSide == !crosses;
                if (!right) {
                    ++mismatches;
                    ADD_FAILURE() << "chain " << k << (crosses ? " crosses" : " keeps to one side")
                                  << (oneSide ? " but is told on one side" : " but is not told so");
                }
            }
            EXPECT_GT(crossing, 200u);
            EXPECT_LT(crossing, batch.Size() - 200);
        }
    }
}

TEST(MercatorNorthing, IsTheMercatorFormulaCutAt89Degrees)
{
    const struct {
        double degrees;
        double northing;  // ln(tan(45 + degrees / 2)) in radians
    } cases[] = {{0, 0}, {45, 0.8813735870195429}, {-60, -1.3169578969248166}, {89, 4.741348760364697}, {90, 4.741348760364697}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const auto latitude = static_cast<std::int32_t>(c.degrees * GUPerDegree);
        EXPECT_NEAR(MercatorNorthing(latitude) / static_cast<double>(GUPerRadian), c.northing, 1e-9);
    }
}

}  // namespace
}  // namespace orvane::engine
