/*
 * Keeps a layer's selected object ids in buckets chosen by id modulo 67. count_ stays equal to the
 * ids held, because Add skips duplicates and Remove only counts a real erase. The walk methods
 * move cursor_ over positions 0 to count_, and turn each position into an object through ItemAt
 * and the layer's object source.
 */
#include "engine/core/layers/layer_selection.h"

#include <algorithm>

#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_source.h"

namespace orvane::engine {

void TGLayerSelection::Add(TGObjectID id)
{
    if (Contains(id))
        return;
    // Buckets are made on first use, so an empty slot is null; Remove, listed and ItemAt all skip
    // null buckets.
    std::unique_ptr<Bucket>& bucket = buckets_[bucketOf(id)];
    if (!bucket)
        bucket = std::make_unique<Bucket>();
    bucket->push_back(id);
    ++count_;
}

void TGLayerSelection::Remove(TGObjectID id)
{
    Bucket* bucket = buckets_[bucketOf(id)].get();
    if (!bucket)
        return;
    const auto found = std::find(bucket->begin(), bucket->end(), id);
    if (found == bucket->end())
        return;
    bucket->erase(found);
    --count_;
}

bool TGLayerSelection::listed(TGObjectID id) const
{
    const Bucket* bucket = buckets_[bucketOf(id)].get();
    return bucket && std::find(bucket->begin(), bucket->end(), id) != bucket->end();
}

TGObjectID TGLayerSelection::ItemAt(int index) const
{
    if (index < 0)
        return 0;
    // Example: with 3 ids in the first non-empty bucket and 2 in the next, index 4 passes the
    // first 3 and lands on the second id of the next bucket.
    std::size_t remaining = static_cast<std::size_t>(index);
    for (const std::unique_ptr<Bucket>& bucket : buckets_) {
        if (!bucket)
            continue;
        if (remaining < bucket->size())
            return (*bucket)[remaining];
        remaining -= bucket->size();
    }
    return 0;
}

TGMapObjectRef TGLayerSelection::objectAt(int index) const
{
    return layer_.GetObjectSource().ObjectByID(ItemAt(index));
}

TGMapObjectRef TGLayerSelection::First()
{
    cursor_ = 0;
    return Next();
}

TGMapObjectRef TGLayerSelection::Next()
{
    if (cursor_ >= count_)
        return nullptr;
    return objectAt(cursor_++);
}

TGMapObjectRef TGLayerSelection::Last()
{
    cursor_ = count_;
    return Prior();
}

TGMapObjectRef TGLayerSelection::Prior()
{
    if (cursor_ <= 0)
        return nullptr;
    return objectAt(--cursor_);
}

bool TGLayerSelection::Clear()
{
    if (count_ <= 0)
        return false;
    for (std::unique_ptr<Bucket>& bucket : buckets_)
        bucket.reset();
    count_ = 0;
    return true;
}

}  // namespace orvane::engine
