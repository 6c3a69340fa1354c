#pragma once

// A paged B-tree object. The storage creates, clears and frees its pages; nothing inserts into
// it or searches it yet, so its entries are only followed to free child pages.

#include "engine/core/sdb/page_cache.h"
#include "engine/core/sdb/sdb_object.h"

namespace orvane::engine {

// A locked B-tree page: an entry count, a reserved word, then 12-byte entries whose first word
// is the child page.
class TGBTreePage : public TGPage {
public:
    TGBTreePage(TGPageCache& cache, std::uint32_t pageId) : TGPage(cache, pageId) {}

    std::uint32_t EntryCount() const { return Get<std::uint32_t>(0); }
    void SetEntryCount(std::uint32_t count) { Set<std::uint32_t>(0, count); }
    void SetReserved(std::uint32_t value) { Set<std::uint32_t>(4, value); }
    // Entry i counts from 1.
    std::uint32_t Child(std::uint32_t entry) const { return Get<std::uint32_t>(12 * entry - 4); }
};

class TGBTreeIndex : public TGSDBObject {
public:
    static constexpr std::uint32_t kMagic = 0x42540000;

    TGBTreeIndex(TGSDBSysRoot& root, const std::string& name) : TGSDBObject(root, name) {}
    ~TGBTreeIndex() override { FlushOnDestruction(); }

    const char* ClassName() const override { return "TGBTreeIndex"; }
    void LoadHeader(ByteReader& reader) override;
    void SaveHeader(ByteWriter& writer) override;
    void Clear() override;
    void DumpXML(TGXML_Element& element) override;

    std::uint32_t NewPage();
    // Frees a page and, first, every page below it.
    void FreePages(std::uint32_t pageId);

    std::uint32_t RootPage() const { return rootPage_; }
    std::uint32_t Depth() const { return depth_; }
    std::uint32_t PageCount() const { return pageCount_; }
    std::uint32_t ItemCount() const { return itemCount_; }

private:
    TGPageCache& Cache() const;

    std::uint32_t magic_ = kMagic;
    std::uint32_t rootPage_ = 0;
    std::uint32_t depth_ = 1;
    std::uint32_t pageCount_ = 0;
    std::uint32_t itemCount_ = 0;
};

}  // namespace orvane::engine
