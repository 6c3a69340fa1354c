#pragma once

// The one cache of decoded tiles of multi-resolution images in the process: at most 256 tiles,
// the most recently used first, the least recently used dropped first. Keys name a level's
// source and a tile's offset. Shut-down (and tests) empty it with Clear.

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/render/bitmap.h"

namespace orvane::engine {

class TGRasterTileCache {
public:
    static constexpr std::size_t kCapacity = 256;

    static TGRasterTileCache& Instance();

    // The tile under the key, moved to the front; nullptr when it is not cached.
    std::shared_ptr<TGBitmap> Find(const std::string& key);
    // Puts the tile at the front, dropping the least recently used past the capacity.
    void Add(const std::string& key, std::shared_ptr<TGBitmap> tile);
    void Clear();
    std::size_t Count() const { return order_.size(); }
    // The keys, most recently used first.
    std::vector<std::string> Keys() const;

private:
    using Entry = std::pair<std::string, std::shared_ptr<TGBitmap>>;
    std::list<Entry> order_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

// Empties the tile cache: called when the engine shuts down.
void ShutDownRasterTiles();

}  // namespace orvane::engine
