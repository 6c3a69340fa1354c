/*
 * Checks the three ways the globe fills what lies behind the map: a plain Clear in its colour, a
 * background image tiled from the top-left corner through textured scan lines, or, with
 * goTransparentBackground, a picture the host captures through OnCaptureBackground.
 * BackgroundPixelRenderer copies those two drawing calls into a bitmap so every pixel can be
 * compared with PatternColor or kBackgroundColor. The fixture leaves the world's surface undrawn,
 * so nothing else reaches the picture. The capture handler records the size of each request, which
 * lets tests count captures and see when an image that was set, a failed capture or a resize
 * changes what is asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/globe/globe.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/render/texture_span.h"
#include "engine/core/view/cartesian_prj.h"

namespace orvane::engine {
namespace {

// Records like its base and also keeps the pixels of what fills the picture: Clear and texture
// spans, the two ways a globe draws its background.
class BackgroundPixelRenderer : public TGRecordingRenderer {
public:
    // Builds this class, not the base recorder, so a copy also keeps a picture. The canvas test
    // casts the renderer it gets back to this class.
    std::unique_ptr<TGRenderer> Clone() const override
    {
        auto copy = std::make_unique<BackgroundPixelRenderer>();
        copy->Assign(*this);
        return copy;
    }
    void Resize(int width, int height) override
    {
        TGRecordingRenderer::Resize(width, height);
        // The picture takes the renderer's size after the base has resized, so pixel coordinates
        // match one for one.
        picture_.SetSize(Width(), Height());
    }
    void Clear() override
    {
        TGRecordingRenderer::Clear();
        // A plain clear paints the whole picture in the renderer's background colour, the colour
        // the globe's SetColor gives it in these tests.
        picture_.Fill(BackgroundColor());
    }
    void TextureScanLine(int y, int x1, int x2, double u1, double u2, double v1, double v2,
                         const TGBitmap& bitmap) override
    {
        TGRecordingRenderer::TextureScanLine(y, x1, x2, u1, u2, v1, v2, bitmap);
        // The qualified name is needed: inside the class, the unqualified name would find this
        // member instead of the free function that paints a span into a bitmap.
        orvane::engine::TextureScanLine(picture_, y, x1, x2, u1, u2, v1, v2, bitmap);
    }
    const TGBitmap& Picture() const { return picture_; }

private:
    TGBitmap picture_;
};

// A colour that differs for every pixel of pictures up to 256 x 256 and for each seed.
TColor PatternColor(int x, int y, int seed)
{
    // For example, x 29, y 0 and seed 2 give 0x4A001D, because 2 * 37 = 74 = 0x4A.
    return static_cast<TColor>((x & 0xFF) | (y & 0xFF) << 8 | ((seed * 37) & 0xFF) << 16);
}

TGBitmap Pattern(int width, int height, int seed)
{
    TGBitmap bitmap;
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.BlendPixel(x, y, PatternColor(x, y, seed), 255);
    return bitmap;
}

// Its third byte, 0x12, differs from (seed * 37) & 0xFF for every seed used here (1 to 11). No
// pattern pixel can therefore pass for the background.
constexpr TColor kBackgroundColor = 0x123456;

// A flat world in a 100 x 70 control whose background colour differs from every pattern, with
// the world's surface left out so that only the background reaches the pixels.
class GlobeBackgroundTest : public ::testing::Test {
protected:
    GlobeBackgroundTest() : globe_(std::make_unique<BackgroundPixelRenderer>())
    {
        // The size and projection are set before FitWorld so that the fit covers the 100 x 70
        // control. Setting the surface to clNone keeps the world from painting over the
        // background.
        globe_.SetClientSize(100, 70);
        globe_.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
        globe_.FitWorld();
        globe_.SetSurfaceColor(clNone);
        globe_.SetColor(kBackgroundColor);
        globe_.Events().OnInvalidate = [this] { ++invalidations_; };
    }
    // The cast holds because the constructor gives the globe a BackgroundPixelRenderer.
    const TGBitmap& Picture() { return static_cast<BackgroundPixelRenderer&>(globe_.Renderer()).Picture(); }
    // The number of pixels whose colour differs from what `expected` gives for them.
    template <typename Expected>
    int Mismatches(Expected expected)
    {
        // Counts every wrong pixel rather than stopping at the first, so a count of 0 means the
        // whole picture matched.
        int wrong = 0;
        for (int y = 0; y < Picture().Height(); ++y)
            for (int x = 0; x < Picture().Width(); ++x)
                wrong += Picture().GetPixel(x, y) != expected(x, y) ? 1 : 0;
        return wrong;
    }
    int PlainPixels()
    {
        // The pixels that equal the background colour. 7000 (100 x 70) means a plain picture and 0
        // means the background was fully covered.
        return Picture().Width() * Picture().Height() - Mismatches([](int, int) { return kBackgroundColor; });
    }
    void CaptureWith(int seed)
    {
        // Records the size the globe asks for, fills the bitmap with a pattern of exactly that
        // size and returns true to report success.
        globe_.Events().OnCaptureBackground = [this, seed](TGBitmap& background) {
            captureSizes_.push_back({background.Width(), background.Height()});
            background.Assign(Pattern(background.Width(), background.Height(), seed));
            return true;
        };
    }

    TGGlobe globe_;
    int invalidations_ = 0;
    // One entry per capture request, so its size counts captures and its values show the control
    // size at each one.
    std::vector<std::pair<int, int>> captureSizes_;
};

struct TileCase {
    const char* name;
    int width;
    int height;
};

TEST_F(GlobeBackgroundTest, TilesCoverThePictureFromTheTopLeftCornerWithEveryPixelFromItsPlaceInTheImage)
{
    const TileCase cases[] = {
        {"tiles that do not divide the picture (partial tiles right and below)", 30, 20},
        {"tiles that divide it exactly", 25, 35},
        {"one-pixel tiles", 1, 1},
        {"one-pixel-wide columns of full height", 1, 70},
        {"an image larger than the picture", 150, 90},
    };
    for (const TileCase& tile : cases) {
        SCOPED_TRACE(tile.name);
        globe_.SetBackgroundImage(Pattern(tile.width, tile.height, 1));
        globe_.Render();
        // Tiles start at (0, 0), so pixel (x, y) shows image pixel (x % width, y % height). With
        // 30 x 20 tiles, (95, 65) shows (5, 5). An image of 150 x 90 leaves x % 150 = x, so only
        // its top-left 100 x 70 is shown.
        EXPECT_EQ(Mismatches([&](int x, int y) { return PatternColor(x % tile.width, y % tile.height, 1); }), 0);
    }
}

TEST_F(GlobeBackgroundTest, PixelsAtTheSeamsAndInThePartialTilesComeFromTheRightImagePixels)
{
    globe_.SetBackgroundImage(Pattern(30, 20, 2));
    globe_.Render();
    const TGBitmap& picture = Picture();
    struct Probe {
        int x, y;
        int imageX, imageY;
    };
    // 100 = 3 * 30 + 10 and 70 = 3 * 20 + 10, so the right column of tiles (x 90 to 99) and the
    // bottom row (y 60 to 69) are partial, 10 pixels deep. The bottom-right pixel (99, 69)
    // therefore maps to image pixel (9, 9).
    const Probe probes[] = {
        {29, 0, 29, 0},   // last column of the first tile
        {30, 0, 0, 0},    // first column of the second
        {0, 19, 0, 19},   // last row of the first tile
        {0, 20, 0, 0},    // first row below it
        {59, 39, 29, 19}, // a corner where four tiles meet
        {60, 40, 0, 0},
        {90, 0, 0, 0},    // the partial column at the right edge
        {99, 69, 9, 9},   // the bottom-right pixel, inside a partial tile
        {0, 60, 0, 0},    // the partial row at the bottom
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(picture.GetPixel(probe.x, probe.y), PatternColor(probe.imageX, probe.imageY, 2))
            << "at " << probe.x << ", " << probe.y;
}

TEST_F(GlobeBackgroundTest, AnEmptyImageClearsWithTheColour)
{
    globe_.Render();
    EXPECT_EQ(PlainPixels(), 100 * 70);

    globe_.SetBackgroundImage(Pattern(30, 20, 3));
    globe_.Render();
    EXPECT_EQ(PlainPixels(), 0);

    // An empty bitmap returns the globe to a plain clear rather than leaving the last tiles in
    // place.
    globe_.SetBackgroundImage(TGBitmap{});
    globe_.Render();
    EXPECT_TRUE(globe_.BackgroundImage().Empty());
    EXPECT_EQ(PlainPixels(), 100 * 70);
}

TEST_F(GlobeBackgroundTest, SettingAnImageCopiesItAndAsksForARender)
{
    // Painting first clears the pending render, so the test can see that setting an image asks for
    // a new one.
    ASSERT_TRUE(globe_.Paint());
    ASSERT_FALSE(globe_.NeedsRender());
    const int before = invalidations_;
    TGBitmap image = Pattern(30, 20, 4);
    image.SetTransparentColor(PatternColor(0, 0, 4));
    globe_.SetBackgroundImage(image);
    EXPECT_TRUE(globe_.NeedsRender());
    EXPECT_EQ(invalidations_, before + 1);

    // Changing the caller's bitmap afterwards changes nothing behind the map.
    image.Fill(clRed);
    // The caller's bitmap is painted red only after it was handed over; the picture still shows
    // the pattern, so the globe kept its own copy.
    globe_.Render();
    // The tiles are opaque: a transparent colour of the source would leave the last frame
    // showing through.
    EXPECT_EQ(Picture().GetPixel(0, 0), PatternColor(0, 0, 4));
    EXPECT_EQ(Mismatches([](int x, int y) { return PatternColor(x % 30, y % 20, 4); }), 0);
}

TEST_F(GlobeBackgroundTest, ATransparentBackgroundShowsWhatTheWindowCapturedAndKeepsIt)
{
    CaptureWith(5);
    globe_.SetGlobeOptions(goTransparentBackground);
    globe_.Render();
    // The capture is asked for once, at the control's full size. Being the same size as the
    // picture, the pattern then lands pixel for pixel without tiling.
    ASSERT_EQ(captureSizes_, (std::vector<std::pair<int, int>>{{100, 70}}));
    EXPECT_EQ(globe_.BackgroundImage().Width(), 100);
    EXPECT_EQ(Mismatches([](int x, int y) { return PatternColor(x, y, 5); }), 0);

    // The capture is kept: the next render does not ask again.
    globe_.Render();
    EXPECT_EQ(captureSizes_.size(), 1u);
    EXPECT_EQ(Mismatches([](int x, int y) { return PatternColor(x, y, 5); }), 0);
}

TEST_F(GlobeBackgroundTest, TurningTheTransparentBackgroundOffEmptiesTheCapture)
{
    int styleChanges = 0;
    globe_.Events().OnWindowStyleChanged = [&] { ++styleChanges; };
    CaptureWith(6);
    globe_.SetGlobeOptions(goTransparentBackground | goMultiSelect);
    // The window style changes only when the transparency flag itself flips. Dropping
    // goMultiSelect below counts for nothing.
    EXPECT_EQ(styleChanges, 1);
    globe_.Render();
    ASSERT_FALSE(globe_.BackgroundImage().Empty());

    // Another option leaves the window and the capture alone.
    globe_.SetGlobeOptions(goTransparentBackground);
    EXPECT_EQ(styleChanges, 1);
    EXPECT_FALSE(globe_.BackgroundImage().Empty());

    ASSERT_TRUE(globe_.Paint());
    // Switching transparency off empties the capture and asks for a render, which then clears with
    // the plain colour without capturing.
    globe_.SetGlobeOptions(0);
    EXPECT_EQ(styleChanges, 2);
    EXPECT_TRUE(globe_.BackgroundImage().Empty());
    EXPECT_TRUE(globe_.NeedsRender());
    globe_.Render();
    EXPECT_EQ(PlainPixels(), 100 * 70);
    EXPECT_EQ(captureSizes_.size(), 1u);

    // On again: captured afresh.
    globe_.SetGlobeOptions(goTransparentBackground);
    globe_.Render();
    EXPECT_EQ(captureSizes_.size(), 2u);
    EXPECT_EQ(PlainPixels(), 0);
}

TEST_F(GlobeBackgroundTest, NothingCapturedMeansThePlainColour)
{
    globe_.SetGlobeOptions(goTransparentBackground);
    globe_.Render();  // no handler
    EXPECT_TRUE(globe_.BackgroundImage().Empty());
    EXPECT_EQ(PlainPixels(), 100 * 70);

    int asked = 0;
    // The handler's red fill is ignored because it returns false. Nothing is kept, so each render
    // asks again.
    globe_.Events().OnCaptureBackground = [&](TGBitmap& background) {
        ++asked;
        background.Fill(clRed);  // filled, but the handler says it failed
        return false;
    };
    globe_.Render();
    globe_.Render();
    EXPECT_EQ(asked, 2) << "a failed capture is tried again on the next render";
    EXPECT_TRUE(globe_.BackgroundImage().Empty());
    EXPECT_EQ(PlainPixels(), 100 * 70);
}

TEST_F(GlobeBackgroundTest, AnImageThatWasSetIsNeitherReplacedByACaptureNorLostWithTheOption)
{
    CaptureWith(7);
    globe_.SetBackgroundImage(Pattern(30, 20, 8));
    globe_.SetGlobeOptions(goTransparentBackground);
    globe_.Render();
    // An image that was set wins over transparency: the capture handler is never called, and
    // switching the option off keeps that image (width 30).
    EXPECT_TRUE(captureSizes_.empty());
    EXPECT_EQ(Mismatches([](int x, int y) { return PatternColor(x % 30, y % 20, 8); }), 0);

    globe_.SetGlobeOptions(0);
    EXPECT_EQ(globe_.BackgroundImage().Width(), 30);
    globe_.Render();
    EXPECT_EQ(Mismatches([](int x, int y) { return PatternColor(x % 30, y % 20, 8); }), 0);
}

TEST_F(GlobeBackgroundTest, AResizedControlCapturesItsBackgroundAgainAtTheNewSize)
{
    CaptureWith(9);
    globe_.SetGlobeOptions(goTransparentBackground);
    globe_.Render();
    // The kept capture no longer fits the control, so the next render captures again at 120 x 80
    // and the whole new picture matches.
    globe_.SetClientSize(120, 80);
    globe_.Render();
    EXPECT_EQ(captureSizes_, (std::vector<std::pair<int, int>>{{100, 70}, {120, 80}}));
    EXPECT_EQ(Mismatches([](int x, int y) { return PatternColor(x, y, 9); }), 0);
}

TEST_F(GlobeBackgroundTest, RenderingToAnotherCanvasCapturesNothing)
{
    CaptureWith(10);
    globe_.SetGlobeOptions(goTransparentBackground);
    // Rendering to a 40 x 30 canvas asks for no capture and stores none. The canvas's last pixel
    // (39, 29) shows the plain colour.
    const std::unique_ptr<TGRenderer> canvas = globe_.RenderToCanvas(40, 30, 96);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(captureSizes_.empty());
    const TGBitmap& picture = static_cast<const BackgroundPixelRenderer&>(*canvas).Picture();
    EXPECT_EQ(picture.GetPixel(39, 29), kBackgroundColor);
    EXPECT_TRUE(globe_.BackgroundImage().Empty());
}

TEST(RendererCopyBitmapTest, CopiesOnlyThePartInsideThePictureWhereverTheBitmapLies)
{
    struct Case {
        const char* name;
        int x, y;
    };
    const Case cases[] = {
        {"inside", 3, 2},        {"over the left and top edges", -4, -3}, {"over the right and bottom edges", 8, 6},
        {"wholly left", -30, 0}, {"wholly below", 0, 40},                {"far outside", -2147483647, 2147483600},
    };
    const TGBitmap image = Pattern(7, 5, 11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackgroundPixelRenderer renderer;
        renderer.Resize(12, 9);
        renderer.SetBackgroundColor(kBackgroundColor);
        // A fresh renderer is cleared in the background colour for each case, so every uncovered
        // pixel has a known value.
        renderer.Clear();
        renderer.CopyBitmap(c.x, c.y, image);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                // The offset is taken in 64 bits because the far-outside case would overflow int.
                // For x = 11 and c.x = -2,147,483,647, ix is 2,147,483,658, above INT_MAX, and
                // correctly lies outside the 7-pixel width.
                const std::int64_t ix = std::int64_t{x} - c.x;
                const std::int64_t iy = std::int64_t{y} - c.y;
                const bool covered = ix >= 0 && ix < 7 && iy >= 0 && iy < 5;
                ASSERT_EQ(renderer.Picture().GetPixel(x, y),
                          covered ? PatternColor(static_cast<int>(ix), static_cast<int>(iy), 11) : kBackgroundColor)
                    << "at " << x << ", " << y;
            }
    }
}

}  // namespace
}  // namespace orvane::engine
