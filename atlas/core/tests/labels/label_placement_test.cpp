/*
 * Tests the label placer in three ways. First, the grid-based PlaceLabels must end, label for
 * label, with the same placement and rectangle as a plain pairwise reference defined here, over
 * random crowded layers. Second, a cover mask must report the same hits as pairwise rectangle
 * tests. Third, further cases pin the half-open rectangle rules and the sort order and repeat
 * removal of labels and symbol rectangles. A fixture then puts place markers on a globe with a
 * TOVLabelRenderer and checks where marker labels are drawn, how they yield to edges and to other
 * layers, how the label array is reused and when labels answer clicks.
 */
#include "atlas/core/labels/cover_mask.h"
#include "atlas/core/labels/label_placement.h"
#include "atlas/core/labels/ov_label_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "atlas/core/markers/place_markers.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/map_poly.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"
#include "atlas/core/tests/marker_fixture.h"
#include "atlas/core/tests/preferences_fixture.h"

namespace orvane::atlas {
namespace {

using engine::TRect;
using testing_support::MarkerFixture;
using testing_support::ScaledRecordingRenderer;

// --- the pairwise placement the grid must agree with --------------------------------------------

bool OverlapsLater(const std::vector<TOVLabelLayer>& layers, const std::vector<TRect>& symbols, std::size_t layer,
                   std::size_t index, int width, int height)
{
    // Later labels win: a label is hidden when it leaves the area or meets any label after it in
    // its own layer, any label of a later layer, or any symbol. Labels after it still hold their
    // first rectangles, since PlacePairwise has not reached them yet.
    const TRect& rect = layers[layer].Labels[index].Rect;
    if (!RectInsideArea(rect, width, height))
        return true;
    for (std::size_t later = index + 1; later < layers[layer].Labels.size(); ++later)
        if (RectsIntersect(rect, layers[layer].Labels[later].Rect))
            return true;
    for (std::size_t other = layer + 1; other < layers.size(); ++other)
        for (const TOVLabelData& label : layers[other].Labels)
            if (RectsIntersect(rect, label.Rect))
                return true;
    for (const TRect& symbol : symbols)
        if (RectsIntersect(rect, symbol))
            return true;
    return false;
}

// Tests one candidate position for a hidden symbol label. Labels of every other layer count,
// hidden or not, at wherever they now stand. In its own layer the label itself and labels already
// hidden are skipped, so a hidden label frees its room only within its own layer.
bool Blocked(const std::vector<TOVLabelLayer>& layers, const std::vector<TRect>& symbols, std::size_t layer,
             std::size_t index, const TRect& rect, int width, int height)
{
    if (!RectInsideArea(rect, width, height))
        return true;
    for (std::size_t other = 0; other < layers.size(); ++other)
        for (std::size_t at = 0; at < layers[other].Labels.size(); ++at) {
            const TOVLabelData& label = layers[other].Labels[at];
            const bool counts = other != layer || (at != index && label.Placement != lpHidden);
            if (counts && RectsIntersect(rect, label.Rect))
                return true;
        }
    for (const TRect& symbol : symbols)
        if (RectsIntersect(rect, symbol))
            return true;
    return false;
}

// Walks layers and labels in order, so each decision sees the moves and hides made before it. A
// losing label is hidden. On a symbol layer it then takes the first free rectangle from
// PositionsAroundSymbol, and that index added to lpUpperLeft becomes its placement. If none is
// free it stays hidden.
void PlacePairwise(std::vector<TOVLabelLayer>& layers, const std::vector<TRect>& symbols, int width, int height,
                   int gap)
{
    for (std::size_t layer = 0; layer < layers.size(); ++layer)
        for (std::size_t index = 0; index < layers[layer].Labels.size(); ++index) {
            if (!OverlapsLater(layers, symbols, layer, index, width, height))
                continue;
            TOVLabelData& label = layers[layer].Labels[index];
            label.Placement = lpHidden;
            if (!layers[layer].IsSymbolLayer)
                continue;
            const auto positions = PositionsAroundSymbol(label, gap);
            for (std::size_t at = 0; at < positions.size(); ++at)
                if (!Blocked(layers, symbols, layer, index, positions[at], width, height)) {
                    label.Rect = positions[at];
                    label.Placement = static_cast<std::uint8_t>(lpUpperLeft + at);
                    break;
                }
        }
}

// Labels crowded round symbols, partly off the area, on base-map and symbol layers.
std::vector<TOVLabelLayer> RandomLayers(std::mt19937& random, std::vector<TRect>& symbols, int width, int height)
{
    // Odd layers are symbol layers. Anchors fall up to 20 pixels beyond each edge, so some labels
    // leave the area. Widths run from 7 to 84 in steps of 7. A symbol label ends r + 4 left of its
    // anchor, the same gap of 4 both placers get: r = 3, w = 14 at anchor (50, 30) gives label
    // {29, 24, 43, 36} and symbol {47, 27, 53, 33}.
    std::vector<TOVLabelLayer> layers(4);
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        layers[layer].IsSymbolLayer = layer % 2 == 1;
        // Some cases crowd hundreds of labels into a small area, as a dense map does.
        const int count = 20 + static_cast<int>(random() % (layer == 1 && random() % 3 == 0 ? 600 : 120));
        for (int i = 0; i < count; ++i) {
            TOVLabelData label;
            label.AnchorX = static_cast<int>(random() % static_cast<unsigned>(width + 40)) - 20;
            label.AnchorY = static_cast<int>(random() % static_cast<unsigned>(height + 40)) - 20;
            const int w = 7 * (1 + static_cast<int>(random() % 12));
            const int r = static_cast<int>(random() % 8);
            // Base-map labels are centred on the anchor, with Right written as Left + w so the
            // width stays w when w is odd: w = 21 gives Left A - 10 and Right A + 11.
            label.Rect = layers[layer].IsSymbolLayer
                             ? TRect{label.AnchorX - r - 4 - w, label.AnchorY - 6, label.AnchorX - r - 4, label.AnchorY + 6}
                             : TRect{label.AnchorX - w / 2, label.AnchorY - 6, label.AnchorX - w / 2 + w, label.AnchorY + 6};
            label.Text = "L" + std::to_string(i);
            layers[layer].Labels.push_back(label);
            // Each symbol label brings its own symbol, a square r either side of the anchor, and
            // every layer's labels must avoid it.
            if (layers[layer].IsSymbolLayer)
                symbols.push_back({label.AnchorX - r, label.AnchorY - r, label.AnchorX + r, label.AnchorY + r});
        }
    }
    return layers;
}

// Areas from 200 to 699 by 150 to 449 pixels. Each case is copied before either placer runs, so
// both start from identical layers and symbols.
TEST(LabelPlacement, TheMasksAndTheGridPlaceExactlyAsPairwiseTestsDo)
{
    // Totals over all 32 seeds; moved counts any placement from lpUpperLeft through lpLowerRight.
    int moved = 0, hidden = 0;
    for (unsigned seed = 1; seed <= 32; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const int width = 200 + static_cast<int>(random() % 500);
        const int height = 150 + static_cast<int>(random() % 300);
        std::vector<TRect> symbols;
        std::vector<TOVLabelLayer> grid = RandomLayers(random, symbols, width, height);
        std::vector<TOVLabelLayer> pairwise = grid;
        PlaceLabels(grid, symbols, width, height, 4);
        PlacePairwise(pairwise, symbols, width, height, 4);
        for (std::size_t layer = 0; layer < grid.size(); ++layer)
            for (std::size_t at = 0; at < grid[layer].Labels.size(); ++at) {
                const TOVLabelData& a = grid[layer].Labels[at];
                const TOVLabelData& b = pairwise[layer].Labels[at];
                ASSERT_EQ(a.Placement, b.Placement) << layer << "/" << at;
                ASSERT_EQ(a.Rect, b.Rect) << layer << "/" << at;
                moved += a.Placement >= lpUpperLeft && a.Placement <= lpLowerRight;
                hidden += a.Placement == lpHidden;
            }
    }
    // The cases reach every branch.
    EXPECT_GT(moved, 100);
    EXPECT_GT(hidden, 100);
}

// Each round adds up to 11 rectangles, some reaching past the area, then asks 200 more, comparing
// the mask with a brute-force check.
TEST(LabelPlacement, ACoverMaskMeetsWhatPairwiseIntersectionMeets)
{
    std::mt19937 random(3);
    const auto coordinate = [&random](int size) { return static_cast<int>(random() % static_cast<unsigned>(size + 80)) - 40; };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Widths about the 64 pixels of a word of the mask.
        const int width = 1 + static_cast<int>(random() % 300);
        const int height = 1 + static_cast<int>(random() % 60);
        TOVCoverMask mask;
        mask.Reset(width + 17, height + 5);  // another size before: Reset forgets it
        // Covering the whole larger area first means any bit left over from before the second
        // Reset would show up as a false hit.
        mask.Add({0, 0, width + 17, height + 5});
        mask.Reset(width, height);
        std::vector<TRect> added;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            TRect rect{coordinate(width), coordinate(height), 0, 0};
            rect.Right = rect.Left + static_cast<int>(random() % 140) - 5;  // some empty or inverted
            rect.Bottom = rect.Top + static_cast<int>(random() % 20) - 2;
            mask.Add(rect);
            added.push_back(rect);
        }
        for (int query = 0; query < 200; ++query) {
            TRect rect{coordinate(width), coordinate(height), 0, 0};
            rect.Right = rect.Left + static_cast<int>(random() % 140) - 5;
            rect.Bottom = rect.Top + static_cast<int>(random() % 20) - 2;
            // Only what lies inside the area is kept.
            const TRect inside{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, width),
                               std::min(rect.Bottom, height)};
            // Added rectangles stay unclipped; clipping only the query is enough, since any
            // overlap with the clipped query already lies inside the area.
            bool expected = false;
            for (const TRect& other : added)
                expected = expected || RectsIntersect(inside, other);
            ASSERT_EQ(mask.Meets(rect), expected) << rect.Left << "," << rect.Top << "," << rect.Right << ","
                                                   << rect.Bottom << " in " << width << "x" << height;
        }
    }
}

// Rectangles are half-open, with Right and Bottom one past the last pixel, so edges that only meet
// share no pixel and Left equal to Right holds none. RectInsideArea accepts Right equal to the
// width and Bottom equal to the height.
TEST(LabelPlacement, RectanglesThatOnlyTouchDoNotCollide)
{
    EXPECT_FALSE(RectsIntersect({0, 0, 10, 10}, {10, 0, 20, 10}));
    EXPECT_FALSE(RectsIntersect({0, 0, 10, 10}, {0, 10, 10, 20}));
    EXPECT_TRUE(RectsIntersect({0, 0, 10, 10}, {9, 9, 20, 20}));
    EXPECT_FALSE(RectsIntersect({5, 5, 5, 9}, {0, 0, 10, 10}));  // empty
    EXPECT_TRUE(RectInsideArea({0, 0, 100, 50}, 100, 50));
    EXPECT_FALSE(RectInsideArea({-1, 0, 10, 10}, 100, 50));
    EXPECT_FALSE(RectInsideArea({0, 0, 10, 51}, 100, 50));
}

TEST(LabelPlacement, SymbolLabelsAreSortedAndRepeatsDropped)
{
    // In these cases the sort puts the larger Left first, then the larger Top, then text in
    // case-blind order. A repeat has the same rectangle and the same text ignoring case, so "B" at
    // {0, 0, 10, 10} goes and the earlier "b" stays.
    std::vector<TOVLabelData> labels(5);
    labels[0].Rect = {0, 0, 10, 10};
    labels[0].Text = "b";
    labels[1].Rect = {5, 0, 10, 10};
    labels[1].Text = "a";
    labels[2].Rect = {0, 0, 10, 10};
    labels[2].Text = "B";
    labels[3].Rect = {0, 0, 10, 10};
    labels[3].Text = "a";
    labels[4].Rect = {0, 1, 10, 10};
    labels[4].Text = "z";
    SortLabels(labels);
    RemoveDuplicateLabels(labels);
    std::vector<std::string> texts;
    for (const TOVLabelData& label : labels)
        texts.push_back(label.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "z", "a", "b"}));  // "B" repeats "b"

    // Of many labels equal but for their objects, the first given is kept, in any order.
    std::vector<TOVLabelData> repeats(40);
    // Left is 1 at every third index and 0 elsewhere, and the texts differ only in case, giving
    // two groups of repeats. (at * 7) % 40 visits 0 to 39 out of index order: index 23, in the
    // Left 0 group, has ID 101, below the 107 at index 1, so keeping the lowest ID would fail
    // here.
    for (std::uint32_t at = 0; at < repeats.size(); ++at) {
        repeats[at].Rect = {at % 3 == 0 ? 1 : 0, 0, 10, 10};
        repeats[at].Text = at % 2 ? "Mill" : "MILL";
        repeats[at].ObjectID = 100 + (at * 7) % 40;
    }
    const engine::TGObjectID firstOfRect1 = repeats[0].ObjectID;
    const engine::TGObjectID firstOfRect0 = repeats[1].ObjectID;
    SortLabels(repeats);
    RemoveDuplicateLabels(repeats);
    ASSERT_EQ(repeats.size(), 2u);
    EXPECT_EQ(repeats[0].ObjectID, firstOfRect1);
    EXPECT_EQ(repeats[1].ObjectID, firstOfRect0);

    // Symbol rectangles follow the same order and repeat rule: {2, 0, 3, 1} leads by Left, {0, 1,
    // 1, 2} by Top, and the second {0, 0, 1, 1} is dropped.
    std::vector<TRect> rects{{0, 0, 1, 1}, {2, 0, 3, 1}, {0, 0, 1, 1}, {0, 1, 1, 2}};
    SortSymbolRects(rects);
    RemoveDuplicateSymbolRects(rects);
    EXPECT_EQ(rects, (std::vector<TRect>{{2, 0, 3, 1}, {0, 1, 1, 2}, {0, 0, 1, 1}}));
    // Case is ignored letter by letter, and a text that is a prefix of the other sorts first.
    EXPECT_LT(CompareTextIgnoringCase("abc", "ABD"), 0);
    EXPECT_EQ(CompareTextIgnoringCase("Leeds", "LEEDS"), 0);
    EXPECT_GT(CompareTextIgnoringCase("ab", "A"), 0);
}

// --- on the globe -------------------------------------------------------------------------------

class LabelsOnTheGlobe : public MarkerFixture, public ::testing::Test {
protected:
    // set binds to the marker set just added to the fixture's list. The label renderer is
    // installed before any render, and the symbol size and border fix the symbol half-size the
    // tests measure against.
    LabelsOnTheGlobe() : set(List().AddItem<TOVPlaceMarkers>())
    {
        Globe().SetLabelRenderer(std::make_unique<TOVLabelRenderer>(&Globe()));
        set.SymbolArtist().Size = 10;
        set.SymbolArtist().BorderSize = 1;
    }

    // The cast holds only because the constructor installed a TOVLabelRenderer.
    TOVLabelRenderer& Labels() { return static_cast<TOVLabelRenderer&>(*Globe().LabelRenderer()); }

    TPlaceMarker& Add(const std::string& label, double latitude, double longitude)
    {
        auto marker = std::make_unique<TPlaceMarker>();
        marker->Label = label;
        marker->SetLatitude(latitude);
        marker->SetLongitude(longitude);
        return set.Add(std::move(marker));
    }

    // Every title recorded with exactly this text; zero means the label was hidden, and two would
    // mean a repeat was drawn.
    std::vector<engine::TGRecordingRenderer::Title> Drawn(const std::string& text)
    {
        std::vector<engine::TGRecordingRenderer::Title> drawn;
        for (const auto& title : Recorder().Titles())
            if (title.Text == text)
                drawn.push_back(title);
        return drawn;
    }

    // The point in degrees under a screen point.
    engine::TGPointLL At(int x, int y)
    {
        engine::TGPointLL point;
        Globe().Projector().XYToPointLL(x, y, point);
        return point;
    }

    testing_support::ScopedPreferences preferences;
    TOVPlaceMarkers& set;
};

TEST_F(LabelsOnTheGlobe, MarkerLabelsStandLeftOfTheirSymbolsAndTheSameLabelAtOnePointOnce)
{
    // Same text at one point gives identical labels and identical symbol rectangles, so one of
    // each survives sorting and repeat removal.
    Add("Farm", 10, 20);
    Add("Farm", 10, 20);
    set.Rebuild();
    Render();
    const auto farm = Drawn("Farm");
    ASSERT_EQ(farm.size(), 1u);
    const engine::TPoint anchor = Screen(10, 20);
    // r = round(5.5) = 6 (halves to even), gap 4: the label ends 10 pixels left of the anchor.
    EXPECT_EQ(farm[0].Rect.Right, anchor.X - 10);
    EXPECT_EQ(farm[0].Rect.Right - farm[0].Rect.Left, 4 * engine::TGRecordingRenderer::kCharWidth);
    EXPECT_EQ(Labels().SymbolRects().size(), 1u);
    EXPECT_EQ(Labels().SymbolRects()[0], (TRect{anchor.X - 6, anchor.Y - 6, anchor.X + 6, anchor.Y + 6}));
}

TEST_F(LabelsOnTheGlobe, ALabelOffTheLeftEdgeMovesToTheUpperRightOfItsSymbol)
{
    // At longitude -178 the usual place left of the symbol falls off the left edge, so the label
    // must take another position around its symbol.
    Add("Edge", 10, -178);
    set.Rebuild();
    Render();
    const auto edge = Drawn("Edge");
    ASSERT_EQ(edge.size(), 1u);
    const engine::TPoint anchor = Screen(10, -178);
    // Placed upper right, the label starts 4 pixels, the gap, right of the anchor, and its Bottom
    // sits one above the symbol's Top of anchor.Y - 6.
    EXPECT_EQ(edge[0].Rect.Left, anchor.X + 4);
    EXPECT_EQ(edge[0].Rect.Bottom, anchor.Y - 6 - 1);
    // The marker layer is the last label layer, and its one label records which position it took.
    EXPECT_EQ(Labels().LabelLayers().back().Labels[0].Placement, lpUpperRight);
}

TEST_F(LabelsOnTheGlobe, AWiderPrintScaleWidensTheGap)
{
    // Scaling the renderer by 2 doubles the gap of 4 to 8 between the label and its symbol.
    static_cast<ScaledRecordingRenderer&>(Globe().Renderer()).SetScale(2.0f);
    Add("Farm", 10, 20);
    set.Rebuild();
    Render();
    const auto farm = Drawn("Farm");
    ASSERT_EQ(farm.size(), 1u);
    ASSERT_EQ(Labels().SymbolRects().size(), 1u);
    EXPECT_EQ(Labels().SymbolRects()[0].Left - farm[0].Rect.Right, 8);
}

TEST_F(LabelsOnTheGlobe, ACountryNameOverAMarkerSymbolIsNotDrawn)
{
    // Builds a base-map layer with one closed polygon from 0 to 40 degrees east and 0 to 20 north,
    // titled Freedonia and centred by its presenter.
    auto country = std::make_unique<engine::TGLayer>(&Globe());
    auto presenter = std::make_unique<engine::TGPolyPresenter>(&Globe());
    presenter->SetTitleAlignment(engine::taCenter);
    const std::int32_t presenterID = country->Presenters().Add(std::move(presenter));
    auto poly = engine::MakeInterfaced<engine::TGMapPoly>();
    auto store = std::make_unique<engine::TGChainStore>();
    auto ring = std::make_unique<engine::TGPointStore>();
    for (const auto& [longitude, latitude] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 20.0}, {0.0, 20.0}, {0.0, 0.0}})
        ring->Add(engine::DegreesToPointLL(longitude, latitude));
    store->Add(std::move(ring));
    poly->SetChains(std::move(store));
    poly->SetClosed(true);
    poly->SetPresenterID(presenterID);
    poly->SetObjectDataCSL("Freedonia");
    poly->InvalidateMER();
    country->GetObjectSource().Add(poly);
    engine::TGLayer& base = *country;
    Globe().RootLayer()->Layers().Add(std::move(country));
    Globe().RootLayer()->Layers().Move(Globe().RootLayer()->Layers().IndexOf(&base), 0);  // base map first

    Render();
    ASSERT_EQ(Drawn("Freedonia").size(), 1u);
    // The centroid is in globe units, so dividing by GUPerDegree gives degrees, and Add takes
    // latitude first; the marker thus sits under the centred country name.
    Add("Town", poly->GetCentroid().Latitude / double(engine::GUPerDegree),
        poly->GetCentroid().Longitude / double(engine::GUPerDegree));
    set.Rebuild();
    Render();
    // The base-map layer comes before the marker layer, so its name yields to the later marker
    // label and symbol, and, not being on a symbol layer, it gets no other position.
    EXPECT_TRUE(Drawn("Freedonia").empty());
    EXPECT_EQ(Drawn("Town").size(), 1u);
}

TEST_F(LabelsOnTheGlobe, LabelsQueuedOverSeveralGrowthStepsAllComeOutAndKeepTheirRoom)
{
    // More labels than the first three steps of the label array hold, at one point: sorted, they
    // come out in the order of their texts.
    constexpr int kCount = 1300;
    std::vector<std::string> expected;
    // Markers are added from M1299 down to M0000 while expected is filled front first, so expected
    // ascends and only the sort can produce it. All texts have five characters at one point, so
    // their rectangles match and text alone orders them; none repeats, so all 1300 stay.
    for (int i = kCount - 1; i >= 0; --i) {
        char text[8];
        std::snprintf(text, sizeof text, "M%04d", i);
        Add(text, 10, 20);
        expected.insert(expected.begin(), text);
    }
    set.Rebuild();
    Render();
    const auto texts = [this] {
        std::vector<std::string> queued;
        for (const TOVLabelData& label : Labels().LabelLayers().back().Labels)
            queued.push_back(label.Text);
        return queued;
    };
    EXPECT_EQ(texts(), expected);
    // Where the label array's storage lies after the first render.
    const TOVLabelData* room = Labels().LabelLayers().back().Labels.data();

    // Drawn again, the labels go into the array of the render before.
    Render();
    EXPECT_EQ(texts(), expected);
    // An unchanged data pointer shows the second render refilled the same storage rather than
    // allocating anew.
    EXPECT_EQ(Labels().LabelLayers().back().Labels.data(), room);
}

TEST_F(LabelsOnTheGlobe, LabelsAnswerClicksOnlyWhileTheirSetIsShownAndExists)
{
    Add("Farm", 10, 20);
    set.Rebuild();
    Render();
    const auto farm = Drawn("Farm");
    ASSERT_EQ(farm.size(), 1u);
    // Two pixels inside the drawn label's top left, turned into degrees, lies on the label and not
    // on the symbol, which sits to the label's right.
    const engine::TGPointLL onLabel = At(farm[0].Rect.Left + 2, farm[0].Rect.Top + 2);
    const engine::TGMapObjectRef found = Labels().ObjectAtLL(onLabel);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetClassName(), "TMarkerSymbol");
    // The root layer's hit test must return the very same object, not a copy.
    EXPECT_EQ(Globe().RootLayer()->ObjectAtLL(onLabel).get(), found.get());
    EXPECT_TRUE(Labels().SelectAt(engine::MakeMER(onLabel.Longitude, onLabel.Latitude, 1, 1), true));
    EXPECT_TRUE(found->GetSelected());

    // Hiding the set silences its labels at once, with no render between; showing it again brings
    // them back.
    set.SetVisible(false);
    EXPECT_FALSE(Labels().ObjectAtLL(onLabel));
    set.SetVisible(true);
    EXPECT_TRUE(Labels().ObjectAtLL(onLabel));

    // Rebuilt with other markers between two renders: the old label no longer answers.
    set.Clear();
    Add("Elsewhere", -30, -60);
    set.Rebuild();
    EXPECT_FALSE(Labels().ObjectAtLL(onLabel));

    // Freed between two renders: nothing is read from the freed layers.
    Render();
    ASSERT_EQ(Drawn("Elsewhere").size(), 1u);
    const engine::TGPointLL onOther = At(Drawn("Elsewhere")[0].Rect.Left + 2, Drawn("Elsewhere")[0].Rect.Top + 2);
    ASSERT_TRUE(Labels().ObjectAtLL(onOther));
    // Once the set is deleted, both the hit test and selection must fail for a label drawn in the
    // last render.
    List().Delete(&set);
    EXPECT_FALSE(Labels().ObjectAtLL(onOther));
    EXPECT_FALSE(Labels().SelectAt(engine::MakeMER(onOther.Longitude, onOther.Latitude, 1, 1), true));
}

}  // namespace
}  // namespace orvane::atlas
