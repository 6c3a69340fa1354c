/*
 * Checks that TGenCompactText holds any text and reads it back through view, data, str, size,
 * comparison, concatenation and stream output. It also checks that copies, moves, self-assignment
 * and assignment from a view of its own text leave each object with its own text.
 */
#include "genealogy/memory/gen_compact_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace orvane::genealogy {
namespace {

using namespace std::string_literals;

TEST(CompactText, HoldsAnyTextAndReadsAsAStringView)
{
    // The s suffix keeps the embedded '\0'. Together with the multi-byte UTF-8 text, this means
    // the size must come from the stored length, not from a scan for a zero.
    const std::string texts[] = {"", "a", "Farmer", "  spaced  ", "with\0null"s, std::string(5000, 'x'), "Zürich"};
    for (const std::string& text : texts) {
        TGenCompactText compact;
        compact = text;
        EXPECT_EQ(compact.view(), text);
        EXPECT_EQ(compact.size(), text.size());
        EXPECT_EQ(compact.empty(), text.empty());
        // This reads the byte just past the text.
        EXPECT_EQ(compact.data()[compact.size()], '\0');  // ends with a null character like a std::string
        EXPECT_EQ(compact.str(), text);
        EXPECT_TRUE(compact == text);
        EXPECT_EQ("[" + compact + "]", "[" + text + "]");
        std::ostringstream printed;
        printed << compact;
        EXPECT_EQ(printed.str(), text);
    }
}

TEST(CompactText, CopiesMovesAndReassignsWithoutSharing)
{
    TGenCompactText original("Carpenter");
    TGenCompactText copy(original);
    copy = "Miller";
    EXPECT_EQ(original, "Carpenter");
    EXPECT_EQ(copy, "Miller");

    copy = original;
    EXPECT_EQ(copy, original);
    const TGenCompactText& self = copy;
    // This is self-assignment through a const reference.
    copy = self;  // to itself
    EXPECT_EQ(copy, "Carpenter");
    // The view points into copy's own buffer while copy is being replaced. Index 3 of "Carpenter"
    // starts "penter".
    copy = copy.view().substr(3);  // from a view of its own text
    EXPECT_EQ(copy, "penter");

    TGenCompactText moved(std::move(copy));
    EXPECT_EQ(moved, "penter");
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty
    copy = std::move(moved);
    EXPECT_EQ(copy, "penter");

    copy = "";
    EXPECT_TRUE(copy.empty());
    EXPECT_STREQ(copy.data(), "");
    original.clear();
    EXPECT_EQ(original, "");
}

}  // namespace
}  // namespace orvane::genealogy
