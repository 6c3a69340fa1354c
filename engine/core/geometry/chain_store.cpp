/*
 * Holds a shape's chains as owned point stores, and every slot always holds a store. Growing
 * creates empty chains that take the store's height setting. A change of that setting is pushed to
 * every chain. Copies clone each chain. The rectangle, the centroid and the memory size are
 * gathered over all chains.
 */
#include "engine/core/geometry/chain_store.h"

#include "engine/core/base/exception.h"
#include "engine/core/geometry/globe_units.h"

#include <cmath>
#include <limits>
#include <string>

namespace orvane::engine {

TGChainStore::TGChainStore(const TGChainStore& other) : storeHeight_(other.storeHeight_)
{
    // Each chain is cloned, so the copy shares no point store with the source.
    chains_.reserve(other.chains_.size());
    for (const auto& chain : other.chains_)
        chains_.push_back(chain->Clone());
}

TGChainStore& TGChainStore::operator=(const TGChainStore& other)
{
    if (this != &other)
        *this = TGChainStore(other);
    return *this;
}

std::unique_ptr<TGPointStore> TGChainStore::newChain() const
{
    auto chain = std::make_unique<TGPointStore>();
    chain->SetStoreHeight(storeHeight_);
    return chain;
}

void TGChainStore::growTo(std::int32_t count)
{
    chains_.reserve(static_cast<std::size_t>(count));
    while (Count() < count)
        chains_.push_back(newChain());
}

void TGChainStore::SetCount(std::int32_t count)
{
    if (count < 0)
        throw EGException("TGChainStore.SetCount: Invalid count " + std::to_string(count));
    if (count < Count())
        chains_.resize(static_cast<std::size_t>(count));
    else
        growTo(count);
}

TGPointStore& TGChainStore::GetChain(std::int32_t index)
{
    if (index < 0)
        throw EGException("TGChainStore.GetChain: Index out of range " + std::to_string(index));
    // Access past the end grows the store: GetChain(3) on an empty store creates four empty
    // chains.
    if (index >= Count())
        growTo(index + 1);
    return *chains_[static_cast<std::size_t>(index)];
}

const TGPointStore& TGChainStore::Chain(std::int32_t index) const
{
    if (index < 0 || index >= Count())
        throw EGException("TGChainStore.Chain: Index out of range " + std::to_string(index));
    return *chains_[static_cast<std::size_t>(index)];
}

void TGChainStore::SetChain(std::int32_t index, std::unique_ptr<TGPointStore> store)
{
    // GetChain is called only for its check and its growth. The slot's store is then replaced,
    // which frees the one that was there.
    GetChain(index);  // validates and grows
    chains_[static_cast<std::size_t>(index)] = store ? std::move(store) : newChain();
}

void TGChainStore::Add(std::unique_ptr<TGPointStore> store)
{
    chains_.push_back(store ? std::move(store) : newChain());
}

void TGChainStore::SetStoreHeight(bool storeHeight)
{
    if (storeHeight == storeHeight_)
        return;
    storeHeight_ = storeHeight;
    for (auto& chain : chains_)
        chain->SetStoreHeight(storeHeight);
}

bool TGChainStore::AnyPointInMER(const TGMER& mer) const
{
    for (const auto& chain : chains_)
        if (chain->AnyPointInMER(mer))
            return true;
    return false;
}

TGMER TGChainStore::GetMER() const
{
    if (chains_.empty())
        return {};
    // Chain 0 counts even when it is empty; later chains count only when they have points.
    TGMER mer = chains_.front()->GetMER();
    for (std::size_t i = 1; i < chains_.size(); ++i)
        if (chains_[i]->Count() > 0)
            mer = MERUnion(mer, chains_[i]->GetMER());
    return mer;
}

TGPointLL TGChainStore::Centroid() const
{
    if (chains_.empty())
        return {};
    const PointStoreCentroid first = chains_.front()->Centroid();
    if (chains_.size() == 1)
        return first.point;

    // Areas are signed, so a hole wound the other way subtracts. Example: an area of 4 at x 0 and
    // a hole of -1 at x 2 give (0 - 2) / 3, about -0.67, which rounds to -1.
    long double weight = first.area;
    long double sumX = first.point.Longitude * first.area;
    long double sumY = first.point.Latitude * first.area;
    PointStoreCentroid last = first;
    for (std::size_t i = 1; i < chains_.size(); ++i) {
        last = chains_[i]->Centroid();
        weight += last.area;
        sumX += last.point.Longitude * last.area;
        sumY += last.point.Latitude * last.area;
    }
    // When the weights sum to zero (all areas zero, or areas cancelling), the last chain's own
    // centroid is returned.
    if (weight == 0)
        return last.point;

    // A sum that overflowed cannot be averaged: fall back to a point that is surely on the shape.
    const long double x = sumX / weight;
    const long double y = sumY / weight;
    const auto outOfRange = [](long double value) {
        return !std::isfinite(value) || std::fabs(value) > std::numeric_limits<std::int32_t>::max();
    };
    if (outOfRange(x) || outOfRange(y)) {
        const TGPointStore& chain0 = *chains_.front();
        return chain0.Count() > 0 ? chain0.GetPoint(0) : TGPointLL{};
    }
    return {RoundToInt32(x), RoundToInt32(y), 0};
}

std::int64_t TGChainStore::MemorySize() const
{
    // This adds the store object itself to each chain's reported size.
    std::int64_t size = sizeof(TGChainStore);
    for (const auto& chain : chains_)
        size += chain->MemorySize();
    return size;
}

}  // namespace orvane::engine
