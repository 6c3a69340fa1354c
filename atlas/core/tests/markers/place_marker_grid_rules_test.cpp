/*
 * Tests the rules behind the place-marker grid. MoveSelectedTo moves a selection as one block and
 * returns the moved span, and MoveUpTarget and MoveDownTarget pick the target for a one-step move.
 * Further tests cover drop acceptance, TakeAt with many indices, sort keys chosen by tag, and the
 * texts of the delete questions. Most tests share one TOVPlaceMarkers set, filled with
 * single-letter labels and read back as a string, so an expected order is written as letters such
 * as "BDACE". Table-driven tests clear and refill that set for each case, because the fixture
 * object lives for the whole test.
 */
#include "atlas/core/markers/place_marker_grid_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/tests/family_fixture.h"

namespace orvane::atlas {
namespace {

using testing_support::Day;
using testing_support::Year;

// A set whose markers are labelled by single letters, "ABCDE" giving five.
class PlaceMarkerRows : public ::testing::Test {
protected:
    // Appends one marker per character to whatever the set already holds, so callers clear the set
    // first when they want exactly these labels.
    TOVPlaceMarkers& SetOf(const std::string& labels)
    {
        for (const char label : labels) {
            auto marker = std::make_unique<TPlaceMarker>();
            marker->Label = std::string(1, label);
            set.Add(std::move(marker));
        }
        return set;
    }
    std::string Labels() const
    {
        // Concatenates the labels in row order; with single-letter labels each character is one
        // row.
        std::string labels;
        for (int i = 0; i < set.PlaceCount(); ++i)
            labels += set.Places(i).Label;
        return labels;
    }

    // The list must be declared before `set`, because the initialiser of `set` calls AddItem on it
    // and members are built in declaration order.
    TOVMapItemList list{nullptr, nullptr};
    // The list owns this set, which is reached only through this reference.
    TOVPlaceMarkers& set = list.AddItem<TOVPlaceMarkers>();
};

// `rows` are the selected rows, `target` is the row the block is put above, `after` is the
// expected label order and `moved` is the expected result. In the cases, `moved` is the block's
// new first row and its size: after "BDACE" the block A C starts at row 2 and holds 2, giving {2,
// 2}.
struct MoveCase {
    const char* name;
    std::vector<int> rows;
    int target;
    const char* after;
    TMovedRows moved;
};

TEST_F(PlaceMarkerRows, MoveSelectedToPutsTheRowsAsOneBlockAboveTheTarget)
{
    // Trace of the first case: A and C (rows 0, 2) go above E (row 4); the staying rows B D E keep
    // their order, so the result is B D A C E. A target past the end or a negative target appends
    // the block. A target that is itself selected (C, row 2) resolves to the next staying row, D,
    // so A B C D E stays as it was.
    const MoveCase cases[] = {
        {"block above a row below it", {0, 2}, 4, "BDACE", {2, 2}},
        {"block above a row above it", {3, 4}, 1, "ADEBC", {1, 2}},
        {"target beyond the end appends", {0, 1}, 5, "CDEAB", {3, 2}},
        {"negative target appends", {2}, -1, "ABDEC", {4, 1}},
        {"target among the moved rows lands before the next staying row", {1, 2}, 2, "ABCDE", {1, 2}},
        {"every row", {0, 1, 2, 3, 4}, 0, "ABCDE", {0, 5}},
        {"nothing selected", {}, 0, "ABCDE", {0, 0}},
    };
    for (const MoveCase& c : cases) {
        // Each case starts again from A B C D E, since the previous case reordered the same set.
        set.Clear();
        SetOf("ABCDE");
        EXPECT_EQ(MoveSelectedTo(set, c.rows, c.target), c.moved) << c.name;
        EXPECT_EQ(Labels(), c.after) << c.name;
    }
}

// One selection with the expected order after a step up and after a step down, each starting from
// A B C D E.
struct StepCase {
    const char* name;
    std::vector<int> rows;
    const char* afterUp;
    const char* afterDown;
};

TEST_F(PlaceMarkerRows, MoveUpAndDownShiftTheBlockPastOneNeighbourAndCloseGaps)
{
    // Rows 1 and 3 (B, D) go up past A to give B D A C E, and down past E to give A C E B D. Rows
    // 0 and 2 go down past D, landing above E, which gives the same order as MoveSelectedTo with
    // target 4.
    const StepCase cases[] = {
        {"first and third of five", {0, 2}, "ABCDE", "BDACE"},
        {"second and fourth", {1, 3}, "BDACE", "ACEBD"},
        {"the last row", {4}, "ABCED", "ABCDE"},
        {"the first row", {0}, "ABCDE", "BACDE"},
        {"nothing", {}, "ABCDE", "ABCDE"},
    };
    for (const StepCase& c : cases) {
        set.Clear();
        SetOf("ABCDE");
        // The targets are optional; when one is empty nothing is moved, and the expected string
        // must then be A B C D E.
        if (const auto target = MoveUpTarget(c.rows))
            MoveSelectedTo(set, c.rows, *target);
        EXPECT_EQ(Labels(), c.afterUp) << c.name << " up";
        set.Clear();
        SetOf("ABCDE");
        if (const auto target = MoveDownTarget(c.rows))
            MoveSelectedTo(set, c.rows, *target);
        EXPECT_EQ(Labels(), c.afterDown) << c.name << " down";
    }
}

TEST(PlaceMarkerDrops, RowsAreRefusedOnThemselvesAndBelowTheRowsOnlyFromThisGrid)
{
    // B and D (rows 1 and 3) are being dragged.
    const std::vector<int> dragged{1, 3};
    EXPECT_TRUE(AcceptsDropOnRow(dragged, 0));
    EXPECT_TRUE(AcceptsDropOnRow(dragged, 2));
    // A drop on a dragged row is refused, and so is any drop while nothing is dragged.
    EXPECT_FALSE(AcceptsDropOnRow(dragged, 1));
    EXPECT_FALSE(AcceptsDropOnRow(dragged, 3));
    EXPECT_FALSE(AcceptsDropOnRow({}, 0));

    // A drop below the rows is accepted only with a non-empty drag and both flags true.
    EXPECT_TRUE(AcceptsDropBelowRows(dragged, true, true));
    EXPECT_FALSE(AcceptsDropBelowRows(dragged, false, true));
    EXPECT_FALSE(AcceptsDropBelowRows(dragged, true, false));
    EXPECT_FALSE(AcceptsDropBelowRows({}, true, true));
}

TEST_F(PlaceMarkerRows, TakingManyRowsKeepsTheRestInOrderAndRefusesBadIndices)
{
    SetOf("ABCDEFG");
    const std::vector<int> rows{0, 3, 6};
    // TakeAt returns the removed markers in index order and closes the gaps: taking A, D and G
    // from A to G leaves B C E F.
    const auto taken = set.TakeAt(rows);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].Label + taken[1].Label + taken[2].Label, "ADG");
    EXPECT_EQ(Labels(), "BCEF");

    // Each list is refused: descending, duplicate, negative, and 4, which is one past the last row
    // of B C E F. After each throw the labels are checked, so a refused call must leave the set as
    // it was.
    const std::vector<std::vector<int>> bad{{2, 1}, {1, 1}, {-1}, {4}};
    for (const auto& indices : bad) {
        EXPECT_THROW(set.TakeAt(indices), std::invalid_argument);
        EXPECT_EQ(Labels(), "BCEF");
    }
}

// ---- sorting ----------------------------------------------------------------------------------

struct SortMarker {
    std::string label;
    std::string place;
    genealogy::TFlexDate date;
    double latitude;
    double longitude;
};

TEST_F(PlaceMarkerRows, EachSortCommandOrdersByItsOwnKey)
{
    // The values are chosen so that no key ties, which makes each sorted order independent of the
    // order left by the sort before it.
    const SortMarker markers[] = {
        {"alpha", "York", Year(1900), 53.96, -1.08},
        {"Zeta", "Cape Town", Day(1850, 6, 1), -33.92, 18.42},
        {"Mid", "Boston", Year(1850), 42.36, -71.06},
        {"beta", "Auckland", genealogy::TFlexDate{}, -36.85, 174.76},
    };
    for (const SortMarker& m : markers) {
        auto marker = std::make_unique<TPlaceMarker>();
        marker->Label = m.label;
        marker->Name = m.place;
        marker->Date = m.date;
        marker->SetLatitude(m.latitude);
        marker->SetLongitude(m.longitude);
        set.Add(std::move(marker));
    }
    // Joins the labels with spaces, because these labels are whole words.
    const auto order = [this] {
        std::string labels;
        for (int i = 0; i < set.PlaceCount(); ++i)
            labels += (labels.empty() ? "" : " ") + set.Places(i).Label;
        return labels;
    };
    const struct {
        int tag;
        const char* order;
    } cases[] = {
        {1, "Mid Zeta alpha beta"},       // capitals before small letters
        {2, "beta Mid Zeta alpha"},       // no date first, a year before a day in it
        {3, "beta Mid Zeta alpha"},       // Auckland, Boston, Cape Town, York
        {4, "beta Zeta Mid alpha"},       // the south first
        {5, "Mid alpha Zeta beta"},       // the west first
    };
    for (const auto& c : cases) {
        const auto key = PlaceMarkerSortKeyOfTag(c.tag);
        ASSERT_TRUE(key.has_value()) << c.tag;
        SortPlaceMarkers(set, *key);
        EXPECT_EQ(order(), c.order) << "tag " << c.tag;
    }
    // Only tags 1 to 5 name a key; 0 and 6 give an empty optional.
    EXPECT_FALSE(PlaceMarkerSortKeyOfTag(0).has_value());
    EXPECT_FALSE(PlaceMarkerSortKeyOfTag(6).has_value());
}

TEST(PlaceMarkerQuestions, OneMarkerIsNamedAloneAndMoreByTheirNumber)
{
    // A count of one gets the singular wording; any larger count is written out in digits, however
    // big.
    EXPECT_EQ(DeletePlaceMarkersQuestion(1), "Delete this place marker?");
    EXPECT_EQ(DeletePlaceMarkersQuestion(3), "Delete these 3 place markers?");
    EXPECT_EQ(DeletePlaceMarkersQuestion(100000), "Delete these 100000 place markers?");
    EXPECT_STREQ(kClearPlaceMarkersQuestion, "Delete all the place markers?");
}

}  // namespace
}  // namespace orvane::atlas
