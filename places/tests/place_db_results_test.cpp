/*
 * Tests the search result list: a lazily kept offset order, which Find restores before it
 * searches, and the tie-breaking order of each sort. Helpers build single-name results and read
 * back the offsets in the list's current order.
 */
#include <gtest/gtest.h>

#include "places/place_db_results.h"

namespace orvane::places {
namespace {

std::unique_ptr<TPlaceDBSearchResult> result(std::uint32_t offset, const char* name, float score, float quality)
{
    auto r = std::make_unique<TPlaceDBSearchResult>();
    r->Offset = offset;
    r->Names = {name};
    r->Score = score;
    r->Quality = quality;
    return r;
}

std::vector<std::uint32_t> offsets(const TPlaceDBSearchResults& list)
{
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < list.Count(); ++i)
        out.push_back(list.Items(i).Offset);
    return out;
}

TEST(PlaceDBSearchResults, FindKeepsTheListInOffsetOrder)
{
    TPlaceDBSearchResults list;
    EXPECT_TRUE(list.SortedByOffset());
    // Find on an empty list reports index 0, not found, which is the insertion point.
    auto empty = list.Find(7);
    EXPECT_EQ(empty.index, 0u);
    EXPECT_FALSE(empty.found);

    // Add appends without sorting, so adding 30 before 10 marks the list unsorted until the next
    // Find.
    list.Add(result(30, "C", 0, 0));
    list.Add(result(10, "A", 0, 0));
    EXPECT_FALSE(list.SortedByOffset());
    const auto hit = list.Find(30);
    EXPECT_TRUE(list.SortedByOffset());
    EXPECT_EQ(offsets(list), (std::vector<std::uint32_t>{10, 30}));
    EXPECT_EQ(hit.index, 1u);
    EXPECT_TRUE(hit.found);
    // A miss returns the index where the offset belongs, so Insert there keeps the list in offset
    // order.
    const auto gap = list.Find(20);
    EXPECT_EQ(gap.index, 1u);
    EXPECT_FALSE(gap.found);
    list.Insert(gap.index, result(20, "B", 0, 0));
    EXPECT_TRUE(list.SortedByOffset());
    EXPECT_EQ(offsets(list), (std::vector<std::uint32_t>{10, 20, 30}));

    // Delete hands the removed item back to the caller, and the count drops by one.
    const auto taken = list.Delete(0);
    EXPECT_EQ(taken->Offset, 10u);
    EXPECT_EQ(list.Count(), 2u);
    list.SortByScore();
    // Clear empties the list and marks it sorted by offset again, even after a score sort.
    list.Clear();
    EXPECT_TRUE(list.SortedByOffset());
    EXPECT_EQ(list.Count(), 0u);
}

TEST(PlaceDBSearchResults, SortOrdersBreakEveryTie)
{
    TPlaceDBSearchResults list;
    list.Add(result(5, "Berlin", 1.0f, 0.5f));
    list.Add(result(4, "Aachen", 1.0f, 0.5f));
    list.Add(result(3, "Berlin", 1.0f, 0.5f));
    list.Add(result(2, "Bonn", 0.5f, 0.9f));
    list.Add(result(1, "Berlin", 1.0f, 0.75f));

    // For example, the four results with score 1.0 come first, and among them offset 1 leads with
    // quality 0.75. The three with quality 0.5 follow by name, Aachen (4) before Berlin, and the
    // two Berlins go by offset, 3 then 5. Bonn (2), with score 0.5, is last.
    list.SortByScore();  // score down, quality down, name, offset
    EXPECT_EQ(offsets(list), (std::vector<std::uint32_t>{1, 4, 3, 5, 2}));
    // The Berlins come in the order 1, 3, 5 because quality 0.75 beats 0.5, and then offset
    // decides between 3 and 5.
    list.SortByName();  // name, score down, quality down, offset
    EXPECT_EQ(offsets(list), (std::vector<std::uint32_t>{4, 1, 3, 5, 2}));
    // Bonn leads here, with the lowest score. Offset 1 is last because its quality of 0.75 is the
    // highest among the score-1.0 results.
    list.SortByDistance();  // score up, quality up, name, offset
    EXPECT_EQ(offsets(list), (std::vector<std::uint32_t>{2, 4, 3, 5, 1}));
    EXPECT_FALSE(list.SortedByOffset());
    list.SortByOffset();
    EXPECT_EQ(offsets(list), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace orvane::places
