/*
 * Keeps the cache as a list ordered by use plus a hash map from key to list node; splice moves an
 * entry to the front in constant time without invalidating the map's iterators.
 */
#include "engine/core/objects/raster_tile_cache.h"

namespace orvane::engine {

TGRasterTileCache& TGRasterTileCache::Instance()
{
    static TGRasterTileCache cache;
    return cache;
}

std::shared_ptr<TGBitmap> TGRasterTileCache::Find(const std::string& key)
{
    const auto found = index_.find(key);
    if (found == index_.end())
        return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return found->second->second;
}

void TGRasterTileCache::Add(const std::string& key, std::shared_ptr<TGBitmap> tile)
{
    if (const auto found = index_.find(key); found != index_.end()) {
        // Adding a key already present replaces its tile and moves it to the front, so the count
        // does not grow.
        found->second->second = std::move(tile);
        order_.splice(order_.begin(), order_, found->second);
        return;
    }
    order_.emplace_front(key, std::move(tile));
    index_[key] = order_.begin();
    // Example: the 257th distinct key evicts the entry at the back, whose map entry is erased
    // before the list node it points to.
    while (order_.size() > kCapacity) {
        index_.erase(order_.back().first);
        order_.pop_back();
    }
}

void TGRasterTileCache::Clear()
{
    index_.clear();
    order_.clear();
}

std::vector<std::string> TGRasterTileCache::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(order_.size());
    for (const Entry& entry : order_)
        keys.push_back(entry.first);
    return keys;
}

void ShutDownRasterTiles() { TGRasterTileCache::Instance().Clear(); }

}  // namespace orvane::engine
