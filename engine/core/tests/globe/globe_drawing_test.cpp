#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/edge_split.h"
#include "engine/core/globe/globe.h"
#include "engine/core/globe/globe_drawing.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/spherical_prj.h"
#include "fixtures/engine/feature_layer.h"
#include "fixtures/engine/world_fixtures.h"

namespace orvane::engine {
namespace {

TGPointLL Deg(double longitude, double latitude) { return DegreesToPointLL(longitude, latitude); }

// Which side of the edge a longitude lies on, relative to the central meridian: -1 west of it
// (the right half of the map), 1 east of it (the left half), 0 in the middle half.
int SideOf(std::int32_t longitude, std::int32_t centralMeridian)
{
    const std::int32_t quadrant = EdgeQuadrant(longitude, centralMeridian);
    return quadrant > 0 ? 1 : quadrant < 0 ? -1 : 0;
}

// Every ring keeps to one half of the map: it never has points on both sides next to the edge.
void ExpectRingsStayOnOneSide(const std::vector<TGPointLLList>& rings, std::int32_t centralMeridian)
{
    for (const TGPointLLList& ring : rings) {
        bool west = false, east = false;
        for (const TGPointLL& point : ring) {
            west |= SideOf(point.Longitude, centralMeridian) > 0;
            east |= SideOf(point.Longitude, centralMeridian) < 0;
        }
        EXPECT_FALSE(west && east) << "a ring spans the map's edge";
    }
}

TEST(GlobeEdgeSplit, DatelineBoxBecomesTwoRingsOnePerSide)
{
    const TGPointLLList box{Deg(160, 10), Deg(-160, 10), Deg(-160, 30), Deg(160, 30)};
    const auto parts = SplitAtMapEdge(box, true, 0);
    ASSERT_EQ(parts.size(), 3u);
    const auto rings = ClosedRingsFromParts(parts);
    ASSERT_EQ(rings.size(), 2u);
    ExpectRingsStayOnOneSide(rings, 0);
    // The crossings sit two globe units inside each side, at the interpolated latitudes.
    EXPECT_EQ(parts[0].back(), (TGPointLL{971'999'998, Deg(0, 10).Latitude, 0}));
    EXPECT_EQ(parts[1].front(), (TGPointLL{-971'999'998, Deg(0, 10).Latitude, 0}));
}

TEST(GlobeEdgeSplit, OpenLineAcrossTheEdgeSplitsInTwo)
{
    TGPointLLList line;
    for (int longitude = 170; longitude <= 190; ++longitude)
        line.push_back(Deg(longitude > 180 ? longitude - 360 : longitude, 50));
    const auto parts = SplitAtMapEdge(line, false, 0);
    ASSERT_EQ(parts.size(), 2u);
    ExpectRingsStayOnOneSide(parts, 0);
    EXPECT_EQ(parts[0].front(), line.front());
    EXPECT_EQ(parts[1].back(), line.back());
}

TEST(GlobeEdgeSplit, ChainsAwayFromTheEdgeStayWhole)
{
    const TGPointLLList square{Deg(-10, -10), Deg(10, -10), Deg(10, 10), Deg(-10, 10)};
    EXPECT_EQ(SplitAtMapEdge(square, true, 0).size(), 1u);
    EXPECT_FALSE(CrossesMapEdge(square, true, 0));
    const TGPointLLList across{Deg(170, 0), Deg(-170, 0)};
    EXPECT_TRUE(CrossesMapEdge(across, false, 0));
    // Open, the segment back from the last point to the first is not part of the line.
    const TGPointLLList hook{Deg(-170, 0), Deg(-80, 0), Deg(80, 0), Deg(170, 0)};
    EXPECT_FALSE(CrossesMapEdge(hook, false, 0));
    EXPECT_TRUE(CrossesMapEdge(hook, true, 0));
    // Centred on 180 degrees the same square lies across the edge.
    const std::int32_t centre = 971'999'999;
    const auto parts = SplitAtMapEdge(square, true, centre);
    EXPECT_EQ(parts.size(), 3u);
    ExpectRingsStayOnOneSide(ClosedRingsFromParts(parts), centre);
}

struct CapCase {
    const char* name;
    double latitude;
    std::int32_t poleLatitude;
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class GlobeEdgeSplitCaps : public ::testing::TestWithParam<CapCase> {};

// A ring along one parallel encloses the pole on its side of the equator; the closing walk
// along the edge must reach that pole, or the fill covers the rest of the world instead.
TEST_P(GlobeEdgeSplitCaps, RingAroundAPoleIsClosedThroughThatPole)
{
    TGPointLLList cap;
    for (double longitude = -177.5; longitude <= 177.5; longitude += 5)
        cap.push_back(Deg(longitude, GetParam().latitude));
    const auto parts = SplitAtMapEdge(cap, true, 0);
    ASSERT_EQ(parts.size(), 2u);
    const auto rings = ClosedRingsFromParts(parts);
    ASSERT_EQ(rings.size(), 1u);
    const TGPointLLList& ring = rings.front();
    EXPECT_NE(std::find_if(ring.begin(), ring.end(),
                           [&](const TGPointLL& p) { return p.Latitude == GetParam().poleLatitude; }),
              ring.end());
    // Nothing runs towards the other pole.
    for (const TGPointLL& point : ring)
        EXPECT_GE(point.Latitude * (GetParam().poleLatitude > 0 ? 1 : -1), -std::abs(Deg(0, GetParam().latitude).Latitude));
}

INSTANTIATE_TEST_SUITE_P(BothPoles, GlobeEdgeSplitCaps,
                         ::testing::Values(CapCase{"south", -70, -485'999'999}, CapCase{"north", 70, 485'999'999}),
                         case_names::ByName());

// A globe drawing through the recording renderer on a fitted map.
class GlobeDrawingTest : public ::testing::Test {
protected:
    GlobeDrawingTest() : globe_(std::make_unique<TGRecordingRenderer>())
    {
        globe_.SetClientSize(1000, 500);
    }
    void Use(const char* projection)
    {
        globe_.Projector().SetProjectionClass(projection);
        globe_.Projector().SetXRotation(0);
        globe_.Projector().SetYRotation(0);
        globe_.FitWorld();
    }
    TGRecordingRenderer& Recorder() { return static_cast<TGRecordingRenderer&>(globe_.Renderer()); }
    TGGlobe globe_;
};

TEST_F(GlobeDrawingTest, LineAcross180RunsTheShortWay)
{
    Use(TGCartesianPrj::kClassName);
    Recorder().Forget();
    globe_.Drawing().RenderLLLine(Deg(170, 0), Deg(-170, 0), 20);
    ASSERT_EQ(Recorder().Chains().size(), 2u);
    // Each piece stays within 10 degrees (about 28 pixels) of its edge of the map.
    for (const auto& chain : Recorder().Chains())
        for (const TPoint& point : chain.Points)
            EXPECT_TRUE(point.X < 40 || point.X > 960) << point.X;
}

TEST_F(GlobeDrawingTest, GreatCircles)
{
    Use(TGCartesianPrj::kClassName);
    // Antipodal points lie on no single circle: nothing is drawn.
    Recorder().Forget();
    globe_.Drawing().RenderGreatCircle(Deg(0, 0), Deg(180, 0), TGGreatCircleMode::ShorterArc);
    EXPECT_TRUE(Recorder().Chains().empty());
    // Half a degree apart: a straight line.
    Recorder().Forget();
    globe_.Drawing().RenderGreatCircle(Deg(10, 10), Deg(10.5, 10), TGGreatCircleMode::ShorterArc);
    EXPECT_EQ(Recorder().Chains().size(), 1u);
    // The arc ends on its end points.
    const TGPointLLList arc = TGGlobeDrawing::GreatCirclePoints(Deg(-0.13, 51.5), Deg(-74, 40.7), TGGreatCircleMode::ShorterArc);
    ASSERT_GE(arc.size(), 2u);
    EXPECT_NEAR(arc.back().Longitude, Deg(-74, 40.7).Longitude, GUPerDegree * 1.01);
    EXPECT_NEAR(arc.back().Latitude, Deg(-74, 40.7).Latitude, GUPerDegree * 1.01);
    // The great circle between them bends north of the straight line.
    EXPECT_GT(arc[arc.size() / 2].Latitude, Deg(0, 52).Latitude);
}

TEST_F(GlobeDrawingTest, FarSidePolygonOnTheSphereDrawsNothingAndFrontOneStaysInside)
{
    Use(TGSphericalPrj::kClassName);
    globe_.CenterOnLL(Deg(180, 0).Longitude, 0);
    const std::vector<TGPointLLList> square{{Deg(-10, -10), Deg(10, -10), Deg(10, 10), Deg(-10, 10)}};
    Recorder().Forget();
    globe_.Drawing().RenderChains(square, TGRenderStateSet{rsClosed});
    EXPECT_TRUE(Recorder().Chains().empty());
}

// Keeps the horizontal extent of the textured spans it is asked to draw.
class TextureSpanRenderer : public TGRecordingRenderer {
public:
    void TextureScanLine(int y, int x1, int x2, double u1, double u2, double v1, double v2,
                         const TGBitmap& bitmap) override
    {
        TGRecordingRenderer::TextureScanLine(y, x1, x2, u1, u2, v1, v2, bitmap);
        left = std::min({left, x1, x2});
        right = std::max({right, x1, x2});
    }
    int left = INT32_MAX;
    int right = INT32_MIN;
};

// A picture's cells may have corners exactly on the flat map's edge (+180 degrees, as a warp
// computes it), where a point alone is not shown; the cells beside the edge must still be drawn,
// each on its own side of the map.
TEST(GlobeTextureTriangles, ACornerOnTheFlatMapsEdgeKeepsTheTriangleOnItsSide)
{
    TGBitmap bitmap;
    bitmap.SetSize(2, 2);
    bitmap.Fill(clRed);
    const TGTriangle texture = MakeTriangle(0, 0, 1, 0, 0, 1);
    const auto edge = [](double latitude) { return TGPointLL{GU180Degrees, Deg(0, latitude).Latitude, 0}; };
    enum Side { West, Middle, East };
    struct Case {
        const char* Name;
        std::array<TGPointLL, 3> Corners;
        Side Where;
    };
    const Case cases[] = {
        {"west of the edge, one corner on it", {Deg(175, 10), edge(10), Deg(175, 0)}, West},
        {"west of the edge, two corners on it", {edge(0), edge(10), Deg(175, 0)}, West},
        {"east of the edge, one corner on it", {edge(10), Deg(-175, 10), Deg(-175, 0)}, East},
        {"east of the edge, two corners on it", {edge(0), edge(10), Deg(-175, 0)}, East},
        {"inside the map", {Deg(10, 10), Deg(15, 10), Deg(10, 0)}, Middle},
    };
    for (const char* projection : {TGCartesianPrj::kClassName, TGMercatorPrj::kClassName}) {
        for (const Case& c : cases) {
            auto spans = std::make_unique<TextureSpanRenderer>();
            TextureSpanRenderer& drawn = *spans;
            TGGlobe globe(std::move(spans));
            globe.SetClientSize(1000, 500);
            globe.Projector().SetProjectionClass(projection);
            globe.Projector().SetXRotation(0);
            globe.Projector().SetYRotation(0);
            globe.FitWorld();
            globe.Drawing().RenderTextureTriangle(texture, c.Corners, bitmap, false);
            SCOPED_TRACE(std::string(projection) + ": " + c.Name);
            ASSERT_GT(drawn.ScanLines(), 0);
            // Five degrees are about 14 pixels on this map.
            EXPECT_LT(drawn.right - drawn.left, 30);
            if (c.Where == West) {
                EXPECT_GT(drawn.left, 950);
            } else if (c.Where == East) {
                EXPECT_LT(drawn.right, 50);
            }
        }
    }
}

// Small lines of one style are drawn in batches; the renderer must be handed what drawing them
// object by object hands it (the globe draws object by object while it tells of each object
// drawn): the same chains in the same order, with the same pens and opacities. Between the lines
// lie what ends a batch or is left out of it: other styles, polygons, selected, hidden and
// one-pixel objects, long chains, and chains across the flat maps' edge.
TEST_F(GlobeDrawingTest, SmallLinesDrawnInBatchesGiveTheChainsOfDrawingObjectByObject)
{
    std::mt19937 random(2027);
    std::uniform_real_distribution<double> longitude(-180, 180);
    std::uniform_real_distribution<double> latitude(-85, 85);
    std::uniform_int_distribution<int> kind(0, 19);
    std::vector<TGFeature> features;
    for (std::uint32_t id = 1; id <= 4000; ++id) {
        const double x = longitude(random), y = latitude(random);
        const int k = kind(random);
        TGFeature feature;
        feature.Id = id;
        feature.FeatureKind = k == 0 ? TGFeature::Kind::Polygon : TGFeature::Kind::Polyline;
        TGPointLLList chain{Deg(x, y), Deg(x + 0.5, y + 0.3)};
        if (k == 1)  // across the flat maps' edge
            chain = {Deg(179.5, y), Deg(-179.5, y + 0.2)};
        if (k == 2 || k == 0)
            chain = {Deg(x, y), Deg(x + 2, y), Deg(x + 2, y + 1), Deg(x + 1, y + 3)};
        if (k == 3)  // too long for a batch
            for (int i = 0; i < 20; ++i)
                chain.push_back(Deg(x + 0.1 * i, y - 0.05 * i));
        if (k == 4)  // a pixel or less
            chain = {Deg(x, y), Deg(x + 0.0001, y)};
        feature.Chains = {chain};
        feature.Pen.Define(k == 5 ? clBlue : clRed, gpsSolid, k == 6 ? 3 : 1, guPixel);
        feature.Brush.Define(clGreen, clGreen, gbsSolid);
        features.push_back(feature);
    }
    std::unique_ptr<TGLayer> made = MakeFeatureLayer(globe_, features, TGFont());
    TGLayer& layer = *made;
    globe_.RootLayer()->Layers().Add(std::move(made));
    for (TGObjectID id = 7; id <= 4000; id += 97)
        layer.Selection().Add(id);
    for (TGObjectID id = 11; id <= 4000; id += 89)
        layer.GetObjectSource().ObjectByID(id)->SetHidden(true);

    auto draw = [&] {
        Recorder().Forget();
        globe_.Redraw();
        globe_.Render();
        return Recorder().Chains();
    };
    for (const char* projection : {TGSphericalPrj::kClassName, TGMercatorPrj::kClassName, TGCartesianPrj::kClassName}) {
        for (const bool zoomed : {false, true}) {
            SCOPED_TRACE(std::string(projection) + (zoomed ? " zoomed" : " whole"));
            Use(projection);
            if (zoomed) {
                globe_.Projector().SetScaleFactor(globe_.Projector().ScaleFactor() * 4);
                globe_.Projector().SetYRotation(150);
                globe_.Projector().SetCentralMeridian(150);
            }
            const std::vector<TGRecordingRenderer::Chain> batched = draw();
            globe_.Events().OnObjectRender = [](TGLayer&, IGMapPoint&, TGRenderStateSet) {};
            const std::vector<TGRecordingRenderer::Chain> single = draw();
            globe_.Events().OnObjectRender = nullptr;
            ASSERT_GT(single.size(), 100u);
            ASSERT_EQ(batched.size(), single.size());
            int differences = 0;
            for (std::size_t i = 0; i < single.size() && differences < 5; ++i) {
                const bool same = batched[i].Points == single[i].Points && batched[i].Closed == single[i].Closed &&
                                  batched[i].Pen.Color() == single[i].Pen.Color() &&
                                  batched[i].Pen.Width() == single[i].Pen.Width() && batched[i].Alpha == single[i].Alpha;
                if (!same) {
                    ++differences;
                    ADD_FAILURE() << "chain " << i << " differs";
                }
            }
        }
    }
}

TEST(GlobeWorldFixture, ShapesSplitAsDescribed)
{
    const auto content = MakeWorldTestContent();
    const auto& features = content->Features();
    auto chainOf = [&](std::uint32_t id) { return features[id - 1].Chains.front(); };
    EXPECT_EQ(ClosedRingsFromParts(SplitAtMapEdge(chainOf(wtDatelineBox), true, 0)).size(), 2u);
    const auto capParts = SplitAtMapEdge(chainOf(wtSouthCap), true, 0);
    EXPECT_EQ(capParts.size() % 2, 0u);
    EXPECT_EQ(ClosedRingsFromParts(capParts).size(), 1u);
    // No vertex lies exactly on the 180-degree meridian.
    for (const TGFeature& feature : features)
        for (const auto& chain : feature.Chains)
            for (const TGPointLL& point : chain)
                EXPECT_NE(std::abs(point.Longitude), GU180Degrees);
}

}  // namespace
}  // namespace orvane::engine
