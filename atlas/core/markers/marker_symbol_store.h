#pragma once

// TMarkerSymbolStore: the symbols one rebuild of a marker set makes, built side by side in blocks
// instead of one allocation each (a place marker set of a million markers makes a million).
//
// Ownership: the store is counted. Its set holds one reference until the next rebuild or until
// the set goes, and every reference to one of its symbols (the layer's object source, the map's
// hint, labels queued for a frame) counts for the whole store. The store frees itself, and every
// symbol in it, when the last reference goes, so a symbol held after its set was rebuilt stays
// valid: the set detached it first, and it draws nothing.
//
// The store also numbers the states of the time window its symbols are shown in, so that each
// symbol tells by one number whether what it worked out for the window still holds.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "atlas/core/markers/marker_place.h"
#include "engine/core/base/interfaced.h"

namespace orvane::engine {
class TGLayer;
}

namespace orvane::atlas {

class TMarkerSymbol;
class TOVMarker;

// What decides which of a set's symbols and lines show: the list's time window, the user's
// choice about undated events and the set's span.
struct TMarkerWindow {
    std::int32_t FilterMinYear;
    std::int32_t FilterMaxYear;
    bool ShowNoDates;
    std::int32_t SetMinYear;
    std::int32_t SetMaxYear;
    bool operator==(const TMarkerWindow&) const = default;
};

class TMarkerSymbolStore {
public:
    // An empty store.
    static engine::TGRef<TMarkerSymbolStore> Create() { return engine::TGRef<TMarkerSymbolStore>(new TMarkerSymbolStore); }
    TMarkerSymbolStore(const TMarkerSymbolStore&) = delete;
    TMarkerSymbolStore& operator=(const TMarkerSymbolStore&) = delete;

    int AddRef() noexcept { return ++references_; }
    // Frees the store and its symbols when the count reaches 0.
    int Release() noexcept;

    // A new symbol in the store, in no layer yet.
    TMarkerSymbol& Make(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID, const TMarkerPlace& place);
    std::size_t Count() const { return count_; }
    // Calls `visit` with every symbol of the store, in the order they were made.
    void ForEach(const std::function<void(TMarkerSymbol&)>& visit);

    // A number for the window `now`, the same as long as the window stays the same and never 0.
    std::uint32_t WindowGeneration(const TMarkerWindow& now);

private:
    struct Block {
        TMarkerSymbol* Symbols;
        std::size_t Capacity;
        std::size_t Used;
    };
    // The first block holds this many symbols, each next one twice as many up to the largest.
    static constexpr std::size_t kFirstBlock = 16;
    static constexpr std::size_t kLargestBlock = 4096;

    TMarkerSymbolStore() = default;
    // Destroys the symbols, the last made first.
    ~TMarkerSymbolStore();

    std::atomic<int> references_{0};
    std::vector<Block> blocks_;
    std::size_t count_ = 0;
    std::optional<TMarkerWindow> window_;
    std::uint32_t generation_ = 0;
};

}  // namespace orvane::atlas
