#pragma once

// A bounded set of map objects by object id: the database's read cache of raster objects and its
// cache of objects being edited. Entry 0 is never used, so a cache of N entries holds N - 1
// objects; ids hash into 17 buckets, and when full, each bucket gives up the entry it used
// longest ago.

#include "engine/core/base/interfaced.h"
#include "engine/core/objects/map_object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvane::engine {

class TGMapObjectCache {
public:
    static constexpr std::size_t kBuckets = 17;
    static constexpr std::size_t kDefaultSize = 128;

    TGMapObjectCache() { SetSize(kDefaultSize); }

    std::size_t Size() const { return entries_.size(); }
    std::size_t Count() const { return count_; }
    std::int64_t UsedBytes() const { return usedBytes_; }

    IGMapPoint* Find(TGObjectID id);
    // Raises "Already in cache" when an object of that id is held.
    void Add(TGObjectID id, TGRef<IGMapPoint> object);
    void Remove(TGObjectID id);
    // Removes every object for which `belongs` answers true.
    void RemoveIf(const std::function<bool(IGMapPoint&)>& belongs);
    void Clear();
    void SetSize(std::size_t size);
    // Calls `visit` with each held object until it sets `stop`.
    void ForEach(const std::function<void(TGObjectID id, IGMapPoint& object, bool& stop)>& visit);

private:
    struct Entry {
        TGObjectID id = 0;
        TGRef<IGMapPoint> object;
        std::uint32_t stamp = 0;
    };

    void Release(std::size_t index);
    void Evict();
    std::size_t TakeFree();

    std::vector<Entry> entries_;
    std::array<std::vector<std::size_t>, kBuckets> buckets_;
    std::vector<std::size_t> free_;
    std::uint32_t nextStamp_ = 0;
    std::int64_t usedBytes_ = 0;
    std::size_t count_ = 0;
};

}  // namespace orvane::engine
