#include "engine/core/sdb/rtree_index.h"

#include "engine/core/geometry/globe_units.h"
#include "engine/core/sdb/sdb_catalogue.h"
#include "engine/core/xml/xml_element.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <limits>
#include <unordered_set>

namespace orvane::engine {
namespace {

// A rectangle's right edge and top as the split's seed choice compares them.
std::int64_t topOf(const TGMER& mer) { return MERTop(mer); }
std::int64_t rightOf(const TGMER& mer) { return MERRight(mer); }

double unionAreaDegrees(const TGMER& a, const TGMER& b)
{
    const TGMER joined = MERUnion(a, b);
    return (joined.Width / static_cast<double>(GUPerDegree)) * (joined.Height / static_cast<double>(GUPerDegree));
}

TGMER readMER(ByteReader& reader)
{
    TGMER mer;
    mer.Left = reader.read<std::int32_t>();
    mer.Bottom = reader.read<std::int32_t>();
    mer.Width = reader.read<std::int32_t>();
    mer.Height = reader.read<std::int32_t>();
    return mer;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Node pages

TGRTreeEntry TGRTreeNode::Entry(std::uint32_t index) const
{
    const std::size_t at = Offset(index);
    TGRTreeEntry entry;
    entry.MER.Left = Get<std::int32_t>(at);
    entry.MER.Bottom = Get<std::int32_t>(at + 4);
    entry.MER.Width = Get<std::int32_t>(at + 8);
    entry.MER.Height = Get<std::int32_t>(at + 12);
    entry.ID = Get<std::uint32_t>(at + 16);
    return entry;
}

void TGRTreeNode::SetEntry(std::uint32_t index, const TGRTreeEntry& entry)
{
    const std::size_t at = Offset(index);
    Set<std::int32_t>(at, entry.MER.Left);
    Set<std::int32_t>(at + 4, entry.MER.Bottom);
    Set<std::int32_t>(at + 8, entry.MER.Width);
    Set<std::int32_t>(at + 12, entry.MER.Height);
    Set<std::uint32_t>(at + 16, entry.ID);
}

void TGRTreeNode::Append(const TGRTreeEntry& entry)
{
    const std::uint32_t count = EntryCount();
    SetEntry(count, entry);
    SetEntryCount(count + 1);
}

void TGRTreeNode::RemoveAt(std::uint32_t index)
{
    const std::uint32_t count = EntryCount();
    for (std::uint32_t i = index + 1; i < count; ++i)
        SetEntry(i - 1, Entry(i));
    SetEntryCount(count - 1);
}

std::uint32_t TGRTreeNode::IndexOf(std::uint32_t id) const
{
    const std::uint32_t count = EntryCount();
    for (std::uint32_t i = 0; i < count; ++i)
        if (Get<std::uint32_t>(Offset(i) + 16) == id)
            return i;
    return count;
}

std::vector<TGRTreeEntry> TGRTreeNode::Entries() const
{
    const std::uint32_t count = EntryCount();
    std::vector<TGRTreeEntry> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        entries.push_back(Entry(i));
    return entries;
}

TGMER TGRTreeNode::NodeMER() const
{
    const std::uint32_t count = EntryCount();
    if (count == 0)
        return {};
    TGMER mer = Entry(0).MER;
    for (std::uint32_t i = 1; i < count; ++i)
        mer = MERUnion(mer, Entry(i).MER);
    return mer;
}

// ---------------------------------------------------------------------------------------------
// The tree

TGRTreeIndex::TGRTreeIndex(TGSDBSysRoot& root, const std::string& name) : TGSpatialIndex(root, name)
{
    GetMER();
}

TGRTreeIndex::~TGRTreeIndex() { FlushOnDestruction(); }

TGPageCache& TGRTreeIndex::Cache() const { return Root().Cache(); }

std::uint32_t TGRTreeIndex::MaxEntries() const { return Cache().Capacities().RTreeMaxEntries; }
std::uint32_t TGRTreeIndex::MinEntries() const { return Cache().Capacities().RTreeMinEntries; }

void TGRTreeIndex::Corrupt(const std::string& what) const
{
    throw EGException("SDB R-tree " + Name() + " is corrupt: " + what);
}

void TGRTreeIndex::CheckPageId(std::uint32_t pageId) const
{
    // Page 0 holds the file header, so no node lives there.
    if (pageId == 0 || pageId >= Cache().Header().PageCount())
        Corrupt("node page " + std::to_string(pageId) + " is outside the file");
}

TGRTreeNode TGRTreeIndex::OpenNode(std::uint32_t pageId)
{
    CheckPageId(pageId);
    TGRTreeNode node(Cache(), pageId);
    if (node.EntryCount() > MaxEntries())
        Corrupt("node page " + std::to_string(pageId) + " claims " + std::to_string(node.EntryCount()) + " entries");
    return node;
}

TGRTreeNodeImage TGRTreeIndex::ReadNode(std::uint32_t pageId)
{
    const TGRTreeNode node = OpenNode(pageId);
    return {node.ParentPage(), node.IsLeaf(), node.Entries()};
}

// A walk may see each node of the tree once; more visits mean pages shared or looping.
std::uint32_t TGRTreeIndex::VisitBudget() const
{
    return std::min(pageCount_, Cache().Header().PageCount()) + 1;
}

void TGRTreeIndex::LoadHeader(ByteReader& reader)
{
    magic_ = reader.read<std::uint32_t>();
    rootPage_ = reader.read<std::uint32_t>();
    pageCount_ = reader.read<std::uint32_t>();
    depth_ = reader.read<std::uint32_t>();
    if (!reader.ok())
        Corrupt("its header is cut short");
    if (depth_ == 0 || depth_ > kMaxDepth)
        Corrupt("depth " + std::to_string(depth_));
    indexMER_ = {};
    if (magic_ >= kMagic) {
        indexMER_ = readMER(reader);
        if (!reader.ok())
            Corrupt("its header is cut short");
    }
    merValid_ = !MERIsEmpty(indexMER_);
    itemCount_ = -1;
}

void TGRTreeIndex::SaveHeader(ByteWriter& writer)
{
    EnsureRoot();
    magic_ = kMagic;
    const TGMER mer = GetMER();
    writer.write(magic_);
    writer.write(rootPage_);
    writer.write(pageCount_);
    writer.write(depth_);
    writer.write(mer.Left);
    writer.write(mer.Bottom);
    writer.write(mer.Width);
    writer.write(mer.Height);
}

void TGRTreeIndex::DumpXML(TGXML_Element& element)
{
    TGSDBObject::DumpXML(element);
    element.SetAttribute("PageCount", std::to_string(pageCount_));
    element.SetAttribute("Depth", std::to_string(depth_));
}

std::uint32_t TGRTreeIndex::NewNode()
{
    const std::uint32_t pageId = Cache().NewZeroPage();
    TGRTreeNode node(Cache(), pageId);
    node.SetIsLeaf(true);
    node.SetEntryCount(0);
    ++pageCount_;
    SetModified();
    return pageId;
}

void TGRTreeIndex::EnsureRoot()
{
    if (rootPage_ != 0)
        return;
    rootPage_ = NewNode();
    depth_ = 1;
    SetModified();
}

void TGRTreeIndex::Clear()
{
    if (rootPage_ != 0)
        FreeSubtree(rootPage_);
    pageCount_ = 0;
    depth_ = 1;
    rootPage_ = 0;
    rootPage_ = NewNode();
    merValid_ = false;
    indexMER_ = {};
    itemCount_ = 0;
    SetModified();
}

TGMER TGRTreeIndex::GetMER()
{
    if (!merValid_ && rootPage_ != 0) {
        indexMER_ = OpenNode(rootPage_).NodeMER();
        merValid_ = true;
        itemCount_ = CountLeafEntries();
    }
    return indexMER_;
}

std::int64_t TGRTreeIndex::CountLeafEntries()
{
    std::int64_t count = 0;
    std::uint32_t budget = VisitBudget();
    // Walked with an explicit stack of (page, level) so a damaged tree cannot recurse deeply.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stack{{rootPage_, 1}};
    while (!stack.empty()) {
        const auto [page, level] = stack.back();
        stack.pop_back();
        if (budget-- == 0)
            Corrupt("its nodes are reached more than once");
        const TGRTreeNode node = OpenNode(page);
        if (node.IsLeaf() != (level == depth_))
            Corrupt("node page " + std::to_string(page) + " is not at the depth the tree has");
        if (node.IsLeaf()) {
            count += node.EntryCount();
            continue;
        }
        for (std::uint32_t i = 0; i < node.EntryCount(); ++i)
            stack.emplace_back(node.Entry(i).ID, level + 1);
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// Insertion

void TGRTreeIndex::Insert(const TGMER& mer, std::uint32_t id)
{
    merValid_ = false;
    InsertEntry(mer, id);
    // Every insertion counts, also one that splits its leaf.
    if (itemCount_ >= 0)
        ++itemCount_;
    SetModified();
}

void TGRTreeIndex::InsertEntry(const TGMER& mer, std::uint32_t id)
{
    EnsureRoot();
    const std::uint32_t leafId = ChooseLeaf(mer);
    bool appended = false;
    {
        TGRTreeNode leaf = OpenNode(leafId);
        if (leaf.EntryCount() < MaxEntries()) {
            leaf.Append({mer, id});
            appended = true;
        }
    }
    const std::uint32_t siblingId = appended ? 0 : SplitNode(leafId, {mer, id});
    AdjustTree(leafId, siblingId);
}

std::uint32_t TGRTreeIndex::ChooseLeaf(const TGMER& mer)
{
    std::uint32_t nodeId = rootPage_;
    for (std::uint32_t level = 1;; ++level) {
        const TGRTreeNode node = OpenNode(nodeId);
        if (node.IsLeaf()) {
            if (level != depth_)
                Corrupt("leaf page " + std::to_string(nodeId) + " is not at the depth the tree has");
            return nodeId;
        }
        if (level >= depth_)
            Corrupt("internal page " + std::to_string(nodeId) + " lies at the leaf level");
        const std::uint32_t count = node.EntryCount();
        if (count == 0)
            Corrupt("internal page " + std::to_string(nodeId) + " has no entries");
        // The criterion is the area of the union itself, the first entry winning ties.
        double best = 1.7e308;
        std::uint32_t chosen = node.Entry(0).ID;
        for (std::uint32_t i = 0; i < count; ++i) {
            const TGRTreeEntry entry = node.Entry(i);
            const double area = unionAreaDegrees(entry.MER, mer);
            if (area < best) {
                best = area;
                chosen = entry.ID;
            }
        }
        nodeId = chosen;
    }
}

namespace {

// The positions of the two seeds: the first goes to the node being split, the second to the new
// one. `nodeMER` is the rectangle of the node before the new entry joined.
std::pair<std::size_t, std::size_t> pickSeeds(const std::vector<TGRTreeEntry>& list, const TGMER& nodeMER)
{
    std::size_t top = 0;
    std::size_t left = 0;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (topOf(list[i].MER) > topOf(list[top].MER))
            top = i;
        if (list[i].MER.Left > list[left].MER.Left)
            left = i;
    }
    const auto leastOther = [&](std::size_t excluded, auto key) {
        std::size_t best = excluded == 0 ? 1 : 0;
        for (std::size_t i = best + 1; i < list.size(); ++i)
            if (i != excluded && key(list[i].MER) < key(list[best].MER))
                best = i;
        return best;
    };
    const std::size_t bottom = leastOther(top, [](const TGMER& mer) { return std::int64_t{mer.Bottom}; });
    const std::size_t right = leastOther(left, rightOf);

    // A node of points on one meridian or one parallel has no width or no height; such a side
    // counts as one globe unit so that the comparison stays defined.
    const double nodeWidth = std::max<std::int32_t>(nodeMER.Width, 1);
    const double nodeHeight = std::max<std::int32_t>(nodeMER.Height, 1);
    const double tallness = list[top].MER.Width / nodeHeight;
    const double wideness = list[right].MER.Height / nodeWidth;
    if (tallness >= wideness)
        return {top, bottom};
    return {left, right};
}

}  // namespace

std::uint32_t TGRTreeIndex::SplitNode(std::uint32_t nodeId, const TGRTreeEntry& extra)
{
    bool isLeaf = true;
    std::vector<TGRTreeEntry> list;
    TGMER nodeMER;
    {
        const TGRTreeNode node = OpenNode(nodeId);
        isLeaf = node.IsLeaf();
        list = node.Entries();
        nodeMER = node.NodeMER();
    }
    list.push_back(extra);

    const std::uint32_t siblingId = NewNode();
    const auto [seedForNode, seedForSibling] = pickSeeds(list, nodeMER);
    {
        TGRTreeNode node(Cache(), nodeId);
        TGRTreeNode sibling(Cache(), siblingId);
        sibling.SetIsLeaf(isLeaf);
        node.SetEntryCount(0);
        node.Append(list[seedForNode]);
        sibling.Append(list[seedForSibling]);
        // The rest alternate by position. The seeds are skipped by position, not by id, so an
        // id listed twice cannot lose its second entry.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i == seedForNode || i == seedForSibling)
                continue;
            if (i % 2 == 1)
                sibling.Append(list[i]);
            else
                node.Append(list[i]);
        }
    }
    if (!isLeaf) {
        const std::vector<TGRTreeEntry> moved = TGRTreeNode(Cache(), siblingId).Entries();
        for (const TGRTreeEntry& entry : moved)
            OpenNode(entry.ID).SetParentPage(siblingId);
    }
    return siblingId;
}

void TGRTreeIndex::AdjustTree(std::uint32_t nodeId, std::uint32_t siblingId)
{
    for (std::uint32_t steps = 0; nodeId != rootPage_; ++steps) {
        if (steps > depth_)
            Corrupt("the parent links of page " + std::to_string(nodeId) + " do not reach the root");
        const std::uint32_t parentId = OpenNode(nodeId).ParentPage();
        const TGMER nodeMER = OpenNode(nodeId).NodeMER();
        std::uint32_t carried = 0;
        bool parentHasRoom = false;
        {
            TGRTreeNode parent = OpenNode(parentId);
            const std::uint32_t at = parent.IndexOf(nodeId);
            if (at == parent.EntryCount())
                Corrupt("page " + std::to_string(parentId) + " does not list its child " + std::to_string(nodeId));
            parent.SetIsLeaf(false);
            parent.SetEntry(at, {nodeMER, nodeId});
            parentHasRoom = parent.EntryCount() < MaxEntries();
            if (siblingId != 0 && parentHasRoom)
                parent.Append({OpenNode(siblingId).NodeMER(), siblingId});
        }
        if (siblingId != 0) {
            if (parentHasRoom) {
                OpenNode(siblingId).SetParentPage(parentId);
            } else {
                const TGRTreeEntry entry{OpenNode(siblingId).NodeMER(), siblingId};
                carried = SplitNode(parentId, entry);
                const bool stayed = OpenNode(parentId).IndexOf(siblingId) != OpenNode(parentId).EntryCount();
                OpenNode(siblingId).SetParentPage(stayed ? parentId : carried);
            }
        }
        siblingId = carried;
        nodeId = parentId;
    }
    if (siblingId != 0)
        GrowRoot(siblingId);
}

void TGRTreeIndex::GrowRoot(std::uint32_t siblingId)
{
    const std::uint32_t oldRoot = rootPage_;
    const std::uint32_t newRoot = NewNode();
    const TGMER oldMER = OpenNode(oldRoot).NodeMER();
    const TGMER siblingMER = OpenNode(siblingId).NodeMER();
    {
        TGRTreeNode root(Cache(), newRoot);
        root.SetIsLeaf(false);
        root.Append({oldMER, oldRoot});
        root.Append({siblingMER, siblingId});
    }
    OpenNode(oldRoot).SetParentPage(newRoot);
    OpenNode(siblingId).SetParentPage(newRoot);
    rootPage_ = newRoot;
    ++depth_;
    if (depth_ > kMaxDepth)
        Corrupt("it grew past " + std::to_string(kMaxDepth) + " levels");
    SetModified();
}

// ---------------------------------------------------------------------------------------------
// Deletion

void TGRTreeIndex::Delete(const TGMER& mer, std::uint32_t id)
{
    merValid_ = false;
    if (rootPage_ == 0)
        return;
    std::uint32_t budget = VisitBudget();
    const TGRTreeEntry wanted{mer, id};
    const std::uint32_t leafId = FindLeaf(rootPage_, 1, wanted, budget);
    if (leafId == 0)
        return;
    {
        TGRTreeNode leaf = OpenNode(leafId);
        const auto entries = leaf.Entries();
        const auto found = std::find(entries.begin(), entries.end(), wanted);
        leaf.RemoveAt(static_cast<std::uint32_t>(found - entries.begin()));
    }
    if (itemCount_ > 0)
        --itemCount_;
    CondenseTree(leafId);
    ShrinkRoot();
    SetModified();
}

std::uint32_t TGRTreeIndex::FindLeaf(std::uint32_t nodeId, std::uint32_t level, const TGRTreeEntry& wanted,
                                     std::uint32_t& budget)
{
    if (budget-- == 0)
        Corrupt("its nodes are reached more than once");
    if (level > depth_)
        Corrupt("page " + std::to_string(nodeId) + " lies below the leaf level");
    std::vector<TGRTreeEntry> entries;
    bool isLeaf = false;
    {
        const TGRTreeNode node = OpenNode(nodeId);
        isLeaf = node.IsLeaf();
        entries = node.Entries();
    }
    if (isLeaf)
        return std::find(entries.begin(), entries.end(), wanted) != entries.end() ? nodeId : 0;
    for (const TGRTreeEntry& entry : entries)
        if (MERIntersects(entry.MER, wanted.MER))
            if (const std::uint32_t leaf = FindLeaf(entry.ID, level + 1, wanted, budget); leaf != 0)
                return leaf;
    return 0;
}

void TGRTreeIndex::CondenseTree(std::uint32_t leafId)
{
    std::vector<std::uint32_t> eliminated;
    std::uint32_t nodeId = leafId;
    for (std::uint32_t steps = 0; nodeId != rootPage_; ++steps) {
        if (steps > depth_)
            Corrupt("the parent links of page " + std::to_string(nodeId) + " do not reach the root");
        std::uint32_t parentId = 0;
        std::uint32_t count = 0;
        TGMER nodeMER;
        {
            const TGRTreeNode node = OpenNode(nodeId);
            parentId = node.ParentPage();
            count = node.EntryCount();
            nodeMER = node.NodeMER();
        }
        TGRTreeNode parent = OpenNode(parentId);
        const std::uint32_t at = parent.IndexOf(nodeId);
        if (at == parent.EntryCount())
            Corrupt("page " + std::to_string(parentId) + " does not list its child " + std::to_string(nodeId));
        if (count < MinEntries()) {
            parent.RemoveAt(at);
            eliminated.push_back(nodeId);
        } else {
            parent.SetEntry(at, {nodeMER, nodeId});
        }
        nodeId = parentId;
    }
    {
        // A root left without entries can only take new ones as a leaf.
        TGRTreeNode root = OpenNode(rootPage_);
        if (!root.IsLeaf() && root.EntryCount() == 0) {
            root.SetIsLeaf(true);
            depth_ = 1;
        }
    }
    for (const std::uint32_t removed : eliminated) {
        std::vector<TGRTreeEntry> orphans;
        CollectLeafEntries(removed, orphans);
        for (const TGRTreeEntry& orphan : orphans)
            InsertEntry(orphan.MER, orphan.ID);
        FreeSubtree(removed);
    }
}

void TGRTreeIndex::ShrinkRoot()
{
    std::uint32_t child = 0;
    {
        const TGRTreeNode root = OpenNode(rootPage_);
        if (root.IsLeaf() || root.EntryCount() != 1)
            return;
        child = root.Entry(0).ID;
    }
    CheckPageId(child);
    Cache().DeletePage(rootPage_);
    if (pageCount_ > 0)
        --pageCount_;
    rootPage_ = child;
    OpenNode(child).SetParentPage(0);
    if (depth_ > 1)
        --depth_;
    SetModified();
}

void TGRTreeIndex::CollectLeafEntries(std::uint32_t nodeId, std::vector<TGRTreeEntry>& entries)
{
    std::uint32_t budget = VisitBudget();
    std::vector<std::uint32_t> stack{nodeId};
    while (!stack.empty()) {
        const std::uint32_t page = stack.back();
        stack.pop_back();
        if (budget-- == 0)
            Corrupt("its nodes are reached more than once");
        const TGRTreeNode node = OpenNode(page);
        auto nodeEntries = node.Entries();
        if (node.IsLeaf()) {
            entries.insert(entries.end(), nodeEntries.begin(), nodeEntries.end());
            continue;
        }
        // Pushed in reverse so that children are walked in order.
        for (auto it = nodeEntries.rbegin(); it != nodeEntries.rend(); ++it)
            stack.push_back(it->ID);
    }
}

void TGRTreeIndex::FreeSubtree(std::uint32_t nodeId)
{
    struct Pending {
        std::uint32_t page;
        bool childrenQueued;
    };
    std::vector<Pending> stack{{nodeId, false}};
    std::unordered_set<std::uint32_t> seen{nodeId};
    while (!stack.empty()) {
        auto& top = stack.back();
        const std::uint32_t page = top.page;
        if (top.childrenQueued) {
            stack.pop_back();
            Cache().DeletePage(page);
            if (pageCount_ > 0)
                --pageCount_;
            SetModified();
            continue;
        }
        top.childrenQueued = true;
        std::vector<TGRTreeEntry> children;
        {
            const TGRTreeNode node = OpenNode(page);
            if (!node.IsLeaf())
                children = node.Entries();
        }
        for (const TGRTreeEntry& child : children) {
            CheckPageId(child.ID);
            if (!seen.insert(child.ID).second)
                Corrupt("page " + std::to_string(child.ID) + " is reached twice");
            stack.push_back({child.ID, false});
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Bulk loading

namespace {

// Twice a rectangle's centre, as sort keys; a centre east of 180 degrees counts from 180 W.
std::int64_t longitudeKey(const TGMER& mer)
{
    const std::int64_t key = 2 * std::int64_t{mer.Left} + mer.Width;
    return key > 2 * std::int64_t{GU180Degrees} ? key - 2 * std::int64_t{GU360Degrees} : key;
}

std::int64_t latitudeKey(const TGMER& mer) { return 2 * std::int64_t{mer.Bottom} + mer.Height; }

template <typename Key>
void sortByKey(std::vector<TGRTreeEntry>::iterator begin, std::vector<TGRTreeEntry>::iterator end, Key key)
{
    // Ids break ties so that the same entries always pack the same way.
    std::sort(begin, end, [key](const TGRTreeEntry& a, const TGRTreeEntry& b) {
        const std::int64_t keyA = key(a.MER);
        const std::int64_t keyB = key(b.MER);
        return keyA != keyB ? keyA < keyB : a.ID < b.ID;
    });
}

}  // namespace

void TGRTreeIndex::BulkLoad(std::vector<TGRTreeEntry> entries)
{
    Clear();
    const auto total = static_cast<std::int64_t>(entries.size());
    bool leaves = true;
    while (entries.size() > MaxEntries()) {
        entries = PackLevel(entries, leaves);
        leaves = false;
        if (++depth_ > kMaxDepth)
            Corrupt("it grew past " + std::to_string(kMaxDepth) + " levels");
    }
    FillNode(rootPage_, entries.data(), entries.size(), leaves);
    itemCount_ = total;
    merValid_ = false;
    SetModified();
}

std::vector<TGRTreeEntry> TGRTreeIndex::PackLevel(std::vector<TGRTreeEntry>& entries, bool leaves)
{
    const std::size_t count = entries.size();
    const std::size_t maxEntries = MaxEntries();
    const std::size_t nodes = (count + maxEntries - 1) / maxEntries;
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(nodes))));
    // Entries are spread evenly: node k holds count / nodes of them, one more for the first
    // count % nodes nodes. Strips take whole nodes the same way.
    const auto nodeSize = [&](std::size_t k) { return count / nodes + (k < count % nodes ? 1 : 0); };

    sortByKey(entries.begin(), entries.end(), longitudeKey);
    std::vector<TGRTreeEntry> above;
    above.reserve(nodes);
    std::size_t node = 0;
    auto begin = entries.begin();
    for (std::size_t slice = 0; slice < slices; ++slice) {
        const std::size_t sliceNodes = nodes / slices + (slice < nodes % slices ? 1 : 0);
        std::size_t sliceCount = 0;
        for (std::size_t k = node; k < node + sliceNodes; ++k)
            sliceCount += nodeSize(k);
        sortByKey(begin, begin + static_cast<std::ptrdiff_t>(sliceCount), latitudeKey);
        for (std::size_t k = node; k < node + sliceNodes; ++k) {
            const std::size_t size = nodeSize(k);
            const std::uint32_t pageId = NewNode();
            FillNode(pageId, &*begin, size, leaves);
            above.push_back({TGRTreeNode(Cache(), pageId).NodeMER(), pageId});
            begin += static_cast<std::ptrdiff_t>(size);
        }
        node += sliceNodes;
    }
    return above;
}

void TGRTreeIndex::FillNode(std::uint32_t pageId, const TGRTreeEntry* first, std::size_t count, bool leaf)
{
    {
        TGRTreeNode node(Cache(), pageId);
        node.SetIsLeaf(leaf);
        for (std::size_t i = 0; i < count; ++i)
            node.SetEntry(static_cast<std::uint32_t>(i), first[i]);
        node.SetEntryCount(static_cast<std::uint32_t>(count));
    }
    if (!leaf)
        for (std::size_t i = 0; i < count; ++i)
            TGRTreeNode(Cache(), first[i].ID).SetParentPage(pageId);
}

// ---------------------------------------------------------------------------------------------
// Searches

namespace {

// The test MERIntersects makes, on fields read straight from a page, with the window's
// longitude spans (two when it crosses the 180-degree meridian) worked out once per search.
class WindowTest {
public:
    explicit WindowTest(const TGMER& window) : bottom_(window.Bottom), top_(MERTop(window))
    {
        const std::int64_t right = MERRight(window);
        if (right > GU180Degrees)
            spans_ = {{{window.Left, GU180Degrees}, {-std::int64_t{GU180Degrees}, right - GU360Degrees}}};
        else
            spans_ = {{{window.Left, right}, {window.Left, right}}};
        plain_ = -std::int64_t{GU180Degrees} <= window.Left && window.Left <= right && right <= GU180Degrees;
        crossingEast_ = std::max(std::int64_t{window.Left} + GU360Degrees, std::int64_t{GU180Degrees} + 1);
    }

    // Whether the window is one span of longitudes inside -180 to 180 degrees, the common case
    // MeetsPlain answers with fewer steps.
    bool Plain() const { return plain_; }

    // Worked out without early exits: entries pass or fail at random, so branches on each
    // comparison would mostly be mispredicted, and that cost more than the comparisons.
    bool Meets(std::int32_t left, std::int32_t bottom, std::int32_t width, std::int32_t height) const
    {
        const std::int64_t top = std::int64_t{bottom} + height;
        const std::int64_t right = std::int64_t{left} + width;
        const bool latitudes = (top >= bottom_) & (top_ >= bottom);
        // An entry crossing the 180-degree meridian has a second span west of it; one that does
        // not repeats its only span.
        const bool crossing = right > GU180Degrees;
        const std::int64_t firstEast = crossing ? std::int64_t{GU180Degrees} : right;
        const std::int64_t secondWest = crossing ? -std::int64_t{GU180Degrees} : std::int64_t{left};
        const std::int64_t secondEast = crossing ? right - GU360Degrees : right;
        return latitudes & (MeetsSpan(left, firstEast) | MeetsSpan(secondWest, secondEast));
    }

    // Meets for a plain window. An entry's own span meets it when the entry starts no further
    // east than the window ends and ends no further west than it starts (an entry crossing the
    // meridian is cut at 180 degrees, which is never west of a plain window); the western part
    // of an entry crossing the meridian meets it when the entry's right edge, less 360 degrees,
    // is not west of the window.
    bool MeetsPlain(std::int32_t left, std::int32_t bottom, std::int32_t width, std::int32_t height) const
    {
        const std::int64_t top = std::int64_t{bottom} + height;
        const std::int64_t right = std::int64_t{left} + width;
        const Span& window = spans_[0];
        return (top >= bottom_) & (top_ >= bottom)
            & (((window.east >= left) & (right >= window.west)) | (right >= crossingEast_));
    }

private:
    struct Span {
        std::int64_t west;
        std::int64_t east;
    };

    bool MeetsSpan(std::int64_t west, std::int64_t east) const
    {
        return ((spans_[0].east >= west) & (east >= spans_[0].west)) | ((spans_[1].east >= west) & (east >= spans_[1].west));
    }

    std::int64_t bottom_;
    std::int64_t top_;
    std::array<Span, 2> spans_{};
    bool plain_ = false;
    // The least right edge of an entry whose western span (right - 360 degrees) meets a plain
    // window; only entries crossing the meridian have one.
    std::int64_t crossingEast_ = 0;
};

}  // namespace

// Entries are read in place from the locked page: no copies and nothing allocated per entry. A
// node is worked in two passes: a tight loop without branches lists the entries that qualify,
// then those are reported or descended into in order.
template <typename Sink>
class TGRTreeIndex::SearchWalk {
public:
    SearchWalk(TGRTreeIndex& tree, const TGMER& query, std::int32_t filter, Sink& found)
        : tree_(tree), query_(query), test_(query), filter_(filter), found_(found), budget_(tree.VisitBudget()),
          maxEntries_(tree.MaxEntries())
    {
        if (filter_ == 0)
            match_ = test_.Plain() ? &SearchWalk::Match<true, false> : &SearchWalk::Match<false, false>;
        else
            match_ = test_.Plain() ? &SearchWalk::Match<true, true> : &SearchWalk::Match<false, true>;
    }

    void Run()
    {
        const TGMER whole = tree_.GetMER();
        const bool worthIt = whole.Width == 1 || whole.Height == 1 || filter_ < whole.Width || filter_ < whole.Height;
        if (!worthIt || !MERIntersects(whole, query_))
            return;
        // One list of qualifying entries per level: a level's list is walked while the levels
        // below it fill theirs.
        hits_.resize(std::size_t{tree_.depth_} * maxEntries_);
        Visit(tree_.rootPage_, 1);
    }

private:
    // Lists at `hits` the positions of the entries that qualify and answers how many there are.
    template <bool Plain, bool Filtered>
    std::uint32_t Match(const std::byte* entries, std::uint32_t count, bool leaf, std::uint16_t* hits) const
    {
        std::uint32_t listed = 0;
        const std::byte* at = entries;
        for (std::uint32_t i = 0; i < count; ++i, at += TGRTreeNode::kEntrySize) {
            const auto left = readLittleEndian<std::int32_t>(at);
            const auto bottom = readLittleEndian<std::int32_t>(at + 4);
            const auto width = readLittleEndian<std::int32_t>(at + 8);
            const auto height = readLittleEndian<std::int32_t>(at + 12);
            bool qualifies = Plain ? test_.MeetsPlain(left, bottom, width, height) : test_.Meets(left, bottom, width, height);
            if constexpr (Filtered) {
                // Points are found in every leaf reached, whatever the filter.
                const bool point = leaf & (width == 1) & (height == 1);
                qualifies &= point | (filter_ < width) | (filter_ < height);
            }
            hits[listed] = static_cast<std::uint16_t>(i);
            listed += qualifies ? 1 : 0;
        }
        return listed;
    }

    void Visit(std::uint32_t nodeId, std::uint32_t level)
    {
        if (budget_-- == 0)
            tree_.Corrupt("its nodes are reached more than once");
        const TGRTreeNode node = tree_.OpenNode(nodeId);
        const bool leaf = node.IsLeaf();
        if (leaf != (level == tree_.depth_))
            tree_.Corrupt("node page " + std::to_string(nodeId) + " is not at the depth the tree has");
        const std::uint32_t count = node.EntryCount();
        const std::span<const std::byte> bytes = node.Data();
        if (TGRTreeNode::kHeaderSize + std::size_t{count} * TGRTreeNode::kEntrySize > bytes.size())
            tree_.Corrupt("node page " + std::to_string(nodeId) + " claims more entries than it holds");
        const std::byte* entries = bytes.data() + TGRTreeNode::kHeaderSize;
        // Indices, not pointers, into the lists: a callback that changes the tree can make it
        // deeper, and the lists grow with it.
        const std::size_t base = std::size_t{level - 1} * maxEntries_;
        if (hits_.size() < base + maxEntries_)
            hits_.resize(base + maxEntries_);
        const std::uint32_t listed = (this->*match_)(entries, count, leaf, hits_.data() + base);
        const auto childAt = [&](std::uint32_t k) {
            const std::size_t at = std::size_t{hits_[base + k]} * TGRTreeNode::kEntrySize;
            return readLittleEndian<std::uint32_t>(entries + at + 16);
        };
        // Leaves are read from end to end, but they lie anywhere in memory: the next one is
        // fetched while this one is worked, so that the walk does not wait on each leaf's
        // first bytes.
        const bool aboveLeaves = level + 1 == tree_.depth_;
        for (std::uint32_t k = 0; k < listed && !stop_; ++k) {
            const std::uint32_t id = childAt(k);
            if (leaf) {
                found_(id, stop_);
                continue;
            }
            if (aboveLeaves && k + 1 < listed)
                tree_.Cache().Prefetch(childAt(k + 1));
            Visit(id, level + 1);
        }
    }

    using MatchFunction = std::uint32_t (SearchWalk::*)(const std::byte*, std::uint32_t, bool, std::uint16_t*) const;

    TGRTreeIndex& tree_;
    TGMER query_;
    WindowTest test_;
    std::int32_t filter_;
    Sink& found_;
    std::uint32_t budget_;
    std::uint32_t maxEntries_;
    MatchFunction match_ = nullptr;
    std::vector<std::uint16_t> hits_;
    bool stop_ = false;
};

void TGRTreeIndex::SearchMER(const TGMER& mer, std::int32_t sizeFilter, std::vector<std::uint32_t>& ids)
{
    ids.clear();
    if (rootPage_ == 0)
        return;
    auto collect = [&ids](std::uint32_t id, bool&) { ids.push_back(id); };
    SearchWalk<decltype(collect)>(*this, mer, sizeFilter, collect).Run();
}

void TGRTreeIndex::ForEachInMER(const TGMER& mer, std::int32_t sizeFilter, const TGSpatialCallback& callback)
{
    if (rootPage_ == 0)
        return;
    SearchWalk<const TGSpatialCallback>(*this, mer, sizeFilter, callback).Run();
}

}  // namespace orvane::engine
