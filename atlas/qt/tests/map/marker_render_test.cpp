// A small genealogy drawn through the globe with the program's renderer, checked by probing
// the picture: symbols in their set's colour at their places, the connecting line between them,
// and labels beside the symbols.

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <filesystem>
#include <iostream>
#include <memory>

#include "atlas/core/labels/ov_label_renderer.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/qt/map/ov_renderer.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/globe/globe.h"
#include "engine/core/globe/globe_drawing.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/projection_model.h"
#include "engine/qt/qt_color.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"

namespace orvane::atlas {
namespace {

using namespace genealogy;

TFlexDate YearOnly(int year)
{
    TFlexDate date;
    date.Date1 = {static_cast<std::int16_t>(year), 0, 0, TDateQualifier::None};
    return date;
}

class MarkerRender : public ::testing::Test {
protected:
    MarkerRender() : globe(std::make_unique<TOVRenderer>())
    {
        globe.SetClientSize(800, 500);
        globe.Projector().SetProjectionClass(engine::TGMercatorPrj::kClassName);
        globe.FitWorld();
        globe.Graticule().SetDrawMode(engine::gdNone);
        globe.SetLabelRenderer(std::make_unique<TOVLabelRenderer>(&globe));
        globe.SetColor(engine::clWhite);
        globe.SetSurfaceColor(engine::clWhite);
        ZoomOnto(52, 6, 8);

        TGenReader builder(database);
        TGenIndiv* person = builder.AddIndividual(1, "Ann", "Lee", TGenSex::Female);
        london = builder.AddPlaceWithCoords(2, "London, England", 51.5, -0.13, false, false);
        berlin = builder.AddPlaceWithCoords(3, "Berlin, Germany", 52.52, 13.4, false, false);
        TGenEventType* birth = builder.AddEventType(4, "Birth", "");
        TGenEventType* death = builder.AddEventType(5, "Death", "");
        builder.AddIndivEvent(birth, person, YearOnly(1850), london, "", "", true, false, false, false);
        builder.AddIndivEvent(death, person, YearOnly(1900), berlin, "", "", false, false, true, false);

        list = std::make_unique<TOVMapItemList>(&database, &globe);
        set = &list->AddItem<TOVGenealogyMarkers>();
        set->AllPeople = true;
        set->SymbolArtist().Shape = ssSquare;
        set->SymbolArtist().Size = 14;
        set->SymbolArtist().FillColor = engine::clRed;
        set->SymbolArtist().ConnectorSize = 3;
        set->SymbolArtist().ConnectorColor = engine::clGreen;
        set->Rebuild();
    }

    // Views the latitude and longitude with the world's width shown `times` as large.
    void ZoomOnto(double latitude, double longitude, double times)
    {
        globe.CenterOnPointLL(engine::DegreesToPointLL(longitude, latitude));
        globe.Projector().SetScaleFactor(globe.Projector().ScaleFactor() * times);
    }

    QImage Picture()
    {
        globe.Redraw();
        globe.Paint();
        return static_cast<engine::TGQtRenderer&>(globe.Renderer()).Image().copy();
    }

    engine::TPoint Screen(const TGenPlace& place)
    {
        const engine::TGPointLL point = engine::DegreesToPointLL(place.GetLongitude(), place.GetLatitude());
        engine::TPoint screen;
        globe.Projector().PointLLToXY(point, screen);
        return screen;
    }

    static void Save(const QImage& image, const char* name)
    {
        // Beside the test program, in the build folder, for a reviewer to open.
        const std::filesystem::path file =
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / name;
        image.save(QString::fromStdString(file.string()));
        std::cout << "picture: " << file.string() << "\n";
    }

    engine::TGGlobe globe;
    TGenDatabase database;
    TGenPlace* london = nullptr;
    TGenPlace* berlin = nullptr;
    std::unique_ptr<TOVMapItemList> list;
    TOVGenealogyMarkers* set = nullptr;
};

// Whether a pixel within `reach` of the point is of the kind.
template <class Kind>
bool Near(const QImage& image, engine::TPoint at, int reach, Kind kind)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.valid(at.X + dx, at.Y + dy) && kind(QColor(image.pixel(at.X + dx, at.Y + dy))))
                return true;
    return false;
}

bool Green(const QColor& colour) { return colour.red() < 60 && colour.green() > 100 && colour.blue() < 60; }
// Text is antialiased: its darkest pixels, not only pure black.
bool Dark(const QColor& colour) { return colour.red() < 90 && colour.green() < 90 && colour.blue() < 90; }

TEST_F(MarkerRender, SymbolsLinesAndLabelsAppearWhereTheirPlacesAre)
{
    const QImage image = Picture();
    Save(image, "marker_render_genealogy.png");
    const engine::TPoint atLondon = Screen(*london);
    const engine::TPoint atBerlin = Screen(*berlin);
    ASSERT_TRUE(image.rect().contains(atLondon.X, atLondon.Y));
    ASSERT_TRUE(image.rect().contains(atBerlin.X, atBerlin.Y));
    EXPECT_EQ(image.pixel(atLondon.X, atLondon.Y) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(image.pixel(atBerlin.X, atBerlin.Y) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    // Half way along the great circle between the two places, the connecting line.
    const engine::TGPointLLList arc = engine::TGGlobeDrawing::GreatCirclePoints(
        engine::DegreesToPointLL(london->GetLongitude(), london->GetLatitude()),
        engine::DegreesToPointLL(berlin->GetLongitude(), berlin->GetLatitude()), engine::TGGreatCircleMode::ShorterArc);
    ASSERT_GE(arc.size(), 3u);
    engine::TPoint middle;
    ASSERT_TRUE(globe.Projector().PointLLToXY(arc[arc.size() / 2], middle));
    EXPECT_TRUE(Near(image, middle, 2, Green));
    // The label to the left of the symbol, none to its right.
    EXPECT_TRUE(Near(image, {atLondon.X - 30, atLondon.Y}, 6, Dark));
    EXPECT_FALSE(Near(image, {atLondon.X + 30, atLondon.Y}, 6, Dark));

    // A window that misses both events hides symbols and line.
    list->FilterMinYear = 1700;
    list->FilterMaxYear = 1800;
    const QImage filtered = Picture();
    EXPECT_EQ(filtered.pixel(atLondon.X, atLondon.Y) & 0xFFFFFF, qRgb(255, 255, 255) & 0xFFFFFF);
    EXPECT_FALSE(Near(filtered, middle, 2, Green));
    EXPECT_FALSE(Near(filtered, {atLondon.X - 30, atLondon.Y}, 6, Dark));
}

}  // namespace
}  // namespace orvane::atlas
