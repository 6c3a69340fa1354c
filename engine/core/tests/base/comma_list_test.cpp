/*
 * Tests the comma-list helpers: splitting text into items, joining items with quotes where needed,
 * and reading or replacing one item by index.
 */
#include "engine/core/base/comma_list.h"

#include <gtest/gtest.h>

namespace orvane::engine {
namespace {

using Items = std::vector<std::string>;

TEST(CommaList, ReadingSplitsAtCommasBlanksAndControlCharacters)
{
    struct Case {
        const char* text;
        Items expected;
    };
    // Blanks and control characters split like commas, but blanks beside a comma merge into it; a
    // quoted item keeps commas and blanks, doubled quotes give one quote, an unclosed quote runs
    // to the end, and a closing quote ends the item even without a separator.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a", {"a"}},
        {"a,b", {"a", "b"}},
        {"a b", {"a", "b"}},
        {"a\tb\x01" "c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a , b", {"a", "b"}},
        {"  a,  b  ", {"a", "b"}},
        {"a,\"b c\",d", {"a", "b c", "d"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"\"a,b\"", {"a,b"}},
        {"\"\"", {""}},
        {"\"unterminated, still", {"unterminated, still"}},
        {"\"a\"b", {"a", "b"}},
        {"\xE9t\xE9,\xC3\xA9", {"\xE9t\xE9", "\xC3\xA9"}},  // bytes above 127 belong to items
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommaList(c.text), c.expected) << "'" << c.text << "'";
}

TEST(CommaList, WritingQuotesWhatReadingWouldSplit)
{
    struct Case {
        Items items;
        const char* expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"a", "", "b"}, "a,,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y"}, "\"x,y\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"plain", "-12"}, "plain,-12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinCommaList(c.items), c.expected);
        // Each join must split back into the same items, empty ones included.
        EXPECT_EQ(SplitCommaList(JoinCommaList(c.items)), c.items) << c.expected;
    }
}

TEST(CommaList, GetCommaItem)
{
    EXPECT_EQ(GetCommaItem("a,\"b c\",d", 1), "b c");
    EXPECT_EQ(GetCommaItem("a b", 1), "b");
    EXPECT_EQ(GetCommaItem("a,\"b c\",d", 5), "");
    // An index past the end or below zero gives an empty item.
    EXPECT_EQ(GetCommaItem("a,b", -1), "");
    // Items read this way are cut to 255 characters.
    EXPECT_EQ(GetCommaItem(std::string(300, 'x'), 0), std::string(255, 'x'));
}

TEST(CommaList, SetCommaItemPadsWithEmptyItems)
{
    EXPECT_EQ(SetCommaItem("a,b,c", "x y", 1), "a,\"x y\",c");
    // Setting item 3 of a one-item list adds two empty items first.
    EXPECT_EQ(SetCommaItem("a", "d", 3), "a,,,d");
    EXPECT_EQ(SetCommaItem("", "", 0), "\"\"");
    EXPECT_EQ(SetCommaItem("", "z", 1), ",z");
    // A negative index leaves the list unchanged.
    EXPECT_EQ(SetCommaItem("a,b", "z", -1), "a,b");
}

}  // namespace
}  // namespace orvane::engine
