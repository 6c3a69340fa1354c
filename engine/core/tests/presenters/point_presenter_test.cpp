/*
 * Tests the point, poly, polygon and polyline presenters by drawing single objects onto a 400 x
 * 200 flat world whose renderer records shapes, chains, pixels and titles. Every drawing goes
 * through the fixture's Draw, which clears the recording and wraps RenderObject in
 * BeginLayerRender and EndLayerRender on the root layer, so each check sees only what that one
 * object produced. Further tests cover the symbol-font table and UTF-8 encoding, hit radius, the
 * XML saving and loading of presenter settings, and the fallback presenters held by the root
 * layer.
 */
#include <gtest/gtest.h>

#include "testing/case_names.h"

#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/map_point.h"
#include "engine/core/objects/map_poly.h"
#include "engine/core/presenters/point_presenter.h"
#include "engine/core/presenters/point_symbol_font.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/xml/xml_document.h"

namespace orvane::engine {
namespace {

TGPointLL Deg(double longitude, double latitude) { return DegreesToPointLL(longitude, latitude); }

// Builds a one-chain poly and leaves its presenter ID at the default; InvalidateMER follows
// SetChains so the MER matches the new points.
TGRef<TGMapPoly> Poly(bool closed, std::initializer_list<TGPointLL> points)
{
    TGRef<TGMapPoly> poly = MakeInterfaced<TGMapPoly>();
    auto chain = std::make_unique<TGPointStore>();
    for (const TGPointLL& point : points)
        chain->Add(point);
    auto store = std::make_unique<TGChainStore>();
    store->Add(std::move(chain));
    poly->SetChains(std::move(store));
    poly->SetClosed(closed);
    poly->InvalidateMER();
    return poly;
}

// Presenters drawing through a globe whose renderer records what it is asked to draw.
class PresenterTest : public ::testing::Test {
protected:
    // Client size and projection are set before FitWorld, so the world is fitted to 400 x 200
    // pixels under the flat projection.
    PresenterTest() : globe_(std::make_unique<TGRecordingRenderer>())
    {
        globe_.SetClientSize(400, 200);
        globe_.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
        globe_.FitWorld();
    }
    TGRecordingRenderer& Recorder() { return static_cast<TGRecordingRenderer&>(globe_.Renderer()); }
    template <class Presenter>
    void Draw(Presenter& presenter, IGMapPoint& object, TGRenderStateSet state = {})
    {
        // Clears what earlier draws recorded, so counts read after a Draw belong to this object
        // alone.
        Recorder().Forget();
        // The object is drawn between the two layer calls, as a layer render does, so the
        // presenter's per-layer state is in place while it draws.
        presenter.BeginLayerRender(*globe_.RootLayer());
        presenter.RenderObject(object, state);
        presenter.EndLayerRender(*globe_.RootLayer());
    }
    TGGlobe globe_;
};

TEST_F(PresenterTest, PointSizeOfOnePixelDrawsNothing)
{
    TGPointPresenter presenter(&globe_);
    // At a point size of 1 nothing is recorded; at 6 one shape appears whose rectangle is 6 pixels
    // wide, right minus left.
    presenter.SetPointSize(1);
    auto point = MakeInterfaced<TGMapPoint>();
    point->SetCentroid(Deg(10, 10));
    Draw(presenter, *point);
    EXPECT_TRUE(Recorder().Shapes().empty());
    presenter.SetPointSize(6);
    Draw(presenter, *point);
    ASSERT_EQ(Recorder().Shapes().size(), 1u);
    EXPECT_EQ(Recorder().Shapes().front().Rect.Right - Recorder().Shapes().front().Rect.Left, 6);
}

TEST_F(PresenterTest, PolyObjectGetsASymbolAtEveryVisibleVertexAndNoneAtItsCentroid)
{
    TGPointPresenter presenter(&globe_);
    auto poly = Poly(true, {Deg(0, 0), Deg(20, 0), Deg(10, 20)});
    Draw(presenter, *poly);
    // A closed triangle gives one symbol per vertex, 3 shapes, with nothing extra at the centroid.
    EXPECT_EQ(Recorder().Shapes().size(), 3u);
}

// One case: the attribute text placed in column 2 of the object's data, the presenter's own symbol
// index, and the character expected.
struct SymbolCase {
    const char* attribute;
    std::int16_t symbolIndex;
    char32_t expected;
};

// Lets gtest print a case readably in failure messages.
void PrintTo(const SymbolCase& c, std::ostream* os)
{
    *os << "override \"" << c.attribute << "\" over symbol " << c.symbolIndex;
}

class PointPresenterSymbols : public PresenterTest, public ::testing::WithParamInterface<SymbolCase> {};

TEST_P(PointPresenterSymbols, OverrideColumnChoosesTheCharacter)
{
    TGPointPresenter presenter(&globe_);
    presenter.SetPointType(ppFontSymbol);
    // In "a,b,65" column 2 is "65", so columns count from 0 and that number picks the character
    // over symbol index 0; the "x" and empty cases are not numbers and fall back to the symbol
    // index.
    presenter.SetOverrideColumn(2);
    presenter.SetSymbolIndex(GetParam().symbolIndex);
    presenter.SetPointSize(12);
    auto point = MakeInterfaced<TGMapPoint>();
    point->SetCentroid(Deg(10, 10));
    point->SetObjectDataCSL(std::string("a,b,") + GetParam().attribute);
    Draw(presenter, *point);
    ASSERT_EQ(Recorder().Titles().size(), 1u);
    // The symbol font is missing here: the character comes as the Unicode symbol it shows.
    EXPECT_EQ(Recorder().Titles().front().Text, CodePointToUtf8(GetParam().expected));
    EXPECT_EQ(Recorder().Titles().front().Font.Name(), kSymbolFallbackFont);
    // Once the layer has ended, the presenter reports no current symbol, -1.
    EXPECT_EQ(presenter.CurrentSymbol(), -1);
}

// Each instance is named from its attribute text through the name builder.
INSTANTIATE_TEST_SUITE_P(Codes, PointPresenterSymbols,
                         ::testing::Values(SymbolCase{"65", 0, WingDingsToUnicode(65)},
                                           SymbolCase{"x", 108, WingDingsToUnicode(108)},
                                           SymbolCase{"", 110, WingDingsToUnicode(110)}),
                         case_names::Numbered([](const SymbolCase& c) { return std::string("override ") + c.attribute; }));

TEST(PointSymbolFont, TableAndEncoding)
{
    EXPECT_EQ(WingDingsToUnicode(108), U'\u25CF');  // the filled circle
    EXPECT_EQ(WingDingsToUnicode(110), U'\u25A0');  // the filled square
    EXPECT_EQ(WingDingsToUnicode(300), U'\u012C');  // beyond the table: itself
    EXPECT_EQ(CodePointToUtf8(U'\u25CF'), "\xE2\x97\x8F");
    // A value past the last Unicode code point is encoded as U+FFFD, the replacement character.
    EXPECT_EQ(CodePointToUtf8(0x110000), "\xEF\xBF\xBD");
    EXPECT_TRUE(IsDesktopSymbolFont("wingdings"));
    EXPECT_FALSE(IsDesktopSymbolFont("Arial"));
}

TEST_F(PresenterTest, MissingImageDrawsNothing)
{
    TGPointPresenter presenter(&globe_);
    presenter.SetPointType(ppImage);
    presenter.SetImageName("/nonexistent/symbol.png");
    auto point = MakeInterfaced<TGMapPoint>();
    point->SetCentroid(Deg(10, 10));
    Draw(presenter, *point);
    // An image that cannot be loaded leaves the presenter's image empty, and no scan lines reach
    // the renderer.
    EXPECT_TRUE(presenter.Image().Empty());
    EXPECT_EQ(Recorder().ScanLines(), 0);
}

TEST_F(PresenterTest, ShapesOfTheOutlineTypes)
{
    TGPointPresenter presenter(&globe_);
    presenter.SetPointSize(10);
    auto point = MakeInterfaced<TGMapPoint>();
    point->SetCentroid(Deg(0, 0));
    TPoint centre;
    globe_.Projector().PointLLToXY(Deg(0, 0), centre);
    const struct {
        TGPointPresenterType type;
        std::size_t corners;
    } cases[] = {{ppSquare, 4}, {ppDiamond, 4}, {ppTriangleUp, 3}, {ppTriangleDown, 3}, {ppTriangleLeft, 3}, {ppTriangleRight, 3}};
    for (const auto& c : cases) {
        presenter.SetPointType(c.type);
        Draw(presenter, *point);
        ASSERT_EQ(Recorder().Chains().size(), 1u) << int(c.type);
        const auto& chain = Recorder().Chains().front();
        EXPECT_TRUE(chain.Closed);
        for (const TPoint& p : chain.Points) {
            EXPECT_LE(std::abs(p.X - centre.X), 5);
            EXPECT_LE(std::abs(p.Y - centre.Y), 5);
        }
    }
    // A dot draws one pixel at the centre instead of a chain.
    presenter.SetPointType(ppDot);
    Draw(presenter, *point);
    ASSERT_EQ(Recorder().Pixels().size(), 1u);
    EXPECT_EQ(Recorder().Pixels().front().X, centre.X);
}

TEST_F(PresenterTest, HitRadiusIsHalfTheSymbol)
{
    TGPointPresenter presenter(&globe_);
    presenter.BeginLayerRender(*globe_.RootLayer());
    // The radius is in globe units: about half of a 7-pixel symbol divided by the scale factor,
    // allowing 2 units either way.
    const double scale = globe_.Projector().ScaleFactor();
    EXPECT_NEAR(presenter.HitRadius(), 7 / scale / 2, 2);
    std::int32_t radius = 0;
    // Starting from 0, the adjusted radius comes out equal to HitRadius.
    presenter.AdjustHitRadius(radius);
    EXPECT_EQ(radius, presenter.HitRadius());
    auto point = MakeInterfaced<TGMapPoint>();
    point->SetCentroid(Deg(0, 0));
    // A probe whose first field equals HitRadius still hits and one unit more misses, so the edge
    // counts as inside.
    EXPECT_TRUE(presenter.HitTest({presenter.HitRadius(), 0, 0}, *point, 0));
    EXPECT_FALSE(presenter.HitTest({presenter.HitRadius() + 1, 0, 0}, *point, 0));
    presenter.EndLayerRender(*globe_.RootLayer());
}

TEST_F(PresenterTest, PolygonAndPolylinePresenters)
{
    auto closed = Poly(true, {Deg(0, 0), Deg(20, 0), Deg(20, 20), Deg(0, 20)});
    // The selected brush is made red before drawing so the rsSelected state shows: the polygon's
    // chain comes out closed and filled with that brush.
    globe_.Renderer().SelectedBrush().Define(clRed, clRed, gbsSolid);
    TGPolygonPresenter polygon(&globe_);
    Draw(polygon, *closed, TGRenderStateSet{rsSelected});
    ASSERT_EQ(Recorder().Chains().size(), 1u);
    EXPECT_TRUE(Recorder().Chains().front().Closed);
    EXPECT_EQ(Recorder().Chains().front().Brush.Color(), clRed);

    TGPolylinePresenter polyline(&globe_);
    // Attributes are reset and the brush colour noted so the check below shows the polyline draws
    // the closed square as an open chain and leaves the brush unchanged.
    globe_.Renderer().ResetAttributes();
    const TColor brushBefore = globe_.Renderer().Brush().Color();
    Draw(polyline, *closed);
    ASSERT_EQ(Recorder().Chains().size(), 1u);
    EXPECT_FALSE(Recorder().Chains().front().Closed);
    EXPECT_EQ(globe_.Renderer().Brush().Color(), brushBefore);
    EXPECT_FALSE(polyline.IsClosed(closed.get()));
    TGPolyPresenter normal(&globe_);
    // A plain poly presenter treats a null object as closed, as well as a closed poly.
    EXPECT_TRUE(normal.IsClosed(nullptr));
    EXPECT_TRUE(normal.IsClosed(closed.get()));
}

TEST_F(PresenterTest, DefaultsAreLeftOutOfTheXmlAndReadBack)
{
    TGPointPresenter point(&globe_);
    TGXML_Document document("Presenter");
    point.SaveEnvironment(document.Root());
    // A presenter at its defaults writes none of these attributes, so each lookup returns the
    // fallback "absent".
    for (const char* key : {"Type", "Unit", "Size", "MaxSize", "SymbolIndex", "ImageName", "OverrideCol"})
        EXPECT_EQ(document.Root().GetAttribute(key, "absent"), "absent") << key;
    // The Pen, Brush and Font children are written even at their defaults.
    for (const char* child : {"Pen", "Brush", "Font"})
        EXPECT_NE(document.Root().FindElement(child), nullptr) << child;

    TGXML_Document changed("Presenter");
    // Only Type, Size and OverrideCol are given; Type 6 loads as ppDiamond, and the missing Unit
    // falls back to guPixel, so the result differs from the default presenter.
    changed.Root().SetAttribute("Type", "6");
    changed.Root().SetAttribute("Size", "12");
    changed.Root().SetAttribute("OverrideCol", "3");
    TGPointPresenter loaded(&globe_);
    loaded.LoadEnvironment(&changed.Root());
    EXPECT_EQ(loaded.PointType(), ppDiamond);
    EXPECT_EQ(loaded.PointSize(), 12);
    EXPECT_EQ(loaded.OverrideColumn(), 3);
    EXPECT_EQ(loaded.PointUnit(), guPixel);
    EXPECT_FALSE(loaded.IsEqual(point));

    TGPolygonPresenter polygon(&globe_);
    TGXML_Document polyDocument("Presenter");
    polygon.SaveEnvironment(polyDocument.Root());
    // A polygon presenter saves RenderMode 1, which a general poly presenter reads back as
    // prmClosed along with a white brush.
    EXPECT_EQ(polyDocument.Root().GetAttribute("RenderMode"), "1");
    TGPolyPresenter poly(&globe_);
    poly.LoadEnvironment(&polyDocument.Root());
    EXPECT_EQ(poly.PolyRenderMode(), prmClosed);
    EXPECT_EQ(poly.PolyBrush().Color(), clWhite);
}

TEST_F(PresenterTest, RootLayerHoldsTheFallbackPresenters)
{
    // The root layer comes with presenter -1 as a point presenter and -2 as a poly presenter.
    ASSERT_NE(globe_.RootLayer()->FindPresenter(-1), nullptr);
    ASSERT_NE(globe_.RootLayer()->FindPresenter(-2), nullptr);
    EXPECT_EQ(globe_.RootLayer()->FindPresenter(-1)->ClassName(), TGPointPresenter::kClassName);
    EXPECT_EQ(globe_.RootLayer()->FindPresenter(-2)->ClassName(), TGPolyPresenter::kClassName);
}

}  // namespace
}  // namespace orvane::engine
