// The map frame driven through its window: the globe's zoom box, the pointer's coordinates,
// hints and clicks on marker symbols and their labels, the located place's cross, the time slider
// filtering the markers, a view saved in Globe.xml coming back in a map that gets its size
// later, and the window's pictures drawn in pieces equal to the picture drawn at once.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "atlas/core/labels/ov_label_renderer.h"
#include "atlas/core/map/globe_settings.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker_symbol.h"
#include "atlas/core/options/scale_legend.h"
#include "atlas/qt/controls/time_slider.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/tests/window_test_support.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/units.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/sdb/spatial_database.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/qt/qt_renderer.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"
#include "testing/built_data.h"

namespace orvane::atlas {
namespace {

using namespace genealogy;

TFlexDate YearOnly(int year)
{
    TFlexDate date;
    date.Date1 = {static_cast<std::int16_t>(year), 0, 0, TDateQualifier::None};
    return date;
}

const char* ShapeName(TMapShape shape)
{
    return shape == msSpherical ? "sphere" : shape == msCartesian ? "flat" : "mercator";
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            different += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return different;
}

// The picture of the globe's view and content drawn at once.
QImage DrawnAtOnce(engine::TGGlobe& globe)
{
    globe.Redraw();
    EXPECT_TRUE(globe.Paint());
    return static_cast<engine::TGQtRenderer&>(globe.Renderer()).Image().copy();
}

// Expects the window's picture to be the one drawn at once, pixel for pixel; when it is not,
// both are saved as <build>/grabs/atlas/NAME_window.png and NAME_at_once.png for a look.
void ExpectTheSamePicture(const QImage& window, const QImage& atOnce, const std::string& name)
{
    const int different = DifferentPixels(window, atOnce);
    EXPECT_EQ(different, 0) << "of " << atOnce.width() * atOnce.height() << " pixels";
    if (different == 0)
        return;
    const QString folder = QStringLiteral(ORVANE_GRAB_DIR);
    QDir().mkpath(folder);
    for (const auto& [picture, kind] : {std::pair{&window, "_window"}, std::pair{&atOnce, "_at_once"}}) {
        const QString file = folder + QLatin1Char('/') + QString::fromStdString(name + kind) + QStringLiteral(".png");
        if (picture->save(file))
            std::cout << "picture: " << file.toStdString() << '\n';
    }
}

bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }
bool IsBlue(QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 80 && qGreen(pixel) < 80; }

class MapFrame : public ::testing::Test {
protected:
    MapFrame() : frame(nullptr, nullptr)
    {
        frame.resize(600, 400);
        frame.show();
    }

    QWidget* Viewport() { return frame.GlobeWidget().viewport(); }

    QPoint Screen(double latitude, double longitude)
    {
        engine::TPoint at;
        frame.Globe().Projector().PointLLToXY(engine::DegreesToPointLL(longitude, latitude), at);
        return {at.X, at.Y};
    }

    QImage Picture() { return DrawnAtOnce(frame.Globe()); }

    // A person born in London in 1850 who died in Berlin in 1900, as blue squares.
    void AddMarkers()
    {
        TGenReader builder(database);
        TGenIndiv* person = builder.AddIndividual(1, "Ann", "Lee", TGenSex::Female);
        london = builder.AddPlaceWithCoords(2, "London, England", 51.5, -0.13, false, false);
        berlin = builder.AddPlaceWithCoords(3, "Berlin, Germany", 52.52, 13.4, false, false);
        TGenEventType* birth = builder.AddEventType(4, "Birth", "");
        TGenEventType* death = builder.AddEventType(5, "Death", "");
        builder.AddIndivEvent(birth, person, YearOnly(1850), london, "", "", true, false, false, false);
        builder.AddIndivEvent(death, person, YearOnly(1900), berlin, "", "", false, false, true, false);
        list = std::make_unique<TOVMapItemList>(&database, &frame.Globe());
        auto& set = list->AddItem<TOVGenealogyMarkers>();
        set.AllPeople = true;
        set.SymbolArtist().Shape = ssSquare;
        set.SymbolArtist().Size = 14;
        set.SymbolArtist().FillColor = engine::clBlue;
        set.SymbolArtist().ConnectorSize = 0;
        set.Rebuild();
        frame.SetMapItemList(list.get());
    }

    TfrmMap frame;
    TGenDatabase database;
    TGenPlace* london = nullptr;
    TGenPlace* berlin = nullptr;
    std::unique_ptr<TOVMapItemList> list;
};

TEST_F(MapFrame, StartsWithTheResetViewAndTheProgramsRenderers)
{
    const engine::TGProjector& projector = frame.Globe().Projector();
    EXPECT_EQ(projector.XRotation(), 23.5);
    EXPECT_EQ(projector.ProjectionClass(), "TGSphericalPrj");
    EXPECT_EQ(projector.GetOrigin(), (engine::TPoint{frame.Globe().ClientWidth() / 2, frame.Globe().ClientHeight() / 2}));
    EXPECT_EQ(frame.Globe().Renderer().ClassName(), "TOVRenderer");
    EXPECT_EQ(frame.Globe().LabelRenderer()->ClassName(), "TOVLabelRenderer");
    EXPECT_EQ(frame.Globe().Color(), TAtlasColors::kDefaults[TAtlasColors::kBackground]);
    EXPECT_EQ(frame.GlobeWidget().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(MapFrame, ARightDragZoomsOnlyWhenItsBoxIsLargerThanSixteenPixels)
{
    const QPoint start(300, 200);
    const double before = frame.Globe().Projector().ScaleFactor();
    for (QPoint size : {QPoint(4, 4), QPoint(5, 4)}) {
        QTest::mousePress(Viewport(), Qt::RightButton, {}, start);
        QTest::mouseMove(Viewport(), start + size);
        EXPECT_TRUE(frame.Globe().ZoomBoxActive());
        QTest::mouseRelease(Viewport(), Qt::RightButton, {}, start + size);
        EXPECT_FALSE(frame.Globe().ZoomBoxActive());
        if (size.x() == 4) {
            EXPECT_EQ(frame.Globe().Projector().ScaleFactor(), before);
        }
    }
    EXPECT_GT(frame.Globe().Projector().ScaleFactor(), before * 10);
}

TEST_F(MapFrame, TheZoomBoxIsTheGlobesOwnAndShowsWhileItIsDragged)
{
    const QPoint start(200, 120);
    const QPoint end(360, 260);
    QTest::mousePress(Viewport(), Qt::RightButton, {}, start);
    QTest::mouseMove(Viewport(), (start + end) / 2);
    QTest::mouseMove(Viewport(), end);
    // The globe follows the drag; the frame adds nothing of its own.
    ASSERT_TRUE(frame.Globe().ZoomBoxActive());
    EXPECT_EQ(frame.Globe().ZoomBox(), (engine::TRect{start.x(), start.y(), end.x(), end.y()}));
    EXPECT_EQ(frame.Globe().MouseZoomButton(), engine::mzbNone);
    const QImage shown = Viewport()->grab().toImage();
    window_tests::SaveGrab(frame, "map_frame_zoom_box");
    // The box's edge: light and dark dashes over the map.
    int boxPixels = 0;
    for (int x = start.x() + 10; x < end.x() - 10; ++x)
        if (qGray(shown.pixel(x, start.y())) > 230 || qGray(shown.pixel(x, start.y())) < 25)
            ++boxPixels;
    EXPECT_GT(boxPixels, (end.x() - start.x() - 20) / 2);
    // A box dragged backwards with the frame's rule: larger than 16 square pixels, so it zooms to
    // its rectangle (the globe's own halving of the scale is not the frame's).
    const double before = frame.Globe().Projector().ScaleFactor();
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, end);
    EXPECT_GT(frame.Globe().Projector().ScaleFactor(), before);
    const double zoomed = frame.Globe().Projector().ScaleFactor();
    QTest::mousePress(Viewport(), Qt::RightButton, {}, end);
    QTest::mouseMove(Viewport(), start);
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, start);
    EXPECT_GT(frame.Globe().Projector().ScaleFactor(), zoomed);
    // A left press during a drag ends the box and nothing more.
    QTest::mousePress(Viewport(), Qt::RightButton, {}, start);
    QTest::mouseMove(Viewport(), end);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, end);
    EXPECT_FALSE(frame.Globe().ZoomBoxActive());
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, end);
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, end);
}

TEST_F(MapFrame, ThePointersCoordinatesShowOnTheGlobeAndEmptyOffIt)
{
    QString latitude = "unset", longitude = "unset";
    QObject::connect(&frame, &TfrmMap::CoordinatesChanged, [&](const QString& lat, const QString& lon) {
        latitude = lat;
        longitude = lon;
    });
    QTest::mouseMove(Viewport(), Screen(40, 10));
    EXPECT_TRUE(latitude.endsWith('N')) << latitude.toStdString();
    EXPECT_TRUE(longitude.endsWith('E')) << longitude.toStdString();
    QTest::mouseMove(Viewport(), QPoint(2, 2));  // beyond the sphere's edge
    EXPECT_TRUE(latitude.isEmpty());
    EXPECT_TRUE(longitude.isEmpty());
}

TEST_F(MapFrame, AClickOnAMarkerSymbolReportsItsPlace)
{
    AddMarkers();
    frame.LocatePlace(51.5, 5);
    const TGenPlace* clicked = nullptr;
    QObject::connect(&frame, &TfrmMap::PlaceClicked, [&](const TMarkerPlace& place) {
        if (const auto* genealogyPlace = std::get_if<const TGenPlace*>(&place))
            clicked = *genealogyPlace;
    });
    Picture();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Screen(52.52, 13.4));
    EXPECT_EQ(clicked, berlin);
    QTest::mouseMove(Viewport(), Screen(51.5, -0.13));
    EXPECT_FALSE(frame.HintText().isEmpty());
    QTest::mouseMove(Viewport(), Screen(45, 5));
    EXPECT_TRUE(frame.HintText().isEmpty());
}

TEST_F(MapFrame, HintsAndClicksWorkOnALabelAsOnItsSymbol)
{
    AddMarkers();
    frame.LocatePlace(52, 6);
    frame.ClearLocation();
    frame.Globe().Projector().SetScaleFactor(frame.Globe().Projector().ScaleFactor() * 6);
    frame.GlobeWidget().FinishRender();
    window_tests::SaveGrab(frame, "map_frame_labels");
    // A label drawn beside a symbol, and the symbol it names.
    const auto& labels = dynamic_cast<const TOVLabelRenderer&>(*frame.Globe().LabelRenderer());
    const TOVLabelData* shown = nullptr;
    const TOVLabelLayer* layer = nullptr;
    for (const TOVLabelLayer& candidate : labels.LabelLayers())
        for (const TOVLabelData& label : candidate.Labels)
            if (candidate.IsSymbolLayer && label.Placement != lpHidden && !shown) {
                shown = &label;
                layer = &candidate;
            }
    ASSERT_NE(shown, nullptr) << "no label shows";
    const auto* symbol =
        dynamic_cast<const TMarkerSymbol*>(layer->Layer->GetObjectSource().ObjectByID(shown->ObjectID).get());
    ASSERT_NE(symbol, nullptr);
    const auto* place = std::get_if<const TGenPlace*>(&symbol->Place());
    ASSERT_NE(place, nullptr);
    const QPoint onLabel((shown->Rect.Left + shown->Rect.Right) / 2, (shown->Rect.Top + shown->Rect.Bottom) / 2);

    // Over the label: the hand and the symbol's hint; away from it, neither.
    QTest::mouseMove(Viewport(), onLabel);
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(frame.HintText().isEmpty());
    EXPECT_EQ(frame.HintText(), QString::fromStdString(symbol->GetHint()));
    QTest::mouseMove(Viewport(), Screen(45, 5));
    EXPECT_NE(Viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(frame.HintText().isEmpty());

    // A click on the label opens the place's page, as one on the symbol does.
    const TGenPlace* clicked = nullptr;
    QObject::connect(&frame, &TfrmMap::PlaceClicked, [&](const TMarkerPlace& at) {
        if (const auto* genealogyPlace = std::get_if<const TGenPlace*>(&at))
            clicked = *genealogyPlace;
    });
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, onLabel);
    EXPECT_EQ(clicked, *place);

    // Once the view turns, the old labels no longer answer until the new picture is drawn.
    frame.Globe().Projector().SetYRotation(frame.Globe().Projector().YRotation() + 60);
    frame.Redraw();
    clicked = nullptr;
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, onLabel);
    EXPECT_EQ(clicked, nullptr);
}

TEST_F(MapFrame, TheLocatedCrossIsAtLondonAndNotInAPublishedCopy)
{
    // The map was dragged aside first: the located place still comes to its middle.
    frame.Globe().PanBy(130, -40);
    frame.LocatePlace(51.5, -0.1);
    const QPoint london = Screen(51.5, -0.1);
    EXPECT_NEAR(london.x(), frame.Globe().ClientWidth() / 2, 1);
    EXPECT_NEAR(london.y(), frame.Globe().ClientHeight() / 2, 1);
    const QImage shown = Picture();
    EXPECT_TRUE(IsRed(shown.pixel(london + QPoint(6, 0))));
    EXPECT_TRUE(IsRed(shown.pixel(london + QPoint(0, -6))));
    window_tests::SaveGrab(frame, "map_frame_located_london");
    const QImage published = frame.RenderToImage(frame.Globe().ClientWidth(), frame.Globe().ClientHeight(), 1.0f);
    ASSERT_FALSE(published.isNull());
    EXPECT_FALSE(IsRed(published.pixel(london + QPoint(6, 0))));
    frame.ClearLocation();
    EXPECT_FALSE(IsRed(Picture().pixel(london + QPoint(6, 0))));
}

// A map drawn into a Publisher picture carries the picture's legend: its size and print scale,
// its own scale (an inch of the page spans what the page shows of the ground) and its own
// altitude, the view's width seen from the field of view. The window's view stays as it was.
TEST_F(MapFrame, APublishedMapsLegendGivesThePicturesScaleAndAltitude)
{
    const int width = frame.Globe().ClientWidth();
    const int height = frame.Globe().ClientHeight();
    std::vector<TScaleLegendView> seen;
    const std::function<void()> draw = frame.Globe().Events().OnRender;
    frame.Globe().Events().OnRender = [&] {
        seen.push_back(ScaleLegendViewOf(frame.Globe()));
        draw();
    };
    Picture();
    // Twice as wide at the same height: the same scale over twice the ground, so twice as high.
    ASSERT_FALSE(frame.RenderToImage(2 * width, height, 1.0f).isNull());
    // Half as large again, for a print scale of 1.5: a longer bar over the same distance.
    ASSERT_FALSE(frame.RenderToImage(3 * width / 2, 3 * height / 2, 1.5f).isNull());
    Picture();
    ASSERT_EQ(seen.size(), 4u);
    const TScaleLegendView& screen = seen[0];
    const TScaleLegendView& wide = seen[1];
    const TScaleLegendView& large = seen[2];
    EXPECT_EQ(wide.Width, 2 * width);
    EXPECT_EQ(wide.Scale, 1.0f);
    EXPECT_NEAR(wide.GUPerInch, screen.GUPerInch, 1);
    EXPECT_NEAR(wide.ViewDistance, 2.0 * screen.ViewDistance, 2);
    EXPECT_EQ(large.Width, 3 * width / 2);
    EXPECT_EQ(large.Scale, 1.5f);
    EXPECT_NEAR(large.GUPerInch * 1.5, screen.GUPerInch, 2);
    EXPECT_NEAR(large.ViewDistance, screen.ViewDistance, 2);
    const std::optional<TScaleLegendLayout> shownLegend = ComputeScaleLegend(frame.Options(), screen);
    const std::optional<TScaleLegendLayout> largeLegend = ComputeScaleLegend(frame.Options(), large);
    ASSERT_TRUE(shownLegend && largeLegend);
    EXPECT_EQ(largeLegend->e, 144);
    EXPECT_EQ(largeLegend->DistanceText, shownLegend->DistanceText);
    EXPECT_EQ(largeLegend->AltitudeText, shownLegend->AltitudeText);
    EXPECT_EQ(seen[3].GUPerInch, screen.GUPerInch);
    EXPECT_EQ(seen[3].ViewDistance, screen.ViewDistance);
}

TEST_F(MapFrame, MovingTheSlidersWindowChangesWhichMarkersShow)
{
    AddMarkers();
    frame.LocatePlace(52, 6);
    frame.ClearLocation();
    frame.Globe().Projector().SetScaleFactor(frame.Globe().Projector().ScaleFactor() * 6);
    TTimeSlider slider;
    slider.SetMinYear(1800);
    slider.SetMaxYear(1950);
    // What the main window does with every change of the window.
    QObject::connect(&slider, &TTimeSlider::SliderChange, [&](TTimeSliderPart, int from, int to) {
        list->FilterMinYear = from;
        list->FilterMaxYear = to;
        frame.Redraw();
    });
    slider.SetSliderMin(1840);
    slider.SetSliderMax(1860);
    slider.MoveSlider(tsSliderBody, 1845, false);
    const QImage early = Picture();
    window_tests::SaveGrab(frame, "map_frame_markers_1845");
    EXPECT_TRUE(IsBlue(early.pixel(Screen(51.5, -0.13))));
    EXPECT_FALSE(IsBlue(early.pixel(Screen(52.52, 13.4))));
    slider.MoveSlider(tsSliderBody, 1890, false);
    const QImage late = Picture();
    window_tests::SaveGrab(frame, "map_frame_markers_1890");
    EXPECT_FALSE(IsBlue(late.pixel(Screen(51.5, -0.13))));
    EXPECT_TRUE(IsBlue(late.pixel(Screen(52.52, 13.4))));
}

// A view saved in Globe.xml and read again: the map that reads it has no size yet, or not its
// final one (a window shown, then maximised); the view comes back as it was saved once it has.
TEST(MapFrameView, AViewReadBeforeTheMapHasItsSizeComesBackAsSaved)
{
    TfrmMap saved(nullptr, nullptr);
    saved.resize(700, 500);
    saved.show();
    saved.LocatePlace(48, 10);
    saved.ClearLocation();
    saved.ZoomIn();
    saved.ZoomIn();
    const std::string bytes = saved.GlobeSettingsBytes();
    const auto middle = [](TfrmMap& frame) {
        engine::TGPointLL point;
        EXPECT_TRUE(frame.Globe().Projector().XYToPointLL(frame.Globe().ClientWidth() / 2,
                                                          frame.Globe().ClientHeight() / 2, point));
        return point;
    };
    const engine::TGPointLL savedMiddle = middle(saved);

    for (const QSize first : {QSize(0, 0), QSize(520, 330), QSize(900, 700)}) {
        SCOPED_TRACE(first.width());
        TfrmMap reopened(nullptr, nullptr);
        if (!first.isEmpty()) {
            reopened.resize(first);
            reopened.show();
        }
        reopened.ResetView();
        reopened.ApplyGlobeSettings(GlobeSettingsFromBytes(bytes));
        reopened.resize(700, 500);
        reopened.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&reopened));
        EXPECT_EQ(reopened.GlobeSettingsBytes(), bytes);
        const engine::TGPointLL reopenedMiddle = middle(reopened);
        EXPECT_NEAR(reopenedMiddle.Longitude, savedMiddle.Longitude, engine::GUPerDegree / 1000);
        EXPECT_NEAR(reopenedMiddle.Latitude, savedMiddle.Latitude, engine::GUPerDegree / 1000);
        // Once the view was changed by hand, a new size scales it as always.
        reopened.ZoomIn();
        const double zoomed = reopened.Globe().Projector().ScaleFactor();
        reopened.resize(350, 250);
        QCoreApplication::processEvents();
        EXPECT_NEAR(reopened.Globe().Projector().ScaleFactor(), zoomed / 2, zoomed / 100);
    }
}

// A view saved away from meridian 0 and read into a map that starts from the default view, on
// each map shape: a located place (which shows in the middle of the map) and a drag with the left
// button move a flat map's central meridian and its origin, and turn the sphere. The map reopens
// where it was saved, and draws it.
class MapFrameShapes : public ::testing::TestWithParam<TMapShape> {};

TEST_P(MapFrameShapes, AViewSavedAwayFromMeridianZeroReopensAsSaved)
{
    const auto screen = [](TfrmMap& frame, double latitude, double longitude) {
        engine::TPoint at;
        EXPECT_TRUE(frame.Globe().Projector().PointLLToXY(engine::DegreesToPointLL(longitude, latitude), at));
        return QPoint(at.X, at.Y);
    };
    TfrmMap saved(nullptr, nullptr);
    saved.resize(700, 500);
    saved.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&saved));
    saved.Options().Shape = GetParam();
    saved.ApplyOptions();
    saved.LocatePlace(52, 19);
    // A located place is in the middle of the map, on every shape.
    const QPoint middle(saved.Globe().ClientWidth() / 2, saved.Globe().ClientHeight() / 2);
    EXPECT_LE((screen(saved, 52, 19) - middle).manhattanLength(), 1);
    saved.ClearLocation();
    saved.ZoomIn();
    QWidget* viewport = saved.GlobeWidget().viewport();
    const QPoint from = viewport->rect().center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(-40, 15));
    QTest::mouseMove(viewport, from + QPoint(-90, 30));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(-90, 30));
    if (GetParam() != msSpherical) {
        ASSERT_GT(std::abs(saved.Globe().Projector().CentralMeridian()), 10);
    }
    const std::string bytes = saved.GlobeSettingsBytes();
    const QPoint warsaw = screen(saved, 52.23, 21.01);

    TfrmMap reopened(nullptr, nullptr);
    reopened.resize(700, 500);
    reopened.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reopened));
    reopened.ResetView();
    reopened.ApplyGlobeSettings(GlobeSettingsFromBytes(bytes));
    EXPECT_EQ(reopened.Options().Shape, GetParam());
    EXPECT_EQ(reopened.GlobeSettingsBytes(), bytes);
    EXPECT_LE((screen(reopened, 52.23, 21.01) - warsaw).manhattanLength(), 1);
    // The picture of the reopened view is finished, and nothing more is drawn after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reopened.Globe().NeedsRender() && !reopened.Globe().RenderUnderWay(); },
                                30000));
    EXPECT_EQ(reopened.Globe().TitlesView(), reopened.Globe().Projector().ViewKey());
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapFrameShapes, ::testing::Values(msSpherical, msCartesian, msMercator),
                         [](const ::testing::TestParamInfo<TMapShape>& info) { return std::string(ShapeName(info.param)); });

// The base map built from the real data by scripts/build-mapdata.sh; the test skips without it.
std::optional<std::filesystem::path> ShippedBaseMap() { return built_data::BuiltDataFile("MapData.sdb"); }

bool Near(QRgb pixel, int red, int green, int blue)
{
    return std::abs(qRed(pixel) - red) < 40 && std::abs(qGreen(pixel) - green) < 40 && std::abs(qBlue(pixel) - blue) < 40;
}

TEST(MapFrameOnTheBaseMap, DrawsTheLandAndSeaInTheAtlasColoursWithTheMarkers)
{
    const auto file = ShippedBaseMap();
    if (!file)
        GTEST_SKIP() << "MapData.sdb not built; run scripts/build-data.sh BUILD";
    engine::TGSpatialDatabase baseMap;
    baseMap.SetReadOnly(true);
    baseMap.SetDataSourceName(file->string());
    baseMap.SetActive(true);
    // Every land in one green, the sea in yellow (colours are stored blue-green-red).
    TAtlasOptions options;
    options.SingleLandColor = true;
    options.Colors.Set(TAtlasColors::kLand1, 0x00C000);
    options.Colors.Set(TAtlasColors::kWater, 0x00FFFF);
    options.Graticule = gmOff;
    TfrmMap frame(&baseMap, &options);
    frame.resize(800, 600);
    frame.show();
    frame.ResetView();

    TGenDatabase database;
    TGenReader builder(database);
    TGenPlace* place = builder.AddPlaceWithCoords(1, "Cuiaba, Brazil", -15.6, -56.1, false, false);
    TGenIndiv* person = builder.AddIndividual(1, "Ana", "Lima", TGenSex::Female);
    builder.AddIndivEvent(builder.AddEventType(2, "Birth", ""), person, YearOnly(1900), place, "", "", true, false,
                          false, false);
    TOVMapItemList list(&database, &frame.Globe());
    auto& set = list.AddItem<TOVGenealogyMarkers>();
    set.AllPeople = true;
    set.SymbolArtist().Shape = ssSquare;
    set.SymbolArtist().Size = 14;
    set.SymbolArtist().FillColor = engine::clBlue;
    set.Rebuild();
    frame.SetMapItemList(&list);

    const auto screen = [&](double latitude, double longitude) {
        engine::TPoint at;
        EXPECT_TRUE(frame.Globe().Projector().PointLLToXY(engine::DegreesToPointLL(longitude, latitude), at));
        return QPoint(at.X, at.Y);
    };
    const QImage picture = DrawnAtOnce(frame.Globe());
    window_tests::SaveGrab(frame, "map_frame_base_map_atlas_colours");
    EXPECT_TRUE(Near(picture.pixel(screen(-5, -45)), 0, 0xC0, 0)) << "north-eastern Brazil is land";
    EXPECT_TRUE(Near(picture.pixel(screen(20, 10)), 0, 0xC0, 0)) << "the Sahara is land";
    EXPECT_TRUE(Near(picture.pixel(screen(0, -25)), 255, 255, 0)) << "the Atlantic is sea";
    EXPECT_TRUE(IsBlue(picture.pixel(screen(-15.6, -56.1)))) << "the marker";
}

// ---- the window draws what Paint draws --------------------------------------------------------

// The program's window renders its map in pieces from the event loop, with a copy of the view
// taken as the render begins; the picture it shows must be the one Paint draws of the same view
// at once, pixel for pixel: the layers chosen by altitude, their fading, the marker sets and
// their labels, and the scale legend with its altitude line. Each shape at four altitudes over
// three views (meridian 0, the middle of North America with its counties, and the date line) and
// the view of an atlas read from Globe.xml, on the shipped base map.

enum class Altitude { World, Continent, County, CloseIn };

const char* AltitudeName(Altitude altitude)
{
    switch (altitude) {
    case Altitude::World: return "world";
    case Altitude::Continent: return "continent";
    case Altitude::County: return "county";
    case Altitude::CloseIn: return "close_in";
    }
    return "unknown";
}

// Kilometres from which the map is seen; the world is fitted instead.
double AltitudeKilometres(Altitude altitude)
{
    switch (altitude) {
    case Altitude::Continent: return 3000;
    case Altitude::County: return 250;
    case Altitude::CloseIn: return 15;
    case Altitude::World: break;
    }
    return 0;
}

struct TViewPlace {
    const char* Name;
    double Latitude;
    double Longitude;
};
constexpr TViewPlace kViewPlaces[] = {{"meridian_0", 51.5, 0}, {"st_louis", 38.63, -90.2}, {"suva", -18.14, 178.44}};
// The last view: St. Louis's saved as an atlas's Globe.xml and read into a map reset meanwhile.
constexpr int kSavedView = 3;

// The map frame on the shipped base map with a marker set of people at the views' places and
// beside them, whose labels it draws; the tests skip without the base map.
class MapFrameOnTheShippedBaseMap : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const auto file = built_data::BuiltDataFile("MapData.sdb");
        if (!file)
            return;
        baseMap = new engine::TGSpatialDatabase;
        baseMap->SetReadOnly(true);
        baseMap->SetDataSourceName(file->string());
        baseMap->SetActive(true);
        // People at each view's place and beside it, whose labels the marker set draws.
        database = new TGenDatabase;
        TGenReader builder(*database);
        const struct {
            const char* name;
            double latitude, longitude;
        } places[] = {{"London", 51.5, -0.13},          {"Paris", 48.86, 2.35},     {"St. Louis", 38.63, -90.2},
                      {"Springfield", 39.8, -89.65},    {"Chicago", 41.85, -87.65}, {"Suva", -18.14, 178.44},
                      {"Nadi", -17.8, 177.42},          {"Levuka", -17.68, 178.84}};
        TGenEventType* birth = builder.AddEventType(1, "Birth", "");
        int id = 1;
        for (const auto& place : places) {
            TGenPlace* at = builder.AddPlaceWithCoords(id, place.name, place.latitude, place.longitude, false, false);
            TGenIndiv* person = builder.AddIndividual(id, "Born in", place.name, TGenSex::Female);
            builder.AddIndivEvent(birth, person, YearOnly(1800 + id), at, "", "", true, false, false, false);
            ++id;
        }
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
        delete baseMap;
        baseMap = nullptr;
    }

    // The view of the case on the frame's map: centred on the place, at the altitude.
    static void ShowView(TfrmMap& frame, const TViewPlace& place, Altitude altitude)
    {
        frame.LocatePlace(place.Latitude, place.Longitude);
        frame.ClearLocation();
        engine::TGGlobe& globe = frame.Globe();
        if (altitude == Altitude::World) {
            globe.FitWorld();
            return;
        }
        // The viewing distance is the width seen through the field of view.
        engine::TGProjector& view = globe.Projector();
        const double distance = engine::UnitsToGU(engine::guKilometer, AltitudeKilometres(altitude));
        view.SetScaleFactor(globe.Renderer().Width() /
                            (distance * std::tan(view.FieldOfViewAngle() * std::numbers::pi / 180.0)));
    }

    // A frame of that shape shown, with the marker set.
    struct TShownFrame {
        TAtlasOptions Options;
        TfrmMap Frame;
        TOVMapItemList List;
        explicit TShownFrame(TMapShape shape)
            : Options(WithShape(shape)), Frame(baseMap, &Options), List(database, &Frame.Globe())
        {
            Frame.resize(480, 360);
            Frame.show();
            auto& set = List.AddItem<TOVGenealogyMarkers>();
            set.AllPeople = true;
            set.AllEventTypes = true;
            set.Rebuild();
            Frame.SetMapItemList(&List);
        }
        ~TShownFrame() { Frame.SetMapItemList(nullptr); }
        static TAtlasOptions WithShape(TMapShape shape)
        {
            TAtlasOptions options;
            options.Shape = shape;
            return options;
        }
    };

    static engine::TGSpatialDatabase* baseMap;
    static TGenDatabase* database;
};

engine::TGSpatialDatabase* MapFrameOnTheShippedBaseMap::baseMap = nullptr;
TGenDatabase* MapFrameOnTheShippedBaseMap::database = nullptr;

using PiecesCase = std::tuple<TMapShape, Altitude, int>;

class MapFrameDrawnInPieces : public MapFrameOnTheShippedBaseMap, public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(MapFrameDrawnInPieces, TheFinishedPictureIsThePictureDrawnAtOnce)
{
    if (!baseMap)
        GTEST_SKIP() << "MapData.sdb not built; run scripts/build-data.sh BUILD";
    const auto [shape, altitude, viewIndex] = GetParam();
    TShownFrame shown(shape);
    TfrmMap& frame = shown.Frame;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    engine::TGGlobe& globe = frame.Globe();
    const auto idle = [&globe] { return !globe.NeedsRender() && !globe.RenderUnderWay(); };
    if (viewIndex == kSavedView) {
        ShowView(frame, kViewPlaces[1], altitude);
        const std::string saved = frame.GlobeSettingsBytes();
        frame.ResetView();
        ASSERT_TRUE(QTest::qWaitFor(idle, 60000));
        frame.ApplyGlobeSettings(GlobeSettingsFromBytes(saved));
        ASSERT_EQ(frame.GlobeSettingsBytes(), saved);
    } else {
        ShowView(frame, kViewPlaces[viewIndex], altitude);
    }
    // The window draws it as the program runs it: a piece at a time from the event loop.
    ASSERT_TRUE(QTest::qWaitFor(idle, 60000)) << "the window never finished its picture";
    ASSERT_EQ(globe.TitlesView(), globe.Projector().ViewKey()) << "the picture shown is of another view";
    ExpectTheSamePicture(frame.GlobeWidget().ShownImage(), DrawnAtOnce(globe),
                         std::string("map_frame_pieces_") + ShapeName(shape) + "_" + AltitudeName(altitude) + "_" +
                             std::to_string(viewIndex));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapFrameDrawnInPieces,
    ::testing::Combine(::testing::Values(msSpherical, msCartesian, msMercator),
                       ::testing::Values(Altitude::World, Altitude::Continent, Altitude::County, Altitude::CloseIn),
                       ::testing::Values(0, 1, 2, kSavedView)),
    [](const ::testing::TestParamInfo<PiecesCase>& info) {
        const int view = std::get<2>(info.param);
        return std::string(ShapeName(std::get<0>(info.param))) + "_" + AltitudeName(std::get<1>(info.param)) + "_" +
               (view == kSavedView ? std::string("saved_view") : std::string(kViewPlaces[view].Name));
    });

// A wheel step while the window's render is under way, over St. Louis from 3,000 km, where the
// states fade with the altitude: the render is finished with the view it began with and the
// layers as they were faded for it, the picture of that view drawn at once; the next render draws
// the new view with the layers faded for it.
TEST_F(MapFrameOnTheShippedBaseMap, ARenderUnderWayWhenTheWheelTurnsIsThePictureOfTheViewItBeganWith)
{
    if (!baseMap)
        GTEST_SKIP() << "MapData.sdb not built; run scripts/build-data.sh BUILD";
    for (const TMapShape shape : {msSpherical, msCartesian, msMercator}) {
        SCOPED_TRACE(ShapeName(shape));
        TShownFrame shown(shape);
        TfrmMap& frame = shown.Frame;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        engine::TGGlobe& globe = frame.Globe();
        const auto idle = [&globe] { return !globe.NeedsRender() && !globe.RenderUnderWay(); };
        frame.LocatePlace(kViewPlaces[1].Latitude, kViewPlaces[1].Longitude);
        frame.ClearLocation();
        engine::TGProjector& view = globe.Projector();
        view.SetScaleFactor(globe.Renderer().Width() /
                            (engine::UnitsToGU(engine::guKilometer, 3000) *
                             std::tan(view.FieldOfViewAngle() * std::numbers::pi / 180.0)));
        ASSERT_TRUE(QTest::qWaitFor(idle, 60000));
        const TGlobeView began = GlobeViewOf(view);

        globe.Redraw();
        ASSERT_EQ(globe.RenderSlice(std::chrono::milliseconds(0)), engine::TGRenderSlice::Drawing);
        QWidget* viewport = frame.GlobeWidget().viewport();
        const QPointF centre(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent wheel(centre, viewport->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        ASSERT_EQ(globe.RenderSlice(std::chrono::hours(1)), engine::TGRenderSlice::Finished);
        const QImage finished = static_cast<engine::TGQtRenderer&>(globe.PictureRenderer()).Image().copy();
        ASSERT_TRUE(QTest::qWaitFor(idle, 60000));
        const QImage next = frame.GlobeWidget().ShownImage();
        ExpectTheSamePicture(next, DrawnAtOnce(globe), std::string("map_frame_wheel_next_") + ShapeName(shape));

        ApplyGlobeView(view, began);
        const QImage atOnce = DrawnAtOnce(globe);
        ExpectTheSamePicture(finished, atOnce, std::string("map_frame_wheel_") + ShapeName(shape));
        EXPECT_NE(DifferentPixels(next, atOnce), 0) << "the wheel step shows";
    }
}

// A change of what the map shows while the window's render is under way (here the atlas options
// applied, new colours): the render is started again rather than finished half with the old
// colours, and the one picture shown is the picture of the new options drawn at once.
TEST_F(MapFrame, AChangeOfWhatTheMapShowsStartsTheRenderUnderWayAgain)
{
    AddMarkers();
    engine::TGGlobe& globe = frame.Globe();
    const auto idle = [&globe] { return !globe.NeedsRender() && !globe.RenderUnderWay(); };
    ASSERT_TRUE(QTest::qWaitFor(idle, 30000));
    globe.Redraw();
    ASSERT_EQ(globe.RenderSlice(std::chrono::milliseconds(0)), engine::TGRenderSlice::Drawing);
    const std::uint64_t pictures = globe.FinishedPictures();
    frame.Options().Colors.Set(TAtlasColors::kBackground, 0x0000FF);
    frame.Options().Colors.Set(TAtlasColors::kWater, 0x00FFFF);
    frame.ApplyOptions();
    EXPECT_FALSE(globe.RenderUnderWay());
    ASSERT_TRUE(QTest::qWaitFor(idle, 30000));
    EXPECT_EQ(globe.FinishedPictures(), pictures + 1);
    EXPECT_EQ(DifferentPixels(frame.GlobeWidget().ShownImage(), Picture()), 0);
}

}  // namespace
}  // namespace orvane::atlas
