#include "engine/core/geometry/chain_batch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane::engine {
namespace {

// One chain store a chain, of `count` points, with heights when asked.
std::vector<std::unique_ptr<TGChainStore>> MakeChains(int chains, int seed)
{
    std::vector<std::unique_ptr<TGChainStore>> stores;
    for (int c = 0; c < chains; ++c) {
        auto chain = std::make_unique<TGPointStore>();
        chain->SetStoreHeight((c + seed) % 3 == 0);
        const int count = 1 + (c * 7 + seed) % 20;
        for (int i = 0; i < count; ++i)
            chain->Add(TGPointLL{c * 1000 + i + seed, -c * 10 - i, chain->StoreHeight() ? 5 * i + 1 : 0});
        auto store = std::make_unique<TGChainStore>();
        store->Add(std::move(chain));
        stores.push_back(std::move(store));
    }
    return stores;
}

// Fills the batch with the chains and checks every entry against the chain's own points.
void FillAndCheck(TGChainBatch& batch, const std::vector<std::unique_ptr<TGChainStore>>& stores)
{
    std::size_t total = 0;
    for (const auto& store : stores) {
        const TGMER mer = store->GetMER();
        batch.Add(*store, store->Chain(0), mer);
    }
    ASSERT_EQ(batch.Size(), stores.size());
    ASSERT_EQ(batch.Entries().size(), stores.size());
    for (std::size_t k = 0; k < stores.size(); ++k) {
        SCOPED_TRACE(k);
        const TGChainBatch::Entry& entry = batch.Entries()[k];
        std::vector<TGPointLL> expected;
        stores[k]->Chain(0).CopyPoints(expected);
        EXPECT_EQ(entry.Chains, stores[k].get());
        EXPECT_EQ(entry.Chain, &stores[k]->Chain(0));
        EXPECT_EQ(entry.MER, stores[k]->GetMER());
        EXPECT_EQ(entry.First, total);
        const std::span<const TGPointLL> points = batch.PointsOf(entry);
        EXPECT_EQ(std::vector<TGPointLL>(points.begin(), points.end()), expected);
        total += expected.size();
    }
    EXPECT_EQ(batch.Points().size(), total);
}

TEST(ChainBatch, HoldsEachChainsPointsAsCopiedAndStartsAfreshWhenCleared)
{
    TGChainBatch batch;
    EXPECT_TRUE(batch.Empty());
    // Enough chains to grow both lists more than once, with and without heights.
    const auto many = MakeChains(300, 0);
    FillAndCheck(batch, many);
    batch.Clear();
    EXPECT_TRUE(batch.Empty());
    EXPECT_TRUE(batch.Points().empty());
    // Fewer, other chains afterwards: nothing of the first filling shows.
    const auto few = MakeChains(5, 1);
    FillAndCheck(batch, few);
}

}  // namespace
}  // namespace orvane::engine
