#include "atlas/core/util/csv_line.h"

#include "atlas/core/import/text_data_reader.h"

#include <gtest/gtest.h>

namespace orvane::atlas {
namespace {

using Fields = std::vector<std::string>;

// The fields the comma-separated place import reads from a file holding just `line`.
Fields ReadAsFile(const std::string& line)
{
    TCommaTextReader reader("/data/places.csv", line + "\n");
    Fields fields;
    EXPECT_TRUE(reader.ReadLine(fields)) << line;
    return fields;
}

// Every line goes through SplitCSVLine and through the place import's reader, which must read
// a one-line file as the line splits: what `orvtool csv-split` shows is what the import takes.
TEST(SplitCSVLine, SplitsLinesAsThePlaceImportReadsThem)
{
    struct Case {
        std::string line;
        Fields expected;
    };
    const Case cases[] = {
        {"", {}},
        {"a,b", {"a", "b"}},
        {"x,1", {"x", "1"}},  // a last field of one character counts
        {"x", {"x"}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"\"", {""}},
        // A separator at the end gives a last, empty field.
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {",,", {"", "", ""}},
        {",a", {"", "a"}},
        {"\"q\",", {"q", ""}},
        // Doubled quotes inside quotes stand for one; outside quotes they are text.
        {"\"x\"\"y\"", {"x\"y"}},
        {"\"\"\"\"", {"\""}},
        {"\"a\"\"\"b,c", {"a\"b", "c"}},
        {"a\"\"b,c", {"a\"\"b", "c"}},
        // A quote inside an unquoted field is text.
        {"a\"b,c", {"a\"b", "c"}},
        {"Smith \"Jr\",1850", {"Smith \"Jr\"", "1850"}},
        // Blanks and tabs are text, except before a quote that opens a quoted field: a blank
        // after each comma does not cut a quoted cell holding a comma. A ditto mark after blanks
        // stays one.
        {" a , b ", {" a ", " b "}},
        {" \"a,b\"", {"a,b"}},
        {"\"Label\", \"Latitude\",\t\"Longitude\"", {"Label", "Latitude", "Longitude"}},
        {"Kent,  \"Dover, Kent\" ,1", {"Kent", "Dover, Kent ", "1"}},
        {"a, \" ,b, \"", {"a", " \" ", "b", " \""}},
        {"a, \"b,c", {"a", "\"b", "c"}},
        {"a\tb,c", {"a\tb", "c"}},
        // Text after a closing quote runs to the next comma and stays in the field.
        {"\"Smith\" ,1850,London", {"Smith ", "1850", "London"}},
        {"\"Smith\"x", {"Smithx"}},
        {"\"a\"b\"c\",d", {"ab\"c\"", "d"}},
        // A quote that never closes is text, and the line reads on from it: nothing is lost, and
        // a ditto mark (a field of one quote) stays a quote.
        {"\"unclosed, still", {"\"unclosed", " still"}},
        {"a,\"b,c", {"a", "\"b", "c"}},
        {"a,\"", {"a", "\""}},
        {"\"", {"\""}},
        {"\",52.25,-1.5", {"\"", "52.25", "-1.5"}},
        {"\" farm,52.25", {"\" farm", "52.25"}},
        {"\"a,\"\"b", {"\"a", "b"}},
        {"x,\"a\"\"", {"x", "\"a\"\""}},
        // A ditto mark is one wherever it stands: beside another, before a quoted field, with
        // blanks after it. A quoted field that begins with a comma stays one where it closes
        // properly and does not end with a comma.
        {"Bob,\",\",51.3", {"Bob", "\"", "\"", "51.3"}},
        {"\" ,\" ,\",x", {"\" ", "\" ", "\"", "x"}},
        {"\",\"Dover, Kent\",x", {"\"", "Dover, Kent", "x"}},
        {"\",1861,\", Kent\"", {"\"", "1861", ", Kent"}},
        {"\", Kent\",1", {", Kent", "1"}},
        {"\" ,x\",1", {" ,x", "1"}},
        {"a,\" ", {"a", "\" "}},
        // Bytes are not interpreted: UTF-8 passes through.
        {"\xC3\xA9t\xC3\xA9,\"\xE2\x82\xAC, \xC2\xA3\"", {"\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC, \xC2\xA3"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCSVLine(c.line), c.expected) << "SplitCSVLine: " << c.line;
        EXPECT_EQ(ReadAsFile(c.line), c.expected) << "reader: " << c.line;
    }
}

// A line handed over whole keeps what a file's line ends would have cut: a carriage return and
// line breaks are text of their fields.
TEST(SplitCSVLine, LineEndsInsideTheTextAreText)
{
    EXPECT_EQ(SplitCSVLine("a,b\r"), (Fields{"a", "b\r"}));
    EXPECT_EQ(SplitCSVLine("\"one\ntwo\",x"), (Fields{"one\ntwo", "x"}));
    EXPECT_EQ(SplitCSVLine("\"one\ntwo\"x,y"), (Fields{"one\ntwox", "y"}));
}

TEST(SplitCSVLine, AppendsToWhatTheListHolds)
{
    Fields fields{"kept"};
    SplitCSVLine("a,b", fields);
    SplitCSVLine("", fields);
    SplitCSVLine("\"c,d", fields);
    EXPECT_EQ(fields, (Fields{"kept", "a", "b", "\"c", "d"}));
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
    // The limit holds across an unclosed quote that the line is read on from.
    Fields open{"kept"};
    SplitCSVLine("a,\"b,c,d", open, 3);
    EXPECT_EQ(open, (Fields{"kept", "a", "\"b", "c"}));
}

}  // namespace
}  // namespace orvane::atlas
