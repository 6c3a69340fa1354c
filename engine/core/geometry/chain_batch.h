#pragma once

// TGChainBatch: the one chain of each of many small map objects that are drawn one after another
// the same way, gathered so that the points of all of them are projected in one call and the
// set-up of a projection and of a drawing call is paid once a batch instead of once an object.
// It points at the chains (their owners must outlive it) and holds a copy of their points.

#include <algorithm>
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

    // The number of points of a chain: two or three coordinates a point, told apart without
    // dividing by the stride.
    static std::size_t PointCount(const TGPointStore& chain)
    {
        const std::size_t coordinates = chain.Coordinates().size();
        return chain.Stride() == 3 ? coordinates / 3 : coordinates / 2;
    }

    // Takes the chain of an object whose store holds just it; its points are copied as
    // TGPointStore::CopyPoints copies them.
    void Add(const TGChainStore& chains, const TGPointStore& chain, const TGMER& mer)
    {
        Add(chains, chain, mer, PointCount(chain));
    }
    // The same for a chain whose PointCount is known already.
    void Add(const TGChainStore& chains, const TGPointStore& chain, const TGMER& mer, std::size_t count)
    {
        const std::size_t first = pointCount_;
        if (first + count > pointRoom_)
            growPoints(first + count);
        if (entryCount_ == entryRoom_)
            growEntries();
        const std::int32_t* from = chain.Coordinates().data();
        TGPointLL* to = points_.data() + first;
        if (chain.Stride() == 3) {
            for (std::size_t i = 0; i < count; ++i, from += 3)
                to[i] = {from[0], from[1], from[2]};
        } else if (count == 2) {
            // Most chains batched are lines.
            to[0] = {from[0], from[1], 0};
            to[1] = {from[2], from[3], 0};
        } else {
            for (std::size_t i = 0; i < count; ++i, from += 2)
                to[i] = {from[0], from[1], 0};
        }
        pointCount_ = first + count;
        entries_[entryCount_++] = {&chains, &chain, mer, first, count};
    }
    void Clear()
    {
        entryCount_ = 0;
        pointCount_ = 0;
    }
    bool Empty() const { return entryCount_ == 0; }
    std::size_t Size() const { return entryCount_; }
    std::span<const Entry> Entries() const { return std::span<const Entry>(entries_).first(entryCount_); }
    // Every chain's points, one chain after the other.
    std::span<const TGPointLL> Points() const { return std::span<const TGPointLL>(points_).first(pointCount_); }
    std::span<const TGPointLL> PointsOf(const Entry& entry) const
    {
        return std::span<const TGPointLL>(points_).subspan(entry.First, entry.Count);
    }

private:
    void growPoints(std::size_t least)
    {
        points_.resize(std::max(least, 2 * points_.size()));
        pointRoom_ = points_.size();
    }
    void growEntries()
    {
        entries_.resize(std::max<std::size_t>(64, 2 * entries_.size()));
        entryRoom_ = entries_.size();
    }

    // Both grow and never shrink: a batch is filled and emptied many times a frame, and filling
    // writes in place without a size check for every point. Their sizes are kept beside them,
    // so that no size is worked out of the arrays' ends for each chain added.
    std::vector<Entry> entries_;
    std::size_t entryCount_ = 0;
    std::size_t entryRoom_ = 0;
    std::vector<TGPointLL> points_;
    std::size_t pointCount_ = 0;
    std::size_t pointRoom_ = 0;
};

}  // namespace orvane::engine
