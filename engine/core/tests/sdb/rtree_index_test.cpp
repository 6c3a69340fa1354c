/*
 * Tests the R-tree spatial index stored in page-cache files by comparing each tree with a plain
 * std::map from id to rectangle. TreeChecker walks every node from the root, checks leaf depth,
 * entry counts, parent links, each parent entry's rectangle against its child's union, and the
 * node count in the header, and returns the leaf items for comparison with the model. Searches are
 * checked against a scan of the model using MERIntersects and the size-filter rule. Further tests
 * cover random changes, bulk loading, splits, ties, size filtering, the meridian and world edges,
 * reopening, the stored header and damaged nodes, which must throw.
 */
#include "engine/core/geometry/globe_units.h"
#include "engine/core/sdb/file_page_cache.h"
#include "engine/core/sdb/rtree_index.h"
#include "engine/core/sdb/sdb_catalogue.h"
#include "engine/core/sdb/sdb_file.h"
#include "engine/core/sdb/sdb_stored_object.h"

#include "engine/core/tests/sdb_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace orvane::engine {
namespace {

using sdbtest::TempFolder;

// A new empty database file with the smallest pages, so that a few thousand rectangles make a tree
// of several levels (2,560-byte pages give nodes of 127 entries, at least 31 below the root).
void createSmallPageFile(const std::string& path, std::uint32_t pageSize)
{
    // Builds the file by hand: the header block, then one zeroed page that serves as the
    // allocation bitmap. Pages per group is set to pageSize * 8, so there is one bit of the bitmap
    // page for each page of a group.
    auto header = sdb::Header::ForNewFile(false);
    header.SetPageSize(pageSize);
    header.SetPagesPerGroup(pageSize * 8);
    std::vector<std::byte> contents(sdb::kHeaderBlockSize + pageSize, std::byte{0});
    const auto block = header.Block();
    std::copy(block.begin(), block.end(), contents.begin());
    contents[sdb::kHeaderBlockSize] = std::byte{1};  // page 0, the bitmap itself, is in use
    sdbtest::WriteWholeFile(path, contents);
}

// Members are built in declaration order: first the cache, then the root over it. Only after that
// does the constructor body open the cache. On destruction the root goes before the cache.
struct OpenDatabase {
    explicit OpenDatabase(const std::string& path)
    {
        cache.SetDataFile(path);
        cache.Open();
    }
    TGFilePageCache cache;
    TGSDBSysRoot root{cache};
};

// Marks the new tree modified and flushes it, so the tree is written to the file before any change
// is made.
std::unique_ptr<TGRTreeIndex> newTree(TGSDBSysRoot& root, const std::string& name)
{
    auto tree = std::make_unique<TGRTreeIndex>(root, name);
    tree->SetModified();
    tree->Flush();
    return tree;
}

// Checks the structure of a whole tree and answers the (id, rectangle) pairs of its leaves.
class TreeChecker {
public:
    explicit TreeChecker(TGRTreeIndex& tree) : tree_(tree) {}

    // Resets the node count, checks the root's own rules, and then walks the whole tree. The
    // multimap keeps duplicate ids, so a caller that compares sizes will notice them.
    std::multimap<std::uint32_t, TGMER> Check()
    {
        std::multimap<std::uint32_t, TGMER> items;
        nodes_ = 0;
        const auto root = tree_.ReadNode(tree_.RootPage());
        EXPECT_EQ(root.ParentPage, 0u) << "the root has a parent";
        if (!root.IsLeaf) {
            EXPECT_GE(root.Entries.size(), 2u) << "an internal root with a single child";
        }
        Walk(tree_.RootPage(), 1, items);
        EXPECT_EQ(nodes_, tree_.PageCount()) << "nodes counted in the header";
        return items;
    }

private:
    // Visits one node at the given level; the root is level 1. A leaf must sit exactly at Depth,
    // and an internal node at Depth fails the same check. Every non-root node must hold MinEntries
    // to MaxEntries entries. Returns the union of the node's entries so the caller can compare it
    // with the entry that points here; an empty node returns an empty rectangle.
    TGMER Walk(std::uint32_t page, std::uint32_t level, std::multimap<std::uint32_t, TGMER>& items)
    {
        ++nodes_;
        const auto node = tree_.ReadNode(page);
        EXPECT_EQ(node.IsLeaf, level == tree_.Depth()) << "page " << page << " at level " << level;
        EXPECT_LE(node.Entries.size(), tree_.MaxEntries());
        if (page != tree_.RootPage()) {
            EXPECT_GE(node.Entries.size(), tree_.MinEntries()) << "page " << page << " is under-filled";
        }
        TGMER mer;
        for (const auto& entry : node.Entries) {
            // A default TGMER is empty, so the first entry starts the union.
            mer = MERIsEmpty(mer) ? entry.MER : MERUnion(mer, entry.MER);
            if (node.IsLeaf) {
                items.emplace(entry.ID, entry.MER);
                continue;
            }
            // Every child must name this page as its parent before its own subtree is walked.
            EXPECT_EQ(tree_.ReadNode(entry.ID).ParentPage, page) << "parent link of page " << entry.ID;
            const TGMER child = Walk(entry.ID, level + 1, items);
            EXPECT_EQ(entry.MER, child) << "entry of page " << entry.ID << " in page " << page;
        }
        return mer;
    }

    TGRTreeIndex& tree_;
    std::uint32_t nodes_ = 0;
};

// A point is stored as a 1 by 1 rectangle. Besides the large objects, only such points may turn up
// in a filtered search.
bool isPoint(const TGMER& mer) { return mer.Width == 1 && mer.Height == 1; }

std::vector<std::uint32_t> sorted(std::vector<std::uint32_t> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A random rectangle: mostly points, some areas, some across the 180-degree meridian.
TGMER randomMER(std::mt19937& random)
{
    // Kinds 0 and 1 (20%) are areas up to 20 degrees each way. Kind 2 (10%) starts within 10
    // degrees west of 180 and is 20 degrees wide, so it always crosses 180. The other 70% are
    // points. Latitudes stop at 60 degrees, so a 20-degree height stays inside the world.
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<std::int32_t> longitude(-GU180Degrees + 1, GU180Degrees);
    std::uniform_int_distribution<std::int32_t> latitude(-GU90Degrees, GU90Degrees - 30 * GUPerDegree);
    std::uniform_int_distribution<std::int32_t> size(1, 20 * GUPerDegree);
    switch (kind(random)) {
    case 0:
    case 1: return MakeMER(longitude(random), latitude(random), size(random), size(random));
    case 2: {
        std::uniform_int_distribution<std::int32_t> nearEdge(GU180Degrees - 10 * GUPerDegree, GU180Degrees - 1);
        return MakeMER(nearEdge(random), latitude(random), 20 * GUPerDegree, size(random));
    }
    default: return MakeMER(longitude(random), latitude(random), 1, 1);
    }
}

// Windows start in the southern half and are at most 90 degrees tall, so none reaches past the
// north pole. A window may start close enough to 180 to cross it.
TGMER randomWindow(std::mt19937& random)
{
    std::uniform_int_distribution<std::int32_t> longitude(-GU180Degrees + 1, GU180Degrees);
    std::uniform_int_distribution<std::int32_t> latitude(-GU90Degrees, 0);
    std::uniform_int_distribution<std::int32_t> size(1, 90 * GUPerDegree);
    return MakeMER(longitude(random), latitude(random), size(random), size(random));
}

class SdbRTreeTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.File("tree.sdb");
};

TEST_F(SdbRTreeTest, RandomChangesKeepTheTreeSoundAndSearchesMatchBruteForce)
{
    // The smallest pages cap nodes at 127 entries, so a few thousand objects already need two
    // levels.
    createSmallPageFile(path, sdb::kMinPageSize);
    std::map<std::uint32_t, TGMER> model;
    std::mt19937 random(20261212);
    {
        OpenDatabase db(path);
        auto tree = newTree(db.root, "{T}.RTree");
        ASSERT_EQ(tree->MaxEntries(), 127u);
        TreeChecker checker(*tree);
        std::uint32_t nextId = 1;
        std::uniform_int_distribution<int> operation(0, 9);
        std::uniform_int_distribution<std::int32_t> filters(0, 3);
        // First a tree of two levels and up to a few thousand objects, checked after every step;
        // then one of three levels, where splits and condensing reach internal nodes, checked
        // every few steps since each check walks all of it.
        constexpr int smallTreeSteps = 3000;
        for (int step = 0; step < smallTreeSteps + 600; ++step) {
            if (step == smallTreeSteps) {
                // At the start of the second phase, objects are inserted until the tree has grown
                // to three levels.
                while (tree->Depth() < 3) {
                    tree->Insert(model[nextId] = randomMER(random), nextId);
                    ++nextId;
                }
            }
            // Below 50 objects every step inserts. Otherwise 6 of the 10 values insert; 2 move an
            // object by deleting it and inserting it again under the same id with a new rectangle;
            // and 2 delete it.
            const int op = model.size() < 50 ? 0 : operation(random);
            if (op <= 5) {
                const TGMER mer = randomMER(random);
                tree->Insert(mer, nextId);
                model[nextId++] = mer;
            } else {
                auto victim = model.begin();
                std::advance(victim, std::uniform_int_distribution<std::size_t>(0, model.size() - 1)(random));
                tree->Delete(victim->second, victim->first);
                if (op <= 7) {
                    victim->second = randomMER(random);
                    tree->Insert(victim->second, victim->first);
                } else {
                    model.erase(victim);
                }
            }
            // Counted when the new tree was first written, then kept up to date by every change.
            ASSERT_EQ(tree->ItemCount(), static_cast<std::int64_t>(model.size())) << "step " << step;
            // Each full check walks every node, so after the first phase it runs only on every
            // twentieth step.
            if (step < smallTreeSteps || step % 20 == 0) {
                const auto items = checker.Check();
                ASSERT_EQ(items.size(), model.size()) << "step " << step;
                // Stops at the first step whose structure check failed, so one break does not
                // trigger thousands of later failures.
                if (::testing::Test::HasFailure())
                    FAIL() << "the tree broke at step " << step;
            }
            if (step % 7 != 0)
                continue;
            const TGMER window = randomWindow(random);
            // A filter of 0 turns size filtering off. The others are 1000 units, one degree and
            // five degrees.
            const std::int32_t filter = std::array<std::int32_t, 4>{0, 1000, GUPerDegree, 5 * GUPerDegree}[filters(random)];
            std::vector<std::uint32_t> found;
            tree->SearchMER(window, filter, found);
            found = sorted(found);
            std::vector<std::uint32_t> large;
            std::vector<std::uint32_t> points;
            // The model is a std::map, so large and points come out in ascending id order, which
            // binary_search needs.
            for (const auto& [id, mer] : model) {
                if (!MERIntersects(mer, window))
                    continue;
                if (filter == 0 || filter < mer.Width || filter < mer.Height)
                    large.push_back(id);
                else if (isPoint(mer))
                    points.push_back(id);
            }
            // Every object larger than the filter is found; a point is found when its leaf is
            // reached, which a small subtree may not be; nothing else is found.
            std::vector<std::uint32_t> foundLarge;
            for (const auto id : found) {
                if (std::binary_search(large.begin(), large.end(), id))
                    foundLarge.push_back(id);
                else {
                    EXPECT_TRUE(std::binary_search(points.begin(), points.end(), id)) << "id " << id;
                }
            }
            // foundLarge is built from sorted results, so this equality also shows that each large
            // object was found exactly once.
            ASSERT_EQ(foundLarge, large) << "step " << step << " window " << MERToStr(window) << " filter " << filter;
        }
        EXPECT_GE(tree->Depth(), 3u);
        // The tree's rectangle must equal the union of the root's entries.
        EXPECT_EQ(tree->GetMER(), [&] {
            TGMER whole;
            const auto root = tree->ReadNode(tree->RootPage());
            for (const auto& entry : root.Entries)
                whole = MERIsEmpty(whole) ? entry.MER : MERUnion(whole, entry.MER);
            return whole;
        }());
        EXPECT_EQ(tree->ItemCount(), static_cast<std::int64_t>(model.size()));
    }

}

// Window searches with each size filter, against a scan of the model: every object larger than
// the filter is found; a point may be found too, when its leaf is reached; nothing else is.
void expectSearchesMatchBruteForce(TGRTreeIndex& tree, const std::map<std::uint32_t, TGMER>& model,
                                   std::mt19937& random, const std::string& label)
{
    // The first window is the whole world, so it meets every nonempty object. The filter cycles
    // through all four values.
    for (int i = 0; i < 60; ++i) {
        const TGMER window = i == 0 ? WorldMER() : randomWindow(random);
        const std::int32_t filter = std::array<std::int32_t, 4>{0, 1000, GUPerDegree, 5 * GUPerDegree}[i % 4];
        std::vector<std::uint32_t> found;
        tree.SearchMER(window, filter, found);
        std::vector<std::uint32_t> large;
        std::set<std::uint32_t> points;
        for (const auto& [id, mer] : model) {
            if (!MERIntersects(mer, window))
                continue;
            if (filter == 0 || filter < mer.Width || filter < mer.Height)
                large.push_back(id);
            else if (isPoint(mer))
                points.insert(id);
        }
        std::vector<std::uint32_t> foundLarge;
        for (const auto id : sorted(found)) {
            if (std::binary_search(large.begin(), large.end(), id))
                foundLarge.push_back(id);
            else
                EXPECT_TRUE(points.contains(id)) << label << ": id " << id << " does not meet " << MERToStr(window);
        }
        ASSERT_EQ(foundLarge, large) << label << ": window " << MERToStr(window) << " filter " << filter;
        std::size_t walked = 0;
        // ForEachInMER must visit as many objects as SearchMER returned for the same window and
        // filter.
        tree.ForEachInMER(window, filter, [&walked](std::uint32_t, bool&) { ++walked; });
        EXPECT_EQ(walked, found.size()) << label;
    }
}

TEST_F(SdbRTreeTest, BulkLoadedAndMixedTreesAreSoundAndSearchesMatchBruteForce)
{
    createSmallPageFile(path, sdb::kMinPageSize);
    OpenDatabase db(path);
    // Sizes around the node capacity (127) and the two- and three-level boundaries.
    const std::vector<std::size_t> sizes{0, 1, 127, 128, 255, 3000, 127 * 127 + 1, 40000};
    int treeNumber = 0;
    for (const std::size_t size : sizes) {
        for (const bool mixed : {false, true}) {
            const std::string label = std::to_string(size) + (mixed ? " bulk-loaded, then changed" : " bulk-loaded");
            auto tree = newTree(db.root, "{B" + std::to_string(treeNumber++) + "}.RTree");
            // Each size and mode gets its own seed and its own tree name, and all the trees share
            // one file.
            std::mt19937 random(static_cast<unsigned>(size) + (mixed ? 1 : 0));
            std::map<std::uint32_t, TGMER> model;
            std::vector<TGRTreeEntry> entries;
            for (std::uint32_t id = 1; id <= size; ++id) {
                model[id] = randomMER(random);
                entries.push_back({model[id], id});
            }
            // Some objects put in before: loading replaces them, freeing their nodes.
            for (std::uint32_t id = 1; id <= 300; ++id)
                tree->Insert(randomMER(random), 100000 + id);
            tree->BulkLoad(entries);
            ASSERT_EQ(tree->ItemCount(), static_cast<std::int64_t>(size)) << label;
            // In mixed mode, two of every three steps insert. The third deletes a random object,
            // or inserts instead when the model is empty.
            if (mixed) {
                std::uint32_t nextId = static_cast<std::uint32_t>(size) + 1;
                for (int step = 0; step < 1500; ++step) {
                    if (step % 3 != 0 || model.empty()) {
                        tree->Insert(model[nextId] = randomMER(random), nextId);
                        ++nextId;
                        continue;
                    }
                    auto victim = model.begin();
                    std::advance(victim, std::uniform_int_distribution<std::size_t>(0, model.size() - 1)(random));
                    tree->Delete(victim->second, victim->first);
                    model.erase(victim);
                }
                ASSERT_EQ(tree->ItemCount(), static_cast<std::int64_t>(model.size())) << label;
            }
            const auto items = TreeChecker(*tree).Check();
            // Stops before the comparisons when the structure check failed.
            ASSERT_FALSE(::testing::Test::HasFailure()) << label;
            // Sizes are compared before converting to a std::map, because the conversion would
            // merge duplicate ids.
            EXPECT_EQ(items.size(), model.size()) << label;
            EXPECT_EQ((std::map<std::uint32_t, TGMER>(items.begin(), items.end())), model) << label;
            expectSearchesMatchBruteForce(*tree, model, random, label);
        }
    }
}

TEST_F(SdbRTreeTest, BulkLoadedTreeReadsBackAfterReopening)
{
    std::map<std::uint32_t, TGMER> model;
    std::mt19937 random(11);
    {
        OpenDatabase db(path);
        // At the default page size a node holds 409 entries, so 5000 objects load into one root
        // over leaves, which is two levels.
        auto tree = newTree(db.root, "{T}.RTree");
        std::vector<TGRTreeEntry> entries;
        for (std::uint32_t id = 1; id <= 5000; ++id)
            entries.push_back({model[id] = randomMER(random), id});
        tree->BulkLoad(entries);
        EXPECT_EQ(tree->Depth(), 2u);
    }
    OpenDatabase db(path);
    // The stored name is found even though its letter case differs.
    auto tree = FindStoredObject<TGRTreeIndex>(db.root, "{t}.rtree");
    ASSERT_NE(tree, nullptr);
    const auto items = TreeChecker(*tree).Check();
    EXPECT_EQ(items.size(), model.size());
    EXPECT_EQ((std::map<std::uint32_t, TGMER>(items.begin(), items.end())), model);
    expectSearchesMatchBruteForce(*tree, model, random, "reopened");
}

TEST_F(SdbRTreeTest, ReopeningReadsTheSameTreeBack)
{
    std::map<std::uint32_t, TGMER> model;
    std::mt19937 random(7);
    {
        OpenDatabase db(path);
        auto tree = newTree(db.root, "{T}.RTree");
        for (std::uint32_t id = 1; id <= 3000; ++id)
            tree->Insert(model[id] = randomMER(random), id);
        // Deleting ids 1, 4, 7 up to 2998 removes 1000 objects and leaves 2000.
        for (std::uint32_t id = 1; id <= 3000; id += 3) {
            tree->Delete(model[id], id);
            model.erase(id);
        }
        ASSERT_EQ(tree->Depth(), 2u);
    }
    OpenDatabase db(path);
    auto tree = FindStoredObject<TGRTreeIndex>(db.root, "{t}.rtree");
    ASSERT_NE(tree, nullptr);
    const auto items = TreeChecker(*tree).Check();
    const std::map<std::uint32_t, TGMER> reread(items.begin(), items.end());
    EXPECT_EQ(reread, model);
    for (int i = 0; i < 50; ++i) {
        const TGMER window = randomWindow(random);
        std::vector<std::uint32_t> expected;
        for (const auto& [id, mer] : model)
            if (MERIntersects(mer, window))
                expected.push_back(id);
        std::vector<std::uint32_t> found;
        tree->SearchMER(window, 0, found);
        EXPECT_EQ(sorted(found), expected) << MERToStr(window);
    }
    EXPECT_EQ(tree->ItemCount(), -1) << "opening takes the rectangle from the header and walks no nodes";
}

TEST_F(SdbRTreeTest, FullRootLeafSplitsIntoTwoLeavesBelowANewRoot)
{
    OpenDatabase db(path);
    auto tree = newTree(db.root, "split.RTree");
    // 102 is 409 / 4 in integer division.
    const std::uint32_t max = tree->MaxEntries();
    ASSERT_EQ(max, 409u);
    ASSERT_EQ(tree->MinEntries(), 102u);
    // The points lie on a diagonal, with id n at (1000n, 500n). So id 410 has the greatest top and
    // id 1 the least bottom.
    for (std::uint32_t id = 1; id <= max + 1; ++id)
        tree->Insert(MakeMER(static_cast<std::int32_t>(id) * 1000, static_cast<std::int32_t>(id) * 500, 1, 1), id);
    EXPECT_EQ(tree->Depth(), 2u);
    EXPECT_EQ(tree->PageCount(), 3u);
    EXPECT_EQ(tree->ItemCount(), max + 1) << "the insertion that split the leaf counts too";
    const auto root = tree->ReadNode(tree->RootPage());
    ASSERT_FALSE(root.IsLeaf);
    ASSERT_EQ(root.Entries.size(), 2u);
    const auto kept = tree->ReadNode(root.Entries[0].ID);
    const auto split = tree->ReadNode(root.Entries[1].ID);
    // The seeds: the entry with the greatest top stays, the one with the least bottom moves; then
    // odd positions move and even ones stay.
    ASSERT_FALSE(kept.Entries.empty());
    ASSERT_FALSE(split.Entries.empty());
    // kept should hold 410 followed by the odd ids 3 to 409, and split should hold 1 followed by
    // the even ids 2 to 408. That is 205 entries each, both above the minimum of 102.
    EXPECT_EQ(kept.Entries.front().ID, max + 1);
    EXPECT_EQ(split.Entries.front().ID, 1u);
    for (std::size_t i = 1; i < kept.Entries.size(); ++i)
        EXPECT_EQ((kept.Entries[i].ID - 1) % 2, 0u) << kept.Entries[i].ID;
    for (std::size_t i = 1; i < split.Entries.size(); ++i)
        EXPECT_EQ((split.Entries[i].ID - 1) % 2, 1u) << split.Entries[i].ID;
    EXPECT_EQ(kept.Entries.size() + split.Entries.size(), max + 1);
    EXPECT_EQ(TreeChecker(*tree).Check().size(), max + 1);
}

TEST_F(SdbRTreeTest, SplittingPointsOnOneMeridianNeedsNoDivisionByZero)
{
    // Every entry has the same longitude, so the node's rectangle is one unit wide; a second
    // run has them on one parallel.
    for (const bool meridian : {true, false}) {
        OpenDatabase db(folder.File(meridian ? "meridian.sdb" : "parallel.sdb"));
        auto tree = newTree(db.root, "line.RTree");
        // Three nodes' worth of points on one line, 1227 at the default page size, force repeated
        // splits of nodes whose rectangle is a single unit across.
        for (std::uint32_t id = 1; id <= 3 * tree->MaxEntries(); ++id) {
            const auto along = static_cast<std::int32_t>(id) * 100;
            tree->Insert(meridian ? MakeMER(5, along, 1, 1) : MakeMER(along, 5, 1, 1), id);
        }
        EXPECT_EQ(TreeChecker(*tree).Check().size(), 3 * tree->MaxEntries());
    }
}

TEST_F(SdbRTreeTest, SizeFilterSkipsSmallObjectsButFindsPointsInVisitedLeaves)
{
    OpenDatabase db(path);
    auto tree = newTree(db.root, "filter.RTree");
    // With filter 1000: object 1 is 500 by 500, within the filter, so it is skipped. Object 2 is
    // 2000 tall, so it is found. Point 3 is found too, because object 2 makes the search visit the
    // leaf they share. Object 4 is empty and never found.
    tree->Insert(MakeMER(0, 0, 500, 500), 1);
    tree->Insert(MakeMER(0, 0, 500, 2000), 2);
    tree->Insert(MakeMER(100, 100, 1, 1), 3);
    tree->Insert(MakeMER(100, 100, 0, 0), 4);  // empty rectangles are never found
    std::vector<std::uint32_t> found;
    tree->SearchMER(MakeMER(-10000, -10000, 20000, 20000), 1000, found);
    EXPECT_EQ(sorted(found), (std::vector<std::uint32_t>{2, 3}));

    // A tree of nothing but small objects is not entered at all.
    auto small = newTree(db.root, "small.RTree");
    small->Insert(MakeMER(0, 0, 500, 500), 1);
    small->Insert(MakeMER(200, 200, 1, 1), 2);
    // found still holds the previous results at this point, so these checks expect each search to
    // replace what it holds.
    small->SearchMER(WorldMER(), 1000, found);
    EXPECT_TRUE(found.empty());
    small->SearchMER(WorldMER(), 0, found);
    EXPECT_EQ(sorted(found), (std::vector<std::uint32_t>{1, 2}));
}

// Rectangles and windows on and across the 180-degree meridian, at the edges of the world and
// beyond them: a search finds exactly what the rectangle test says, in leaves and through
// internal nodes (each rectangle is stored 40 times, which makes a tree of two levels).
TEST_F(SdbRTreeTest, SearchesAtTheMeridianAndTheWorldsEdgesMatchTheRectangleTest)
{
    createSmallPageFile(path, sdb::kMinPageSize);
    OpenDatabase db(path);
    auto tree = newTree(db.root, "edges.RTree");
    constexpr std::int32_t E = GU180Degrees;
    constexpr std::int32_t D = GUPerDegree;
    const std::vector<TGMER> mers{
        MakeMER(-E, 0, 1, 1),          MakeMER(E - 1, 0, 1, 1),       MakeMER(E, 0, 1, 1),
        MakeMER(E - 5 * D, 0, 5 * D, D),  MakeMER(E - 5 * D, 0, 5 * D + 1, D), MakeMER(E - 5 * D, 0, 10 * D, D),
        MakeMER(-E, 0, 2 * E, D),      MakeMER(-E, -GU90Degrees, 2 * E, 2 * GU90Degrees), MakeMER(-E - D, 0, 2 * D, D),
        MakeMER(E + D, 0, D, D),       MakeMER(-20 * D, 0, 0, 0),     MakeMER(10 * D, 3 * D, 1, 1),
        MakeMER(E - D, 0, 2 * E, D),   MakeMER(0, GU90Degrees, 1, 1), MakeMER(0, -GU90Degrees - 1, 1, 1),
    };
    // Fifteen rectangles with forty copies each give 600 entries, more than one 127-entry leaf
    // holds.
    std::uint32_t id = 0;
    std::map<std::uint32_t, TGMER> stored;
    for (int copy = 0; copy < 40; ++copy)
        for (const TGMER& mer : mers) {
            tree->Insert(mer, ++id);
            stored.emplace(id, mer);
        }
    ASSERT_GE(tree->Depth(), 2u);

    // The windows include zero and negative widths, windows past either edge, and one lying along
    // the north pole. The expected ids come from MERIntersects alone.
    const std::vector<TGMER> windows{
        WorldMER(),                         MakeMER(-E, 0, 0, D),              MakeMER(E, 0, 0, D),
        MakeMER(E - D, 0, D, D),            MakeMER(E - D, 0, 2 * D, D),       MakeMER(-E, 0, D, D),
        MakeMER(-E + 4 * D, 0, D, D),       MakeMER(-E + 5 * D, 0, D, D),      MakeMER(E - 7 * D, 0, D, D),
        MakeMER(E + D, 0, D, D),            MakeMER(-E - 2 * D, 0, D, D),      MakeMER(-E - D, 0, 3 * D, D),
        MakeMER(0, 0, 2 * E, D),            MakeMER(-20 * D, -D, 0, 2 * D),    MakeMER(5 * D, 0, -D, 4 * D),
        MakeMER(-E, GU90Degrees, 2 * E, 0), MakeMER(10 * D, 3 * D + 1, 0, 0), MakeMER(E - 3 * D, 0, 2 * D, D),
    };
    for (const TGMER& window : windows) {
        std::vector<std::uint32_t> expected;
        for (const auto& [key, mer] : stored)
            if (MERIntersects(mer, window))
                expected.push_back(key);
        std::vector<std::uint32_t> found;
        tree->SearchMER(window, 0, found);
        EXPECT_EQ(sorted(found), expected) << MERToStr(window);
    }
}

TEST_F(SdbRTreeTest, WalkStopsWhenTheCallbackSaysSo)
{
    OpenDatabase db(path);
    auto tree = newTree(db.root, "stop.RTree");
    for (std::uint32_t id = 1; id <= 1000; ++id)
        tree->Insert(MakeMER(static_cast<std::int32_t>(id) * 10000, 0, 1, 1), id);
    int calls = 0;
    // stop becomes true on the fifth call, and no call may follow it.
    tree->ForEachInMER(WorldMER(), 0, [&](std::uint32_t, bool& stop) { stop = ++calls == 5; });
    EXPECT_EQ(calls, 5);
}

TEST_F(SdbRTreeTest, DeletingAbsentEntriesChangesNothing)
{
    OpenDatabase db(path);
    auto tree = newTree(db.root, "absent.RTree");
    tree->Insert(MakeMER(0, 0, 10, 10), 7);
    // Delete removes an entry only when both its rectangle and its id match.
    tree->Delete(MakeMER(0, 0, 10, 11), 7);  // same id, other rectangle
    tree->Delete(MakeMER(0, 0, 10, 10), 8);  // same rectangle, other id
    std::vector<std::uint32_t> found;
    tree->SearchMER(WorldMER(), 0, found);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{7}));
    tree->Delete(MakeMER(0, 0, 10, 10), 7);
    tree->SearchMER(WorldMER(), 0, found);
    EXPECT_TRUE(found.empty());
    // Once the last object is gone, the tree's rectangle is empty and its count is zero.
    EXPECT_TRUE(MERIsEmpty(tree->GetMER()));
    EXPECT_EQ(tree->ItemCount(), 0);
}

TEST_F(SdbRTreeTest, DeletionDownToNothingShrinksTheTreeAndFreesItsPages)
{
    createSmallPageFile(path, sdb::kMinPageSize);
    OpenDatabase db(path);
    auto tree = newTree(db.root, "shrink.RTree");
    std::vector<TGMER> mers;
    for (std::int32_t i = 0; i < 9000; ++i) {
        // A grid of 100 columns one degree apart and 90 rows half a degree apart. Each rectangle
        // is half a degree wide and a quarter of a degree high, so no two overlap.
        mers.push_back(MakeMER((i % 100) * GUPerDegree, (i / 100) * GUPerDegree / 2, GUPerDegree / 2, GUPerDegree / 4));
        tree->Insert(mers.back(), static_cast<std::uint32_t>(i + 1));
    }
    EXPECT_GE(tree->Depth(), 3u);
    for (std::int32_t i = 0; i < 9000; ++i) {
        tree->Delete(mers[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i + 1));
        // A full check runs every 397th deletion; after deleting ids 1 to i+1, 8999 - i objects
        // remain.
        if (i % 397 == 0) {
            EXPECT_EQ(TreeChecker(*tree).Check().size(), static_cast<std::size_t>(8999 - i));
        }
    }
    // After condensing, the tree is back to one empty leaf, and the node count shows that all
    // other pages were released.
    EXPECT_EQ(tree->Depth(), 1u);
    EXPECT_EQ(tree->PageCount(), 1u);
    EXPECT_TRUE(tree->ReadNode(tree->RootPage()).Entries.empty());
}

TEST_F(SdbRTreeTest, ClearLeavesOneEmptyLeaf)
{
    OpenDatabase db(path);
    auto tree = newTree(db.root, "clear.RTree");
    for (std::uint32_t id = 1; id <= 1000; ++id)
        tree->Insert(MakeMER(static_cast<std::int32_t>(id) * 999, 0, 1, 1), id);
    tree->Clear();
    EXPECT_EQ(tree->PageCount(), 1u);
    EXPECT_EQ(tree->Depth(), 1u);
    std::vector<std::uint32_t> found;
    tree->SearchMER(WorldMER(), 0, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(SdbRTreeTest, HeaderStoresTheRectangleAndOlderHeadersRecomputeIt)
{
    {
        OpenDatabase db(path);
        auto tree = newTree(db.root, "hdr.RTree");
        // The union of (10, 20, 30, 40) and (-50, -60, 5, 5) runs from -50 to 40 across and from
        // -60 to 60 up. That gives left -50, bottom -60, width 90 and height 120.
        tree->Insert(MakeMER(10, 20, 30, 40), 1);
        tree->Insert(MakeMER(-50, -60, 5, 5), 2);
    }
    OpenDatabase db(path);
    auto& table = db.root.GetClassTable("TGRTreeIndex");
    const RowId row = FindStoredObjectRow(table, "hdr.RTree");
    ASSERT_NE(row, 0u);
    const auto stored = ReadStoredObjectRow(table, row);
    ASSERT_EQ(stored.Header.size(), TGRTreeIndex::kHeaderSize);
    // magic 0x52540001 little-endian, then the rectangle in the last 16 bytes.
    EXPECT_EQ(stored.Header[0], std::byte{0x01});
    EXPECT_EQ(stored.Header[1], std::byte{0x00});
    EXPECT_EQ(stored.Header[2], std::byte{0x54});
    EXPECT_EQ(stored.Header[3], std::byte{0x52});
    // From byte 16 the rectangle is stored as four 32-bit fields: left, bottom, width, height.
    ByteReader reader(std::span<const std::byte>(stored.Header).subspan(16));
    const TGMER expected = MakeMER(-50, -60, 90, 120);
    EXPECT_EQ(reader.read<std::int32_t>(), expected.Left);
    EXPECT_EQ(reader.read<std::int32_t>(), expected.Bottom);
    EXPECT_EQ(reader.read<std::int32_t>(), expected.Width);
    EXPECT_EQ(reader.read<std::int32_t>(), expected.Height);

    // The same header with an older magic and a rectangle of rubbish.
    auto older = stored.Header;
    // Clearing byte 0 gives an older magic, and the 0x7F fill makes the stored rectangle useless.
    // So the matching result has to come from walking the nodes. That walk also yields the item
    // count of 2, unlike the -1 after an ordinary reopen.
    older[0] = std::byte{0x00};
    std::fill(older.begin() + 16, older.end(), std::byte{0x7F});
    TGRTreeIndex tree(db.root, "hdr.RTree");
    ByteReader olderReader(older);
    tree.LoadHeader(olderReader);
    EXPECT_EQ(tree.GetMER(), expected);
    EXPECT_EQ(tree.ItemCount(), 2);
}

TEST_F(SdbRTreeTest, ChooseLeafTakesTheFirstOfEqualUnionAreas)
{
    createSmallPageFile(path, sdb::kMinPageSize);
    OpenDatabase db(path);
    auto tree = newTree(db.root, "ties.RTree");
    // Two leaves, one column of squares each: the west one 0..1 degree, the east one 10..11
    // degrees and one unit wider. A point halfway makes unions of exactly equal area.
    const std::uint32_t max = tree->MaxEntries();
    // Odd ids go to the west column and even ids to the east. max + 1 inserts split the one leaf,
    // and the assertions below check that the west column ended up in the first leaf.
    for (std::uint32_t id = 1; id <= max + 1; ++id) {
        const bool west = id % 2 == 1;
        tree->Insert(west ? MakeMER(0, 0, GUPerDegree, GUPerDegree)
                          : MakeMER(10 * GUPerDegree, 0, GUPerDegree + 1, GUPerDegree),
                     id);
    }
    const auto root = tree->ReadNode(tree->RootPage());
    ASSERT_EQ(root.Entries.size(), 2u);
    ASSERT_EQ(root.Entries[0].MER.Left, 0) << "the west column is the first leaf";
    ASSERT_EQ(root.Entries[1].MER.Left, 10 * GUPerDegree);
    // The point at 5.5 degrees widens the west leaf to run from 0 to 5.5 degrees plus one unit,
    // and the east leaf to run from 5.5 to 11 degrees plus one unit. The widths are equal and so
    // are the heights, so the tie goes to the first entry.
    tree->Insert(MakeMER(11 * GUPerDegree / 2, 0, 1, 1), 999);
    const auto first = tree->ReadNode(tree->ReadNode(tree->RootPage()).Entries[0].ID);
    EXPECT_EQ(first.Entries.back().ID, 999u);
}

// Damaged trees raise the storage error instead of reading outside the file or looping.
TEST_F(SdbRTreeTest, DamagedNodesAreReportedNotFollowed)
{
    struct Damage {
        const char* what;
        std::function<void(TGRTreeNode& root, TGRTreeNode& child)> apply;
    };
    // Each damage writes one bad value into the root or its first child. The bad values are: a
    // child page far past the file; page 0; an entry count beyond any page; a child that points
    // back at the root; and a root marked as a leaf while the tree has two levels.
    const std::vector<Damage> damages = {
        {"child outside the file", [](TGRTreeNode& root, TGRTreeNode&) { root.SetEntry(0, {WorldMER(), 0xFFFFFF}); }},
        {"child page 0", [](TGRTreeNode& root, TGRTreeNode&) { root.SetEntry(0, {WorldMER(), 0}); }},
        {"entry count too large", [](TGRTreeNode&, TGRTreeNode& child) { child.SetEntryCount(60000); }},
        {"cycle", [](TGRTreeNode& root, TGRTreeNode& child) {
             child.SetIsLeaf(false);
             child.SetEntry(0, {WorldMER(), root.PageID()});
         }},
        {"leaf above the leaf level", [](TGRTreeNode& root, TGRTreeNode&) { root.SetIsLeaf(true); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each damage gets its own file, so no damage carries over to the next.
        OpenDatabase db(folder.File(std::string("damaged-") + damage.what + ".sdb"));
        auto tree = newTree(db.root, "bad.RTree");
        for (std::uint32_t id = 1; id <= 500; ++id)
            tree->Insert(MakeMER(static_cast<std::int32_t>(id) * 1000, 0, 1, 1), id);
        {
            // The nodes are opened in their own scope, so they are released before the tree reads
            // those pages again.
            TGRTreeNode root(db.cache, tree->RootPage());
            TGRTreeNode child(db.cache, root.Entry(0).ID);
            damage.apply(root, child);
        }
        std::vector<std::uint32_t> found;
        // The check passes if any of the four calls throws EGException. The calls after the one
        // that throws do not run.
        EXPECT_THROW(
            {
                tree->Insert(MakeMER(1, 1, 1, 1), 9999);
                tree->SearchMER(WorldMER(), 0, found);
                tree->Delete(MakeMER(1, 1, 1, 1), 9999);
                tree->Clear();
            },
            EGException);
    }
}

}  // namespace
}  // namespace orvane::engine
