// The map frame driven through its window: the zoom box, the pointer's coordinates, clicks on
// marker symbols, the located place's cross, and the time slider filtering the markers.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/slider/time_slider.h"
#include "atlas/qt/tests/window_test_support.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/sdb/spatial_database.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/qt/qt_renderer.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"

namespace orvane::atlas {
namespace {

using namespace genealogy;

// Only the year is given; month and day stay 0 and the date has no qualifier.
TFlexDate YearOnly(int year)
{
    TFlexDate date;
    date.Date1 = {static_cast<std::int16_t>(year), 0, 0, TDateQualifier::None};
    return date;
}

// Loose thresholds accept antialiased edges; a pixel such as (230,40,40) counts as red.
bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }
bool IsBlue(QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 80 && qGreen(pixel) < 80; }

class MapFrame : public ::testing::Test {
protected:
    // No base map and no options, the same two arguments as TfrmMap(&baseMap, &options) further
    // down.
    MapFrame() : frame(nullptr, nullptr)
    {
        frame.resize(600, 400);
        // Shown so that the widget has its real size and receives the simulated mouse events.
        frame.show();
    }

    // Mouse events go to the globe widget's viewport, not to the frame.
    QWidget* Viewport() { return frame.GlobeWidget().viewport(); }

    // Takes latitude first, but DegreesToPointLL takes longitude first, so the two are swapped on
    // the way in.
    QPoint Screen(double latitude, double longitude)
    {
        engine::TPoint at;
        frame.Globe().Projector().PointLLToXY(engine::DegreesToPointLL(longitude, latitude), at);
        return {at.X, at.Y};
    }

    QImage Picture()
    {
        // Redraw then Paint; the copy keeps the picture unchanged by later redraws.
        frame.Globe().Redraw();
        frame.Globe().Paint();
        return static_cast<engine::TGQtRenderer&>(frame.Globe().Renderer()).Image().copy();
    }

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
        // The list draws onto this frame's globe and reads the fixture's database. Declared last,
        // it is destroyed before both.
        list = std::make_unique<TOVMapItemList>(&database, &frame.Globe());
        auto& set = list->AddItem<TOVGenealogyMarkers>();
        set.AllPeople = true;
        set.SymbolArtist().Shape = ssSquare;
        set.SymbolArtist().Size = 14;
        set.SymbolArtist().FillColor = engine::clBlue;
        // No connecting line, so only the blue squares are drawn.
        set.SymbolArtist().ConnectorSize = 0;
        // Rebuilt after the symbol settings are made, and only then handed to the frame.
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
    // The reset view is a sphere tilted 23.5 degrees about x, with its origin at the centre of the
    // client area.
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
    // A 4×4 box covers 16 pixels and must not zoom; a 5×4 box covers 20 and must.
    for (QPoint size : {QPoint(4, 4), QPoint(5, 4)}) {
        QTest::mousePress(Viewport(), Qt::RightButton, {}, start);
        QTest::mouseMove(Viewport(), start + size);
        EXPECT_TRUE(frame.GlobeWidget().ZoomBoxActive());
        QTest::mouseRelease(Viewport(), Qt::RightButton, {}, start + size);
        EXPECT_FALSE(frame.GlobeWidget().ZoomBoxActive());
        if (size.x() == 4) {
            EXPECT_EQ(frame.Globe().Projector().ScaleFactor(), before);
        }
    }
    // The 5×4 box, a tiny part of the 600×400 window, zooms in more than tenfold.
    EXPECT_GT(frame.Globe().Projector().ScaleFactor(), before * 10);
}

TEST_F(MapFrame, ThePointersCoordinatesShowOnTheGlobeAndEmptyOffIt)
{
    QString latitude = "unset", longitude = "unset";
    // Starts from "unset", so an empty string afterwards can only come from the signal.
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
    // The point 51.5° N 5° E lies between London (−0.13°) and Berlin (13.4°).
    frame.LocatePlace(51.5, 5);
    const TGenPlace* clicked = nullptr;
    QObject::connect(&frame, &TfrmMap::PlaceClicked, [&](const TMarkerPlace& place) {
        if (const auto* genealogyPlace = std::get_if<const TGenPlace*>(&place))
            clicked = *genealogyPlace;
    });
    // Drawn once before the click, so the marker symbols are on screen when one is hit.
    Picture();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Screen(52.52, 13.4));
    EXPECT_EQ(clicked, berlin);
    // Hovering over the London square gives a hint, and hovering over bare ground at 45° N 5° E
    // gives none.
    QTest::mouseMove(Viewport(), Screen(51.5, -0.13));
    EXPECT_FALSE(frame.HintText().isEmpty());
    QTest::mouseMove(Viewport(), Screen(45, 5));
    EXPECT_TRUE(frame.HintText().isEmpty());
}

TEST_F(MapFrame, TheLocatedCrossIsAtLondonAndNotInAPublishedCopy)
{
    frame.LocatePlace(51.5, -0.1);
    const QPoint london = Screen(51.5, -0.1);
    const QImage shown = Picture();
    // The cross reaches at least 6 pixels right of and above the located point.
    EXPECT_TRUE(IsRed(shown.pixel(london + QPoint(6, 0))));
    EXPECT_TRUE(IsRed(shown.pixel(london + QPoint(0, -6))));
    window_tests::SaveGrab(frame, "map_frame_located_london");
    // Rendered at the client size and scale 1, so the screen point computed for the live view
    // still applies to the published image.
    const QImage published = frame.RenderToImage(frame.Globe().ClientWidth(), frame.Globe().ClientHeight(), 1.0f);
    ASSERT_FALSE(published.isNull());
    EXPECT_FALSE(IsRed(published.pixel(london + QPoint(6, 0))));
    frame.ClearLocation();
    EXPECT_FALSE(IsRed(Picture().pixel(london + QPoint(6, 0))));
}

TEST_F(MapFrame, MovingTheSlidersWindowChangesWhichMarkersShow)
{
    AddMarkers();
    // Located then cleared at once, so no cross covers the markers; the view is then zoomed in 6
    // times.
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
    // A 20-year window moved to 1845 covers the 1850 birth but not the 1900 death; moved to 1890
    // it covers only the death.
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

// The base map built from the real data by scripts/build-mapdata.sh; the test skips without it.
std::optional<std::filesystem::path> ShippedBaseMap()
{
    // The first preset folder that holds the file wins, in the order asan, release, debug.
    for (const char* preset : {"asan", "release", "debug"}) {
        const auto candidate = std::filesystem::path(ORVANE_SOURCE_DIR) / "build" / preset / "app" / "MapData.sdb";
        // The error_code overload never throws, so a folder that cannot be read counts as having
        // no file.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

bool Near(QRgb pixel, int red, int green, int blue)
{
    // Each channel may be off by up to 39.
    return std::abs(qRed(pixel) - red) < 40 && std::abs(qGreen(pixel) - green) < 40 && std::abs(qBlue(pixel) - blue) < 40;
}

TEST(MapFrameOnTheBaseMap, DrawsTheLandAndSeaInTheAtlasColoursWithTheMarkers)
{
    const auto file = ShippedBaseMap();
    if (!file)
        GTEST_SKIP() << "MapData.sdb not built; run scripts/build-mapdata.sh build/asan";
    engine::TGSpatialDatabase baseMap;
    // Set read-only and given its file before it is activated.
    baseMap.SetReadOnly(true);
    baseMap.SetDataSourceName(file->string());
    baseMap.SetActive(true);
    // Every land in one green, the sea in yellow (colours are stored blue-green-red).
    TAtlasOptions options;
    options.SingleLandColor = true;
    options.Colors.Set(TAtlasColors::kLand1, 0x00C000);
    // 0x00FFFF has its red and green bytes at 0xFF and its blue byte at 0, so the sea must read
    // (255,255,0).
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
        // Fails the test if a probed place does not project onto the view.
        EXPECT_TRUE(frame.Globe().Projector().PointLLToXY(engine::DegreesToPointLL(longitude, latitude), at));
        return QPoint(at.X, at.Y);
    };
    frame.Globe().Redraw();
    frame.Globe().Paint();
    const QImage picture = static_cast<engine::TGQtRenderer&>(frame.Globe().Renderer()).Image().copy();
    window_tests::SaveGrab(frame, "map_frame_base_map_atlas_colours");
    EXPECT_TRUE(Near(picture.pixel(screen(-5, -45)), 0, 0xC0, 0)) << "north-eastern Brazil is land";
    EXPECT_TRUE(Near(picture.pixel(screen(20, 10)), 0, 0xC0, 0)) << "the Sahara is land";
    EXPECT_TRUE(Near(picture.pixel(screen(0, -25)), 255, 255, 0)) << "the Atlantic is sea";
    EXPECT_TRUE(IsBlue(picture.pixel(screen(-15.6, -56.1)))) << "the marker";
}

}  // namespace
}  // namespace orvane::atlas
