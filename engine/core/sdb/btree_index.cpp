/*
 * Keeps a B-tree object's header and the lifetime of its pages in the shared page cache.
 * LoadHeader and SaveHeader move five words in the same order. SaveHeader allocates a root first
 * if there is none. NewPage and FreePages keep pageCount_ in step with pages taken from and
 * deleted in the cache, and Clear combines them to leave one empty root.
 */
#include "engine/core/sdb/btree_index.h"

#include "engine/core/sdb/sdb_catalogue.h"
#include "engine/core/xml/xml_element.h"

#include <unordered_set>
#include <vector>

namespace orvane::engine {

TGPageCache& TGBTreeIndex::Cache() const { return Root().Cache(); }

void TGBTreeIndex::LoadHeader(ByteReader& reader)
{
    magic_ = reader.read<std::uint32_t>();
    rootPage_ = reader.read<std::uint32_t>();
    depth_ = reader.read<std::uint32_t>();
    pageCount_ = reader.read<std::uint32_t>();
    itemCount_ = reader.read<std::uint32_t>();
    // One check after all five reads catches a header cut short anywhere.
    if (!reader.ok())
        throw EGException("SDB B-tree " + Name() + " is corrupt: its header is cut short");
}

void TGBTreeIndex::SaveHeader(ByteWriter& writer)
{
    // A root of 0 means no page has been allocated yet.
    if (rootPage_ == 0) {
        rootPage_ = NewPage();
        SetModified();
    }
    magic_ = kMagic;
    writer.write(magic_);
    writer.write(rootPage_);
    writer.write(depth_);
    writer.write(pageCount_);
    writer.write(itemCount_);
}

std::uint32_t TGBTreeIndex::NewPage()
{
    // The entry count and reserved word are set explicitly on the new page.
    const std::uint32_t pageId = Cache().NewZeroPage();
    TGBTreePage page(Cache(), pageId);
    page.SetEntryCount(0);
    page.SetReserved(0);
    ++pageCount_;
    SetModified();
    return pageId;
}

void TGBTreeIndex::FreePages(std::uint32_t pageId)
{
    if (pageId == 0)
        return;
    // Children before their parent, walked with an explicit stack: a damaged tree can be
    // arbitrarily deep or point back at itself.
    const auto corrupt = [this](const std::string& what) {
        throw EGException("SDB B-tree " + Name() + " is corrupt: " + what);
    };
    const std::uint32_t maxEntries = Cache().Capacities().BTreeMaxEntries;
    struct Pending {
        std::uint32_t page;
        bool childrenQueued;
    };
    // Each page is visited twice: first its children are queued above it, then, once they are all
    // gone, it is deleted. Example: root 5 with children 7 and 9 gives [5, 7, 9], then deletes 9,
    // 7, 5.
    std::vector<Pending> stack{{pageId, false}};
    // The root starts in seen, so a child pointing back at it is reported as well.
    std::unordered_set<std::uint32_t> seen{pageId};
    while (!stack.empty()) {
        auto& top = stack.back();
        const std::uint32_t page = top.page;
        if (page >= Cache().Header().PageCount())
            corrupt("page " + std::to_string(page) + " is outside the file");
        if (top.childrenQueued) {
            stack.pop_back();
            Cache().DeletePage(page);
            // The guard keeps a count that is already 0 from wrapping.
            if (pageCount_ > 0)
                --pageCount_;
            SetModified();
            continue;
        }
        top.childrenQueued = true;
        std::vector<std::uint32_t> children;
        {
            // The scope releases the page before its children are pushed or any page is deleted.
            TGBTreePage node(Cache(), page);
            const std::uint32_t count = node.EntryCount();
            if (count > maxEntries)
                corrupt("page " + std::to_string(page) + " claims " + std::to_string(count) + " entries");
            // Entries count from 1, so entry 1's child is the word at offset 8.
            for (std::uint32_t entry = 1; entry <= count; ++entry)
                children.push_back(node.Child(entry));
        }
        for (const auto child : children) {
            if (child == 0)
                continue;
            if (!seen.insert(child).second)
                corrupt("page " + std::to_string(child) + " is reached twice");
            stack.push_back({child, false});
        }
    }
}

void TGBTreeIndex::Clear()
{
    FreePages(rootPage_);
    pageCount_ = 0;
    depth_ = 1;
    rootPage_ = 0;
    // NewPage counts the new root, so pageCount_ ends at 1.
    rootPage_ = NewPage();
    SetModified();
}

void TGBTreeIndex::DumpXML(TGXML_Element& element)
{
    TGSDBObject::DumpXML(element);
    element.SetAttribute("PageCount", std::to_string(pageCount_));
    element.SetAttribute("Depth", std::to_string(depth_));
    element.SetAttribute("ItemCount", std::to_string(itemCount_));
}

}  // namespace orvane::engine
