#pragma once

// The spatial index of a layer: a paged R-tree over the rectangles of its objects. Each node is
// one page of the database file; leaves list (rectangle, object id), internal nodes list
// (rectangle of the child, child page). Searches take a size filter so that a view drawn at a
// small scale skips whole subtrees of objects smaller than a pixel.

#include "engine/core/geometry/mer.h"
#include "engine/core/sdb/page_cache.h"
#include "engine/core/sdb/sdb_object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvane::engine {

// Called with each id found; setting `stop` ends the walk.
using TGSpatialCallback = std::function<void(std::uint32_t id, bool& stop)>;

// What any spatial index of the catalogue offers.
class TGSpatialIndex : public TGSDBObject {
public:
    using TGSDBObject::TGSDBObject;

    // The number of indexed rectangles, or -1 while not yet counted.
    virtual std::int64_t ItemCount() const = 0;
    virtual TGMER GetMER() = 0;
    virtual void Insert(const TGMER& mer, std::uint32_t id) = 0;
    virtual void Delete(const TGMER& mer, std::uint32_t id) = 0;
    // The ids of the rectangles meeting `mer`, skipping those no larger than `sizeFilter` globe
    // units in both directions (0 filters nothing; points are always found).
    virtual void SearchMER(const TGMER& mer, std::int32_t sizeFilter, std::vector<std::uint32_t>& ids) = 0;
    virtual void ForEachInMER(const TGMER& mer, std::int32_t sizeFilter, const TGSpatialCallback& callback) = 0;
};

struct TGRTreeEntry {
    TGMER MER;
    std::uint32_t ID = 0;  // child page in an internal node, object id in a leaf

    friend bool operator==(const TGRTreeEntry&, const TGRTreeEntry&) = default;
};

// A node read out of its page, for the tree's own checks and for tools that verify a tree.
struct TGRTreeNodeImage {
    std::uint32_t ParentPage = 0;
    bool IsLeaf = true;
    std::vector<TGRTreeEntry> Entries;
};

// A locked node page: parent page (uint32), leaf flag (uint8), entry count (uint16 at offset 5),
// then 20-byte entries from offset 7.
class TGRTreeNode : public TGPage {
public:
    static constexpr std::size_t kHeaderSize = 7;
    static constexpr std::size_t kEntrySize = 20;

    TGRTreeNode(TGPageCache& cache, std::uint32_t pageId) : TGPage(cache, pageId) {}

    std::uint32_t ParentPage() const { return Get<std::uint32_t>(0); }
    void SetParentPage(std::uint32_t page) { Set<std::uint32_t>(0, page); }
    bool IsLeaf() const { return Get<std::uint8_t>(4) != 0; }
    void SetIsLeaf(bool leaf) { Set<std::uint8_t>(4, leaf ? 1 : 0); }
    std::uint32_t EntryCount() const { return Get<std::uint16_t>(5); }
    void SetEntryCount(std::uint32_t count) { Set<std::uint16_t>(5, static_cast<std::uint16_t>(count)); }

    TGRTreeEntry Entry(std::uint32_t index) const;
    void SetEntry(std::uint32_t index, const TGRTreeEntry& entry);
    void Append(const TGRTreeEntry& entry);
    void RemoveAt(std::uint32_t index);
    // The index of the entry naming `id`, or EntryCount() when there is none.
    std::uint32_t IndexOf(std::uint32_t id) const;
    std::vector<TGRTreeEntry> Entries() const;
    // Entry 0's rectangle united with each further entry's in order; empty for no entries.
    TGMER NodeMER() const;

private:
    static std::size_t Offset(std::uint32_t index) { return kHeaderSize + kEntrySize * index; }
};

class TGRTreeIndex final : public TGSpatialIndex {
public:
    static constexpr std::uint32_t kMagic = 0x52540001;
    static constexpr std::size_t kHeaderSize = 32;
    // No stored tree is this deep: with the smallest pages a node still has a few entries, and
    // ids are 32 bits. A deeper header is damage.
    static constexpr std::uint32_t kMaxDepth = 32;

    TGRTreeIndex(TGSDBSysRoot& root, const std::string& name);
    ~TGRTreeIndex() override;

    const char* ClassName() const override { return "TGRTreeIndex"; }
    void LoadHeader(ByteReader& reader) override;
    void SaveHeader(ByteWriter& writer) override;
    void Clear() override;
    void DumpXML(TGXML_Element& element) override;

    std::int64_t ItemCount() const override { return itemCount_; }
    TGMER GetMER() override;
    void Insert(const TGMER& mer, std::uint32_t id) override;
    void Delete(const TGMER& mer, std::uint32_t id) override;
    void SearchMER(const TGMER& mer, std::int32_t sizeFilter, std::vector<std::uint32_t>& ids) override;
    void ForEachInMER(const TGMER& mer, std::int32_t sizeFilter, const TGSpatialCallback& callback) override;

    // Replaces the whole contents by `entries`, packed sort-tile-recursive: leaves take neighbours
    // by longitude strips, then latitude, and each level above is packed the same way. Nodes are
    // filled evenly, so each holds at least the minimum the single inserts keep. For builders
    // that write many objects at once; the nodes have the format single inserts write.
    void BulkLoad(std::vector<TGRTreeEntry> entries);

    std::uint32_t RootPage() const { return rootPage_; }
    std::uint32_t PageCount() const { return pageCount_; }
    std::uint32_t Depth() const { return depth_; }
    std::uint32_t MaxEntries() const;
    std::uint32_t MinEntries() const;
    // Reads one node, checking its page id and entry count.
    TGRTreeNodeImage ReadNode(std::uint32_t pageId);

private:
    template <typename Sink>
    class SearchWalk;

    TGPageCache& Cache() const;
    [[noreturn]] void Corrupt(const std::string& what) const;
    void CheckPageId(std::uint32_t pageId) const;
    // Locks a node after checking its page id and entry count.
    TGRTreeNode OpenNode(std::uint32_t pageId);

    std::uint32_t NewNode();
    void EnsureRoot();
    void InsertEntry(const TGMER& mer, std::uint32_t id);
    std::uint32_t ChooseLeaf(const TGMER& mer);
    std::uint32_t SplitNode(std::uint32_t nodeId, const TGRTreeEntry& extra);
    void AdjustTree(std::uint32_t nodeId, std::uint32_t siblingId);
    void GrowRoot(std::uint32_t siblingId);
    std::uint32_t FindLeaf(std::uint32_t nodeId, std::uint32_t level, const TGRTreeEntry& wanted,
                           std::uint32_t& budget);
    void CondenseTree(std::uint32_t leafId);
    void ShrinkRoot();
    // The object entries below a node, children walked in order.
    void CollectLeafEntries(std::uint32_t nodeId, std::vector<TGRTreeEntry>& entries);
    // Frees a node and every node below it, children before their parent.
    void FreeSubtree(std::uint32_t nodeId);
    std::int64_t CountLeafEntries();
    std::uint32_t VisitBudget() const;
    // Writes one level of packed nodes holding `entries` (reordered on the way) and answers the
    // entries naming those nodes for the level above.
    std::vector<TGRTreeEntry> PackLevel(std::vector<TGRTreeEntry>& entries, bool leaves);
    void FillNode(std::uint32_t pageId, const TGRTreeEntry* first, std::size_t count, bool leaf);

    std::uint32_t magic_ = kMagic;
    std::uint32_t rootPage_ = 0;
    std::uint32_t pageCount_ = 0;
    std::uint32_t depth_ = 1;
    std::int64_t itemCount_ = -1;
    bool merValid_ = false;
    TGMER indexMER_;
};

}  // namespace orvane::engine
