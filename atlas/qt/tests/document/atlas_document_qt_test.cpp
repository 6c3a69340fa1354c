// The atlas document on screen: the four grid sources over a live document, the map frame as the
// document's view, and opening and saving with the progress window and error boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <memory>

#include "atlas/core/document/data_file.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/file_system.h"
#include "atlas/qt/document/atlas_file_commands.h"
#include "atlas/qt/document/data_sources.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/tests/window_test_support.h"
#include "atlas/qt/windows/progress_window.h"
#include "genealogy/gen_reader.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using namespace genealogy;

TFlexDate About(int year)
{
    TFlexDate date;
    date.Date1 = {static_cast<std::int16_t>(year), 0, 0, TDateQualifier::About};
    return date;
}

class AtlasDocumentOnScreen : public ::testing::Test {
protected:
    // Each member is built from the one before it: the view from the frame, the document from the
    // view, the sources from the document. The members must stay declared in this order, and
    // `messages` before them all.
    AtlasDocumentOnScreen() : frame(nullptr, nullptr), view(frame), data(view), sources(data)
    {
        frame.resize(400, 300);
        // The builder adds directly into the document's database.
        TGenReader builder(data.Database());
        TGenEventType* birth = builder.AddEventType(1, "Birth", "");
        TGenEventType* death = builder.AddEventType(2, "Death", "");
        york = builder.AddPlaceWithCoords(1, "York, England", 53.958, -1.0803, false, false);
        // The double space in "John  Henry" comes out single in the grid.
        TGenIndiv* john = builder.AddIndividual(1, "John  Henry", "Smith", TGenSex::Male);
        TGenIndiv* mary = builder.AddIndividual(2, "Mary", "", TGenSex::Female);
        builder.AddIndivEvent(birth, john, About(1850), york, "", "", true, false, false, false);
        // John has a birth year and a death year; Mary has no events, so both her years are 0.
        builder.AddIndivEvent(death, john, About(1910), york, "", "", false, false, true, false);
        (void)mary;
        auto& set = data.MapItems().AddItem<TOVGenealogyMarkers>();
        set.SetTitle("Everyone");
        set.AllPeople = true;
        // The set is rebuilt and the sources refreshed so the grids see the people just added.
        set.Rebuild();
        data.RefreshDataSources();
    }

    ~AtlasDocumentOnScreen() override
    {
        // Each test's temporary folder is removed with the fixture.
        DeleteFolderTree(folder);
    }

    QVariant Cell(QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole)
    {
        return model.data(model.index(row, column), role);
    }

    ScopedScriptedMessages messages;
    TfrmMap frame;
    TMapFrameAtlasView view;
    TData data;
    TDataSources sources;
    TGenPlace* york = nullptr;
    fs::path folder = CreateTempFolder();
};

TEST_F(AtlasDocumentOnScreen, PeopleShowNameAndYearsOfBirthAndDeath)
{
    // Columns: 0 the selection tag, 1 the name, 2 the birth year, 3 the death year.
    TIndivDataSource& people = sources.Individuals();
    ASSERT_EQ(people.rowCount(), 2);
    ASSERT_EQ(people.columnCount(), 4);
    EXPECT_EQ(Cell(people, 0, 1).toString(), "Smith, John Henry");
    EXPECT_EQ(Cell(people, 0, 2).toInt(), 1850);
    EXPECT_EQ(Cell(people, 0, 3).toInt(), 1910);
    // Without surname the separator stays; without birth or death the years are 0.
    EXPECT_EQ(Cell(people, 1, 1).toString(), ", Mary");
    EXPECT_EQ(Cell(people, 1, 2).toInt(), 0);
    EXPECT_EQ(Cell(people, 1, 3).toInt(), 0);

    QTableView table;
    table.setModel(&people);
    table.resize(500, 150);
    table.show();
    window_tests::SaveGrab(table, "atlas_people_source");
}

TEST_F(AtlasDocumentOnScreen, OnlyTheValueTrueSetsATag)
{
    TIndivDataSource& people = sources.Individuals();
    const QModelIndex tag = people.index(0, 0);
    // The values alternate true and not-true, so every call changes the tag. setData reports
    // success each time, but only a bool true sets the tag; "true", 1 and an empty value clear it.
    for (const QVariant& value : {QVariant(true), QVariant(false), QVariant(QStringLiteral("true")), QVariant(1),
                                  QVariant(true), QVariant()}) {
        SCOPED_TRACE(value.toString().toStdString());
        EXPECT_TRUE(people.setData(tag, value, Qt::EditRole));
        const bool want = value.typeId() == QMetaType::Bool && value.toBool();
        EXPECT_EQ(data.Database().Individuals.GetItem(0)->SelectionTag, want);
        EXPECT_EQ(Cell(people, 0, 0).toBool(), want);
    }
    // The check-state role sets the tag too.
    EXPECT_TRUE(people.setData(tag, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(data.Database().Individuals.GetItem(0)->SelectionTag);
    // The name and the years are not written.
    EXPECT_FALSE(people.setData(people.index(0, 1), QStringLiteral("Other"), Qt::EditRole));
    EXPECT_FALSE(people.flags(people.index(0, 1)).testFlag(Qt::ItemIsEditable));

    TEventTypeDataSource& types = sources.EventTypes();
    EXPECT_EQ(Cell(types, 0, 1).toString(), "Birth");
    EXPECT_EQ(Cell(types, 0, 2).toInt(), 1);
    // Row 1 is the Death event type, and column 0 its tag.
    EXPECT_TRUE(types.setData(types.index(1, 0), true, Qt::EditRole));
    EXPECT_TRUE(data.Database().EventTypes.GetItem(1)->SelectionTag);
}

TEST_F(AtlasDocumentOnScreen, PlacesWriteTheStandardizedNameAndCoordinatesBack)
{
    TPlaceDataSource& places = sources.Places();
    ASSERT_EQ(places.columnCount(), 6);
    EXPECT_EQ(Cell(places, 0, 1).toString(), "York, England");
    EXPECT_NEAR(Cell(places, 0, 3).toDouble(), 53.958, 1e-7);
    EXPECT_EQ(Cell(places, 0, 5).toInt(), 2);

    EXPECT_TRUE(places.setData(places.index(0, 2), QStringLiteral("York, North Yorkshire, England"), Qt::EditRole));
    EXPECT_EQ(york->Standardized, "York, North Yorkshire, England");
    EXPECT_TRUE(places.setData(places.index(0, 3), 12.34567891, Qt::EditRole));
    // Coordinates are stored as integers in units of 1e-7 degree: 12.34567891 gives 123456789, and
    // "-2.5" gives -25000000.
    EXPECT_EQ(york->Latitude, 123456789);
    EXPECT_TRUE(places.setData(places.index(0, 4), QStringLiteral("-2.5"), Qt::EditRole));
    EXPECT_EQ(york->Longitude, -25000000);
    // Text that is no number is refused, and the longitude keeps its value.
    EXPECT_FALSE(places.setData(places.index(0, 4), QStringLiteral("west"), Qt::EditRole));
    EXPECT_EQ(york->Longitude, -25000000);
    // The place name and column 5 cannot be written.
    EXPECT_FALSE(places.setData(places.index(0, 1), QStringLiteral("Leeds"), Qt::EditRole));
    EXPECT_FALSE(places.setData(places.index(0, 5), 9, Qt::EditRole));
}

TEST_F(AtlasDocumentOnScreen, MarkerSetsShowAndStoreVisibilityAndATrimmedTitle)
{
    TMapItemDataSource& sets = sources.MapItems();
    ASSERT_EQ(sets.rowCount(), 1);
    EXPECT_EQ(Cell(sets, 0, 1).toString(), "Everyone");
    EXPECT_TRUE(Cell(sets, 0, 0).toBool());
    // The title is stored trimmed of spaces.
    EXPECT_TRUE(sets.setData(sets.index(0, 1), QStringLiteral("  The Smiths  "), Qt::EditRole));
    EXPECT_EQ(data.MapItems().Items(0).Title(), "The Smiths");
    // Any value other than a bool true hides the set, although setData still reports success.
    EXPECT_TRUE(sets.setData(sets.index(0, 0), QStringLiteral("yes"), Qt::EditRole));
    EXPECT_FALSE(data.MapItems().Items(0).Visible());
    EXPECT_TRUE(sets.setData(sets.index(0, 0), true, Qt::EditRole));
    EXPECT_TRUE(data.MapItems().Items(0).Visible());
}

TEST_F(AtlasDocumentOnScreen, TheListsResetWhenTheDocumentChanges)
{
    QSignalSpy peopleReset(&sources.Individuals(), &QAbstractItemModel::modelReset);
    QSignalSpy setsReset(&sources.MapItems(), &QAbstractItemModel::modelReset);
    // Clearing the document resets each source once and leaves them empty.
    data.Clear();
    EXPECT_EQ(peopleReset.count(), 1);
    EXPECT_EQ(setsReset.count(), 1);
    EXPECT_EQ(sources.Individuals().rowCount(), 0);
    EXPECT_EQ(sources.MapItems().rowCount(), 0);
}

TEST_F(AtlasDocumentOnScreen, SavingAndOpeningCarryTheMapFramesView)
{
    frame.Options().Shape = msMercator;
    frame.ApplyOptions();
    frame.Globe().Projector().SetCentralMeridian(12.5);
    // The projection shape and central meridian go into the globe settings bytes; reopening must
    // give identical bytes.
    const std::string saved = frame.GlobeSettingsBytes();
    ASSERT_NE(saved.find("<centralmeridian>12.5</centralmeridian>"), std::string::npos) << saved;
    const fs::path file = folder / "screen.orvl";
    data.Modified = true;
    // Saving clears Modified and restores the cursor.
    ASSERT_TRUE(SaveAtlasFile(data, file, &frame));
    EXPECT_FALSE(data.Modified);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A second frame and document with their own sources, so the open is checked on fresh objects.
    TfrmMap otherFrame(nullptr, nullptr);
    otherFrame.resize(400, 300);
    TMapFrameAtlasView otherView(otherFrame);
    TData other(otherView);
    TDataSources otherSources(other);
    ASSERT_TRUE(OpenAtlasFile(other, file, &otherFrame));
    EXPECT_TRUE(messages->MessageTexts().empty());
    EXPECT_EQ(otherFrame.GlobeSettingsBytes(), saved);
    EXPECT_EQ(otherFrame.Options().Shape, msMercator);
    EXPECT_EQ(otherSources.Individuals().rowCount(), 2);
    EXPECT_EQ(otherSources.MapItems().rowCount(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// What the progress window showed on the screen while it was painted.
class ProgressPaints : public QObject {
public:
    struct Paint {
        QString Status;
        bool Exposed;        // the progress window is on the screen
        bool ParentExposed;  // and the window it stands over
    };
    std::vector<Paint> paints;
    const TfrmProgress* progress = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            // Only paints of the progress window itself are kept, not paints of its child widgets.
            if (auto* window = qobject_cast<TfrmProgress*>(static_cast<QWidget*>(watched)->window());
                window != nullptr && watched == window) {
                progress = window;
                const QWidget* parent = window->parentWidget();
                paints.push_back({window->Status(), window->windowHandle()->isExposed(),
                                  parent != nullptr && parent->window()->windowHandle() != nullptr &&
                                      parent->window()->windowHandle()->isExposed()});
                EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                EXPECT_EQ(window->windowHandle()->transientParent(),
                          parent != nullptr ? parent->window()->windowHandle() : nullptr);
            }
        }
        // Calls the base filter and does not consume the event, so the paint still happens.
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(AtlasDocumentOnScreen, OpeningPaintsTheProgressWindowAtEveryStepOverItsWindow)
{
    const fs::path file = folder / "painted.orvl";
    ASSERT_TRUE(SaveAtlasFile(data, file, &frame));

    // The window is shown and the open starts at once, as on the program's first show.
    TfrmMap shownFrame(nullptr, nullptr);
    shownFrame.resize(400, 300);
    TMapFrameAtlasView shownView(shownFrame);
    TData shown(shownView);
    // The frame is shown so the progress window has an exposed window to stand over.
    shownFrame.show();
    ProgressPaints watcher;
    QApplication::instance()->installEventFilter(&watcher);
    ASSERT_TRUE(OpenAtlasFile(shown, file, &shownFrame));
    QApplication::instance()->removeEventFilter(&watcher);

    std::vector<QString> statuses;
    for (const ProgressPaints::Paint& paint : watcher.paints) {
        EXPECT_TRUE(paint.Exposed);
        EXPECT_TRUE(paint.ParentExposed) << paint.Status.toStdString();
        // Consecutive paints with the same status are kept once.
        if (statuses.empty() || statuses.back() != paint.Status)
            statuses.push_back(paint.Status);
    }
    // Every step of the open reached the screen, in order.
    const std::vector<QString> steps = {"Reading Configuration", "Reading Genealogy", "Reading Map Items",
                                        "Reading Atlas Options", "Placing Map Markers"};
    auto at = statuses.begin();
    for (const QString& step : steps) {
        // Each step is searched after the previous one, so the steps must appear in this order;
        // other statuses may come between them.
        at = std::find(at, statuses.end(), step);
        EXPECT_NE(at, statuses.end()) << step.toStdString() << " was never painted";
    }
    EXPECT_EQ(shown.MapItems().Count(), 1);
}

TEST_F(AtlasDocumentOnScreen, AFileThatIsNoAtlasShowsOneErrorBox)
{
    const fs::path file = folder / "not.orvl";
    // The stream closes at the end of the statement, before the open reads the file.
    std::ofstream(file) << "plain text";
    EXPECT_FALSE(OpenAtlasFile(data, file, &frame));
    // Exactly one error box, naming the file and the reason it could not be read.
    EXPECT_EQ(messages->MessageTexts(), (std::vector<std::string>{"Unable to open " + file.string() +
                                                                  " (not a readable archive: Not a zip archive)"}));
    // A failed open leaves the document without a file name and with no people.
    EXPECT_TRUE(data.FileName.empty());
    EXPECT_EQ(sources.Individuals().rowCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace orvane::atlas
