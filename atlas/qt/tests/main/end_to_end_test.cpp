// The end-to-end check: the program started through its start-up function, as a person starts
// it, over the test gazetteer and (when the build has made it) the real base map, driven through
// its real window. A genealogy file becomes an atlas as scripts/run.sh makes it (orvtool
// atlas-new), opens on the command line and shows its people on the globe and in the Family
// Explorer; then the same file comes in through Import > Genealogy. The map's look changes through
// Atlas Options and a colour scheme, and places come in through Import > Places and Add Marker
// Set. Screenshots of every step go to <build>/grabs/e2e.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "atlas/core/labels/ov_label_renderer.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/qt/controls/color_edit.h"
#include "atlas/qt/controls/time_slider.h"
#include "atlas/qt/editors/action_dialog.h"
#include "atlas/qt/editors/map_item_editors.h"
#include "atlas/qt/explorer/explorer_frame.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/import/import_genealogy.h"
#include "atlas/qt/import/import_places.h"
#include "atlas/qt/main/explorer_view.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/main/map_item_list_frame.h"
#include "atlas/qt/main/program_startup.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/tests/main/end_to_end_grab.h"
#include "atlas/qt/options/atlas_options_dialog.h"
#include "atlas/qt/placetools/gazetteer_window.h"
#include "atlas/qt/selection/selection_frames.h"
#include "atlas/qt/tests/program_environment.h"
#include "atlas/qt/tests/window_test_support.h"
#include "atlas/qt/ui/file_dialog_service.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/wizard/wizard_window.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/qt/qt_color.h"
#include "engine/qt/qt_renderer.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_items.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using enum TvkWizardButtonKind;
using window_tests::WhenShown;

const fs::path kFamilyFile = fs::path(ORVANE_SOURCE_DIR) / "atlas/qt/tests/data/e2e_family.ged";

struct TPlaceOnMap {
    const char* Name;
    double Latitude;
    double Longitude;
};
// Two places the gazetteer finds for the fixture, and where a place without coordinates would fall.
constexpr TPlaceOnMap kChicago{"Chicago, Cook, Illinois, USA", 41.85, -87.65};
constexpr TPlaceOnMap kStLouis{"St. Louis, Missouri, USA", 38.62727, -90.19789};
constexpr TPlaceOnMap kNullIsland{"", 0, 0};
// A place of the place fixture, and open sea away from the graticule's lines.
constexpr TPlaceOnMap kLondon{"London", 51.5, -0.12};
constexpr TPlaceOnMap kMidAtlantic{"", 33.3, -41.7};
const fs::path kPlacesFixture = fs::path(ORVANE_SOURCE_DIR) / "atlas/core/tests/data/places.csv";

// Runs orvtool and gives what it printed; a failure fails the test.
std::string RunOrvtool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(ORVANE_ORVTOOL), arguments);
    const bool finished = tool.waitForFinished(120000);
    EXPECT_TRUE(finished) << "orvtool " << arguments.join(' ').toStdString();
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput().toStdString();
}

// "name N" lines (names may hold blanks) as a map.
std::map<std::string, int> Counts(const std::string& printed)
{
    std::map<std::string, int> counts;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t blank = line.rfind(' ');
        if (blank != std::string::npos)
            counts[line.substr(0, blank)] = std::atoi(line.c_str() + blank + 1);
    }
    return counts;
}


class EndToEnd : public ::testing::Test {
protected:
    EndToEnd() : program(env.environment) {}

    // The atlas scripts/run.sh makes of the fixture.
    fs::path MakeAtlas()
    {
        const fs::path atlas = env.scratch.path() / "e2e_family.orvl";
        RunOrvtool({QStringLiteral("atlas-new"), QStringLiteral("--genealogy"), ToQString(kFamilyFile.string()),
                    QStringLiteral("--placedb"), ToQString(env.PlaceDB().string()), QStringLiteral("--out"),
                    ToQString(atlas.string())});
        return atlas;
    }

    TfrmMain& StartWith(const QStringList& arguments)
    {
        EXPECT_TRUE(program.Start(arguments));
        TfrmMain& window = *program.MainWindow();
        window.showNormal();
        window.resize(1100, 760);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return window;
    }

    TfrmExplorer& Explorer() { return dynamic_cast<TExplorerView&>(program.MainWindow()->Explorer()).Frame(); }
    QString Page() { return Explorer().Browser().toPlainText(); }

    // The count on the Explorer's home page in the row of `record`.
    int HomeCount(const QString& record)
    {
        const QRegularExpressionMatch found =
            QRegularExpression(QRegularExpression::escape(record) + QStringLiteral("\\s+(\\d+)")).match(Page());
        return found.hasMatch() ? found.captured(1).toInt() : -1;
    }

    void ExpectHomeMatchesTheGenealogyFile()
    {
        ASSERT_TRUE(Page().startsWith(QStringLiteral("Home"))) << Page().toStdString();
        const std::map<std::string, int> summary =
            Counts(RunOrvtool({QStringLiteral("import"), ToQString(kFamilyFile.string()), QStringLiteral("--summary")}));
        EXPECT_EQ(HomeCount(QStringLiteral("Individuals")), summary.at("individuals"));
        EXPECT_EQ(HomeCount(QStringLiteral("Families")), summary.at("families"));
        EXPECT_EQ(HomeCount(QStringLiteral("Event Types")), summary.at("event types"));
        EXPECT_EQ(HomeCount(QStringLiteral("Events")), summary.at("events"));
        EXPECT_EQ(HomeCount(QStringLiteral("Places")), summary.at("places"));
    }

    // Clicks the link of that text on the Explorer's page, as a person does.
    void FollowLink(const QString& text)
    {
        TExplorerBrowser& browser = Explorer().Browser();
        for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextFragment part = fragment.fragment();
                if (part.charFormat().isAnchor() && part.text() == text) {
                    QTextCursor cursor(browser.document());
                    cursor.setPosition(part.position() + 1);
                    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, browser.cursorRect(cursor).center());
                    return;
                }
            }
        }
        ADD_FAILURE() << "no link " << text.toStdString() << " on " << Page().toStdString();
    }

    // Fails unless the last column of the page's first table, its header included, shows wholly in
    // the Explorer without a sideways scroll.
    void ExpectTheTablesLastColumnShows(const QString& header)
    {
        TExplorerBrowser& browser = Explorer().Browser();
        QTextTable* table = nullptr;
        for (QTextFrame* frame : browser.document()->rootFrame()->childFrames())
            if ((table = qobject_cast<QTextTable*>(frame)))
                break;
        ASSERT_NE(table, nullptr) << Page().toStdString();
        const QTextTableCell last = table->cellAt(0, table->columns() - 1);
        QTextCursor cursor = last.firstCursorPosition();
        cursor.setPosition(last.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        EXPECT_EQ(cursor.selectedText(), header);
        const int shown = browser.viewport()->width();
        EXPECT_EQ(browser.horizontalScrollBar()->maximum(), 0)
            << "the table is " << browser.document()->documentLayout()->frameBoundingRect(table).width()
            << " px wide; the Explorer shows " << shown;
        const QRect headerEnd = browser.cursorRect(last.lastCursorPosition());
        EXPECT_GE(headerEnd.left(), 0);
        EXPECT_LE(headerEnd.right(), shown);
    }

    TfrmMap& Map() { return program.MainWindow()->Map(); }

    // Where a place shows in the map's window; fails when it is on the far side.
    QPoint Screen(const TPlaceOnMap& place)
    {
        engine::TPoint at;
        EXPECT_TRUE(Map().Globe().Projector().PointLLToXY(engine::DegreesToPointLL(place.Longitude, place.Latitude), at))
            << place.Name;
        return {at.X, at.Y};
    }

    QImage Picture()
    {
        Map().Globe().Redraw();
        Map().Globe().Paint();
        return static_cast<engine::TGQtRenderer&>(Map().Globe().Renderer()).Image().copy();
    }

    // Shows the whole world turned so that America and 0°, 0° are both on the near side, as a
    // person would.
    void FaceTheAtlantic()
    {
        engine::TGProjector& projector = Map().Globe().Projector();
        projector.SetScaleFactor(0);
        projector.SetScaleFactor(projector.ScaleFactor() * 0.9);
        projector.SetOrigin({Map().Globe().ClientWidth() / 2, Map().Globe().ClientHeight() / 2});
        Map().Globe().Projector().SetCenterLongitude(-45);
        Map().Globe().Projector().SetCenterLatitude(20);
        Map().Redraw();
    }

    static bool Near(QRgb pixel, const QColor& colour)
    {
        return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40 &&
               std::abs(qBlue(pixel) - colour.blue()) < 40;
    }

    const genealogy::TGenPlace* FindPlace(const std::string& name)
    {
        genealogy::TGenDatabase& database = *program.MainWindow()->Data().Database();
        for (const genealogy::TGenPlace* place : database.Places)
            if (place->GetFullName() == name)
                return place;
        return nullptr;
    }

    testing_support::TestProgramEnvironment env{true, fs::path(ORVANE_PROGRAM_DIR) / std::string(kMapDataFileName)};
    TOrvaneProgram program;
};

TEST_F(EndToEnd, AGenealogyFileOpensAsPeopleOnTheGlobe)
{
    const fs::path atlas = MakeAtlas();
    TfrmMain& window = StartWith({ToQString(atlas.string())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == QStringLiteral("Orvane - e2e_family.orvl"); }, 30000))
        << window.windowTitle().toStdString();
    EXPECT_TRUE(env.messages->MessageTexts().empty());

    // The marker set's symbols at two geocoded places, and nothing where an ungeocoded one would fall.
    ASSERT_EQ(window.Data().MapItems().Count(), 1);
    const auto& set = dynamic_cast<const TOVMarker&>(window.Data().MapItems().Items(0));
    const QColor symbol = engine::ToQColor(set.SymbolArtist().FillColor);
    // The atlas opens on its people: their places are in the map, close together at its scale.
    const QImage opened = Picture();
    const QRect map(QPoint(0, 0), opened.size());
    for (const TPlaceOnMap& place : {kChicago, kStLouis}) {
        EXPECT_TRUE(map.contains(Screen(place))) << place.Name;
        EXPECT_TRUE(Near(opened.pixel(Screen(place)), symbol)) << place.Name;
    }
    EXPECT_GT((Screen(kChicago) - Screen(kStLouis)).manhattanLength(), opened.width() / 8);
    EXPECT_FALSE(window.TimeSlider().isVisible());
    // The window shows the atlas's own view once its map is drawn.
    Map().GlobeWidget().FinishRender();
    EXPECT_EQ(Map().GlobeWidget().ShownImage(), opened);
    SaveStepGrab(window, QStringLiteral("1-open"));

    // The whole world, turned to the Atlantic: a symbol at each place, none where an ungeocoded
    // one would fall.
    FaceTheAtlantic();
    const QImage picture = Picture();
    EXPECT_TRUE(Near(picture.pixel(Screen(kChicago)), symbol)) << "Chicago";
    EXPECT_TRUE(Near(picture.pixel(Screen(kStLouis)), symbol)) << "St. Louis";
    EXPECT_FALSE(Near(picture.pixel(Screen(kNullIsland)), symbol)) << "0, 0";

    // HOME counts what the genealogy file holds; its Individuals list names the family.
    ExpectHomeMatchesTheGenealogyFile();
    FollowLink(QStringLiteral("Individuals"));
    EXPECT_TRUE(Page().startsWith(QStringLiteral("Individuals"))) << Page().toStdString();
    EXPECT_TRUE(Page().contains(QStringLiteral("Kowalski, Walter"))) << Page().toStdString();
    // At the side bar's first width every column shows, the last one too.
    EXPECT_EQ(window.SideBarWidth(), TfrmMain::kDefaultSideBarWidth);
    ExpectTheTablesLastColumnShows(QStringLiteral("Died"));
    SaveStepGrab(window, QStringLiteral("2-individuals"));
    window.Action(QStringLiteral("actExplorerHome"))->trigger();
    FollowLink(QStringLiteral("Families"));
    EXPECT_TRUE(Page().startsWith(QStringLiteral("Families"))) << Page().toStdString();
    ExpectTheTablesLastColumnShows(QStringLiteral("# of Children"));
    window.Action(QStringLiteral("actExplorerHome"))->trigger();

    // A click on a marker shows its place; Back returns home.
    QTest::mouseClick(Map().GlobeWidget().viewport(), Qt::LeftButton, {}, Screen(kChicago));
    // The page names the place by its parts, each a link of its own, and lists what happened there.
    EXPECT_TRUE(Page().startsWith(QStringLiteral("Place: Chicago Cook Illinois USA"))) << Page().toStdString();
    EXPECT_TRUE(Page().contains(QStringLiteral("Walter Kowalski and Edna Marsh"))) << Page().toStdString();
    SaveStepGrab(window, QStringLiteral("3-place"));
    ASSERT_TRUE(window.Action(QStringLiteral("actExplorerBack"))->isEnabled());
    window.Action(QStringLiteral("actExplorerBack"))->trigger();
    EXPECT_TRUE(Page().startsWith(QStringLiteral("Home"))) << Page().toStdString();

    EXPECT_TRUE(window.Action(QStringLiteral("actViewTimeSlider"))->isEnabled());
    window.Action(QStringLiteral("actViewTimeSlider"))->trigger();
    SaveStepGrab(window, QStringLiteral("4-time-slider"));
    ASSERT_TRUE(window.close());
}

// A label on the map answers a click as its symbol does; the view as the atlas was saved comes
// back when it is opened again.
TEST_F(EndToEnd, ALabelOpensItsPlaceAndTheSavedViewComesBack)
{
    const fs::path atlas = MakeAtlas();
    TfrmMain& window = StartWith({ToQString(atlas.string())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == QStringLiteral("Orvane - e2e_family.orvl"); }, 30000));
    Map().GlobeWidget().FinishRender();

    // The first label drawn beside a symbol: a click on its middle opens the symbol's place.
    const auto& labels = dynamic_cast<const TOVLabelRenderer&>(*Map().Globe().LabelRenderer());
    std::optional<QPoint> onLabel;
    for (const TOVLabelLayer& layer : labels.LabelLayers())
        for (const TOVLabelData& label : layer.Labels)
            if (layer.IsSymbolLayer && label.Placement != lpHidden && !onLabel)
                onLabel = QPoint((label.Rect.Left + label.Rect.Right) / 2, (label.Rect.Top + label.Rect.Bottom) / 2);
    ASSERT_TRUE(onLabel) << "no label shows";
    QTest::mouseClick(Map().GlobeWidget().viewport(), Qt::LeftButton, {}, *onLabel);
    EXPECT_TRUE(Page().startsWith(QStringLiteral("Place: "))) << Page().toStdString();
    SaveStepGrab(window, QStringLiteral("21-label-clicked"));

    // Zoomed in and dragged aside, saved, opened again: the same view, the places where they were.
    window.Action(QStringLiteral("actZoomIn"))->trigger();
    Map().Globe().PanBy(60, -25);
    Map().GlobeWidget().FinishRender();
    const std::string saved = Map().GlobeSettingsBytes();
    const QPoint chicago = Screen(kChicago);
    window.Action(QStringLiteral("actFileSave"))->trigger();
    window.Action(QStringLiteral("actFileClose"))->trigger();
    ASSERT_EQ(window.windowTitle(), QStringLiteral("Orvane"));
    window.OpenRecentFile(0);
    ASSERT_EQ(window.windowTitle(), QStringLiteral("Orvane - e2e_family.orvl"));
    QApplication::processEvents();
    EXPECT_EQ(Map().GlobeSettingsBytes(), saved);
    EXPECT_LE((Screen(kChicago) - chicago).manhattanLength(), 2);
    EXPECT_FALSE(window.TimeSlider().isVisible());
    SaveStepGrab(window, QStringLiteral("22-reopened"));

    // With the map focused, Alt+Down is Zoom Out, not a key for the map.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* map = Map().GlobeWidget().viewport();
    QTest::mouseClick(map, Qt::LeftButton, {}, map->rect().center());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    const double scale = Map().Globe().Projector().ScaleFactor();
    const engine::TPoint origin = Map().Globe().Projector().GetOrigin();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_LT(Map().Globe().Projector().ScaleFactor(), scale);
    EXPECT_EQ(Map().Globe().Projector().GetOrigin(), origin);
    ASSERT_TRUE(window.close());
}

// Saves what the screen shows, window frames and all, where there is a screen to take.
void SaveScreenGrab(const QString& name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen != nullptr ? screen->grabWindow(0) : QPixmap();
    if (!shot.isNull() && shot.width() > 1)
        shot.save(QStringLiteral(ORVANE_E2E_GRAB_DIR) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The gazetteer as a person meets it after the runs that crept its title bar above the screen:
// Ctrl+G opens it within the screen with the keyboard in its search, and it keeps its place over
// three rounds of closing and opening in a run and over three runs of the program. The other
// place tools the menus open take the keyboard too. The main window keeps its place over the runs
// as well, also when a run ends with it maximized.
TEST_F(EndToEnd, ToolWindowsOpenOnTheScreenWithTheKeyboardAndKeepTheirPlace)
{
    auto* hive = dynamic_cast<MemorySettingsHive*>(env.environment.Hive.get());
    ASSERT_NE(hive, nullptr);
    hive->SetValue(kProgramSettingsKey, "frmGazetteerLeft", "140");
    hive->SetValue(kProgramSettingsKey, "frmGazetteerTop", "-20");
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    std::optional<QPoint> place;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TOrvaneProgram program(env.environment);
        ASSERT_TRUE(program.Start({}));
        TfrmMain& window = *program.MainWindow();
        // The first run starts maximized, as does one after a run that ended so.
        EXPECT_EQ(window.isMaximized(), run != 2);
        window.showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (run == 1) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isMaximized(); }, 2000));
            QTest::qWait(200);
            window.move(60, 40);
            window.resize(1100, 760);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.pos() == QPoint(60, 40); }, 2000))
            << "main window at " << window.pos().x() << ", " << window.pos().y();
        auto* gazetteer = window.findChild<TfrmGazetteer*>();
        ASSERT_NE(gazetteer, nullptr);
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(gazetteer));
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == gazetteer; }, 5000));
            EXPECT_EQ(QApplication::focusWidget(), gazetteer->PlaceSearch().SearchEdit());
            // What the person types goes to the search, not to the map behind.
            gazetteer->PlaceSearch().SearchEdit()->clear();
            if (QWindow* typedInto = QGuiApplication::focusWindow())
                for (const Qt::Key key : {Qt::Key_L, Qt::Key_O, Qt::Key_N})
                    QTest::keyClick(typedInto, key);
            EXPECT_EQ(gazetteer->PlaceSearch().SearchEdit()->text(), QStringLiteral("lon"));
            // Within the screen: the frame's top (its title bar) is not above it.
            QTest::qWait(100);
            const QRect frame = gazetteer->frameGeometry();
            EXPECT_GE(frame.top(), desktop.top()) << "frame at " << frame.left() << ", " << frame.top();
            EXPECT_EQ(frame.left(), 140);
            if (!place)
                place = gazetteer->pos();
            EXPECT_EQ(gazetteer->pos(), *place);
            if (run == 1 && round == 1)
                SaveScreenGrab(QStringLiteral("40-gazetteer-on-the-screen"));
            QTest::keyClick(gazetteer, Qt::Key_Escape);
            EXPECT_FALSE(gazetteer->isVisible());
            EXPECT_EQ(Preferences().LoadInteger("frmGazetteerTop", -1000), place->y());
        }
        if (run == 1) {
            // The place tools of the menus, modal, each with the keyboard in it.
            for (const char* command : {"actPersonalPlaceList", "actListsNearbyPlaces", "actToolsCoordinateConverter",
                                        "actToolsDistanceCalculator"}) {
                bool shown = false;
                WhenShown<QWidget>(window, [&shown, command](QWidget& tool) {
                    shown = true;
                    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &tool; }, 5000)) << command;
                    const QWidget* focus = QApplication::focusWidget();
                    EXPECT_TRUE(focus != nullptr && tool.isAncestorOf(focus)) << command;
                    tool.close();
                });
                window.Action(QString::fromLatin1(command))->trigger();
                EXPECT_TRUE(shown) << command;
            }
        }
        if (run == 2) {
            window.showMaximized();
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.isMaximized() && window.pos() != QPoint(60, 40); }, 2000));
        }
        ASSERT_TRUE(window.close());
        EXPECT_EQ(Preferences().LoadInteger("frmMainLeft", -1000), 60);
        EXPECT_EQ(Preferences().LoadInteger("frmMainTop", -1000), 40);
    }
}

TEST_F(EndToEnd, ImportingTheGenealogyFileIntoAClosedAtlas)
{
    const fs::path atlas = MakeAtlas();
    TfrmMain& window = StartWith({ToQString(atlas.string())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == QStringLiteral("Orvane - e2e_family.orvl"); }, 30000));
    window.Action(QStringLiteral("actFileClose"))->trigger();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orvane"));
    EXPECT_EQ(HomeCount(QStringLiteral("Individuals")), 0);

    // Import > Genealogy: the wizard page by page, Match Places on the way.
    bool finished = false;
    WhenShown<TfrmImportGenealogy>(window, [&](TfrmImportGenealogy& wizard) {
        TvkWizard& control = *wizard.Wizard();
        SaveStepGrab(wizard, QStringLiteral("5-wizard-welcome"));
        QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
        const QList<QListWidgetItem*> gedcom = wizard.FileTypeList()->findItems(QStringLiteral("GEDCOM File"), Qt::MatchExactly);
        ASSERT_EQ(gedcom.size(), 1);
        QTest::mouseClick(wizard.FileTypeList()->viewport(), Qt::LeftButton, {},
                          wizard.FileTypeList()->visualItemRect(gedcom.first()).center());
        SaveStepGrab(wizard, QStringLiteral("6-wizard-file-type"));
        QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
        ASSERT_EQ(control.ActivePage(), wizard.PageFileName());
        wizard.FileNameEdit()->setText(ToQString(kFamilyFile.string()));
        SaveStepGrab(wizard, QStringLiteral("7-wizard-file-name"));
        WhenShown<TfrmGeocodeMatch>(wizard, [&](TfrmGeocodeMatch& match) {
            SaveStepGrab(wizard, QStringLiteral("8-wizard-geocoding"));
            ASSERT_EQ(match.GetUnmatchedCount(), 2);
            SaveStepGrab(match, QStringLiteral("9-match-places"));
            // Sorted by text: the farm the gazetteer does not know is ignored and remembered;
            // Springfield takes its top hit.
            ASSERT_EQ(match.PlaceList()->item(0)->text(), QStringLiteral("Hollow Creek Farm"));
            ASSERT_TRUE(match.RememberBox()->isChecked());
            QTest::mouseClick(match.IgnoreButton(), Qt::LeftButton);
            ASSERT_EQ(match.PlaceSearch()->SearchEdit()->text(), QStringLiteral("Springfield"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return match.AcceptButton()->isEnabled(); }, 5000));
            QTest::mouseClick(match.AcceptButton(), Qt::LeftButton);
        });
        QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return control.ActivePage() == wizard.PageAddMarker(); }, 30000));
        SaveStepGrab(wizard, QStringLiteral("10-wizard-add-markers"));
        wizard.AddMarkersNo()->setChecked(true);
        QTest::mouseClick(control.Button(bkFinish), Qt::LeftButton);
        finished = true;
    });
    window.Action(QStringLiteral("actImportGenealogy"))->trigger();
    ASSERT_TRUE(finished);

    ExpectHomeMatchesTheGenealogyFile();
    const genealogy::TGenPlace* springfield = FindPlace("Springfield");
    ASSERT_NE(springfield, nullptr);
    EXPECT_TRUE(springfield->IsGeocoded());
    const genealogy::TGenPlace* farm = FindPlace("Hollow Creek Farm");
    ASSERT_NE(farm, nullptr);
    EXPECT_FALSE(farm->IsGeocoded());
    EXPECT_TRUE(window.Data().Modified());
    SaveStepGrab(window, QStringLiteral("11-imported"));

    // One import per atlas.
    const std::size_t messages = env.messages->MessageTexts().size();
    window.Action(QStringLiteral("actImportGenealogy"))->trigger();
    ASSERT_EQ(env.messages->MessageTexts().size(), messages + 1);
    EXPECT_EQ(env.messages->MessageTexts().back(), "You have already imported a file.");

    // Closing asks to save; Yes saves under a new name, and the saved atlas opens again with the
    // accepted place where the wizard put it.
    const fs::path saved = env.scratch.path() / "imported.orvl";
    const auto dialogs = std::make_shared<ScriptedFileDialogs>();
    const std::shared_ptr<FileDialogService> previousDialogs = InstallFileDialogService(dialogs);
    dialogs->Answer(ToQString(saved.string()));
    env.messages->Answer(MessageButton::Yes);
    window.Action(QStringLiteral("actFileClose"))->trigger();
    InstallFileDialogService(previousDialogs);
    EXPECT_EQ(env.messages->MessageTexts().back(), "The atlas has changed.\n\nDo you want to save the changes?");
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(window.RecentFiles().Files().front(), saved.string());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orvane"));
    window.OpenRecentFile(0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orvane - imported.orvl"));
    ASSERT_NE(FindPlace("Springfield"), nullptr);
    EXPECT_TRUE(FindPlace("Springfield")->IsGeocoded());
    EXPECT_EQ(HomeCount(QStringLiteral("Individuals")), 3);
    ASSERT_TRUE(window.close());
}

// The import's last page with "Yes, help me add genealogy markers": the editor adds a set of
// everyone and every event type, whose symbols show on the globe; Copy and Delete act on it.
TEST_F(EndToEnd, ImportingWithMarkersPutsThemOnTheGlobe)
{
    const fs::path atlas = MakeAtlas();
    TfrmMain& window = StartWith({ToQString(atlas.string())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == QStringLiteral("Orvane - e2e_family.orvl"); }, 30000));
    window.Action(QStringLiteral("actFileClose"))->trigger();
    ASSERT_EQ(window.Data().MapItems().Count(), 0);
    // What 0°, 0° shows without markers: the colours of the default-style cycle depend on how many
    // sets were made before, so "no symbol there" is "as before".
    FaceTheAtlantic();
    const QRgb nullIslandBefore = Picture().pixel(Screen(kNullIsland));

    bool edited = false;
    WhenShown<TfrmImportGenealogy>(window, [&](TfrmImportGenealogy& wizard) {
        TvkWizard& control = *wizard.Wizard();
        QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
        const QList<QListWidgetItem*> gedcom = wizard.FileTypeList()->findItems(QStringLiteral("GEDCOM File"), Qt::MatchExactly);
        ASSERT_EQ(gedcom.size(), 1);
        QTest::mouseClick(wizard.FileTypeList()->viewport(), Qt::LeftButton, {},
                          wizard.FileTypeList()->visualItemRect(gedcom.first()).center());
        QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
        wizard.FileNameEdit()->setText(ToQString(kFamilyFile.string()));
        WhenShown<TfrmGeocodeMatch>(wizard, [&](TfrmGeocodeMatch& match) {
            QTest::mouseClick(match.IgnoreButton(), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return match.AcceptButton()->isEnabled(); }, 5000));
            QTest::mouseClick(match.AcceptButton(), Qt::LeftButton);
        });
        QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return control.ActivePage() == wizard.PageAddMarker(); }, 30000));
        wizard.AddMarkersYes()->setChecked(true);
        WhenShown<TfrmEditGenealogyMarkers>(window, [&](TfrmEditGenealogyMarkers& editor) {
            editor.Title().setText(QStringLiteral("Family"));
            // "&Select Group" > "&All Individuals", Yes.
            TfrmSelectPeople& people = editor.People();
            QMenu& menu = people.SelectMenu(TfrmSelectPeople::kSelectTag);
            emit menu.aboutToShow();
            env.messages->Answer(MessageButton::Yes);
            menu.actions().at(TfrmSelectPeople::kAllIndividuals)->trigger();
            const int individuals = static_cast<int>(window.Data().Database()->Individuals.GetCount());
            EXPECT_EQ(people.SelectedLabel().text(), QString::number(individuals) + QStringLiteral(" selected"));
            SaveStepGrab(editor, QStringLiteral("12-editor-people"));
            // "&Events" > "&Select All", Yes.
            editor.Pages().setCurrentIndex(1);
            env.messages->Answer(MessageButton::Yes);
            QTest::mouseClick(&editor.Events().SelectAllButton(), Qt::LeftButton);
            SaveStepGrab(editor, QStringLiteral("13-editor-events"));
            edited = true;
            editor.accept();
        });
        QTest::mouseClick(control.Button(bkFinish), Qt::LeftButton);
    });
    window.Action(QStringLiteral("actImportGenealogy"))->trigger();
    ASSERT_TRUE(edited);

    TOVMapItemList& sets = window.Data().MapItems();
    ASSERT_EQ(sets.Count(), 1);
    const auto& family = dynamic_cast<const TOVGenealogyMarkers&>(sets.Items(0));
    EXPECT_EQ(family.Title(), "Family");
    EXPECT_TRUE(family.AllPeople);
    EXPECT_TRUE(family.AllEventTypes);
    const QColor symbol = engine::ToQColor(family.SymbolArtist().FillColor);
    FaceTheAtlantic();
    const QImage picture = Picture();
    EXPECT_TRUE(Near(picture.pixel(Screen(kChicago)), symbol)) << "Chicago";
    EXPECT_TRUE(Near(picture.pixel(Screen(kStLouis)), symbol)) << "St. Louis";
    EXPECT_EQ(picture.pixel(Screen(kNullIsland)), nullIslandBefore) << "0, 0";
    EXPECT_TRUE(window.Action(QStringLiteral("actViewTimeSlider"))->isEnabled());
    SaveStepGrab(window, QStringLiteral("14-markers-added"));

    // Markers > Copy: a second row in another colour; Markers > Delete with Yes removes it.
    QTableView& list = window.MapItemList().View();
    list.setCurrentIndex(list.model()->index(0, 1));
    window.Action(QStringLiteral("actMapItemCopy"))->trigger();
    ASSERT_EQ(sets.Count(), 2);
    const auto& copy = dynamic_cast<const TOVMarker&>(sets.Items(1));
    EXPECT_EQ(copy.Title(), "Family");
    EXPECT_NE(copy.SymbolArtist().FillColor, family.SymbolArtist().FillColor);
    EXPECT_EQ(list.model()->rowCount(), 2);
    SaveStepGrab(window, QStringLiteral("15-markers-copied"));
    list.setCurrentIndex(list.model()->index(1, 1));
    env.messages->Answer(MessageButton::Yes);
    window.Action(QStringLiteral("actMapItemDelete"))->trigger();
    EXPECT_EQ(env.messages->MessageTexts().back(), "Do you want to delete the map item \"Family\"?");
    EXPECT_EQ(sets.Count(), 1);
    EXPECT_EQ(list.model()->rowCount(), 1);

    env.messages->Answer(MessageButton::No);  // the save question on closing
    ASSERT_TRUE(window.close());
}

// The map's look and the user's own places: View > Atlas Options turns the water red and keeps
// the colours as the scheme "Test", which can be chosen again; File > Import > Places brings in
// the place fixture as a new set whose symbols show on the globe; Add Marker Set adds a place set.
TEST_F(EndToEnd, TheMapsLookAndPlaceSetsChangeTheAtlas)
{
    // Colour schemes go to the user's data folder: a private one.
    const char* previousDataHome = std::getenv("XDG_DATA_HOME");
    const std::string keptDataHome = previousDataHome ? previousDataHome : "";
    setenv("XDG_DATA_HOME", (env.scratch.path() / "data").c_str(), 1);
    struct RestoreDataHome {
        bool had;
        std::string value;
        ~RestoreDataHome()
        {
            if (had)
                setenv("XDG_DATA_HOME", value.c_str(), 1);
            else
                unsetenv("XDG_DATA_HOME");
        }
    } restoreDataHome{previousDataHome != nullptr, keptDataHome};

    const fs::path atlas = MakeAtlas();
    TfrmMain& window = StartWith({ToQString(atlas.string())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == QStringLiteral("Orvane - e2e_family.orvl"); }, 30000));
    ASSERT_FALSE(window.Data().Modified());
    FaceTheAtlantic();
    const QColor red(255, 0, 0);
    ASSERT_FALSE(Near(Picture().pixel(Screen(kMidAtlantic)), red));

    // View > Atlas Options: the water red (the palette's red), saved as the scheme "Test"; another
    // colour clears the choice, choosing "Test" again brings red back and enables "&Delete"; OK.
    bool optionsShown = false;
    WhenShown<TfrmAtlasOptions>(window, [&](TfrmAtlasOptions& dialog) {
        auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("pages"));
        ASSERT_NE(pages, nullptr);
        pages->setCurrentWidget(dialog.findChild<QWidget*>(QStringLiteral("pageColors")));
        auto* water = dialog.findChild<TvkColorEdit*>(QStringLiteral("color_water"));
        auto* schemes = dialog.findChild<QComboBox*>(QStringLiteral("cbxColorScheme"));
        auto* deleteScheme = dialog.findChild<QPushButton*>(QStringLiteral("btnColorSchemeDelete"));
        ASSERT_TRUE(water && schemes && deleteScheme);
        const auto choose = [water](const QColor& colour) {
            water->ShowPalette();
            const std::vector<engine::TColor>& palette = TvkColorEdit::PaletteColors();
            for (std::size_t i = 0; i < palette.size(); ++i)
                if (engine::ToQColor(palette[i]) == colour) {
                    water->Palette()->findChild<QToolButton*>(QStringLiteral("color%1").arg(i))->click();
                    return;
                }
            ADD_FAILURE() << "no such colour in the palette";
        };
        choose(red);
        env.messages->AnswerText("Test");
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnColorSchemeSave")), Qt::LeftButton);
        EXPECT_EQ(schemes->currentText(), QStringLiteral("Test"));
        choose(engine::ToQColor(TvkColorEdit::PaletteColors().front()));
        EXPECT_EQ(schemes->currentIndex(), -1);
        EXPECT_FALSE(deleteScheme->isEnabled());
        schemes->setCurrentIndex(schemes->findText(QStringLiteral("Test")));
        emit schemes->activated(schemes->currentIndex());
        EXPECT_TRUE(deleteScheme->isEnabled());
        EXPECT_EQ(engine::ToQColor(water->Color()), red);
        SaveStepGrab(dialog, QStringLiteral("16-atlas-options-scheme"));
        optionsShown = true;
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    window.Action(QStringLiteral("actAtlasOptions"))->trigger();
    ASSERT_TRUE(optionsShown);
    EXPECT_TRUE(Near(Picture().pixel(Screen(kMidAtlantic)), red)) << "the ocean is red";
    EXPECT_TRUE(window.Data().Modified());
    SaveStepGrab(window, QStringLiteral("17-red-water"));

    // File > Import > Places: the fixture's visible places become a new set drawn on the globe.
    const fs::path placesFile = env.scratch.path() / "places.csv";
    fs::copy_file(kPlacesFixture, placesFile);
    TOVMapItemList& sets = window.Data().MapItems();
    ASSERT_EQ(sets.Count(), 1);
    bool imported = false;
    WhenShown<TfrmImportPlaces>(window, [&](TfrmImportPlaces& wizard) {
        TvkWizard& control = *wizard.Wizard();
        QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
        const QList<QListWidgetItem*> comma =
            wizard.FileTypeList()->findItems(QStringLiteral("Comma-Separated Text File"), Qt::MatchExactly);
        ASSERT_EQ(comma.size(), 1);
        QTest::mouseClick(wizard.FileTypeList()->viewport(), Qt::LeftButton, {},
                          wizard.FileTypeList()->visualItemRect(comma.first()).center());
        QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
        ASSERT_EQ(control.ActivePage(), wizard.PageFileName());
        wizard.FileNameEdit()->setText(ToQString(placesFile.string()));
        QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
        ASSERT_EQ(control.ActivePage(), wizard.PageFields());
        SaveStepGrab(wizard, QStringLiteral("18-place-import-fields"));
        QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
        QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return control.ActivePage() == wizard.PageFinish(); }, 30000));
        imported = true;
        QTest::mouseClick(control.Button(bkFinish), Qt::LeftButton);
    });
    window.Action(QStringLiteral("actImportPlaces"))->trigger();
    ASSERT_TRUE(imported);
    ASSERT_EQ(sets.Count(), 2);
    const auto& places = dynamic_cast<const TOVPlaceMarkers&>(sets.Items(1));
    EXPECT_EQ(places.Title(), "places");
    EXPECT_EQ(places.PlaceCount(), 4);
    QTableView& list = window.MapItemList().View();
    EXPECT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.model()->index(1, TMapItemListModel::kTitleColumn).data().toString(), QStringLiteral("places"));
    const QColor placeSymbol = engine::ToQColor(places.SymbolArtist().FillColor);
    FaceTheAtlantic();
    const QImage picture = Picture();
    EXPECT_TRUE(Near(picture.pixel(Screen(kLondon)), placeSymbol)) << "London";
    SaveStepGrab(window, QStringLiteral("19-places-imported"));

    // Markers > Add, "Place Marker Set": the set's editor, OK with a title adds a third row.
    WhenShown<TfrmAddMapItem>(window, [](TfrmAddMapItem& dialog) {
        ASSERT_TRUE(dialog.Actions().item(TfrmAddMapItem::kPlaceMarkers)->flags() & Qt::ItemIsEnabled);
        dialog.Actions().setCurrentRow(TfrmAddMapItem::kPlaceMarkers);
        SaveStepGrab(dialog, QStringLiteral("20-add-marker-set"));
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    });
    WhenShown<TfrmEditMapItem>(window, [](TfrmEditMapItem& editor) {
        editor.Title().setText(QStringLiteral("Journeys"));
        editor.accept();
    });
    window.Action(QStringLiteral("actAddMapItem"))->trigger();
    ASSERT_EQ(sets.Count(), 3);
    EXPECT_NE(dynamic_cast<const TOVPlaceMarkers*>(&sets.Items(2)), nullptr);
    EXPECT_EQ(list.model()->index(2, TMapItemListModel::kTitleColumn).data().toString(), QStringLiteral("Journeys"));

    env.messages->Answer(MessageButton::No);  // the save question on closing
    ASSERT_TRUE(window.close());
}

}  // namespace
}  // namespace orvane::atlas
