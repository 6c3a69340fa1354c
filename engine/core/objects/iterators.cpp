/*
 * Both walks resolve ids through the source one at a time. TGIterator asks the source for the id
 * after the current one, and TGListIterator moves an index over its own ids in either direction. A
 * null object ends either walk.
 */
#include "engine/core/objects/iterators.h"

#include <algorithm>

#include "engine/core/objects/object_source.h"

namespace orvane::engine {

TGMapObjectRef TGIterator::First()
{
    currentID_ = source_.FirstID();
    return source_.ObjectByID(currentID_);
}

TGMapObjectRef TGIterator::Next()
{
    currentID_ = source_.NextID(currentID_);
    return source_.ObjectByID(currentID_);
}

int TGIterator::Count()
{
    int count = 0;
    // This loop moves the walk's current id along and stops at the first null object.
    for (TGMapObjectRef object = First(); object; object = Next())
        ++count;
    return count;
}

TGMapObjectRef TGListIterator::First()
{
    cursor_ = 0;
    return Next();
}

TGMapObjectRef TGListIterator::Next()
{
    if (cursor_ < 0 || cursor_ >= static_cast<std::int64_t>(ids_.size()))
        return nullptr;
    return Source().ObjectByID(ids_[static_cast<std::size_t>(cursor_++)]);
}

TGMapObjectRef TGListIterator::Last()
{
    // With 3 ids the cursor becomes 2. Prior hands out ids[2] and leaves the cursor at 1; after
    // ids[0] it is -1, so the next call gives null.
    cursor_ = static_cast<std::int64_t>(ids_.size()) - 1;
    return Prior();
}

TGMapObjectRef TGListIterator::Prior()
{
    if (cursor_ < 0 || cursor_ >= static_cast<std::int64_t>(ids_.size()))
        return nullptr;
    return Source().ObjectByID(ids_[static_cast<std::size_t>(cursor_--)]);
}

bool TGListIterator::Contains(TGObjectID id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }

}  // namespace orvane::engine
