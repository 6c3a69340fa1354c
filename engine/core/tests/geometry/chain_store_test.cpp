/*
 * Tests for a store that owns a list of point chains. Chains created by growing the store take on
 * its height setting, and index checks throw. Adding or setting a chain takes ownership, and
 * copies are deep. The bounding rectangle, the area-weighted centroid and the memory size are
 * built up from the chains. The helpers chainOf and square build point stores from literal points,
 * and square can wind its corners either way, which the centroid test uses to make a hole.
 */
#include "engine/core/geometry/chain_store.h"

#include "engine/core/base/exception.h"
#include "engine/core/geometry/globe_units.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace orvane::engine {
namespace {

constexpr std::int32_t degree = GUPerDegree;

// Adds the listed points to a new point store in list order; an empty list gives a store with no
// points.
std::unique_ptr<TGPointStore> chainOf(std::initializer_list<TGPointLL> points)
{
    auto chain = std::make_unique<TGPointStore>();
    for (const auto& point : points)
        chain->Add(point);
    return chain;
}

// Four corners from the lower-left one, with the first corner not repeated at the end. By default
// the order is east, then north; with clockwise set it is north first, so the two orders give
// signed areas of opposite sign.
std::unique_ptr<TGPointStore> square(std::int32_t left, std::int32_t bottom, std::int32_t size, bool clockwise = false)
{
    if (clockwise)
        return chainOf({{left, bottom, 0}, {left, bottom + size, 0}, {left + size, bottom + size, 0}, {left + size, bottom, 0}});
    return chainOf({{left, bottom, 0}, {left + size, bottom, 0}, {left + size, bottom + size, 0}, {left, bottom + size, 0}});
}

TEST(ChainStore, ChainsAreCreatedWithTheStoresHeightSetting)
{
    TGChainStore store;
    store.SetStoreHeight(true);
    TGPointStore& third = store.GetChain(2);  // grows the store to three chains
    EXPECT_EQ(store.Count(), 3);
    EXPECT_TRUE(third.StoreHeight());
    EXPECT_TRUE(store.Chain(0).StoreHeight());
    // Chain only reads and throws past the end. GetChain grows the store for any index at or above
    // Count, but it still throws on a negative index.
    EXPECT_THROW(store.Chain(3), EGException);
    EXPECT_THROW(store.GetChain(-1), EGException);

    // The new setting reaches chains already in the store, not only chains made later.
    store.SetStoreHeight(false);
    for (std::int32_t i = 0; i < store.Count(); ++i)
        EXPECT_FALSE(store.Chain(i).StoreHeight());

    // SetCount grows the store with empty chains and also shrinks it; a negative count throws.
    store.SetCount(5);
    EXPECT_EQ(store.Chain(4).Count(), 0);
    store.SetCount(1);
    EXPECT_EQ(store.Count(), 1);
    EXPECT_THROW(store.SetCount(-1), EGException);
}

TEST(ChainStore, SetChainAndAddTakeOwnership)
{
    TGChainStore store;
    store.Add(chainOf({{1, 1, 0}}));
    // SetChain past the end grows the store to index 3 + 1 = 4 chains.
    store.SetChain(3, chainOf({{2, 2, 0}}));
    EXPECT_EQ(store.Count(), 4);
    EXPECT_EQ(store.Chain(3).GetPoint(0), (TGPointLL{2, 2, 0}));
    // A null chain becomes an empty chain, so Chain(0) still answers Count, and Add(nullptr) still
    // takes a slot.
    store.SetChain(0, nullptr);
    EXPECT_EQ(store.Chain(0).Count(), 0);
    store.Add(nullptr);
    EXPECT_EQ(store.Count(), 5);

    // The copy must hold chains of its own, so changing the store's chain 3 afterwards leaves the
    // copy's point as it was.
    const TGChainStore copy = store;
    store.GetChain(3).SetPoint(0, {9, 9, 0});
    EXPECT_EQ(copy.Chain(3).GetPoint(0), (TGPointLL{2, 2, 0}));
}

TEST(ChainStore, RectangleIsTheUnionOfChainsWithPoints)
{
    TGChainStore empty;
    EXPECT_EQ(empty.GetMER(), (TGMER{0, 0, 0, 0}));

    TGChainStore islands;
    // One island runs from 900,000,000 to 950,000,000 and the other from -960,000,000 to
    // -940,000,000. The union wraps east across 180 degrees, giving a width of (972,000,000 -
    // 900,000,000) + (972,000,000 - 940,000,000) = 104,000,000 and a height of 10 for latitudes 0
    // to 9.
    islands.Add(chainOf({{900'000'000, 0, 0}, {950'000'000 - 1, 9, 0}}));
    islands.Add(chainOf({}));  // an empty chain does not pull the rectangle to (0, 0)
    islands.Add(chainOf({{-960'000'000, 0, 0}, {-940'000'000 - 1, 9, 0}}));
    EXPECT_EQ(islands.GetMER(), (TGMER{900'000'000, 0, 104'000'000, 10}));
    // AnyPointInMER looks at points, not at the union: the western island has a point at that
    // corner, and no point lies near (0, 0).
    EXPECT_TRUE(islands.AnyPointInMER({-960'000'000, 0, 5, 5}));
    EXPECT_FALSE(islands.AnyPointInMER({0, 0, 5, 5}));

    TGChainStore leadingEmpty;
    leadingEmpty.Add(chainOf({}));
    leadingEmpty.Add(chainOf({{5, 6, 0}}));
    // One point gives a 1 by 1 rectangle at that point, and the empty first chain does not seed
    // the rectangle with (0, 0).
    EXPECT_EQ(leadingEmpty.GetMER(), (TGMER{5, 6, 1, 1}));
}

TEST(ChainStore, CentroidWeighsChainsByTheirSignedArea)
{
    TGChainStore none;
    EXPECT_EQ(none.Centroid(), (TGPointLL{0, 0, 0}));

    TGChainStore one;
    one.Add(square(0, 0, 10 * degree));
    // A 10 degree square from the origin centres at 5 degrees on both axes, exact in whole units.
    EXPECT_EQ(one.Centroid(), (TGPointLL{5 * degree, 5 * degree, 0}));

    // Two equal islands: halfway between them.
    TGChainStore islands;
    // The centres are at 1 and 11 degrees with equal areas, so they average to 6; the tolerance of
    // 2 units leaves room for rounding.
    islands.Add(square(0, 0, 2 * degree));
    islands.Add(square(10 * degree, 0, 2 * degree));
    const TGPointLL middle = islands.Centroid();
    EXPECT_NEAR(middle.Longitude, 6 * degree, 2);
    EXPECT_NEAR(middle.Latitude, 1 * degree, 2);

    // A hole wound the other way in the left part moves the centroid to the right.
    TGChainStore withHole;
    // The 12 degree square has area 144 and centre 6. Taking away the 6 degree square, with area
    // 36 and centre 3, gives (144 × 6 - 36 × 3) / 108 = 7 degrees on each axis.
    withHole.Add(square(0, 0, 12 * degree));
    withHole.Add(square(0, 0, 6 * degree, true));
    const TGPointLL shifted = withHole.Centroid();
    EXPECT_GT(shifted.Longitude, 6 * degree);
    EXPECT_GT(shifted.Latitude, 6 * degree);

    // Areas cancelling out: the centroid of the last chain.
    TGChainStore cancelling;
    // The two signed areas sum to zero, so a weighted average would divide by zero; the single
    // point's chain comes last, so its own position is the result.
    cancelling.Add(square(0, 0, 2 * degree));
    cancelling.Add(square(0, 0, 2 * degree, true));
    cancelling.Add(chainOf({{7, 8, 0}}));
    EXPECT_EQ(cancelling.Centroid(), (TGPointLL{7, 8, 0}));
}

TEST(ChainStore, MemorySizeAddsTheChains)
{
    TGChainStore store;
    // This is the store's own size with no chains, so after one Add the difference is exactly that
    // chain's reported size.
    const std::int64_t bare = store.MemorySize();
    store.Add(square(0, 0, 1));
    EXPECT_EQ(store.MemorySize(), bare + store.Chain(0).MemorySize());
}

}  // namespace
}  // namespace orvane::engine
