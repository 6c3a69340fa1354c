/*
 * Checks how single GEDCOM lines are understood: tag names turn into table codes and back, tag
 * sets hold exactly the codes they are built from, and ParseGedcomLine splits a line into level,
 * identifier, tag, value and pointer. The row tests are parameterized and named through PrintTo
 * and case_names::ByName. The exhaustive test compares the parser with a plain byte walk for every
 * table tag in both cases and for odd tags of other lengths.
 */
#include "genealogy/gedcom/gedcom_line.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <string>
#include <utility>
#include <vector>

namespace orvane::genealogy {
namespace {

// Lookup ignores case. A name outside the table, including an empty name or a longer word that
// starts with a table name ("INDIX"), gives UnknownGedcomTag. GedcomTagName gives an empty name
// for UnknownGedcomTag and for a code such as 200 that names no table entry.
TEST(GedcomTagCode, FindsTagsIgnoringCaseAndKeepsTheTableInOrder)
{
    EXPECT_EQ(GedcomTagName(TagCode("INDI")), "INDI");
    EXPECT_EQ(TagCode("indi"), TagCode("INDI"));
    EXPECT_EQ(TagCode("Marr"), TagCode("MARR"));
    // The table is sorted strictly, so MAP comes before MARB and both are found.
    EXPECT_LT(TagCode("MAP"), TagCode("MARB"));
    EXPECT_EQ(GedcomTagName(TagCode("MAP")), "MAP");
    EXPECT_EQ(GedcomTagName(TagCode("MARS")), "MARS");
    EXPECT_EQ(TagCode("_UID"), UnknownGedcomTag);
    EXPECT_EQ(TagCode(""), UnknownGedcomTag);
    EXPECT_EQ(TagCode("INDIX"), UnknownGedcomTag);
    EXPECT_EQ(GedcomTagName(UnknownGedcomTag), "");
    EXPECT_EQ(GedcomTagName(200), "");
}

// A set is built from names but holds codes. A name outside the table throws invalid_argument at
// construction, so a misspelt tag cannot silently become an empty member.
TEST(GedcomTagSet, HoldsExactlyItsTags)
{
    const TGedcomTagSet tags{"NAME", "WWW", "ABBR"};
    EXPECT_TRUE(tags.contains(TagCode("NAME")));
    EXPECT_TRUE(tags.contains(TagCode("WWW")));
    EXPECT_TRUE(tags.contains(TagCode("ABBR")));
    EXPECT_FALSE(tags.contains(TagCode("NOTE")));
    EXPECT_FALSE(tags.contains(UnknownGedcomTag));
    EXPECT_THROW(TGedcomTagSet{"NAMEX"}, std::invalid_argument);
}

// One row of expected fields; the tag is compared by its table name, so a row with an unknown tag
// expects an empty string.
struct LineCase {
    const char* name;
    std::string line;
    int level;
    std::string xref;
    std::string tag;  // table name, empty for an unknown tag
    std::string value;
    std::string pointer;
    bool isPointer;
};

// Lets gtest print a failing case by its name rather than by its raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ParseGedcomLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseGedcomLineTest, SplitsTheFields)
{
    const LineCase& expected = GetParam();
    const auto fields = ParseGedcomLine(expected.line);
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->level, expected.level);
    EXPECT_EQ(fields->xref, expected.xref);
    EXPECT_EQ(GedcomTagName(fields->tag), expected.tag);
    EXPECT_EQ(fields->value, expected.value);
    EXPECT_EQ(fields->pointer, expected.pointer);
    EXPECT_EQ(fields->isPointer, expected.isPointer);
}

// A value becomes a pointer only when the whole value is one @...@ word, so "@#DJULIAN@ 1 JAN
// 1700" stays a value. An unknown tag still keeps its value. Levels above MaxGedcomLevel are
// capped, even a twenty-digit level that fits no 64-bit integer. An unclosed identifier leaves tag
// and value empty instead of refusing the line.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseGedcomLineTest,
    ::testing::Values(
        LineCase{"Record", "0 @I1@ INDI", 0, "I1", "INDI", "", "", false},
        LineCase{"Value", "1 NAME John Henry /Smith/", 1, "", "NAME", "John Henry /Smith/", "", false},
        LineCase{"Pointer", "1 HUSB @I1@", 1, "", "HUSB", "", "I1", true},
        LineCase{"EmptyPointer", "1 HUSB @@", 1, "", "HUSB", "", "", true},
        LineCase{"ValueTrimmed", "2 PLAC   London, England   ", 2, "", "PLAC", "London, England", "", false},
        LineCase{"LowerCaseTag", "1 birt y", 1, "", "BIRT", "y", "", false},
        LineCase{"LeadingWhiteSpace", "  \t2 DATE 1 JAN 1700", 2, "", "DATE", "1 JAN 1700", "", false},
        LineCase{"RepeatedBlanksBetweenFields", "1   SOUR   PAF 2.2", 1, "", "SOUR", "PAF 2.2", "", false},
        LineCase{"TabsBetweenFields", "1\tSEX\tM", 1, "", "SEX", "M", "", false},
        LineCase{"BlanksAroundXRef", "0  @F12@   FAM", 0, "F12", "FAM", "", "", false},
        LineCase{"CalendarEscapeIsAValue", "2 DATE @#DJULIAN@ 1 JAN 1700", 2, "", "DATE", "@#DJULIAN@ 1 JAN 1700", "", false},
        LineCase{"AtSignInsideValue", "1 EMAIL a@b.org", 1, "", "", "a@b.org", "", false},
        LineCase{"UnknownTag", "1 _UID 1234", 1, "", "", "1234", "", false},
        LineCase{"TagWithoutValue", "1 BIRT", 1, "", "BIRT", "", "", false},
        LineCase{"LevelOnly", "3", 3, "", "", "", "", false},
        LineCase{"UnclosedXRefLeavesTagUnknown", "0 @I1 INDI", 0, "", "", "", "", false},
        LineCase{"DeepLevelCapped", "150 NOTE x", MaxGedcomLevel, "", "NOTE", "x", "", false},
        LineCase{"HugeLevelCapped", "99999999999999999999 NOTE x", MaxGedcomLevel, "", "NOTE", "x", "", false}),
    case_names::ByName());

// The tag is found from a word of the line's first bytes, and lines of under four, four to
// seven and eight or more bytes after the level load it differently: every tag of the table (in
// capitals and small letters) and tags of other lengths, at the line's end or before blanks,
// tabs and values, with and without an identifier, split as a plain walk over the bytes does.
TEST(ParseGedcomLine, SplitsTagsOfEveryLengthAsAWalkOverTheBytesDoes)
{
    // The tags to try are every table name, then a small-letter copy of each.
    std::vector<std::string> tags(GedcomTagNames.begin(), GedcomTagNames.end());
    for (const std::string_view name : GedcomTagNames) {
        std::string lower(name);
        for (char& c : lower)
            c = static_cast<char>(c - 'A' + 'a');
        tags.push_back(lower);
    }
    // Lengths of one to twelve bytes around the word sizes, a digit first, a control byte and a
    // two-byte UTF-8 letter, all expected to come out as an unknown code with their text intact.
    for (const std::string odd : {"B", "BI", "_X", "SE", "SEXX", "MARRX", "_UID", "_SEVEN", "_EIGHTCH", "_NINECHAR",
                                  "ABCDEFGHIJKL", "1A", "A\x01" "B", "N\xC3\xA4M"})
        tags.push_back(odd);
    // Each pair is the text written after the tag and the value expected from it: blanks and tabs
    // on both sides are trimmed, while those inside the value are kept.
    const std::vector<std::pair<std::string, std::string>> afterTags = {
        {"", ""}, {" ", ""}, {"\t", ""}, {" M", "M"}, {"\tM", "M"}, {"  two words  ", "two words"},
        {" \tvalue\t", "value"}, {" 1 JAN 1800", "1 JAN 1800"}};
    for (const std::string& tag : tags) {
        std::string upper = tag;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        // The expected code is the lookup of the tag with only a-z raised to capitals, which
        // matches the case-insensitive lookup; other bytes are left as they are.
        const GedcomTagCode expectedTag = TagCode(upper);
        for (const auto& [after, value] : afterTags) {
            for (const std::string xref : {"", "@I12@ "}) {
                const std::string line = "1 " + xref + tag + after;
                const auto fields = ParseGedcomLine(line);
                ASSERT_TRUE(fields.has_value()) << line;
                EXPECT_EQ(fields->xref, xref.empty() ? "" : "I12") << line;
                // tagText keeps the spelling found in the line, small letters included, while tag
                // holds the code.
                EXPECT_EQ(fields->tagText, tag) << line;
                EXPECT_EQ(fields->tag, expectedTag) << line;
                EXPECT_EQ(fields->value, value) << line;
            }
        }
    }
}

// A line must start, after blanks, with a non-negative decimal level followed by a blank. A level
// glued to its tag, a leading word or a minus sign all refuse the line.
TEST(ParseGedcomLine, RefusesBlankLinesAndLinesWithoutALevel)
{
    for (const std::string line : {"", "   ", "\t", "NAME John", "x 1 NAME John", "1NAME John", "-1 NAME x"})
        EXPECT_FALSE(ParseGedcomLine(line).has_value()) << '"' << line << '"';
}

}  // namespace
}  // namespace orvane::genealogy
