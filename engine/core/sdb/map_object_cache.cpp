/*
 * Holds map objects in a fixed array of entries, with a free list of unused indexes and 17 buckets
 * of indexes keyed by id modulo 17. Find and Add hash the id to its bucket and scan it, and each
 * hit or insert takes the next value of a running stamp counter. Add evicts when the objects' data
 * exceeds 1024 bytes per entry or no entry is free. Eviction frees the lowest-stamped entry of
 * each non-empty bucket, so up to 17 at once. Entry 0 never joins the free list, so a size of 0 or
 * 1 turns the cache off.
 */
#include "engine/core/sdb/map_object_cache.h"

#include "engine/core/base/exception.h"

#include <algorithm>

namespace orvane::engine {

IGMapPoint* TGMapObjectCache::Find(TGObjectID id)
{
    if (entries_.size() <= 1)
        return nullptr;
    for (const std::size_t index : buckets_[id % kBuckets]) {
        if (entries_[index].id == id) {
            entries_[index].stamp = nextStamp_++;
            return entries_[index].object.get();
        }
    }
    return nullptr;
}

void TGMapObjectCache::Add(TGObjectID id, TGRef<IGMapPoint> object)
{
    if (entries_.size() <= 1 || !object)
        return;
    for (const std::size_t index : buckets_[id % kBuckets])
        if (entries_[index].id == id)
            throw EGException("Already in cache");
    // The byte limit grows with the size: with 128 entries, eviction starts once more than 131072
    // bytes are held.
    if (usedBytes_ > static_cast<std::int64_t>(entries_.size()) * 1024)
        Evict();
    const std::size_t index = TakeFree();
    Entry& entry = entries_[index];
    entry.id = id;
    entry.object = std::move(object);
    entry.stamp = nextStamp_++;
    ++count_;
    usedBytes_ += entry.object->DataSize();
    buckets_[id % kBuckets].push_back(index);
}

std::size_t TGMapObjectCache::TakeFree()
{
    // When no entry is free, every entry from 1 up is held, so some bucket is non-empty and Evict
    // frees at least one.
    if (free_.empty())
        Evict();
    const std::size_t index = free_.back();
    free_.pop_back();
    return index;
}

void TGMapObjectCache::Release(std::size_t index)
{
    Entry& entry = entries_[index];
    auto& bucket = buckets_[entry.id % kBuckets];
    bucket.erase(std::find(bucket.begin(), bucket.end(), index));
    if (entry.object)
        usedBytes_ -= entry.object->DataSize();
    // Resetting the entry drops the cache's reference to the object.
    entry = {};
    free_.push_back(index);
    --count_;
}

void TGMapObjectCache::Evict()
{
    for (auto& bucket : buckets_) {
        if (bucket.empty())
            continue;
        // The lowest stamp is the entry found or added longest ago in this bucket.
        const auto oldest = std::min_element(bucket.begin(), bucket.end(), [this](std::size_t a, std::size_t b) {
            return entries_[a].stamp < entries_[b].stamp;
        });
        Release(*oldest);
    }
}

void TGMapObjectCache::Remove(TGObjectID id)
{
    for (const std::size_t index : buckets_[id % kBuckets]) {
        if (entries_[index].id == id) {
            Release(index);
            return;
        }
    }
}

void TGMapObjectCache::RemoveIf(const std::function<bool(IGMapPoint&)>& belongs)
{
    // Release leaves the array's length unchanged, so the scan can go on past a removed entry.
    for (std::size_t index = 1; index < entries_.size(); ++index)
        if (entries_[index].object && belongs(*entries_[index].object))
            Release(index);
}

void TGMapObjectCache::Clear()
{
    for (auto& entry : entries_)
        entry = {};
    for (auto& bucket : buckets_)
        bucket.clear();
    free_.clear();
    // Taken from the back, so entry 1 is used first.
    for (std::size_t index = entries_.size(); index-- > 1;)
        free_.push_back(index);
    count_ = 0;
    usedBytes_ = 0;
    nextStamp_ = 0;
}

void TGMapObjectCache::SetSize(std::size_t size)
{
    // The first Clear empties buckets and the free list, which may hold indexes the resize cuts
    // off; the second rebuilds the free list for the new size.
    Clear();
    entries_.resize(size);
    Clear();
}

void TGMapObjectCache::ForEach(const std::function<void(TGObjectID id, IGMapPoint& object, bool& stop)>& visit)
{
    bool stop = false;
    // Visits in entry order, not stamp order; `stop` is checked after each call.
    for (std::size_t index = 1; index < entries_.size() && !stop; ++index)
        if (entries_[index].object)
            visit(entries_[index].id, *entries_[index].object, stop);
}

}  // namespace orvane::engine
