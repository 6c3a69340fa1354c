/*
 * Tests TPublishOptions and its paper table. UpdateLayout splits the paper, less its margins, into
 * title, subtitle, legend and map rectangles, which the tests compare in millimetres with float
 * tolerance. Settings are plain fields set directly, and the rectangles change only at
 * construction or when UpdateLayout runs.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "publisher/core/publish_options.h"

namespace orvane::publisher {
namespace {

// Compares each side with EXPECT_FLOAT_EQ, which allows a few units in the last place, so sums
// such as 12.7 + 50.8 still match.
void ExpectRect(const TPublishRect& actual, float left, float top, float right, float bottom)
{
    EXPECT_FLOAT_EQ(actual.Left, left);
    EXPECT_FLOAT_EQ(actual.Top, top);
    EXPECT_FLOAT_EQ(actual.Right, right);
    EXPECT_FLOAT_EQ(actual.Bottom, bottom);
}

TEST(PaperSizesTest, EightRowsInListOrderWithCustomLast)
{
    const auto& papers = PaperSizes();
    // The width of 184.1 at index 3 and the custom row's 210 are fixed values in the table,
    // checked along with Letter at index 4.
    ASSERT_EQ(papers.size(), 8u);
    EXPECT_EQ(papers[0].Name, "A3");
    EXPECT_EQ(papers[4].Name, "Letter");
    EXPECT_FLOAT_EQ(papers[4].Width, 215.9f);
    EXPECT_FLOAT_EQ(papers[4].Height, 279.4f);
    EXPECT_FLOAT_EQ(papers[3].Width, 184.1f);
    EXPECT_EQ(papers[7].Name, "Custom");
    EXPECT_FLOAT_EQ(papers[7].Width, 210);
}

struct LegendCase {
    const char* name;
    TLegendPosition position;
    TPublishRect legend;
    TPublishRect map;
};

void PrintTo(const LegendCase& c, std::ostream* out)
{
    *out << c.name;
}

class LegendLayoutTest : public ::testing::TestWithParam<LegendCase> {};

// Letter landscape with margins of 12.7 mm leaves (12.7, 12.7, 266.7, 203.2); the legend takes a
// band of 25.4 or 50.8 mm from its side and the map keeps the rest less a 5 mm gap.
TEST_P(LegendLayoutTest, LegendTakesItsBandAndTheMapTheRest)
{
    TPublishOptions options;
    options.LegendPosition = GetParam().position;
    options.UpdateLayout();
    const TPublishRect& legend = GetParam().legend;
    // An empty expected legend rectangle means no legend, so it is checked with IsEmpty instead of
    // by coordinates.
    if (legend.IsEmpty())
        EXPECT_TRUE(options.LegendRect.IsEmpty());
    else
        ExpectRect(options.LegendRect, legend.Left, legend.Top, legend.Right, legend.Bottom);
    const TPublishRect& map = GetParam().map;
    ExpectRect(options.MapRect, map.Left, map.Top, map.Right, map.Bottom);
    // No title or subtitle is set, so both bands stay empty.
    EXPECT_TRUE(options.TitleRect.IsEmpty());
    EXPECT_TRUE(options.SubtitleRect.IsEmpty());
}

// Top and bottom bands are 25.4 deep; left and right bands are 50.8 wide. For Left, 12.7 + 50.8 =
// 63.5 and the map starts 5 later, at 68.5. For Bottom, 203.2 - 25.4 = 177.8 and the map ends at
// 172.8.
INSTANTIATE_TEST_SUITE_P(
    Positions, LegendLayoutTest,
    ::testing::Values(LegendCase{"None", TLegendPosition::None, TPublishRect::Empty(), {12.7f, 12.7f, 266.7f, 203.2f}},
                      LegendCase{"Top", TLegendPosition::Top, {12.7f, 12.7f, 266.7f, 38.1f}, {12.7f, 43.1f, 266.7f, 203.2f}},
                      LegendCase{"Bottom", TLegendPosition::Bottom, {12.7f, 177.8f, 266.7f, 203.2f},
                                 {12.7f, 12.7f, 266.7f, 172.8f}},
                      LegendCase{"Left", TLegendPosition::Left, {12.7f, 12.7f, 63.5f, 203.2f}, {68.5f, 12.7f, 266.7f, 203.2f}},
                      LegendCase{"Right", TLegendPosition::Right, {215.9f, 12.7f, 266.7f, 203.2f},
                                 {12.7f, 12.7f, 210.9f, 203.2f}}),
    [](const ::testing::TestParamInfo<LegendCase>& info) { return std::string(info.param.name); });

TEST(PublishOptionsTest, DefaultsAreLetterLandscapeWithTheLegendOnTheLeft)
{
    // No UpdateLayout call is made, so the constructor has already laid out the rectangles checked
    // below.
    const TPublishOptions options;
    EXPECT_EQ(options.PaperName, "Letter");
    EXPECT_TRUE(options.Landscape);
    EXPECT_EQ(options.LegendPosition, TLegendPosition::Left);
    EXPECT_EQ(options.Quality, 1);
    // Quality 1 gives a resolution of 150.
    EXPECT_EQ(options.Resolution(), 150);
    EXPECT_EQ(options.TitleFont, (TPublishFont{"Arial", 14, fsBold, engine::clBlack}));
    EXPECT_EQ(options.SubtitleFont, (TPublishFont{"Arial", 12, 0, engine::clBlack}));
    EXPECT_EQ(options.LegendFont, (TPublishFont{"Arial", 10, 0, kWindowTextColor}));
    ExpectRect(options.MapRect, 68.5f, 12.7f, 266.7f, 203.2f);
    ExpectRect(options.LegendRect, 12.7f, 12.7f, 63.5f, 203.2f);
}

// A 14-point title on a 96-dpi screen is 14 / 96 / 0.0393700787 x 1.75 = 6.48 mm high; the subtitle
// follows directly and the 5 mm gap comes after it only.
TEST(PublishOptionsTest, TitleAndSubtitleBandsStackWithOneGap)
{
    // The constructor argument is the screen's dpi, which sets the height of the text bands.
    TPublishOptions options(96);
    options.Title = "Family";
    options.UpdateLayout();
    const float title = static_cast<float>(14 / 96.0 / 0.0393700787 * 1.75);
    EXPECT_NEAR(title, 6.48, 0.01);
    ExpectRect(options.TitleRect, 12.7f, 12.7f, 266.7f, 12.7f + title);
    // With no subtitle, the gap follows the title: 12.7 + 6.48 + 5 = 24.18.
    EXPECT_FLOAT_EQ(options.LegendRect.Top, 12.7f + title + 5);

    options.Subtitle = "Places";
    options.UpdateLayout();
    // The 12-point subtitle comes to about 5.56 mm.
    const float subtitle = static_cast<float>(12 / 96.0 / 0.0393700787 * 1.75);
    ExpectRect(options.SubtitleRect, 12.7f, 12.7f + title, 266.7f, 12.7f + title + subtitle);
    EXPECT_FLOAT_EQ(options.MapRect.Top, 12.7f + title + subtitle + 5);
    // The legend's top moves down together with the map's.
    EXPECT_FLOAT_EQ(options.LegendRect.Top, options.MapRect.Top);

    // A subtitle without a title starts at the top margin.
    options.Title.clear();
    options.UpdateLayout();
    EXPECT_TRUE(options.TitleRect.IsEmpty());
    EXPECT_FLOAT_EQ(options.SubtitleRect.Top, 12.7f);

    // A screen of 120 dpi makes the bands smaller.
    TPublishOptions dense(120);
    dense.Title = "Family";
    dense.UpdateLayout();
    EXPECT_LT(dense.TitleRect.Height(), options.SubtitleRect.Height() + title);
    // At 120 dpi the title band is 14 / 120 / 0.0393700787 x 1.75, about 5.19 mm.
    EXPECT_NEAR(dense.TitleRect.Height(), 14 / 120.0 / 0.0393700787 * 1.75, 1e-4);
}

TEST(PublishOptionsTest, MarginsThatLeaveNoRoomGiveAnEmptyMap)
{
    TPublishOptions options;
    // Margins of 150 + 150 mm exceed the 279.4 mm landscape width, so nothing is left for the map.
    options.MarginLeft = 150;
    options.MarginRight = 150;
    options.UpdateLayout();
    EXPECT_TRUE(options.MapRect.IsEmpty());

    options.Landscape = false;
    options.MarginLeft = options.MarginRight = 12.7f;
    options.MarginTop = options.MarginBottom = 12.7f;
    options.UpdateLayout();
    // Portrait swaps the page's sides.
    EXPECT_FLOAT_EQ(options.MapRect.Right, 215.9f - 12.7f);
    EXPECT_FLOAT_EQ(options.MapRect.Bottom, 279.4f - 12.7f);
}

TEST(PublishOptionsTest, AssignCopiesSettingsButKeepsTheRectangles)
{
    TPublishOptions source;
    source.PaperName = "A4";
    source.PaperWidth = 210;
    source.PaperHeight = 297;
    source.Landscape = false;
    source.LegendPosition = TLegendPosition::Bottom;
    source.Title = "T";
    source.Subtitle = "S";
    source.TitleFont.Size = 20;
    source.Quality = 2;
    source.MarginTop = 30;
    source.UpdateLayout();

    TPublishOptions target;
    const TPublishRect mapBefore = target.MapRect;
    const TPublishRect legendBefore = target.LegendRect;
    // Assign copies settings only. The target's rectangles stay as its defaults made them, and the
    // title band stays empty despite the copied title.
    target.Assign(source);
    EXPECT_EQ(target.PaperName, "A4");
    EXPECT_FALSE(target.Landscape);
    EXPECT_EQ(target.LegendPosition, TLegendPosition::Bottom);
    EXPECT_EQ(target.Title, "T");
    EXPECT_EQ(target.TitleFont.Size, 20);
    EXPECT_EQ(target.Quality, 2);
    EXPECT_FLOAT_EQ(target.MarginTop, 30);
    ExpectRect(target.MapRect, mapBefore.Left, mapBefore.Top, mapBefore.Right, mapBefore.Bottom);
    ExpectRect(target.LegendRect, legendBefore.Left, legendBefore.Top, legendBefore.Right, legendBefore.Bottom);
    EXPECT_TRUE(target.TitleRect.IsEmpty());

    // Only UpdateLayout turns the copied settings into rectangles, which then match the source's.
    target.UpdateLayout();
    ExpectRect(target.MapRect, source.MapRect.Left, source.MapRect.Top, source.MapRect.Right, source.MapRect.Bottom);
}

}  // namespace
}  // namespace orvane::publisher
