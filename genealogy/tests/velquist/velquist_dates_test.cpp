#include "genealogy/velquist/velquist_dates.h"

#include "testing/case_names.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane::genealogy {
namespace {

// A code of kinds 1 to 3 from its parts: kind, modifier, the first date (sign, year, month, day,
// dual mark), its qualifier, the second date and its qualifier.
std::string code(char kind, char modifier, std::string_view first, char qualifier1 = '.',
                 std::string_view second = "+00000000 ", char qualifier2 = '.')
{
    return std::string{kind, modifier} + std::string(first) + qualifier1 + std::string(second) + qualifier2;
}

TEST(VelquistDates, DecodesTheFields)
{
    const TVelquistDate date = DecodeVelquistDate(code('D', 'R', "-17500105/", 'C', "+17551231 ", '6'));
    EXPECT_EQ(date.Kind, TVelquistDateKind::Calendar);
    EXPECT_EQ(date.Modifier, TVelquistModifier::Between);
    EXPECT_EQ(date.Year1, -1750);
    EXPECT_EQ(date.Month1, 1);
    EXPECT_EQ(date.Day1, 5);
    EXPECT_TRUE(date.DoubleDated1);
    EXPECT_EQ(date.Qualifier1, TVelquistQualifier::Circa);
    EXPECT_EQ(date.Year2, 1755);
    EXPECT_EQ(date.Month2, 12);
    EXPECT_EQ(date.Day2, 31);
    EXPECT_FALSE(date.DoubleDated2);
    EXPECT_EQ(date.Qualifier2, TVelquistQualifier::Certainly);

    const TVelquistDate text = DecodeVelquistDate("TChristmas 1850");
    EXPECT_EQ(text.Kind, TVelquistDateKind::Text);
    EXPECT_EQ(text.Text, "Christmas 1850");
    EXPECT_EQ(DecodeVelquistDate(code('D', 'Z', "+18500105 ", 'X')).Modifier, TVelquistModifier::None);
    EXPECT_EQ(DecodeVelquistDate(code('D', '.', "+18500105 ", 'X')).Qualifier1, TVelquistQualifier::None);
    EXPECT_EQ(DecodeVelquistDate(code('D', '.', "+18xx0105 ")).Year1, 0);
    // 23 characters are too few: kind none, no text.
    const TVelquistDate tooShort = DecodeVelquistDate(code('D', '.', "+18500105 ").substr(0, 23));
    EXPECT_EQ(tooShort.Kind, TVelquistDateKind::None);
    EXPECT_EQ(VelquistDateToStr(tooShort), "");
    for (const char* other : {"", ".", "X+18500105 .+00000000 .", "Q"})
        EXPECT_EQ(DecodeVelquistDate(other).Kind, TVelquistDateKind::None) << other;
}

// What the codes say as text, and the flexible date made from their fields. Where the date
// parser reads the whole text, the two routes agree; the rest map to the nearest date the
// parser knows.
struct DateCase {
    std::string code;
    std::string text;
    std::string flexText;  // the date parser's reading of this text is the expected date
};

class VelquistDateCases : public ::testing::TestWithParam<DateCase> {};

TEST_P(VelquistDateCases, FormatAndConvert)
{
    const DateCase& c = GetParam();
    const TVelquistDate date = DecodeVelquistDate(c.code);
    EXPECT_EQ(VelquistDateToStr(date), c.text);
    const ParsedFlexDate expected = StrToFlexDate(c.flexText);
    ASSERT_FALSE(expected.error) << c.flexText;
    EXPECT_EQ(VelquistDateToFlexDate(date), expected.date) << FlexDateToStr(VelquistDateToFlexDate(date), false, false);
    // Where the parser reads the text whole, the fields give what the text route gives.
    const ParsedFlexDate textRoute = StrToFlexDate(c.text);
    if (!textRoute.error && c.text == c.flexText) {
        EXPECT_EQ(VelquistDateToFlexDate(date), textRoute.date);
    }
}

const DateCase kDateCases[] = {
    {code('D', '.', "+18500105 ", 'A'), "about 5 January 1850", "about 5 January 1850"},
    {code('D', '.', "+18500100 "), "January 1850", "January 1850"},
    {code('D', '.', "+18500000 "), "1850", "1850"},
    {code('D', '.', "+18500005 "), "5 ??? 1850", "1850"},  // a day without a month says too little
    {code('D', 'R', "+18500000 ", '.', "+18550000 "), "between 1850 and 1855", "between 1850 and 1855"},
    {code('D', 'S', "+18500000 ", '.', "+18550000 "), "from 1850 to 1855", "from 1850 to 1855"},
    {code('D', 'O', "+18500000 ", '.', "+18550000 "), "1850 or 1855", "1850 or 1855"},
    {code('D', 'F', "+18500000 ", '.', "+18550000 "), "from 1850", "from 1850"},  // F shows only the first
    {code('D', 'A', "+18500000 "), "after 1850", "after 1850"},
    {code('D', 'B', "+18500000 "), "before 1850", "before 1850"},
    {code('D', 'T', "+18500000 "), "to 1850", "to 1850"},
    {code('D', 'U', "+18500000 "), "until 1850", "until 1850"},
    {code('D', '.', "+18500000 ", 'E'), "estimated 1850", "estimated 1850"},
    {code('D', '.', "+18500000 ", 'L'), "calculated 1850", "calculated 1850"},
    {code('R', 'A', "+18500100 "), "after March Quarter 1850", "after March 1850"},
    {code('R', '.', "+18500400 "), "December Quarter 1850", "December 1850"},
    {code('Q', '.', "+17500101 "), "1st da 1st mo 1750", "1 January 1750"},
    {code('Q', '.', "+17501222 "), "22nd da 12th mo 1750", "22 December 1750"},
    {code('Q', '.', "+17500313 "), "13th da 3rd mo 1750", "13 March 1750"},
    {code('D', '.', "+17500000/", 'C'), "circa 1750/1", "about 1750"},
    {code('D', '.', "+17590000/"), "1759/60", "1759"},
    {code('D', '.', "+17990000/"), "1799/1800", "1799"},
    {code('D', '.', "+18500000 ", 'S'), "say 1850", "about 1850"},
    {code('D', '.', "+18500000 ", '5'), "probably 1850", "about 1850"},
    {code('D', '.', "+18500000 ", '6'), "certainly 1850", "1850"},
    {code('D', 'Y', "+18500000 "), "by 1850", "before 1850"},
    {code('D', 'I', "+18500000 "), "since 1850", "after 1850"},
    {code('D', '-', "+18500000 ", '.', "+18550000 "), "1850\u20131855", "1850 to 1855"},
    {code('D', 'R', "+18500000 ", '?', "+18550000 ", 'A'), "between maybe 1850 and about 1855",
     "between about 1850 and about 1855"},
    {code('D', '.', "+00000000 "), "", ""},
    {"TAbt. 1850", "Abt. 1850", "Abt. 1850"},
};

INSTANTIATE_TEST_SUITE_P(Codes, VelquistDateCases, ::testing::ValuesIn(kDateCases),
                         case_names::Numbered([](const DateCase& c) { return c.text.empty() ? "empty" : c.text; }));

TEST(VelquistDates, TextDatesTakeTheImportsDateOrder)
{
    const TVelquistDate text = DecodeVelquistDate("T5/1/1900");
    EXPECT_EQ(VelquistDateToFlexDate(text, DateOrder::MonthDay).Date1.Month, 5);
    EXPECT_EQ(VelquistDateToFlexDate(text, DateOrder::DayMonth).Date1.Month, 1);
}

TEST(VelquistDates, TheParserMissesWhatTheFieldsKeep)
{
    // The text route loses these: the parser stops at "circa" and at the dual year.
    for (const char* text : {"circa 1750", "1750/1"})
        EXPECT_TRUE(StrToFlexDate(text).error) << text;
    EXPECT_EQ(VelquistDateToFlexDate(DecodeVelquistDate(code('D', '.', "+17500000 ", 'C'))),
              StrToFlexDate("about 1750").date);
}

}  // namespace
}  // namespace orvane::genealogy
