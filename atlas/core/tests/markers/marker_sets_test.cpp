/*
 * Tests the marker sets and their drawing helpers. They cover the colour and shape each new symbol
 * artist takes, how artists lay out, limit and scale symbols and previews, and how label previews
 * outline text. They also cover the list's year range over visible sets, how a rebuild hands label
 * settings to fresh presenters, layer order under the list's group layer, a list outliving its
 * globe, and presenter class registration. The MarkerSets fixture keeps preferences scoped for
 * each test and offers SetSpanning to build a dated place set in one call. Drawing tests record
 * onto a ScaledRecordingRenderer and compare the recorded shapes, chains and titles.
 */
#include "atlas/core/markers/marker.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "atlas/core/markers/marker_presenters.h"
#include "atlas/core/markers/place_markers.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/presenters/presenter_store.h"
#include "atlas/core/tests/marker_fixture.h"
#include "atlas/core/tests/preferences_fixture.h"

namespace orvane::atlas {
namespace {

using engine::TRect;
using testing_support::MarkerFixture;
using testing_support::ScaledRecordingRenderer;
using testing_support::Year;

class MarkerSets : public MarkerFixture, public ::testing::Test {
protected:
    // A place set whose span is that of its markers' years (none: open).
    TOVPlaceMarkers& SetSpanning(std::initializer_list<int> years)
    {
        // Markers get only a latitude and a date; their places don't matter to the year-range
        // test.
        auto& set = List().AddItem<TOVPlaceMarkers>();
        for (const int year : years) {
            auto marker = std::make_unique<TPlaceMarker>();
            marker->SetLatitude(10);
            marker->Date = Year(year);
            set.Add(std::move(marker));
        }
        // The set is rebuilt before it is returned, so its symbols exist when a test inspects it.
        set.Rebuild();
        return set;
    }

    // Lives for the whole test, so preference changes don't leak into later tests.
    testing_support::ScopedPreferences preferences;
};

TEST_F(MarkerSets, NewSetsTakeTheNextColourAndShapeOfTwoIndependentCycles)
{
    std::vector<std::unique_ptr<TOVSymbolArtist>> artists;
    // Seventeen artists are enough to wrap both a 16-colour and a 4-shape cycle.
    for (int i = 0; i < 17; ++i)
        artists.push_back(std::make_unique<TOVSymbolArtist>());
    // Wherever the process's counters stood, the 17th repeats the 1st colour and the 5th its shape.
    EXPECT_EQ(artists[16]->FillColor, artists[0]->FillColor);
    EXPECT_EQ(artists[4]->Shape, artists[0]->Shape);
    EXPECT_NE(artists[1]->FillColor, artists[0]->FillColor);
    // Consecutive artists differ in both colour and shape.
    EXPECT_NE(artists[1]->Shape, artists[0]->Shape);
    // The colours run through the table in order.
    int start = 0;
    // Finds where the colour counter stood for the first artist, since earlier artists in the
    // process may have moved it. The loop ends only if that colour is in the table.
    while (DefaultFillColor(start) != artists[0]->FillColor)
        ++start;
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(artists[static_cast<std::size_t>(i)]->FillColor, DefaultFillColor(start + i)) << i;
    EXPECT_EQ(DefaultFillColor(0), 255u);
    EXPECT_EQ(DefaultFillColor(15), engine::MakeColor(12, 12, 12));
    // Defaults for a new artist: size 10, border 1 and no connector width.
    EXPECT_EQ(artists[0]->Size, 10);
    EXPECT_EQ(artists[0]->BorderSize, 1);
    EXPECT_EQ(artists[0]->ConnectorSize, 0);
}

TEST_F(MarkerSets, SymbolsAreLaidOutInTheirBox)
{
    ScaledRecordingRenderer renderer;
    renderer.Resize(200, 200);
    TOVSymbolArtist artist;
    artist.Size = 9;
    struct Case {
        std::uint8_t shape;
        std::vector<engine::TPoint> corners;
    };
    // d = 9: the box runs from centre - 4 to centre + 5; closed chains end where they start.
    const Case cases[] = {
        {ssTriangle, {{46, 55}, {55, 55}, {50, 46}, {46, 55}}},
        {ssDiamond, {{50, 46}, {46, 50}, {50, 55}, {55, 50}, {50, 46}}},
    };
    for (const Case& c : cases) {
        renderer.Forget();
        artist.Shape = c.shape;
        // A limit of −1 leaves the size at 9.
        artist.DrawSymbol(renderer, {50, 50}, -1);
        ASSERT_EQ(renderer.Chains().size(), 1u) << SymbolShapeName(c.shape);
        EXPECT_TRUE(renderer.Chains()[0].Closed);
        // The triangle has its base on the box's bottom edge (y 55) and its apex at the top centre
        // (50, 46).
        EXPECT_EQ(renderer.Chains()[0].Points, c.corners) << SymbolShapeName(c.shape);
        EXPECT_EQ(renderer.Chains()[0].Brush.Color(), artist.FillColor);
    }
    renderer.Forget();
    artist.Shape = ssCircle;
    artist.DrawSymbol(renderer, {50, 50}, -1);
    artist.Shape = ssSquare;
    // A limit of 4 is below the size 9, so it sets the square to 48–52.
    artist.DrawSymbol(renderer, {50, 50}, 4);  // a smaller limit wins
    ASSERT_EQ(renderer.Shapes().size(), 2u);
    // Circles are recorded as ellipses filling the box.
    EXPECT_EQ(renderer.Shapes()[0].ShapeKind, engine::TGRecordingRenderer::Shape::Ellipse);
    EXPECT_EQ(renderer.Shapes()[0].Rect, (TRect{46, 46, 55, 55}));
    EXPECT_EQ(renderer.Shapes()[1].Rect, (TRect{48, 48, 52, 52}));
}

TEST_F(MarkerSets, APreviewFitsTheSymbolIntoTheRectangle)
{
    ScaledRecordingRenderer renderer;
    renderer.Resize(200, 200);
    TOVSymbolArtist artist;
    artist.Shape = ssSquare;
    artist.Size = 20;
    artist.ConnectorSize = 2;
    // The preview rectangle is 100 by 6 pixels, so the size-20 square is shrunk to fit its height.
    artist.Draw(renderer, {10, 10, 110, 16});  // 6 pixels high
    ASSERT_EQ(renderer.Shapes().size(), 1u);
    const TRect symbol = renderer.Shapes()[0].Rect;
    EXPECT_EQ(symbol.Right - symbol.Left, 6);
    // 6 pixels wide, centred on x 60, the middle of 10–110.
    EXPECT_EQ(symbol, (TRect{57, 10, 63, 16}));
    ASSERT_EQ(renderer.Chains().size(), 1u);  // the connector across the middle
    EXPECT_FALSE(renderer.Chains()[0].Closed);
    EXPECT_EQ(renderer.Chains()[0].Pen.Width(), 2);
}

// The scale multiplies the symbol size (10 × 2.5 = 25 pixels wide) but leaves the pen at 1 and the
// artist's Size unchanged.
TEST_F(MarkerSets, ThePrintScaleGrowsTheSymbolButNotItsBorder)
{
    ScaledRecordingRenderer renderer(2.5f);
    renderer.Resize(200, 200);
    TOVSymbolArtist artist;
    artist.Shape = ssTriangle;
    artist.DrawOnRenderer(renderer, {100, 100}, -1);
    ASSERT_EQ(renderer.Chains().size(), 1u);
    const auto& points = renderer.Chains()[0].Points;
    int left = points[0].X, right = points[0].X;
    for (const engine::TPoint& point : points) {
        left = std::min(left, point.X);
        right = std::max(right, point.X);
    }
    EXPECT_EQ(right - left, 25);
    EXPECT_EQ(renderer.Chains()[0].Pen.Width(), 1);
    EXPECT_EQ(artist.Size, 10);
}

TEST_F(MarkerSets, ALabelPreviewOutlinesTheTemplateTextInTheRectangle)
{
    ScaledRecordingRenderer renderer;
    renderer.Resize(300, 100);
    TOVLabelSettings labels;
    labels.Template = "[Short Place]";
    labels.OutlineColor = engine::clYellow;
    labels.Font.SetColor(engine::clNavy);
    labels.Draw(renderer, {10, 20, 210, 60});
    const auto& titles = renderer.Titles();
    // Eight outline copies, then the text itself drawn last.
    ASSERT_EQ(titles.size(), 9u);
    // Shrunk by 3, 2 pixels in, the 12-pixel line centred in 34 pixels: (15, 34).
    const TRect text = titles.back().Rect;
    EXPECT_EQ(text, (TRect{15, 34, 207, 57}));
    EXPECT_EQ(titles.back().Font.Color(), engine::clNavy);
    EXPECT_EQ(titles.back().Text, "[Short Place]");
    // Each outline copy is in the outline colour and offset by at most one pixel from the text,
    // never at its exact spot.
    for (std::size_t at = 0; at < 8; ++at) {
        EXPECT_EQ(titles[at].Font.Color(), engine::clYellow) << at;
        EXPECT_LE(std::abs(titles[at].Rect.Left - text.Left), 1);
        EXPECT_LE(std::abs(titles[at].Rect.Top - text.Top), 1);
        EXPECT_NE(std::pair(titles[at].Rect.Left, titles[at].Rect.Top), std::pair(text.Left, text.Top));
    }
    renderer.Forget();
    labels.Outline = false;
    labels.Draw(renderer, {10, 20, 210, 60});
    // Without an outline only the text is drawn.
    EXPECT_EQ(renderer.Titles().size(), 1u);
    renderer.Forget();
    labels.Visible = false;
    labels.Draw(renderer, {10, 20, 210, 60});
    // An invisible label draws nothing.
    EXPECT_TRUE(renderer.Titles().empty());
}

// With no sets the range stays open at both ends.
TEST_F(MarkerSets, YearRangeIsTheUnionOfTheVisibleSets)
{
    std::int32_t first = 0, last = 0;
    List().GetYearRange(first, last);
    EXPECT_EQ(first, kOpenMinYear);
    EXPECT_EQ(last, kOpenMaxYear);

    SetSpanning({1850, 1950});
    // A set with no markers adds nothing to the range.
    SetSpanning({});
    TOVPlaceMarkers& hidden = SetSpanning({1600, 2100});
    // A hidden set is left out, so its 1600–2100 does not widen the range.
    hidden.SetVisible(false);
    List().GetYearRange(first, last);
    EXPECT_EQ(first, 1850);
    EXPECT_EQ(last, 1950);
    SetSpanning({1800, 1900});
    List().GetYearRange(first, last);
    // The union takes the earlier start 1800 and keeps the later end 1950.
    EXPECT_EQ(first, 1800);
    EXPECT_EQ(last, 1950);
    // SetVisible also hides the set's layer.
    EXPECT_FALSE(hidden.Layer().Visible());
    hidden.SetVisible(true);
    List().GetYearRange(first, last);
    // Showing the set again brings its years back into the union.
    EXPECT_EQ(first, 1600);
    EXPECT_EQ(last, 2100);
}

TEST_F(MarkerSets, ARebuildHandsTheLabelStyleToFreshPresenters)
{
    auto& set = List().AddItem<TOVPlaceMarkers>();
    TOVLabelSettings& labels = set.LabelSettings();
    labels.Font.SetName("Liberation Serif");
    labels.Font.SetSize(13);
    labels.Font.SetColor(engine::clNavy);
    labels.Font.SetStyle(engine::FontStyleBit(engine::gfsBold) | engine::FontStyleBit(engine::gfsOpaque));
    labels.OutlineColor = engine::clYellow;
    // The old presenter is marked as no fresh one is (its address may well be the new one's).
    set.SymbolPresenter().SetMarker(nullptr);
    set.Rebuild();
    const TOVSymbolPresenter& symbol = set.SymbolPresenter();
    // The rebuild leaves exactly one presenter in the symbol layer, pointing at the set.
    EXPECT_EQ(set.SymbolLayer().Presenters().GetCount(), 1);
    EXPECT_EQ(symbol.Marker(), &set);
    EXPECT_EQ(symbol.TitleAlignment(), engine::taLeft);
    EXPECT_EQ(symbol.TitleOffset(), 10);
    EXPECT_EQ(symbol.TitleColumn(), 0);
    EXPECT_EQ(symbol.TitleFont().Name(), "Liberation Serif");
    EXPECT_EQ(symbol.TitleFont().Size(), 13);
    EXPECT_EQ(symbol.TitleFont().Color(), engine::clNavy);
    EXPECT_EQ(symbol.TitleFont().BkColor(), engine::clYellow);
    // With an outline, the opaque bit is replaced by the halo style, and the outline colour
    // becomes the font's background colour.
    EXPECT_EQ(symbol.TitleFont().Style(), engine::FontStyleBit(engine::gfsBold) | engine::FontStyleBit(engine::gfsHalo));
    EXPECT_EQ(set.ConnectorPresenter().TitleAlignment(), engine::taLeft);
    // The connector presenter receives the same label settings.
    EXPECT_EQ(set.ConnectorPresenter().TitleFont().Size(), 13);

    labels.Outline = false;
    set.Rebuild();
    EXPECT_FALSE(engine::HasFontStyle(set.SymbolPresenter().TitleFont().Style(), engine::gfsHalo));
    labels.Visible = false;
    set.Rebuild();
    // An invisible label turns off titles through taNone alignment.
    EXPECT_EQ(set.SymbolPresenter().TitleAlignment(), engine::taNone);
}

TEST_F(MarkerSets, ItemsKeepTheirLayersBelowTheListsGroupLayer)
{
    engine::TGLayerStore& root = Globe().RootLayer()->Layers();
    // The list's group layer is the topmost layer of the root.
    ASSERT_EQ(root.IndexOf(&List().Layer()), root.GetCount() - 1);
    auto& plain = List().AddItem(TOVMapItem::Class());
    auto& marker = List().AddItem<TOVMarker>();
    plain.SetTitle("  Plain set \t");
    // Titles are trimmed of surrounding spaces and tabs.
    EXPECT_EQ(plain.Title(), "Plain set");
    EXPECT_EQ(List().Layer().Layers().GetCount(), 2);
    EXPECT_EQ(marker.Layer().Layers().IndexOf(&marker.ConnectorLayer()), 0);
    // Within a marker set, the connector layer sits at index 0 and the symbol layer at index 1.
    EXPECT_EQ(marker.Layer().Layers().IndexOf(&marker.SymbolLayer()), 1);
    EXPECT_EQ(&marker.ItemClass(), &TOVMarker::Class());
    EXPECT_EQ(marker.ItemClass().ItemType, "marker");

    List().Delete(&plain);
    EXPECT_EQ(List().Count(), 1);
    // Deleting an item removes its layer from the group.
    EXPECT_EQ(List().Layer().Layers().GetCount(), 1);
    List().FilterMinYear = 1800;
    List().Clear();
    EXPECT_EQ(List().Layer().Layers().GetCount(), 0);
    // Clear also resets the year filter to open.
    EXPECT_EQ(List().FilterMinYear, kOpenMinYear);
    // Indexing an empty list throws instead of returning an item.
    EXPECT_THROW(List().Items(0), std::out_of_range);
}

TEST(MarkerSetLifetime, AListOutlivingItsGlobeKeepsItsLayers)
{
    testing_support::ScopedPreferences preferences;
    auto globe = std::make_unique<engine::TGGlobe>(std::make_unique<engine::TGRecordingRenderer>());
    // The list is built with a null first argument and the globe; the test then destroys the globe
    // before the list.
    TOVMapItemList list(nullptr, globe.get());
    auto& set = list.AddItem<TOVPlaceMarkers>();
    auto marker = std::make_unique<TPlaceMarker>();
    marker->SetLatitude(10);
    set.Add(std::move(marker));
    set.Rebuild();
    const engine::TGMapObjectRef held = set.SymbolLayer().GetObjectSource().ObjectByID(1);
    globe.reset();
    // Once the globe is gone, the list no longer refers to it.
    EXPECT_EQ(list.Globe(), nullptr);
    set.Rebuild();
    // Rebuilding still works without a globe.
    EXPECT_EQ(set.SymbolLayer().GetObjectSource().GetObjectCount(), 1u);
    list.Delete(&set);
    // An object someone still holds has forgotten its set.
    ASSERT_TRUE(held);
    EXPECT_EQ(dynamic_cast<TMarkerObject&>(*held).Marker(), nullptr);
    EXPECT_FALSE(held->GetHidden());
    // An object that has lost its set is not hidden and has an empty hint.
    EXPECT_EQ(dynamic_cast<TMarkerSymbol&>(*held).GetHint(), "");
}

TEST(MarkerPresenterClasses, AreRegisteredUnderTheirDisplayNames)
{
    // Registration makes both presenter classes findable by their class names.
    RegisterMarkerPresenterClasses();
    const engine::TGEngineClass* symbol = engine::FindEngineClassOf<engine::TGPresenter>("TOVSymbolPresenter");
    const engine::TGEngineClass* connector = engine::FindEngineClassOf<engine::TGPresenter>("TOVConnectorPresenter");
    ASSERT_NE(symbol, nullptr);
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(symbol->DisplayName(), "OV Symbol Presenter");
    EXPECT_EQ(connector->DisplayName(), "OV Connector Presenter");
    // A presenter made from engine XML has no set and draws nothing.
    const auto made = symbol->Create<engine::TGPresenter>(nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(dynamic_cast<TOVSymbolPresenter&>(*made).Marker(), nullptr);
}

}  // namespace
}  // namespace orvane::atlas
