#pragma once

// TGChainStore: the chains of one polyline or polygon, one point store per part (islands,
// holes), with their common rectangle and area-weighted centroid and the binary and XML forms.

#include "engine/core/geometry/point_store.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace orvane::engine {

class TGStream;
class TGStreamReader;
class TGStreamWriter;
class TGXML_Element;

// The bits of a chain record's header byte.
namespace ChainStoreFlags {
inline constexpr std::uint8_t StoreHeight = 0x01;
inline constexpr std::uint8_t SeveralChains = 0x02;  // a 16-bit chain count follows
}  // namespace ChainStoreFlags

class TGChainStore : public TGRoot {
public:
    TGChainStore() = default;
    TGChainStore(const TGChainStore& other);
    TGChainStore& operator=(const TGChainStore& other);
    TGChainStore(TGChainStore&&) noexcept = default;
    TGChainStore& operator=(TGChainStore&&) noexcept = default;
    ~TGChainStore() override = default;

    std::string_view ClassName() const override { return "TGChainStore"; }

    std::int32_t Count() const { return static_cast<std::int32_t>(chains_.size()); }
    // Shrinking frees the chains past the new count; growing adds empty chains that take the
    // store's StoreHeight. Throws EGException for a negative count.
    void SetCount(std::int32_t count);

    // The chain at the index; an index at or past Count first grows the store to index + 1.
    TGPointStore& GetChain(std::int32_t index);
    // The chain at an index below Count (throws EGException otherwise).
    const TGPointStore& Chain(std::int32_t index) const;
    // The store's chain when it holds exactly one, else null: asked of every small object drawn.
    const TGPointStore* OnlyChain() const { return chains_.size() == 1 ? chains_.front().get() : nullptr; }
    // Puts the store at the index, growing the store as GetChain does; the chain store owns it
    // from then on and frees the chain that was there. No store means a new empty chain.
    void SetChain(std::int32_t index, std::unique_ptr<TGPointStore> store);
    // Appends the store as the last chain, owned from then on.
    void Add(std::unique_ptr<TGPointStore> store);

    bool StoreHeight() const { return storeHeight_; }
    void SetStoreHeight(bool storeHeight);

    bool AnyPointInMER(const TGMER& mer) const;
    // The union of the rectangles of chain 0 and of every further chain with points.
    TGMER GetMER() const;
    // The area-weighted centroid of all chains; holes wound the other way subtract.
    TGPointLL Centroid() const;

    std::int64_t MemorySize() const;

    // The header byte of the binary record, which the caller writes before WriteChains.
    std::uint8_t HeaderFlags() const;
    // The chain count (when there is more than one chain) and the point record of every chain.
    // Throws EGException for more chains than the 16-bit count holds.
    void WriteChains(TGStreamWriter& writer) const;
    // Reads the chains that follow a header byte, given as `flags`: StoreHeight from bit 0 and
    // the 16-bit count from bit 1, else one chain. A negative count, or one the rest of the
    // stream cannot hold, throws EGException.
    void ReadChains(TGStreamReader& reader, std::uint8_t flags);
    // The whole record: header byte and chains; a record that cannot be written writes nothing.
    // Loading from an empty stream leaves the chains as they are.
    void SaveToStream(TGStream& stream) const;
    void LoadFromStream(TGStream& stream);

    // "StoreHeight" as "T" when set, and one child "Chain" per chain holding its "LL" points.
    void SaveToXML(TGXML_Element& element) const;
    // Replaces the chains with those of the "Chain" children; without an element the store is
    // left as it is.
    void LoadFromXML(const TGXML_Element* element);

private:
    std::unique_ptr<TGPointStore> newChain() const;
    void growTo(std::int32_t count);
    void checkCountFitsRecord() const;

    // Every entry holds a store: an empty chain is created when the entry is, so the chains
    // never have to be created lazily behind a const reader's back.
    std::vector<std::unique_ptr<TGPointStore>> chains_;
    bool storeHeight_ = false;
};

}  // namespace orvane::engine
