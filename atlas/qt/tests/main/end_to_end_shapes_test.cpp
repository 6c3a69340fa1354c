// The end-to-end check of the map's shapes: the atlas scripts/run.sh makes, given each shape
// through its options and moved away from meridian 0, saved, closed and opened again in the
// program's real window. Each shape opens where it was saved, its picture is finished with the
// people on it, and then the program idles: nothing more is drawn and no processor time is spent
// while nobody touches it. The map pane then shows what `orvtool render --atlas` draws of the
// saved atlas at the pane's size, pixel for pixel but for the scale legend, which orvtool leaves
// out. Screenshots go to <build>/grabs/e2e.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker.h"
#include "atlas/core/options/atlas_options.h"
#include "atlas/core/options/scale_legend.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/main/program_startup.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/tests/main/end_to_end_grab.h"
#include "atlas/qt/tests/program_environment.h"
#include "atlas/qt/util/qt_text.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/globe/globe.h"
#include "engine/qt/qt_color.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;

const fs::path kFamilyFile = fs::path(ORVANE_SOURCE_DIR) / "atlas/qt/tests/data/e2e_family.ged";

// Two places of the fixture the gazetteer finds, in degrees.
constexpr double kChicagoLatitude = 41.85, kChicagoLongitude = -87.65;
constexpr double kStLouisLatitude = 38.62727, kStLouisLongitude = -90.19789;

const char* ShapeName(TMapShape shape)
{
    switch (shape) {
    case msSpherical: return "sphere";
    case msCartesian: return "flat";
    case msMercator: return "mercator";
    }
    return "unknown";
}

// The processor time the process has used, every thread counted.
double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

class EndToEndShapes : public ::testing::TestWithParam<TMapShape> {
protected:
    EndToEndShapes() : program(env.environment) {}

    // Runs orvtool; a failure fails the test.
    static void RunOrvtool(const QStringList& arguments)
    {
        QProcess tool;
        tool.start(QStringLiteral(ORVANE_ORVTOOL), arguments);
        EXPECT_TRUE(tool.waitForFinished(120000)) << "orvtool " << arguments.join(' ').toStdString();
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    // The atlas scripts/run.sh makes of the fixture.
    fs::path MakeAtlas()
    {
        const fs::path atlas = env.scratch.path() / "e2e_family.orvl";
        RunOrvtool({QStringLiteral("atlas-new"), QStringLiteral("--genealogy"), ToQString(kFamilyFile.string()),
                    QStringLiteral("--placedb"), ToQString(env.PlaceDB().string()), QStringLiteral("--out"),
                    ToQString(atlas.string())});
        return atlas;
    }

    // What `orvtool render --atlas` draws of the atlas on the program's base map at a size, the
    // base map's labels shown as in the program.
    QImage RenderedByOrvtool(const fs::path& atlas, QSize size, const std::string& name)
    {
        const fs::path picture = env.scratch.path() / (name + ".png");
        RunOrvtool({QStringLiteral("render"), QStringLiteral("--sdb"),
                    ToQString((env.folders.ProgramFolder / std::string(kMapDataFileName)).string()),
                    QStringLiteral("--atlas"), ToQString(atlas.string()), QStringLiteral("--size"),
                    QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), QStringLiteral("--labels"),
                    QStringLiteral("--out"), ToQString(picture.string())});
        return QImage(ToQString(picture.string()));
    }

    TfrmMap& Map() { return program.MainWindow()->Map(); }
    engine::TGGlobe& Globe() { return Map().Globe(); }
    bool Idle() { return !Globe().NeedsRender() && !Globe().RenderUnderWay(); }

    // Where a place shows in the map's window; fails when it does not show.
    QPoint Screen(double latitude, double longitude)
    {
        engine::TPoint at;
        EXPECT_TRUE(Globe().Projector().PointLLToXY(engine::DegreesToPointLL(longitude, latitude), at));
        return {at.X, at.Y};
    }

    testing_support::TestProgramEnvironment env{true, fs::path(ORVANE_PROGRAM_DIR) / std::string(kMapDataFileName)};
    TOrvaneProgram program;
};

TEST_P(EndToEndShapes, TheAtlasOpensInItsShapeWhereItWasSavedAndTheProgramThenIdles)
{
    const TMapShape shape = GetParam();
    const fs::path atlas = MakeAtlas();
    ASSERT_TRUE(program.Start({ToQString(atlas.string())}));
    TfrmMain& window = *program.MainWindow();
    window.showNormal();
    window.resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == QStringLiteral("Orvane - e2e_family.orvl"); }, 30000));

    // The shape through the atlas options; the map moved to St. Louis, which on a flat map moves
    // its central meridian; saved, closed and opened again.
    Map().Options().Shape = shape;
    Map().ApplyOptions();
    Map().LocatePlace(kStLouisLatitude, kStLouisLongitude);
    Map().ClearLocation();
    const std::string saved = Map().GlobeSettingsBytes();
    const QPoint chicago = Screen(kChicagoLatitude, kChicagoLongitude);
    window.Action(QStringLiteral("actFileSave"))->trigger();
    window.Action(QStringLiteral("actFileClose"))->trigger();
    ASSERT_EQ(window.windowTitle(), QStringLiteral("Orvane"));
    window.OpenRecentFile(0);
    ASSERT_EQ(window.windowTitle(), QStringLiteral("Orvane - e2e_family.orvl"));
    EXPECT_EQ(Map().Options().Shape, shape);
    EXPECT_EQ(Map().GlobeSettingsBytes(), saved);
    if (shape != msSpherical) {
        EXPECT_NE(Globe().Projector().CentralMeridian(), 0);
    }

    // The window finishes the picture of the opened atlas by itself, with the people on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Idle(); }, 60000)) << "the map never finished its picture";
    EXPECT_LE((Screen(kChicagoLatitude, kChicagoLongitude) - chicago).manhattanLength(), 2);
    ASSERT_EQ(window.Data().MapItems().Count(), 1);
    const auto& set = dynamic_cast<const TOVMarker&>(window.Data().MapItems().Items(0));
    const QColor symbol = engine::ToQColor(set.SymbolArtist().FillColor);
    const QImage shown = Map().GlobeWidget().ShownImage();
    ASSERT_FALSE(shown.isNull());
    const QColor atChicago = shown.pixelColor(Screen(kChicagoLatitude, kChicagoLongitude));
    EXPECT_LT(std::abs(atChicago.red() - symbol.red()) + std::abs(atChicago.green() - symbol.green()) +
                  std::abs(atChicago.blue() - symbol.blue()),
              100)
        << "the symbol at Chicago";
    SaveStepGrab(window, QStringLiteral("30-shape-") + QString::fromLatin1(ShapeName(shape)));

    // Two seconds without input: no render, and (nearly) no processor time.
    const std::uint64_t renders = Globe().RendersBegun();
    const double busy = ProcessorSeconds();
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(Globe().RendersBegun(), renders);
    EXPECT_TRUE(Idle());
    EXPECT_LT(ProcessorSeconds() - busy, 0.2) << "the program is busy with nothing to do";

    // The pane against the program's own picture of the saved atlas, drawn at once at the pane's
    // size: the same view at the same altitude, the same layers, markers and labels. Only the
    // scale legend's box may differ.
    const QSize paneSize(Globe().ClientWidth(), Globe().ClientHeight());
    const QImage rendered = RenderedByOrvtool(atlas, paneSize, std::string("render-atlas-") + ShapeName(shape));
    ASSERT_EQ(rendered.size(), shown.size());
    const std::optional<TScaleLegendLayout> legend = ComputeScaleLegend(Map().Options(), ScaleLegendViewOf(Globe()));
    ASSERT_TRUE(legend.has_value());
    // The box and its one-pixel outline.
    const QRect legendBox(QPoint(legend->x0 - legend->l - 1, legend->y0 - legend->o - 1),
                          QPoint(legend->x0 + legend->e + legend->l + 1, legend->y0 + legend->th + legend->o + 1));
    int inLegend = 0;
    int elsewhere = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != rendered.pixel(x, y))
                ++(legendBox.contains(x, y) ? inLegend : elsewhere);
    std::cout << "e2e: " << ShapeName(shape) << ": the pane differs from orvtool render --atlas in " << elsewhere + inLegend
              << " of " << shown.width() * shown.height() << " pixels, " << inLegend << " of them in the scale legend's box"
              << '\n';
    EXPECT_EQ(elsewhere, 0) << "pixels outside the scale legend differ";
    if (elsewhere != 0) {
        const QString folder = QStringLiteral(ORVANE_E2E_GRAB_DIR) + QStringLiteral("/31-pane-against-render-");
        shown.save(folder + QString::fromLatin1(ShapeName(shape)) + QStringLiteral("-pane.png"));
        rendered.save(folder + QString::fromLatin1(ShapeName(shape)) + QStringLiteral("-orvtool.png"));
    }
    EXPECT_LT(inLegend, legendBox.width() * legendBox.height());
    ASSERT_TRUE(window.close());
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, EndToEndShapes, ::testing::Values(msSpherical, msCartesian, msMercator),
                         [](const ::testing::TestParamInfo<TMapShape>& info) { return ShapeName(info.param); });

}  // namespace
}  // namespace orvane::atlas
