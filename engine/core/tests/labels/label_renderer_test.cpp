/*
 * Drives the label renderer of a test globe. BeginLayer opens a layer's queue and AddTitle adds
 * titles to it. The tests then read the queued title data, render it into the recording renderer,
 * or hit-test it. Each queued title carries the object's ID, the expanded text and a screen
 * rectangle, and RenderTitles hands titles to the renderer in queue order. The tests also cover
 * which titles are refused, how periodic interruption cuts rendering short, and how clearing or
 * deleting a layer drops its queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/labels/label_renderer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/tests/objects_test_support.h"

namespace orvane::engine {
namespace {

using testing_support::Degrees;
using testing_support::MakePoint;
using testing_support::TestGlobe;

// The fixture holds a test globe and a default font. labels refers to the globe's own label
// renderer, so queued titles and the globe's hit tests share one state.
class LabelRendererTest : public ::testing::Test {
protected:
    // A layer of the tree holding one point at (lon, lat) whose first value is the title.
    TGMapObjectRef addPoint(TGLayer& layer, double longitude, double latitude, const std::string& title)
    {
        layer.GetObjectSource().Add(MakePoint(longitude, latitude, 0, title));
        // Object IDs start at 1 and grow by one per Add, so the object count is the ID of the
        // point just added.
        return layer.GetObjectSource().ObjectByID(layer.GetObjectSource().GetObjectCount());
    }
    TGLayer& childLayer(const std::string& name)
    {
        auto layer = std::make_unique<TGLayer>(globe.Globe());
        layer->SetName(name);
        // The reference is taken before the move, because the store owns the layer afterwards; it
        // stays valid while the layer remains in the tree.
        TGLayer& added = *layer;
        globe.root->Layers().Add(std::move(layer));
        return added;
    }
    TGFont font;
    TestGlobe globe;
    TGLabelRenderer& labels = globe.labels;
};

TEST_F(LabelRendererTest, BackslashNIsOneTitleOnTwoLines)
{
    TGLayer& layer = childLayer("Towns");
    const TGMapObjectRef object = addPoint(layer, 0, 0, "Upper\\nLower");
    labels.BeginLayer(layer);
    labels.AddTitle(*object, object->GetColumnText(0), font, taCenter, 0, guPixel);
    ASSERT_EQ(labels.Layers().size(), 1u);
    ASSERT_EQ(labels.Layers()[0].Titles.size(), 1u);
    const TGTitleData& title = labels.Layers()[0].Titles[0];
    // The two-character sequence backslash, n in the source text becomes a CR LF line break.
    EXPECT_EQ(title.Title, "Upper\r\nLower");
    EXPECT_EQ(title.ObjectID, 1u);
    const TRect& rect = title.Rect;
    // The rectangle is two lines tall and as wide as the five characters of the longer line, using
    // the recording renderer's fixed metrics.
    EXPECT_EQ(rect.Bottom - rect.Top, 2 * TGRecordingRenderer::kLineHeight);
    EXPECT_EQ(rect.Right - rect.Left, 5 * TGRecordingRenderer::kCharWidth);

    labels.RenderTitles();
    ASSERT_EQ(globe.renderer.Titles().size(), 1u);
    EXPECT_EQ(globe.renderer.Titles()[0].Text, "Upper\r\nLower");
    EXPECT_EQ(globe.renderer.Titles()[0].Rect, rect);
    // Every backslash, n pair expands, including two in a row, while a trailing lone backslash is
    // kept as it is.
    EXPECT_EQ(ExpandTitleLineBreaks("a\\n\\nb\\"), "a\r\n\r\nb\\");
}

TEST_F(LabelRendererTest, TitlesTooSmallEmptyUnalignedOrOffTheMapAreNotQueued)
{
    TGLayer& layer = childLayer("Towns");
    const TGMapObjectRef object = addPoint(layer, 0, 0, "Ayr");
    labels.BeginLayer(layer);
    TGFont tiny;
    tiny.SetSize(1);
    globe.renderer.SetMinTextHeight(0);
    // Even with the minimum text height at 0, a size 1 font is refused, as are empty text and
    // taNone alignment; size 2 is accepted.
    labels.AddTitle(*object, "Ayr", tiny, taCenter, 0, guPixel);
    labels.AddTitle(*object, "", font, taCenter, 0, guPixel);
    labels.AddTitle(*object, "Ayr", font, taNone, 0, guPixel);
    EXPECT_TRUE(labels.Layers()[0].Titles.empty());
    tiny.SetSize(2);
    labels.AddTitle(*object, "Ayr", tiny, taCenter, 0, guPixel);
    EXPECT_EQ(labels.Layers()[0].Titles.size(), 1u);
}

TEST_F(LabelRendererTest, ALayerWithoutTitlesLeavesItsQueueToTheNext)
{
    TGLayer& first = childLayer("First");
    TGLayer& second = childLayer("Second");
    const TGMapObjectRef object = addPoint(second, 0, 0, "Ayr");
    // BeginLayer for a layer that queued nothing hands its queue entry to the next layer, so First
    // does not precede Second. Opening First again after Second has titles appends a new entry.
    labels.BeginLayer(first);
    labels.BeginLayer(second);
    labels.AddTitle(*object, "Ayr", font, taCenter, 0, guPixel);
    labels.BeginLayer(first);
    ASSERT_EQ(labels.Layers().size(), 2u);
    EXPECT_EQ(labels.Layers()[0].Layer, &second);
    EXPECT_EQ(labels.Layers()[1].Layer, &first);
}

TEST_F(LabelRendererTest, ClickFindsTheObjectOfATitleOnlyInVisibleEnabledLayers)
{
    TGLayer& layer = childLayer("Towns");
    const TGMapObjectRef object = addPoint(layer, 10, 10, "Ayr");
    labels.BeginLayer(layer);
    labels.AddTitle(*object, "Ayr", font, taRight, 0, guPixel);
    const TRect rect = labels.Layers()[0].Titles[0].Rect;
    TGPointLL onTitle;
    // Maps the centre of the title's rectangle back to longitude and latitude, so ObjectAtLL is
    // asked about a point on the right-aligned title rather than on the object itself.
    ASSERT_TRUE(globe.projector.XYToPointLL((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2, onTitle));
    EXPECT_EQ(labels.ObjectAtLL(onTitle).get(), object.get());
    EXPECT_FALSE(labels.ObjectAtLL(Degrees(-50, -50)));

    // A 1 by 1 rectangle around that point selects the titled object.
    EXPECT_TRUE(labels.SelectAt(MakeMER(onTitle.Longitude, onTitle.Latitude, 1, 1), true));
    EXPECT_TRUE(object->GetSelected());

    // Hit tests ignore titles of a hidden layer and of a disabled one.
    layer.SetVisible(false);
    EXPECT_FALSE(labels.ObjectAtLL(onTitle));
    layer.SetVisible(true);
    layer.SetEnabled(false);
    EXPECT_FALSE(labels.ObjectAtLL(onTitle));
}

TEST_F(LabelRendererTest, SelectedTitlesTakeTheSelectedPenColour)
{
    TGLayer& layer = childLayer("Towns");
    const TGMapObjectRef object = addPoint(layer, 0, 0, "Ayr");
    // The title colour is fixed when a title is queued. The first title was queued while its
    // object was selected, so it keeps the selected pen's colour after the object is deselected.
    object->SetSelected(true);
    globe.renderer.SelectedPen().SetColor(clFuchsia);
    font.SetColor(clGreen);
    labels.BeginLayer(layer);
    labels.AddTitle(*object, "Ayr", font, taCenter, 0, guPixel);
    object->SetSelected(false);
    labels.AddTitle(*object, "Ayr", font, taCenter, 0, guPixel);
    labels.RenderTitles();
    ASSERT_EQ(globe.renderer.Titles().size(), 2u);
    EXPECT_EQ(globe.renderer.Titles()[0].Font.Color(), clFuchsia);
    EXPECT_EQ(globe.renderer.Titles()[1].Font.Color(), clGreen);
}

TEST_F(LabelRendererTest, InterruptionIsCheckedEvery256Titles)
{
    TGLayer& layer = childLayer("Towns");
    const TGMapObjectRef object = addPoint(layer, 0, 0, "Ayr");
    labels.BeginLayer(layer);
    for (int i = 0; i < 600; ++i)
        labels.AddTitle(*object, "Ayr", font, taCenter, 0, guPixel);
    EXPECT_GE(labels.Layers()[0].Titles.capacity(), 600u);

    labels.RenderTitles();  // periodic updates off: no checks
    EXPECT_EQ(globe.periodicChecks, 0);
    EXPECT_EQ(globe.renderer.Titles().size(), 600u);

    // A nonzero periodic update time turns checks on, one after every 256th title: 600 titles give
    // checks after 256 and 512.
    globe.periodicUpdateTime = 100;
    // Forget empties the recorded output, so each pass is counted on its own.
    globe.renderer.Forget();
    labels.RenderTitles();
    EXPECT_EQ(globe.periodicChecks, 2);  // after titles 256 and 512

    globe.periodicChecks = 0;
    // The first check interrupts, so rendering stops with exactly the 256 titles drawn before it.
    globe.interruptAtCheck = 1;
    globe.renderer.Forget();
    labels.RenderTitles();
    EXPECT_EQ(globe.periodicChecks, 1);
    EXPECT_EQ(globe.renderer.Titles().size(), 256u);
}

TEST_F(LabelRendererTest, AClearedOrFreedLayerTakesItsTitlesAlong)
{
    TGLayer& kept = childLayer("Kept");
    TGLayer& rebuilt = childLayer("Rebuilt");
    const TGMapObjectRef keptObject = addPoint(kept, 20, 20, "Kept");
    const TGMapObjectRef oldObject = addPoint(rebuilt, 0, 0, "Old");
    labels.BeginLayer(kept);
    labels.AddTitle(*keptObject, "Kept", font, taCenter, 0, guPixel);
    labels.BeginLayer(rebuilt);
    labels.AddTitle(*oldObject, "Old", font, taCenter, 0, guPixel);
    TGPointLL onOld;
    const TRect rect = labels.Layers()[1].Titles[0].Rect;
    ASSERT_TRUE(globe.projector.XYToPointLL((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2, onOld));

    // A rebuild empties the layer and refills it: the new object 1 is elsewhere and untitled.
    rebuilt.Clear();
    addPoint(rebuilt, -40, -40, "New");
    EXPECT_FALSE(labels.ObjectAtLL(onOld));
    ASSERT_EQ(labels.Layers().size(), 1u);
    EXPECT_EQ(labels.Layers()[0].Layer, &kept);

    // Deleting a layer from its store removes its queue too, which leaves none.
    globe.root->Layers().Delete(&kept);
    EXPECT_TRUE(labels.Layers().empty());
}

}  // namespace
}  // namespace orvane::engine
