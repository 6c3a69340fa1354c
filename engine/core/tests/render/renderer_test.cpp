/*
 * Tests the renderer's batching of held open chains, the match between collected chains and the
 * clipper's output, title rectangles, unit conversion, attribute realisation, stock attributes,
 * bitmap sizing and blending, and textured scan lines and triangles. CountingRenderer counts each
 * PolyPolygon call while still passing the chains on to the recording, so a test can tell how many
 * batches were drawn as well as what they held. The batching tests call BeginPolyPoly, SetPoint,
 * AddPoly and EndPolyPoly in that order, with HoldOpenChains deciding whether open chains wait.
 * The bitmap and texture tests use fixed colours whose blended values are checked channel by
 * channel.
 */
#include <gtest/gtest.h>

#include "engine/core/base/exception.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/render/texture_span.h"
#include "engine/core/view/projector.h"

namespace orvane::engine {
namespace {

// Counts the poly-polygons drawn, beside the chains the recording keeps.
class CountingRenderer : public TGRecordingRenderer {
public:
    int Drawn() const { return drawn_; }

protected:
    // Counts first, then forwards, so Chains still records every chain of the batch.
    void PolyPolygon(const TGChainList& chains, bool closed) override
    {
        ++drawn_;
        TGRecordingRenderer::PolyPolygon(chains, closed);
    }

private:
    int drawn_ = 0;
};

// One open horizontal chain from (10, y) to (50, y) with margin 1; y later tells the chains apart.
void AddLine(TGRenderer& renderer, int y)
{
    renderer.BeginPolyPoly(false);
    renderer.SetPoint(0, {10, y});
    renderer.SetPoint(1, {50, y});
    renderer.AddPoly(2, 1);
    renderer.EndPolyPoly();
}

TEST(HeldOpenChains, GoTogetherUntilAnAttributeChangesAShapeIsClosedOrTheHoldEnds)
{
    CountingRenderer renderer;
    renderer.Resize(200, 120);
    TGPen red;
    red.Define(clRed, gpsSolid, 1, guPixel);
    TGPen blue;
    blue.Define(clBlue, gpsSolid, 1, guPixel);
    renderer.HoldOpenChains(true);
    renderer.SetPen(&red);
    AddLine(renderer, 1);
    AddLine(renderer, 2);
    // Setting the same pen again and an unchanged alpha must not flush the held lines.
    renderer.SetPen(&red);
    renderer.SetAlpha(255);
    EXPECT_EQ(renderer.Drawn(), 0);
    // A changed pen flushes the held chains with the attributes they were added under.
    renderer.SetPen(&blue);  // the red lines are drawn red, together
    EXPECT_EQ(renderer.Drawn(), 1);
    AddLine(renderer, 3);
    renderer.SetAlpha(100);  // the blue line is drawn opaque
    EXPECT_EQ(renderer.Drawn(), 2);
    AddLine(renderer, 4);
    // Opening closed mode flushes the held blue line before the polygon starts.
    renderer.BeginPolyPoly(true);  // a polygon never joins held lines
    EXPECT_EQ(renderer.Drawn(), 3);
    renderer.SetPoint(0, {5, 5});
    renderer.SetPoint(1, {20, 5});
    renderer.SetPoint(2, {20, 20});
    renderer.AddPoly(3, 1);
    renderer.EndPolyPoly();
    // A closed chain is drawn at EndPolyPoly even while open chains are held.
    EXPECT_EQ(renderer.Drawn(), 4);
    AddLine(renderer, 5);
    renderer.HoldOpenChains(false);
    // Ending the hold draws the one held line.
    EXPECT_EQ(renderer.Drawn(), 5);
    AddLine(renderer, 6);
    // Without a hold, each EndPolyPoly draws at once.
    EXPECT_EQ(renderer.Drawn(), 6);

    const auto& chains = renderer.Chains();
    ASSERT_EQ(chains.size(), 7u);
    const struct {
        int y;  // -1 for the polygon
        TColor color;
        std::uint8_t alpha;
    } expected[] = {{1, clRed, 255}, {2, clRed, 255}, {3, clBlue, 255}, {4, clBlue, 100},
                    {-1, clBlue, 100}, {5, clBlue, 100}, {6, clBlue, 100}};
    for (std::size_t i = 0; i < chains.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chains[i].Closed, expected[i].y < 0);
        if (expected[i].y >= 0) {
            EXPECT_EQ(chains[i].Points.front().Y, expected[i].y);
        }
        EXPECT_EQ(chains[i].Pen.Color(), expected[i].color);
        EXPECT_EQ(chains[i].Alpha, expected[i].alpha);
    }
}

// For each margin, mode and line, the chain AddPoly records must be exactly what ClipPoly returns
// for the same two points, and a clip that leaves fewer than two points must record nothing.
TEST(Renderer, CollectedLinesAreWhatTheClipperGives)
{
    // INT32_MAX, and below it -kBig - 1 is INT32_MIN, so the clipper's arithmetic is tried at both
    // ends of the int32 range.
    constexpr int kBig = 2'147'483'647;
    // Lines about a 200 x 120 picture: inside, on the window's edges (the window grows by twice
    // the margin), just beyond them, across them, ends that meet, and extreme coordinates.
    const std::pair<TPoint, TPoint> lines[] = {
        {{10, 10}, {50, 60}},     {{50, 60}, {10, 10}},     {{30, 30}, {30, 30}},     {{-2, -2}, {202, 122}},
        {{-3, 5}, {20, 5}},       {{5, -3}, {5, 20}},       {{203, 5}, {20, 5}},      {{5, 123}, {5, 20}},
        {{-10, -10}, {-20, -5}},  {{-50, 60}, {250, 60}},   {{100, -500}, {100, 500}}, {{-5, -5}, {-5, -5}},
        {{0, 0}, {199, 119}},     {{-kBig, 0}, {kBig, 0}},  {{-kBig - 1, -kBig - 1}, {100, 100}},
        {{-12, 60}, {-12, 61}},   {{211, 0}, {212, 130}},
    };
    for (const int margin : {0, 1, 5}) {
        for (const bool closed : {false, true}) {
            for (const auto& [from, to] : lines) {
                SCOPED_TRACE(testing::Message() << "margin " << margin << (closed ? " closed " : " open ") << from.X
                                                << "," << from.Y << " " << to.X << "," << to.Y);
                TGRecordingRenderer renderer;
                renderer.Resize(200, 120);
                renderer.BeginPolyPoly(closed);
                renderer.SetPoint(0, from);
                renderer.SetPoint(1, to);
                renderer.AddPoly(2, margin);
                renderer.EndPolyPoly();
                // The points are set again, so ClipPoly starts from the same input AddPoly had.
                renderer.SetPoint(0, from);
                renderer.SetPoint(1, to);
                const std::size_t clipped = renderer.ClipPoly(2, closed, margin);
                const std::span<const TPoint> expected = renderer.ClipBuffer().first(clipped);
                if (clipped < 2) {
                    EXPECT_TRUE(renderer.Chains().empty());
                } else {
                    ASSERT_EQ(renderer.Chains().size(), 1u);
                    EXPECT_EQ(renderer.Chains()[0].Points, std::vector<TPoint>(expected.begin(), expected.end()));
                }
            }
        }
    }
}

TEST(Renderer, LinesAddedTogetherAreThoseAddedOneByOne)
{
    // Inside the window, across and beyond its edges, ends that meet, extreme coordinates; line k
    // runs from point 2k, and the last one shares its first point with the line before.
    constexpr int kBig = 2'147'483'647;
    const std::vector<TPoint> points = {
        {10, 10},   {50, 60},  {30, 30},   {30, 30},   {-3, 5},      {20, 5},  {-50, 60},
        {250, 60},  {0, 0},    {199, 119}, {-kBig, 0}, {kBig, 0},    {60, 70}, {70, 60},
        {211, 0},   {212, 130}, {1, 2},    {3, 4},
    };
    // Line k runs from points[starts[k]] to the next point; start 15 reuses {212, 130}, the end of
    // the line that starts at 14.
    const std::vector<std::size_t> starts = {0, 2, 4, 6, 8, 10, 12, 14, 16, 15};
    for (const int margin : {0, 1, 5}) {
        for (const bool closed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "margin " << margin << (closed ? " closed" : " open"));
            // The reference: the same lines added one by one with AddPoly under a hold.
            TGRecordingRenderer alone;
            alone.Resize(200, 120);
            alone.HoldOpenChains(true);
            alone.BeginPolyPoly(closed);
            for (const std::size_t start : starts) {
                alone.SetPoint(0, points[start]);
                alone.SetPoint(1, points[start + 1]);
                alone.AddPoly(2, margin);
            }
            alone.EndPolyPoly();
            alone.HoldOpenChains(false);
            CountingRenderer together;
            together.Resize(200, 120);
            together.HoldOpenChains(true);
            together.BeginPolyPoly(closed);
            // Twice, the second time after a line through the clipper and with another margin,
            // so that the arrays and the window left behind are used again.
            together.AddLines(points, starts, margin);
            // Only the first two lines, at margin + 1, between the two full calls.
            together.AddLines(points, std::span<const std::size_t>(starts).first(2), margin + 1);
            together.AddLines(points, starts, margin);
            together.EndPolyPoly();
            together.HoldOpenChains(false);
            // All three AddLines calls go out in a single PolyPolygon when the hold ends.
            EXPECT_EQ(together.Drawn(), 1);
            const auto& expected = alone.Chains();
            const auto& chains = together.Chains();
            std::vector<std::vector<TPoint>> expectedPoints;
            for (const auto& chain : expected)
                expectedPoints.push_back(chain.Points);
            TGRecordingRenderer extra;
            extra.Resize(200, 120);
            extra.BeginPolyPoly(closed);
            for (std::size_t k = 0; k < 2; ++k) {
                extra.SetPoint(0, points[starts[k]]);
                extra.SetPoint(1, points[starts[k] + 1]);
                extra.AddPoly(2, margin + 1);
            }
            extra.EndPolyPoly();
            // Chains must come in call order: the full set, the two lines clipped at margin + 1,
            // then the full set again.
            std::vector<std::vector<TPoint>> wanted = expectedPoints;
            for (const auto& chain : extra.Chains())
                wanted.push_back(chain.Points);
            wanted.insert(wanted.end(), expectedPoints.begin(), expectedPoints.end());
            std::vector<std::vector<TPoint>> got;
            for (const auto& chain : chains)
                got.push_back(chain.Points);
            EXPECT_EQ(got, wanted);
        }
    }
}

TEST(Renderer, ChainsCollectedTogetherAreThoseCollectedOneByOne)
{
    // Lines taken as they are, lines and longer chains through the clipper, and chains that
    // clip away, mixed in one held collection with the margin changing between them.
    struct Chain {
        std::vector<TPoint> points;
        int margin;
    };
    const Chain chains[] = {
        {{{10, 10}, {50, 60}}, 1},   {{{-50, 60}, {250, 60}}, 1},          {{{20, 20}, {20, 20}}, 1},
        {{{30, 5}, {40, 5}}, 5},     {{{5, 5}, {20, 5}, {20, 20}}, 5},     {{{-30, -30}, {-40, -40}}, 0},
        {{{199, 0}, {0, 119}}, 0},   {{{100, -500}, {100, 500}}, 1},       {{{1, 2}, {3, 4}}, 1},
        {{{-5, 60}, {10, 60}, {10, 200}, {60, 60}}, 0},                    {{{60, 70}, {70, 60}}, 0},
    };
    // The expected points come from a fresh renderer per chain; chains that clip away add nothing
    // here either.
    std::vector<std::vector<TPoint>> expected;
    for (const Chain& chain : chains) {
        TGRecordingRenderer alone;
        alone.Resize(200, 120);
        alone.BeginPolyPoly(false);
        for (std::size_t i = 0; i < chain.points.size(); ++i)
            alone.SetPoint(i, chain.points[i]);
        alone.AddPoly(chain.points.size(), chain.margin);
        alone.EndPolyPoly();
        for (const auto& drawn : alone.Chains())
            expected.push_back(drawn.Points);
    }
    CountingRenderer renderer;
    renderer.Resize(200, 120);
    renderer.HoldOpenChains(true);
    // Twice, so that the second round reuses the arrays the first one left behind.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const Chain& chain : chains) {
            renderer.BeginPolyPoly(false);
            for (std::size_t i = 0; i < chain.points.size(); ++i)
                renderer.SetPoint(i, chain.points[i]);
            renderer.AddPoly(chain.points.size(), chain.margin);
            renderer.EndPolyPoly();
        }
        // Ending and restarting the hold flushes this round as one batch.
        renderer.HoldOpenChains(false);
        renderer.HoldOpenChains(true);
        // One PolyPolygon per round.
        EXPECT_EQ(renderer.Drawn(), round + 1);
        // Round r's chains follow the earlier rounds', in the same order as the expected ones.
        ASSERT_EQ(renderer.Chains().size(), expected.size() * static_cast<std::size_t>(round + 1));
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(renderer.Chains()[expected.size() * static_cast<std::size_t>(round) + i].Points, expected[i]);
    }
    // A line alone after the collections is drawn on its own.
    AddLine(renderer, 7);
    renderer.HoldOpenChains(false);
    EXPECT_EQ(renderer.Drawn(), 3);
    EXPECT_EQ(renderer.Chains().back().Points, (std::vector<TPoint>{{10, 7}, {50, 7}}));
}

TEST(TitleRect, TenAlignmentsWithFixedMetrics)
{
    TGRecordingRenderer renderer;
    renderer.Resize(400, 300);
    // "abcd" on two lines is 4 x 7 = 28 wide and 2 x 12 = 24 high.
    const char* text = "abcd\r\nxy";
    struct Case {
        TGTitleAlignment alignment;
        int left, top;
    };
    // With 28 x 24 text at (100, 50) and offset 5: centred gives 100 - 14 = 86 and 50 - 12 = 38;
    // left gives 100 - 28 - 5 = 67; right gives 100 + 5 = 105; top gives 50 - 24 - 5 = 21; bottom
    // gives 50 + 5 = 55; taNone puts the top left at (x, y).
    const int x = 100, y = 50, offset = 5;
    const Case cases[] = {
        {taNone, 100, 50},       {taCenter, 86, 38},    {taLeft, 67, 38},   {taRight, 105, 38},
        {taTopLeft, 67, 21},     {taTop, 86, 21},       {taTopRight, 105, 21},
        {taBottomLeft, 67, 55},  {taBottom, 86, 55},    {taBottomRight, 105, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const TRect rect = renderer.TitleRect(x, y, text, c.alignment, offset);
        EXPECT_EQ(rect, (TRect{c.left, c.top, c.left + 28, c.top + 24}));
    }
}

TEST(TitleRect, TurnedTextTurnsAboutTheRectangleCentre)
{
    TGRecordingRenderer renderer;
    renderer.Resize(400, 300);
    TGFont font;
    font.SetAngle(900);  // 90 degrees counter-clockwise
    renderer.SetFont(&font);
    // 28 x 12: HW 14, HH 6; A = -90 degrees: R = round(-14) = -14, T = round(6) = 6;
    // moved by (14 - 6, 6 + 14).
    EXPECT_EQ(renderer.TitleRect(100, 50, "abcd", taNone, 0), (TRect{108, 70, 136, 82}));
    font.SetAngle(0);
    renderer.SetFont(&font);
    // Back at angle 0, the rectangle is again the unturned 28 x 12 one at (x, y).
    EXPECT_EQ(renderer.TitleRect(100, 50, "abcd", taNone, 0), (TRect{100, 50, 128, 62}));
}

TEST(Renderer, TitleOutRecordsTextAtItsRectangle)
{
    TGRecordingRenderer renderer;
    renderer.Resize(400, 300);
    renderer.TitleOut(10, 10, "ab", taCenter, 0);
    ASSERT_EQ(renderer.Titles().size(), 1u);
    // "ab" is 14 x 12, centred on (10, 10): 10 - 7 = 3 and 10 - 6 = 4.
    EXPECT_EQ(renderer.Titles()[0].Rect, (TRect{3, 4, 17, 16}));
    EXPECT_EQ(renderer.Titles()[0].Text, "ab");
}

TEST(Renderer, UnitsToPixelsScalesPixelsByDpiAndGroundUnitsByTheView)
{
    TGFixedSizeHost host(1000, 500);
    TGProjector projector(host);
    projector.SetScaleFactor(1e-4);  // 1 pixel per 10,000 globe units
    TGRecordingRenderer renderer;
    renderer.SetViewScale(projector.ViewScale());
    // Expected pixels for a value in a unit at a given DPI.
    struct Case {
        int dpi;
        std::int32_t value;
        TGUnitTypes unit;
        std::int32_t pixels;
    };
    // Pixel sizes scale by dpi / 96: 10 at 300 dpi is 31.25, giving 31; 1 at 600 dpi is 6.25,
    // giving 6. At 144 dpi, 3 becomes 4.5 and 5 becomes 7.5, which go to 4 and 8.
    const Case cases[] = {
        {96, 10, guPixel, 10},        {300, 10, guPixel, 31},          {600, 1, guPixel, 6},
        {96, 1, guDegree, 540},       {96, 3, guKilometer, 15},        // 48,565 x 3 / 10,000 = 14.57
        {96, 1000, guCentimeter, 0},  // less than half a globe unit per centimetre: 0
        {300, 1, guMinute, 9},        {96, 0, guPixel, 0},
        // Halves go to the even neighbour, on both sides of zero; huge sizes saturate.
        {144, 3, guPixel, 4},         {144, 5, guPixel, 8},            {144, -3, guPixel, -4},
        {144, -5, guPixel, -8},       {300, -10, guPixel, -31},        {600, INT32_MAX, guPixel, INT32_MAX},
        {600, INT32_MIN, guPixel, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " " << c.value << " " << int(c.unit));
        renderer.SetDPI(c.dpi);
        EXPECT_EQ(renderer.UnitsToPixels(c.value, c.unit), c.pixels);
    }
    renderer.SetDPI(300);
    EXPECT_EQ(renderer.MinTextPixels(), 16);  // 5 x 300 / 96 = 15.6
    EXPECT_EQ(renderer.MaxTextPixels(), 156);
}

// Realizations counts how often the pen is really selected; SelectAttributes repeats it only when
// the pen's contents differ, as ChangeStamp tracks, and not merely because SetPen was called.
TEST(Renderer, AttributesAreCopiedAndRealisedOnlyWhenChanged)
{
    TGRecordingRenderer renderer;
    TGPen pen;
    pen.SetColor(clRed);
    renderer.SetPen(&pen);
    renderer.SelectAttributes(kSelectPen);
    EXPECT_EQ(renderer.Realizations(), 1);
    renderer.SetPen(&pen);
    renderer.SelectAttributes(kSelectPen);
    EXPECT_EQ(renderer.Realizations(), 1) << "the same unchanged pen costs nothing";
    pen.SetWidth(4);
    renderer.SetPen(&pen);
    renderer.SelectAttributes(kSelectPen);
    EXPECT_EQ(renderer.Realizations(), 2);
    EXPECT_EQ(renderer.Pen().Width(), 4);
    EXPECT_EQ(renderer.Pen().ChangeStamp(), pen.ChangeStamp());
    // Changing the renderer's own copy (as the halo does) realises it again.
    renderer.Pen().Define(clWhite, gpsSolid, 3, guPixel);
    renderer.SelectAttributes(kSelectPen);
    EXPECT_EQ(renderer.Realizations(), 3);
}

// A pen sized in kilometres has a pixel width that depends on the zoom, so the same pen is
// realised once per zoom and not once per select.
TEST(Renderer, GroundSizedPensAreRealisedAgainWhenTheZoomChanges)
{
    TGRecordingRenderer renderer;
    TGPen pen;
    pen.Define(clBlack, gpsSolid, 2, guKilometer);
    renderer.SetPen(&pen);
    renderer.SetZoom(1000);
    renderer.SelectAttributes(kSelectPen);
    renderer.SelectAttributes(kSelectPen);
    EXPECT_EQ(renderer.Realizations(), 1);
    renderer.SetZoom(2000);
    renderer.SelectAttributes(kSelectPen);
    EXPECT_EQ(renderer.Realizations(), 2);
}

TEST(Renderer, ResetGivesTheStockAttributes)
{
    TGRecordingRenderer renderer;
    renderer.SetAlpha(10);
    renderer.ResetAttributes();
    EXPECT_EQ(renderer.Alpha(), 255);
    EXPECT_EQ(renderer.Brush().Color(), clWhite);
    EXPECT_EQ(renderer.Brush().BkColor(), clBlack);
    EXPECT_EQ(renderer.Font().Name(), "Arial");
    EXPECT_EQ(renderer.Font().Color(), clWhite);
    EXPECT_EQ(renderer.Pen().Color(), clBlack);
    EXPECT_EQ(renderer.SelectedPen().Color(), clRed);
    EXPECT_EQ(renderer.SelectedBrush().Color(), clYellow);
}

TEST(Bitmap, SizesAndBlending)
{
    TGBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    // A negative width becomes 0; SetSize returns true because the size changed from empty, and a
    // bitmap with zero width stays empty.
    EXPECT_TRUE(bitmap.SetSize(-5, 10));
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 10);
    EXPECT_TRUE(bitmap.Empty());

    ASSERT_TRUE(bitmap.SetSize(4, 3));
    bitmap.Fill(clBlack);
    // Half white over black: 255 x 128 / 256 = 127.5, truncated to 127 per channel.
    EXPECT_EQ(PixelToColor(bitmap.BlendPixel(1, 1, clWhite, 128)), MakeColor(127, 127, 127));
    EXPECT_EQ(bitmap.BlendPixel(2, 1, 0x00336699, 255), ColorToPixel(0x00336699));
    // Pixels outside the bitmap are not written and BlendPixel returns 0 for them.
    EXPECT_EQ(bitmap.BlendPixel(4, 1, clWhite, 255), 0u);
    EXPECT_EQ(bitmap.BlendPixel(-1, 0, clWhite, 255), 0u);
    // The same size again returns false and leaves the pixels alone.
    EXPECT_FALSE(bitmap.SetSize(4, 3));
    EXPECT_EQ(bitmap.GetPixel(2, 1), 0x00336699u) << "an unchanged size keeps the pixels";
    // Reading outside the bitmap gives clNone.
    EXPECT_EQ(bitmap.GetPixel(4, 0), clNone);
}

TEST(Bitmap, ColourAndPixelOrdersSwapRedAndBlue)
{
    // A TColor keeps red in its low byte, a pixel keeps red in bits 16 to 23 with an opaque top
    // byte; PixelToColor ignores the top byte, as the 0x12 shows.
    EXPECT_EQ(ColorToPixel(clRed), 0xFFFF0000u);
    EXPECT_EQ(ColorToPixel(clBlue), 0xFF0000FFu);
    EXPECT_EQ(PixelToColor(0x12FF0000u), clRed);
}

TEST(Bitmap, AssignCopiesPixelsButKeepsOwnTransparencyAndOpacity)
{
    TGBitmap source;
    source.SetSize(2, 2);
    source.Fill(clRed);
    source.SetTransparentColor(clRed);
    source.SetAlphaBlend(10);
    TGBitmap copy;
    copy.SetAlphaBlend(200);
    // Assign copies size and pixels, but not the source's transparent colour or alpha blend.
    copy.Assign(source);
    EXPECT_EQ(copy.Width(), 2);
    EXPECT_EQ(copy.GetPixel(1, 1), clRed);
    EXPECT_FALSE(copy.Transparent());
    EXPECT_EQ(copy.AlphaBlend(), 200);
}

TEST(Bitmap, TooLargeFailsAndLeavesItEmpty)
{
    TGBitmap bitmap;
    bitmap.SetSize(2, 2);
    // 65536 x 65536 is refused with EGException, and the old 2 x 2 pixels are not kept.
    EXPECT_THROW(bitmap.SetSize(1 << 16, 1 << 16), EGException);
    EXPECT_TRUE(bitmap.Empty());
}

TEST(BlendPixel, TheBaseFormulaDividesBy256)
{
    // The results fit (colour x alpha + destination x (255 - alpha)) / 256, truncated: alpha 255
    // gives 255 x 255 / 256 = 254.0, so 0xFE; alpha 0 takes 0x10 to 16 x 255 / 256 = 15.9, so
    // 0x0F.
    EXPECT_EQ(BlendPixel(0xFF000000u, 0x00FFFFFFu, 255) & kPixelColorMask, 0x00FEFEFEu);
    EXPECT_EQ(BlendPixel(0xFF000000u, 0x00FFFFFFu, 128) & kPixelColorMask, 0x007F7F7Fu);
    EXPECT_EQ(BlendPixel(0xFF102030u, 0x00FFFFFFu, 0) & kPixelColorMask, 0x000F1F2Fu);
}

class TextureFixture : public ::testing::Test {
protected:
    // Texture pixel (x, y) has red 60x, green 60y and blue 7, so each sample shows which column
    // and row it came from; the target starts white.
    void SetUp() override
    {
        texture.SetSize(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texture.BlendPixel(x, y, MakeColor(static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 60), 7), 255);
        target.SetSize(8, 8);
        target.Fill(clWhite);
    }
    TGBitmap texture;
    TGBitmap target;
};

TEST_F(TextureFixture, SpanCopiesTexturePixelsLeftToRight)
{
    TextureScanLine(target, 2, 5, 1, 3.0, 0.0, 1.0, 1.0, texture);  // given right to left
    // U steps by 0.75 per pixel from 0: columns 0, 0, 1, 2 of texture row 1.
    const std::uint8_t reds[] = {0, 0, 60, 120};
    // Columns 1 to 4 are written, and 0 and 5 stay white, so the span covers four pixels between x
    // 1 and 5.
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(target.GetPixel(x, 2), MakeColor(reds[x - 1], 60, 7)) << x;
    EXPECT_EQ(target.GetPixel(0, 2), clWhite);
    EXPECT_EQ(target.GetPixel(5, 2), clWhite);
}

TEST_F(TextureFixture, SamplesOutsideTheTextureOrTransparentAreSkipped)
{
    // U runs past the texture's right edge: the samples there are skipped, not taken from the
    // next row.
    TextureScanLine(target, 0, 0, 8, 0.0, 8.0, 0.0, 0.0, texture);
    EXPECT_EQ(target.GetPixel(3, 0), MakeColor(180, 0, 7));
    for (int x = 4; x < 8; ++x)
        EXPECT_EQ(target.GetPixel(x, 0), clWhite) << x;

    // Texture pixel (1, 1) becomes transparent, so in row 1 the second target pixel keeps its
    // white.
    texture.SetTransparentColor(MakeColor(60, 60, 7));
    TextureScanLine(target, 1, 0, 4, 0.0, 4.0, 1.0, 1.0, texture);
    EXPECT_EQ(target.GetPixel(0, 1), MakeColor(0, 60, 7));
    EXPECT_EQ(target.GetPixel(1, 1), clWhite);
    EXPECT_EQ(target.GetPixel(2, 1), MakeColor(120, 60, 7));
}

TEST_F(TextureFixture, TextureOpacityBlendsWithTheBaseFormula)
{
    texture.SetAlphaBlend(128);
    target.Fill(clBlack);
    TextureScanLine(target, 0, 0, 1, 3.0, 3.0, 3.0, 3.0, texture);
    // Texture pixel (3, 3) is (180, 180, 7) at alpha 128 over black: 180 x 128 / 256 = 90 and 7 x
    // 128 / 256 = 3.5, truncated to 3.
    EXPECT_EQ(target.GetPixel(0, 0), MakeColor(90, 90, 3));
}

TEST(TextureTriangle, WalksEveryRowOfTheTriangleInsideThePicture)
{
    TGRecordingRenderer renderer;
    renderer.Resize(100, 50);
    TGBitmap texture;
    texture.SetSize(2, 2);
    // Rows 10 to 29: the last row of a triangle is not drawn.
    renderer.TextureTriangle({0, 0, 1, 0, 0, 1}, {10, 10, 60, 30, 20, 30}, texture);
    // ScanLines counts the rows walked: y runs from 10 to 30, giving 20 rows.
    EXPECT_EQ(renderer.ScanLines(), 20);
    // Far outside above and below: only the picture's rows are walked, quickly.
    renderer.Forget();
    renderer.TextureTriangle({0, 0, 1, 0, 0, 1}, {10, -2000000000, 60, 2000000000, 20, 30}, texture);
    // Rows are clamped to the picture's 50, however far the vertices lie.
    EXPECT_EQ(renderer.ScanLines(), 50);
    // Wholly outside: nothing.
    renderer.Forget();
    renderer.TextureTriangle({0, 0, 1, 0, 0, 1}, {-10, 10, -60, 30, -20, 30}, texture);
    // All three x are negative, so no row is walked.
    EXPECT_EQ(renderer.ScanLines(), 0);
}

}  // namespace
}  // namespace orvane::engine
