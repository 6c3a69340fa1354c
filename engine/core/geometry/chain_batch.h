#pragma once

// TGChainBatch: the one chain of each of many small map objects that are drawn one after another
// the same way, gathered so that the points of all of them are projected in one call and the
// set-up of a projection and of a drawing call is paid once a batch instead of once an object.
// It points at the chains (their owners must outlive it) and holds a copy of their points.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/point_store.h"

namespace orvane::engine {

class TGChainBatch {
public:
    struct Entry {
        const TGChainStore* Chains;  // the object's chains, of which `Chain` is the only one
        const TGPointStore* Chain;
        TGMER MER;                   // the object's rectangle
        std::size_t First;           // where the chain's points start in Points()
        std::size_t Count;
    };

    // Takes the chain of an object whose store holds just it; its points are copied as
    // TGPointStore::CopyPoints copies them.
    void Add(const TGChainStore& chains, const TGPointStore& chain, const TGMER& mer)
    {
        const std::span<const std::int32_t> coordinates = chain.Coordinates();
        const std::size_t stride = chain.Stride();
        const std::size_t first = points_.size();
        const std::size_t count = coordinates.size() / stride;
        for (std::size_t at = 0; at < coordinates.size(); at += stride)
            points_.push_back({coordinates[at], coordinates[at + 1], stride == 3 ? coordinates[at + 2] : 0});
        entries_.push_back({&chains, &chain, mer, first, count});
    }
    void Clear()
    {
        entries_.clear();
        points_.clear();
    }
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    std::span<const Entry> Entries() const { return entries_; }
    // Every chain's points, one chain after the other.
    std::span<const TGPointLL> Points() const { return points_; }
    std::span<const TGPointLL> PointsOf(const Entry& entry) const
    {
        return std::span<const TGPointLL>(points_).subspan(entry.First, entry.Count);
    }

private:
    std::vector<Entry> entries_;
    std::vector<TGPointLL> points_;
};

}  // namespace orvane::engine
