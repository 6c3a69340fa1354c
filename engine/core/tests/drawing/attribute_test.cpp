/*
 * Tests the drawing attributes: the text form of TColor values, and the change stamp, OnChange
 * event and modified flag that pen, brush and font keep. It also covers Equals, Assign and the
 * fixed eight-by-eight brush patterns. The colour reader yields a value or throws EConvertError.
 * The stamp moves only when a writer stores a new value or Define is called.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/brush_patterns.h"
#include "engine/core/drawing/color.h"
#include "engine/core/drawing/font.h"
#include "engine/core/drawing/pen.h"

namespace orvane::engine {
namespace {

struct ColorTextCase {
    TColor value;
    const char* text;
};

TEST(ColorText, NamedColorsAndHexWriteAndReadBack)
{
    // A named colour writes as its name and any other as $ plus eight upper-case hex digits, and
    // both read back to the value. clRed being 0x000000FF puts red in the low byte.
    const ColorTextCase cases[] = {
        {0x00000000, "clBlack"},      {0x000000FF, "clRed"},        {0x00FF0000, "clBlue"},
        {0x00FFFFFF, "clWhite"},      {0x00C0DCC0, "clMoneyGreen"}, {0x00A4A0A0, "clMedGray"},
        {0xFF00000F, "clBtnFace"},    {0xFF000000, "clScrollBar"},  {0xFF000005, "clWindow"},
        {0x1FFFFFFF, "clNone"},       {0x20000000, "clDefault"},    {0xFF000016, "cl3DLight"},
        {0x00123456, "$00123456"},    {0x00FF8000, "$00FF8000"},    {0xFF000099, "$FF000099"},
        {0x00000001, "$00000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColorToString(c.value), c.text);
        EXPECT_EQ(StringToColor(c.text), c.value);
    }
}

TEST(ColorText, ReadsNamesInAnyCaseAndIntegersInBothBases)
{
    // Decimal reads as a signed 32-bit integer, so -1 and -2147483648 give the high-bit values;
    // hex after $ may have fewer than eight digits, in either case.
    const ColorTextCase cases[] = {
        {0x000000FF, "clred"},    {0x000000FF, "CLRED"},     {0x00123456, "1193046"},
        {0x00123456, "$123456"},  {0x00123456, "$00123456"}, {0xFFFFFFFF, "-1"},
        {0xFF000005, "$ff000005"}, {0x7FFFFFFF, "2147483647"}, {0x80000000, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToColor(c.text), c.value);
    }
}

TEST(ColorText, RejectsAnythingElseWithTheIntegerMessage)
{
    // Rejected here: nine hex digits, a decimal above the signed range, a fraction, a bare $, a
    // blank inside a name and a sign after $.
    for (const char* text : {"", "red", "$", "12x", "$123456789", "2147483648", "1.5", "cl Red", "$-1"}) {
        SCOPED_TRACE(text);
        try {
            StringToColor(text);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(Attributes, WritersChangeTheStampOnlyForNewValuesAndDefineAlways)
{
    TGPen pen;
    EXPECT_EQ(pen.ChangeStamp(), 0);
    int changes = 0;
    pen.SetOnChange([&](TGAttribute&) { ++changes; });
    // 1 is already the width, so the stamp stays and no event fires; 3 changes both.
    pen.SetWidth(1);
    EXPECT_EQ(pen.ChangeStamp(), 0);
    pen.SetWidth(3);
    const auto stamp = pen.ChangeStamp();
    EXPECT_GT(stamp, 0);
    EXPECT_TRUE(pen.Modified());
    // Define with the current values still counts as a change and fires the second event.
    pen.Define(pen.Color(), pen.Style(), pen.Width(), pen.WidthUnit());
    EXPECT_GT(pen.ChangeStamp(), stamp);
    EXPECT_EQ(changes, 2);
    // Clearing the flag fires no event.
    pen.SetModified(false);
    EXPECT_FALSE(pen.Modified());
    EXPECT_EQ(changes, 2);
}

TEST(Attributes, EqualsComparesTheDocumentedFields)
{
    TGPen a, b;
    // Width 1 is the default, so a and b stay equal.
    b.SetWidth(1);
    EXPECT_TRUE(a.Equals(b));
    b.SetStyle(gpsDash);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_FALSE(a.Equals(TGBrush{}));

    TGFont f, g;
    // Neither the name in capitals nor the background alpha makes g differ from f; the angle does.
    g.SetName("ARIAL");
    g.SetBkAlphaBlend(10);
    EXPECT_TRUE(f.Equals(g));
    g.SetAngle(900);
    EXPECT_FALSE(f.Equals(g));

    TGBrush x, y;
    y.SetBkColor(clBlack);
    EXPECT_FALSE(x.Equals(y));
}

TEST(Attributes, AssignCopiesFieldsAndMarksChanged)
{
    TGFont source;
    source.SetName("Liberation Serif");
    source.SetStyle(FontStyleBit(gfsBold) | FontStyleBit(gfsHalo));
    TGFont copy;
    copy.Assign(source);
    EXPECT_TRUE(copy.Equals(source));
    EXPECT_TRUE(copy.Modified());
    // The copy gets a stamp of its own, not the source's.
    EXPECT_NE(copy.ChangeStamp(), source.ChangeStamp());
    EXPECT_TRUE(HasFontStyle(copy.Style(), gfsHalo));
    EXPECT_FALSE(HasFontStyle(copy.Style(), gfsItalic));
}

TEST(BrushPatterns, StylesEightToFiftyNineHavePatternsOthersNone)
{
    EXPECT_FALSE(BrushPattern(7));
    EXPECT_FALSE(BrushPattern(60));
    const TGBrushPattern first{0x7f, 0xff, 0xf7, 0xff, 0x7f, 0xff, 0xf7, 0xff};
    EXPECT_EQ(BrushPattern(8), first);
    const TGBrushPattern last{0xd7, 0xeb, 0xdd, 0xb6, 0x63, 0xc6, 0x6d, 0xbb};
    EXPECT_EQ(BrushPattern(59), last);
    // Style 23 is a diagonal: row 0 is 0x11, so columns 3 and 7 are background.
    const TGBrushPattern diagonal = *BrushPattern(23);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(PatternBitIsBackground(diagonal, x, 0), x == 3 || x == 7) << x;
    EXPECT_TRUE(PatternBitIsBackground(diagonal, 11, 8));  // wraps to (3, 0)
}

}  // namespace
}  // namespace orvane::engine
