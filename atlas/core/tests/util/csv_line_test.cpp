#include "atlas/core/util/csv_line.h"

#include <gtest/gtest.h>

namespace orvane::atlas {
namespace {

using Fields = std::vector<std::string>;

TEST(SplitCSVLine, FieldsOfLines)
{
    struct Case {
        const char* line;
        Fields expected;
    };
    const Case cases[] = {
        {"", {}},
        {"a,b", {"a", "b"}},
        {"x,1", {"x", "1"}},                          // a last field of one character counts
        {"x", {"x"}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"\"", {""}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {",,", {"", "", ""}},
        {",a", {"", "a"}},
        {"\"x\"\"y\"", {"x\"y"}},                       // a doubled quote inside quotes
        {"\"\"\"\"", {"\""}},
        {"a\"b,c", {"a\"b", "c"}},                     // quotes inside a plain field are kept
        {" a , b ", {" a ", " b "}},                   // blanks belong to the fields
        {"\"q\",", {"q", ""}},
        {"\xC3\xA9t\xC3\xA9,\"\xE2\x82\xAC\"", {"\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC"}},
        // Text after a closing quote runs to the next comma and stays in the field.
        {"\"Smith\" ,1850,London", {"Smith ", "1850", "London"}},
        {"\"Smith\"x", {"Smithx"}},
        {"\"a\"b\"c\",d", {"ab\"c\"", "d"}},
        {"\"a\"\"\"b,c", {"a\"b", "c"}},
        // An unclosed quote takes the rest of the line.
        {"\"unclosed, still", {"unclosed, still"}},
        {"a,\"", {"a", ""}},
        {"\"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCSVLine(c.line), c.expected) << "line: " << c.line;
}

TEST(SplitCSVLine, AppendsToWhatTheListHolds)
{
    Fields fields{"kept"};
    SplitCSVLine("a,b", fields);
    SplitCSVLine("", fields);
    EXPECT_EQ(fields, (Fields{"kept", "a", "b"}));
}

TEST(SplitCSVLine, StopsAfterTheFieldsAskedFor)
{
    Fields fields{"kept"};
    SplitCSVLine("a,\"b,c\",d,e", fields, 2);
    EXPECT_EQ(fields, (Fields{"kept", "a", "b,c"}));
    EXPECT_EQ(SplitCSVLine(",,,"), (Fields{"", "", "", ""}));
    Fields one;
    SplitCSVLine(",,,", one, 1);
    EXPECT_EQ(one, (Fields{""}));
    Fields none;
    SplitCSVLine("a,b", none, 0);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace orvane::atlas
