// Picture probes of the world-test map: known places of the rendered image must show the colour
// of the shape drawn there, or the sea.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/qt/default_renderer.h"
#include "fixtures/engine/feature_layer.h"
#include "fixtures/engine/world_fixtures.h"

namespace orvane::engine {
namespace {

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kSea = 0xFF00FFFF;

class GlobeRenderProbe : public ::testing::Test {
protected:
    GlobeRenderProbe() : globe_(std::make_unique<TGDefaultRenderer>()), content_(MakeWorldTestContent()) {}

    const QImage& Render(const char* projection, int width, int height, std::optional<double> centreLongitude = {})
    {
        globe_.SetClientSize(width, height);
        globe_.Projector().SetProjectionClass(projection);
        globe_.Projector().SetXRotation(0);
        globe_.Projector().SetYRotation(0);
        globe_.FitWorld();
        if (centreLongitude)
            globe_.CenterOnLL(RoundToInt32(*centreLongitude * GUPerDegree), 0);
        globe_.Graticule().SetDrawMode(gdNone);
        if (globe_.RootLayer()->Layers().GetCount() == 0)
            globe_.RootLayer()->Layers().Add(MakeFeatureLayer(globe_, content_->Features(), content_->TitleFont()));
        globe_.Redraw();
        globe_.Paint();
        image_ = static_cast<TGQtRenderer&>(globe_.Renderer()).Image().copy();
        return image_;
    }
    TPoint At(double longitude, double latitude)
    {
        TPoint screen;
        globe_.Projector().PointLLToXY(DegreesToPointLL(longitude, latitude), screen);
        return screen;
    }
    QRgb Pixel(TPoint p) const { return image_.pixel(p.X, p.Y); }

    TGGlobe globe_;
    std::unique_ptr<TGFeatureContent> content_;
    QImage image_;
};

TEST_F(GlobeRenderProbe, FlatWorldShowsEveryShapeWhereItBelongs)
{
    Render(TGCartesianPrj::kClassName, 1000, 500);
    EXPECT_EQ(Pixel(At(0, 0)), kRed);
    // The box across 180 degrees shows at both edges and nowhere between them.
    const int row = At(0, 20).Y;
    EXPECT_EQ(image_.pixel(2, row), kGreen);
    EXPECT_EQ(image_.pixel(997, row), kGreen);
    for (int x = 80; x < 920; ++x)
        ASSERT_NE(image_.pixel(x, row), kGreen) << "green at " << x;
    // The cap fills the bottom; just above 70 S is sea.
    EXPECT_EQ(image_.pixel(500, 497), kBlue);
    EXPECT_EQ(image_.pixel(200, 497), kBlue);
    EXPECT_EQ(Pixel(At(100, -68)), kSea);
    // The hole of the holed square is sea, its ring is yellow.
    EXPECT_EQ(Pixel(At(50, 0)), kSea);
    EXPECT_EQ(Pixel(At(42, 0)), 0xFFFFFF00);
}

TEST_F(GlobeRenderProbe, SphereCentredOnZero)
{
    Render(TGSphericalPrj::kClassName, 600, 600);
    EXPECT_EQ(image_.pixel(300, 300), kRed);
    // Three pixels inside the rim, west at the equator, away from every shape.
    const int radius = 300 - At(-90, 0).X;
    EXPECT_EQ(image_.pixel(300 - radius + 3, 300), kSea);
    // ... and three pixels inside the rim along the radius at 10 degrees above east.
    const double angle = 10 * 3.14159265358979 / 180;
    EXPECT_EQ(image_.pixel(static_cast<int>(300 + (radius - 3) * std::cos(angle)),
                           static_cast<int>(300 - (radius - 3) * std::sin(angle))),
              kSea);
}

TEST_F(GlobeRenderProbe, SphereCentredOn180DoesNotFloodWithTheFarSide)
{
    Render(TGSphericalPrj::kClassName, 600, 600, 180.0);
    // The red square lies on the far side now: the face shows sea, not a flooded disc.
    EXPECT_EQ(image_.pixel(300, 300), kSea);
    const int radius = 300 - At(90, 0).X;
    ASSERT_GT(radius, 200);
    EXPECT_EQ(image_.pixel(300 - radius + 3, 300), kSea);
    EXPECT_EQ(image_.pixel(300 + radius - 3, 300), kSea);
    // The box across 180 degrees is on the face.
    EXPECT_EQ(Pixel(At(180, 20)), kGreen);
}

TEST_F(GlobeRenderProbe, MercatorFitsTheFlatExtentSoTheCapIsOffThePicture)
{
    Render(TGMercatorPrj::kClassName, 1000, 500);
    EXPECT_EQ(Pixel(At(0, 0)), kRed);
    for (int x = 0; x < 1000; x += 50)
        EXPECT_NE(image_.pixel(x, 499), kBlue);
}

}  // namespace
}  // namespace orvane::engine
