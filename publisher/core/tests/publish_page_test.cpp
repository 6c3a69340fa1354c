/*
 * Tests how a published page is built. SetUpPublishedPage sizes the document's page from the
 * options; MapPictureSize and MapPictureSizeError judge the map bitmap; AddTitles and AddLegend
 * place text and legend groups in the options' rectangles; FitPreviewPage maps paper to preview
 * pixels. The fixture gives the document a fixed-width text measurer so legend wrapping and
 * heights can be worked out by hand. The options' rectangles come from construction or from
 * UpdateLayout, which each test calls after changing settings and before laying anything out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_symbol_shapes.h"
#include "publisher/core/page_preview.h"
#include "publisher/core/publish_page.h"

namespace orvane::publisher {
namespace {

// Text measured as fixed-width characters of half the font's height; wrapped lines break at the
// width, each line 1.2 font heights high.
class FixedWidthMeasurer : public TextMeasurer {
public:
    // Each character is half the font size in millimetres wide. With a wrap width, the line count
    // is the text width divided by it, rounded up and at least 1, and the reported width is the
    // wrap width itself. For example, 10 characters at 4 mm are 20 wide; wrapped at 8 that is 3
    // lines, 3 x 4 x 1.2 = 14.4 high.
    TdtpTextExtent MeasureText(const TdtpTextShape& shape, double wrapWidth) const override
    {
        const double charWidth = shape.FontSizeMm() / 2;
        const double width = static_cast<double>(shape.Text().size()) * charWidth;
        double lines = 1;
        if (wrapWidth > 0)
            lines = std::max(1.0, std::ceil(width / wrapWidth));
        return {wrapWidth > 0 ? wrapWidth : width, lines * shape.FontSizeMm() * 1.2};
    }
};

class PublishPageTest : public ::testing::Test {
protected:
    // measurer is declared before document, so it is constructed first and destroyed last, and the
    // pointer passed to the document outlives the document.
    PublishPageTest() { document.SetMeasurer(&measurer); }

    // A child that is not a group becomes a null entry, which the tests assert against.
    std::vector<TdtpGroupShape*> Entries(TdtpGroupShape& legend)
    {
        std::vector<TdtpGroupShape*> entries;
        for (const auto& shape : legend.Shapes())
            entries.push_back(dynamic_cast<TdtpGroupShape*>(shape.get()));
        return entries;
    }
    // An entry's second child is its label. The reference form of dynamic_cast throws
    // std::bad_cast if that child is not a text shape.
    static const TdtpTextShape& Label(const TdtpGroupShape& entry)
    {
        return dynamic_cast<const TdtpTextShape&>(entry.Shapes()[1]);
    }

    FixedWidthMeasurer measurer;
    TdtpDocument document;
    TPublishOptions options;
};

TEST_F(PublishPageTest, TheDefaultsGiveALetterLandscapePageAndTheMediumQualityMapSize)
{
    // The default Letter landscape page is 279.4 by 215.9 with margins of 12.7.
    SetUpPublishedPage(document, options);
    EXPECT_DOUBLE_EQ(document.CurrentPage().Width(), 279.4);
    EXPECT_DOUBLE_EQ(document.CurrentPage().Height(), 215.9);
    EXPECT_EQ(document.DefaultMargins, (TdtpMargins{12.7, 12.7, 12.7, 12.7}));
    const TPixelSize size = MapPictureSize(options);
    // The default map rectangle is 198.2 by 190.5 mm. At 150 pixels per 25.4 mm that is 1170.47 by
    // 1125, so the width is rounded.
    EXPECT_EQ(size.Width, 1170);
    EXPECT_EQ(size.Height, 1125);
    EXPECT_FALSE(MapPictureSizeError(size));

    options.Quality = 2;
    // Quality 2 doubles the density: 2340.94 rounds to 2341, while the height doubles exactly to
    // 2250.
    EXPECT_EQ(MapPictureSize(options).Width, 2341);
    EXPECT_EQ(MapPictureSize(options).Height, 2250);

    options.Landscape = false;
    SetUpPublishedPage(document, options);
    EXPECT_DOUBLE_EQ(document.CurrentPage().Width(), 215.9);
    EXPECT_DOUBLE_EQ(document.CurrentPage().Height(), 279.4);
}

TEST_F(PublishPageTest, AMapPictureBeyondTheEnginesCapOrWithoutAreaIsRefusedWithItsSize)
{
    options.PaperName = "Custom";
    options.PaperWidth = 2400;
    options.PaperHeight = 2400;
    options.Quality = 2;
    options.UpdateLayout();
    const TPixelSize size = MapPictureSize(options);
    // A 2400 mm square paper at quality 2 goes past 2^28 pixels.
    EXPECT_GT(size.Pixels(), std::int64_t{1} << 28);
    const auto error = MapPictureSizeError(size);
    ASSERT_TRUE(error);
    // The refusal message carries the size as width x height.
    EXPECT_NE(error->find(std::to_string(size.Width) + " x " + std::to_string(size.Height)), std::string::npos);

    // Margins totalling 400 mm on 300 mm paper leave the map no area, which is refused as well.
    options.MarginLeft = 200;
    options.MarginRight = 200;
    options.PaperWidth = 300;
    options.PaperHeight = 300;
    options.UpdateLayout();
    EXPECT_TRUE(MapPictureSizeError(MapPictureSize(options)));
}

TEST_F(PublishPageTest, TitlesArePaddedCentredFixedOnTheirBandsAndEmptyOnesAreLeftOut)
{
    options.Title = "The Lees";
    options.UpdateLayout();
    AddTitles(document, options);
    ASSERT_EQ(document.CurrentPage().Shapes().Count(), 1);
    const auto& title = dynamic_cast<const TdtpTextShape&>(document.CurrentPage().Shapes()[0]);
    // The title gains a space at each end, is centred, keeps the band's fixed size instead of
    // sizing to its text, and takes the title font.
    EXPECT_EQ(title.Text(), " The Lees ");
    EXPECT_EQ(title.Alignment(), taCenter);
    EXPECT_FALSE(title.AutoSize());
    EXPECT_TRUE(title.ShowHint());
    EXPECT_DOUBLE_EQ(title.CharSpacing(), 0.1);
    EXPECT_EQ(title.FontName(), "Arial");
    EXPECT_EQ(title.FontSize(), 14);
    EXPECT_EQ(title.FontStyle(), fsBold);
    EXPECT_NEAR(title.Left(), 12.7, 1e-9);
    EXPECT_NEAR(title.Width(), 266.7 - 12.7, 1e-9);
    // Its height is the title band's, which depends on the screen dpi given to the options.
    EXPECT_NEAR(title.Height(), options.TitleRect.Height(), 1e-3);
}

TEST_F(PublishPageTest, TheLegendListsEachItemInOrderWithItsSymbolKindColoursAndSize)
{
    // The second values 0, 1, 2, 3 and 9 line up with the expected ellipse, rectangle, triangle,
    // diamond and, for 9, rectangle. The empty name becomes (Untitled).
    const std::vector<TLegendItem> items{
        {"Births", 0, 0x0000FF, 0x000000, 2, 8},
        {"", 1, 0x00FF00, 0x112233, 1, 30},
        {"Burials", 2, 0xFF0000, 0, 1, 10},
        {"Homes", 3, 0x00FFFF, 0, 1, 10},
        {"Other", 9, 0x808080, 0, 1, 10},
    };
    SetUpPublishedPage(document, options);
    TdtpGroupShape* legend = AddLegend(document, options, items);
    ASSERT_NE(legend, nullptr);
    // The Left legend band starts at the margins' corner, (12.7, 12.7).
    EXPECT_NEAR(legend->Left(), 12.7, 1e-9);
    EXPECT_NEAR(legend->Top(), 12.7, 1e-9);
    const auto entries = Entries(*legend);
    ASSERT_EQ(entries.size(), 5u);

    const char* const kinds[] = {TdtpEllipseShape::kClassName.data(), TdtpRectangleShape::kClassName.data(),
                                 TdtpTriangleShape::kClassName.data(), TdtpDiamondShape::kClassName.data(),
                                 TdtpRectangleShape::kClassName.data()};
    const char* const labels[] = {"Births ", "(Untitled) ", "Burials ", "Homes ", "Other "};
    double lastTop = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(labels[i]);
        ASSERT_NE(entries[i], nullptr);
        const auto& symbol = dynamic_cast<const TdtpPolygonShape&>(entries[i]->Shapes()[0]);
        EXPECT_EQ(symbol.ClassName(), kinds[i]);
        EXPECT_EQ(symbol.FillColor(), items[i].FillColor);
        EXPECT_EQ(symbol.OutlineColor(), items[i].BorderColor);
        EXPECT_NEAR(symbol.OutlineWidth(), items[i].BorderSize * kPointsToMm, 1e-9);
        // The symbol's side is the item's size capped at 10 points: 30 shrinks to 10, while 8
        // stays.
        const double side = std::min(items[i].Size, 10) * kPointsToMm;
        EXPECT_NEAR(symbol.Width(), side, 1e-9);
        const auto& label = Label(*entries[i]);
        // In a column the label is a memo shape, wrapped to the band's 50.8 mm less the 15-point
        // offset from the symbol.
        EXPECT_EQ(label.ClassName(), TdtpMemoShape::kClassName);
        EXPECT_EQ(label.Text(), labels[i]);
        EXPECT_FALSE(label.AutoSize());
        EXPECT_TRUE(label.WordWrap());
        EXPECT_NEAR(label.Left() - symbol.Left(), 15 * kPointsToMm, 1e-9);
        EXPECT_NEAR(label.Width(), 50.8 - 15 * kPointsToMm, 1e-4);
        // One line of the 10-point legend font, at 1.2 font heights per the measurer, plus 0.1.
        EXPECT_NEAR(label.Height(), 10 * kPointsToMm * 1.2 + 0.1, 1e-6);
        // A column, two millimetres between entries.
        EXPECT_NEAR(entries[i]->Left(), 0, 1e-9);
        if (lastTop >= 0) {
            // Each entry starts 2 mm below the bottom of the previous one.
            EXPECT_NEAR(entries[i]->Top(), lastTop + entries[i - 1]->Height() + 2, 1e-9);
        }
        lastTop = entries[i]->Top();
    }
}

TEST_F(PublishPageTest, NoLegendForNoneOrNoItems)
{
    options.LegendPosition = TLegendPosition::None;
    options.UpdateLayout();
    EXPECT_EQ(AddLegend(document, options, {{"Births"}}), nullptr);
    options.LegendPosition = TLegendPosition::Left;
    options.UpdateLayout();
    EXPECT_EQ(AddLegend(document, options, {}), nullptr);
    EXPECT_TRUE(document.CurrentPage().Shapes().Empty());
}

TEST_F(PublishPageTest, AColumnDropsAnEntryTooTallForWhatIsLeftAndKeepsALaterShorterOne)
{
    // A 40 mm tall legend on the right: the first entry is one line (4.33 mm), the second wraps
    // to twelve lines (over 50 mm) and cannot fit, the third fits below the first.
    options.LegendPosition = TLegendPosition::Right;
    options.MarginTop = 12.7f;
    // Portrait Letter is 279.4 high, so this margin leaves 279.4 - 12.7 - 226.7 = 40 for the band.
    options.MarginBottom = 279.4f - 12.7f - 40;
    options.Landscape = false;
    options.UpdateLayout();
    ASSERT_NEAR(options.LegendRect.Height(), 40, 1e-3);
    const std::vector<TLegendItem> items{{"One"}, {std::string(300, 'w')}, {"Three"}};
    TdtpGroupShape* legend = AddLegend(document, options, items);
    ASSERT_NE(legend, nullptr);
    const auto entries = Entries(*legend);
    // The 300-character entry is dropped, and the third entry takes its place directly below the
    // first.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(Label(*entries[0]).Text(), "One ");
    EXPECT_EQ(Label(*entries[1]).Text(), "Three ");
    EXPECT_NEAR(entries[1]->Top(), entries[0]->Height() + 2, 1e-9);
    EXPECT_NEAR(legend->Left(), options.LegendRect.Left, 1e-3);
}

TEST_F(PublishPageTest, RowsWrapAtTheBandsWidthAndAnEntryWiderThanTheBandStartsANewRowFirst)
{
    options.LegendPosition = TLegendPosition::Bottom;
    options.UpdateLayout();
    const double width = options.LegendRect.Width();
    const double charWidth = 10 * kPointsToMm / 2;
    // Three entries of a third of the band each: two fit on the first row, the third goes below.
    const std::string third(static_cast<std::size_t>(width / 3 / charWidth), 'a');
    TdtpGroupShape* legend = AddLegend(document, options, {{third}, {third}, {third}});
    ASSERT_NE(legend, nullptr);
    auto entries = Entries(*legend);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_NEAR(entries[0]->Top(), 0, 1e-9);
    EXPECT_NEAR(entries[1]->Top(), 0, 1e-9);
    // Entries on one row are spaced 15 points apart.
    EXPECT_NEAR(entries[1]->Left(), entries[0]->Width() + 15 * kPointsToMm, 1e-9);
    EXPECT_NEAR(entries[2]->Left(), 0, 1e-9);
    // The entries have equal heights here, so the second row starts one entry height plus 2 below
    // the first.
    EXPECT_NEAR(entries[2]->Top(), entries[2]->Height() + 2, 1e-9);
    // In a row the label is a plain text shape, not the memo that columns use.
    EXPECT_EQ(Label(*entries[0]).ClassName(), TdtpTextShape::kClassName);

    // An entry wider than the band starts a second row even as the first entry; with a large
    // font that row no longer fits the band's height and the entry is left out.
    options.LegendFont.Size = 40;
    document.Clear();
    // Five characters more than the band's width holds at the 40-point font.
    const std::string wide(static_cast<std::size_t>(width / (40 * kPointsToMm / 2)) + 5, 'b');
    // The first entry already overflows the width, so it starts a second row, which no longer fits
    // the 25.4 band. No legend is made and nothing is added to the page.
    EXPECT_EQ(AddLegend(document, options, {{wide}}), nullptr);
    EXPECT_TRUE(document.CurrentPage().Shapes().Empty());
    // A short entry at the same font still fits on the first row.
    EXPECT_NE(AddLegend(document, options, {{"short"}}), nullptr);
}

// page is the expected pixel rectangle; it is left empty when no fit is expected.
struct FitCase {
    const char* name;
    double paperWidth;
    double paperHeight;
    bool landscape;
    int clientWidth;
    int clientHeight;
    TPixelRect page;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.name;
}

class PreviewFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(PreviewFitTest, ThePageKeepsItsAspectCentredInTheInsetBox)
{
    const FitCase& c = GetParam();
    const auto fit = FitPreviewPage(c.paperWidth, c.paperHeight, c.landscape, c.clientWidth, c.clientHeight);
    // A zero-width expected page marks the cases where FitPreviewPage must return nothing.
    if (c.page.Width() == 0) {
        EXPECT_FALSE(fit);
        return;
    }
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->Page, c.page);
    // The scale is the page's pixel width over the paper's displayed width, which is the paper
    // height when the page is turned.
    EXPECT_DOUBLE_EQ(fit->PixelsPerMm, c.page.Width() / (c.landscape ? c.paperHeight : c.paperWidth));
}

// The client is inset 5 pixels on each side before the page is fitted, so a client of 210 leaves a
// box of 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewFitTest,
    ::testing::Values(
        // 200 x 100 mm into a 210 x 210 client: box 200 x 200, page 200 x 100 centred vertically.
        FitCase{"WideInSquare", 200, 100, false, 210, 210, {5, 55, 205, 155}},
        // Turned: 100 x 200, centred horizontally.
        FitCase{"LandscapeTurnsIt", 200, 100, true, 210, 210, {55, 5, 155, 205}},
        FitCase{"EqualAspectFillsTheBox", 100, 100, false, 110, 110, {5, 5, 105, 105}},
        // An odd free space is halved toward zero: 200 - 101 = 99 gives 49.
        FitCase{"OddSpaceTruncates", 200, 101, false, 210, 210, {5, 54, 205, 155}},
        FitCase{"NoPaperNoPage", 0, 100, false, 210, 210, {}},
        FitCase{"NoAreaNoPage", 200, 100, false, 0, 210, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewRectsTest, RectanglesAndMarginsRoundFromThePagesCorner)
{
    // 100 by 50 mm fits the 200-pixel box at 2 pixels per mm, so the page spans x 5 to 205 and y
    // 55 to 155.
    const auto fit = FitPreviewPage(100, 50, false, 210, 210);
    ASSERT_TRUE(fit);
    EXPECT_DOUBLE_EQ(fit->PixelsPerMm, 2);
    // Rectangles are Left, Top, Right, Bottom, measured from the page's corner: 5 + 2 x 10 = 25,
    // 55 + 2 x 5 = 65, 5 + 2 x 20.3 = 45.6 rounds to 46, and 55 + 20 = 75.
    EXPECT_EQ(fit->ToPixels({10, 5, 20.3f, 10}), (TPixelRect{25, 65, 46, 75}));
    // Margins are taken in from the page's sides: 205 - 20 = 185 and 155 - 10 = 145.
    EXPECT_EQ(fit->MarginRect(10, 5, 10, 5), (TPixelRect{25, 65, 185, 145}));
}

}  // namespace
}  // namespace orvane::publisher
