/*
 * Makes symbols in place at the end of the last block, where they never move, and destroys them
 * all, last made first, when the shared count reaches zero; it also turns each change of the time
 * window into a new nonzero number.
 */
#include "atlas/core/markers/marker_symbol_store.h"

#include <algorithm>
#include <memory>

#include "atlas/core/markers/marker_symbol.h"

namespace orvane::atlas {

int TMarkerSymbolStore::Release() noexcept
{
    const int count = --references_;
    if (count == 0)
        delete this;
    return count;
}

TMarkerSymbolStore::~TMarkerSymbolStore()
{
    std::allocator<TMarkerSymbol> allocator;
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
        // Only the first Used slots of a block were ever constructed.
        for (std::size_t at = block->Used; at > 0; --at)
            std::destroy_at(block->Symbols + at - 1);
        allocator.deallocate(block->Symbols, block->Capacity);
    }
}

TMarkerSymbol& TMarkerSymbolStore::Make(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID,
                                        const TMarkerPlace& place)
{
    if (blocks_.empty() || blocks_.back().Used == blocks_.back().Capacity) {
        const std::size_t capacity = blocks_.empty() ? kFirstBlock : std::min(kLargestBlock, 2 * blocks_.back().Capacity);
        // Room for the block entry is made before its memory is taken, so push_back cannot throw
        // and leave that memory unowned.
        if (blocks_.size() == blocks_.capacity())
            blocks_.reserve(std::max<std::size_t>(8, 2 * blocks_.capacity()));
        blocks_.push_back({std::allocator<TMarkerSymbol>().allocate(capacity), capacity, 0});
    }
    Block& block = blocks_.back();
    TMarkerSymbol* symbol = std::construct_at(block.Symbols + block.Used, marker, layer, presenterID, place, this);
    // Counted only after the constructor returns, so a throwing constructor leaves no slot for the
    // destructor to destroy.
    ++block.Used;
    ++count_;
    return *symbol;
}

void TMarkerSymbolStore::ForEach(const std::function<void(TMarkerSymbol&)>& visit)
{
    for (const Block& block : blocks_)
        for (std::size_t at = 0; at < block.Used; ++at)
            visit(block.Symbols[at]);
}

std::uint32_t TMarkerSymbolStore::WindowGeneration(const TMarkerWindow& now)
{
    if (window_ != now) {
        window_ = now;
        // 0 means worked out for no window, so a wrap skips it.
        if (++generation_ == 0)
            generation_ = 1;
    }
    return generation_;
}

}  // namespace orvane::atlas
