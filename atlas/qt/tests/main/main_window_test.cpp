// The main window with a scripted atlas and Explorer: the save question before every command
// that discards the atlas, opening files, one import per atlas, the recent files, the time
// slider's wiring, the state kept between runs, the new-atlas tasks, the command line, the
// commands of other parts, the error guard, help and the update check.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/program/main_window_texts.h"
#include "atlas/core/program/program_info.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/controls/header_panel.h"
#include "atlas/qt/controls/side_bar_splitter.h"
#include "atlas/qt/controls/time_slider.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/main/map_item_list_frame.h"
#include "atlas/qt/main/new_atlas_dialog.h"
#include "atlas/qt/main/program_help.h"
#include "atlas/qt/main/program_hooks.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/options/atlas_options_dialog.h"
#include "atlas/qt/tests/window_test_support.h"
#include "atlas/qt/ui/file_dialog_service.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/windows/options_dialog.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/map_point.h"
#include "engine/core/objects/object_source.h"
#include "genealogy/gen_database.h"
#include "places/coordinate_text.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using testing_support::ScopedPreferences;
using testing_support::ScratchFolder;
using window_tests::WhenShown;

// An atlas that records what the window asks of it.
class FakeDocument : public IAtlasDocument {
public:
    // The map item list is built over this fake's own database and the map's globe. The database
    // member is declared before mapItems, so it is constructed first and outlives the list during
    // destruction.
    explicit FakeDocument(TfrmMap& map) : mapItems(&database, &map.Globe()) {}

    std::string FileName() const override { return fileName; }
    bool Modified() const override { return modified; }
    bool HasImportedGenealogy() const override { return imported; }
    // Counts every clear, so a test can tell whether a command really discarded the atlas. It also
    // drops the name, the modified and imported flags and all marker sets, as a real new atlas
    // would.
    void Clear() override
    {
        ++clears;
        fileName.clear();
        modified = false;
        imported = false;
        mapItems.Clear();
    }
    // Every attempt is logged, including failed ones. A failed load keeps whatever name the fake
    // already had. So an empty name after a failed open shows that the window cleared the atlas
    // before it tried to load.
    bool LoadFromFile(const fs::path& name) override
    {
        loads.push_back(name.string());
        if (!loadSucceeds)
            return false;
        fileName = name.string();
        return true;
    }
    // An empty path is a plain Save under the current name, so the test expectation {""} means
    // "saved in place". The name and the modified flag change only when saveSucceeds lets the save
    // through.
    bool SaveToFile(const fs::path& name) override
    {
        saves.push_back(name.string());
        if (!saveSucceeds)
            return false;
        if (!name.empty())
            fileName = name.string();
        modified = false;
        return true;
    }
    TOVMapItemList& MapItems() override { return mapItems; }
    genealogy::TGenDatabase* Database() override { return &database; }
    // Recording an import is what turns HasImportedGenealogy true. That flag is what the window
    // checks before it refuses a second genealogy import.
    void RecordImport(const TGenealogyImportRecord& record) override
    {
        importedFile = record.FileName;
        imported = true;
    }
    void MarkModified() override { modified = true; }

    // Public state that tests set before a command and read back afterwards: the name, the flags,
    // and the switches that make loads or saves fail.
    std::string fileName;
    bool modified = false;
    bool imported = false;
    std::string importedFile;
    bool loadSucceeds = true;
    bool saveSucceeds = true;
    int clears = 0;
    // Logs of the paths handed to LoadFromFile and SaveToFile, in call order. A save under the
    // atlas's own name appears as an empty string.
    std::vector<std::string> loads;
    std::vector<std::string> saves;
    genealogy::TGenDatabase database;
    TOVMapItemList mapItems;
};

class FakeExplorer : public IExplorerView {
public:
    // The label is parented to the widget the window passes in, so Qt's parent deletes it. The
    // fake only keeps the pointer to hand back from Widget().
    explicit FakeExplorer(QWidget& parent) : label(new QLabel(QStringLiteral("Explorer"), &parent)) {}
    QWidget* Widget() override { return label; }
    void Reset() override { ++resets; }
    void GoHome() override { ++homes; }
    void GoBack() override {}
    void GoForward() override {}
    bool CanGoBack() const override { return canGoBack; }
    bool CanGoForward() const override { return false; }
    void ShowPlace(const TMarkerPlace&) override { ++places; }
    // Keeps the callback the window registers, so a test can fire it by hand to imitate a change
    // in the Explorer's history.
    void SetHistoryChanged(std::function<void()> changed) override { historyChanged = std::move(changed); }

    QLabel* label;
    int resets = 0;
    int homes = 0;
    int places = 0;
    bool canGoBack = false;
    std::function<void()> historyChanged;
};

// Builds a flexible date holding only a year: month and day are 0 and there is no qualifier. For
// example, Year(1850) gives a marker dated 1850 that the time slider can range over.
genealogy::TFlexDate Year(int year)
{
    genealogy::TFlexDate date;
    date.Date1 = {static_cast<std::int16_t>(year), 0, 0, genealogy::TDateQualifier::None};
    return date;
}


// Each test gets scoped preferences, scripted messages and file dialogs, a scratch folder with two
// small atlas files, and hooks that record what the window asks of the other parts.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() : dialogs(std::make_shared<ScriptedFileDialogs>())
    {
        // The scripted dialog service replaces whatever service was installed. The destructor puts
        // the old service back.
        previousDialogs = InstallFileDialogService(dialogs);
        familyFile = scratch.path() / "Family.orvl";
        otherFile = scratch.path() / "Other.orvl";
        // Both files must exist on disk, because opening a path that does not exist is reported as
        // missing and no load is attempted.
        std::ofstream(familyFile) << "atlas";
        std::ofstream(otherFile) << "atlas";
        // Every genealogy import is counted. The host is then handed to onImport when a test
        // supplied one, so the test can play the wizard's part.
        hooks.ImportGenealogy = [this](QWidget&, const TGenealogyImportHost& host) {
            ++imports;
            if (onImport)
                onImport(host);
        };
        // A file search always "finds" otherFile, which lets the Search command proceed to an open
        // without any dialog.
        hooks.SearchFiles = [this](QWidget&) -> std::optional<fs::path> { return otherFile; };
        hooks.OpenPublisherFile = [this](QWidget&, const fs::path& name) { publisherFiles.push_back(name.string()); };
        hooks.OpenUrl = [this](const QString& address) {
            urls.push_back(address.toStdString());
            return true;
        };
    }
    // The window is destroyed first, and only then does the previous dialog service come back. The
    // whole life of the window therefore runs under the scripted dialogs.
    ~MainWindowTest() override
    {
        window.reset();
        InstallFileDialogService(previousDialogs);
    }

    // Any earlier window is destroyed before the new one is built. The hooks are copied into the
    // setup here, so a test must change `hooks` before calling this for the change to reach the
    // window.
    TfrmMain& MakeWindow(QStringList arguments = {}, TProgramHelp* help = nullptr)
    {
        window.reset();
        TMainWindowSetup setup;
        // The window owns the fake atlas through the returned unique_ptr. The fixture keeps only a
        // raw pointer, which is valid while this window lives.
        setup.MakeDocument = [this](TfrmMap& map) {
            auto made = std::make_unique<FakeDocument>(map);
            document = made.get();
            return made;
        };
        // The Explorer factory receives the parent widget and the atlas. The fake ignores the
        // atlas and records itself in `explorer`.
        setup.MakeExplorer = [this](QWidget& parent, IAtlasDocument&) {
            auto made = std::make_unique<FakeExplorer>(parent);
            explorer = made.get();
            return made;
        };
        setup.Hooks = hooks;
        setup.Arguments = std::move(arguments);
        setup.Help = help;
        window = std::make_unique<TfrmMain>(std::move(setup));
        return *window;
    }

    // A modified atlas named after the family file.
    void ModifiedNamedAtlas()
    {
        // Named after an existing file and modified: this is the case where the save question
        // names the file and Yes saves in place without a Save As dialog.
        document->fileName = familyFile.string();
        document->modified = true;
    }

    // A visible place set whose markers carry the years.
    TOVPlaceMarkers& AddPlaceSet(const std::vector<int>& years)
    {
        auto& set = document->mapItems.AddItem<TOVPlaceMarkers>();
        for (const int year : years) {
            auto marker = std::make_unique<TPlaceMarker>();
            marker->SetLatitude(51.5);
            marker->SetLongitude(-0.1);
            if (year != 0)
                marker->Date = Year(year);
            set.Add(std::move(marker));
        }
        // The set is rebuilt after all markers are added, so that what the window computes from
        // it, such as the slider's year range, sees the new markers.
        set.Rebuild();
        return set;
    }

    ScopedPreferences preferences;
    // Queues answers for message boxes and records every message asked, with its text, kind and
    // buttons.
    ScopedScriptedMessages messages;
    std::shared_ptr<ScriptedFileDialogs> dialogs;
    std::shared_ptr<FileDialogService> previousDialogs;
    ScratchFolder scratch;
    fs::path familyFile;
    fs::path otherFile;
    TMainWindowHooks hooks;
    int imports = 0;
    std::function<void(const TGenealogyImportHost&)> onImport;
    std::vector<std::string> publisherFiles;
    std::vector<std::string> urls;
    std::unique_ptr<TfrmMain> window;
    FakeDocument* document = nullptr;
    FakeExplorer* explorer = nullptr;
};

// ---- the save question ------------------------------------------------------------------------

enum class Command { New, Open, Close, Search, Recent, Closing };

// One row of the save-question table. goesOn says whether the command is expected to proceed after
// the answer. saves says whether a save under the atlas's own name is expected.
struct SaveQueryCase {
    const char* name;
    Command command;
    MessageButton answer;
    bool goesOn;
    bool saves;
};

// Lets GoogleTest print a case by its name instead of dumping the struct's bytes in failure
// messages.
void PrintTo(const SaveQueryCase& value, std::ostream* out)
{
    *out << value.name;
}

class SaveQuery : public MainWindowTest, public ::testing::WithParamInterface<SaveQueryCase> {};

// For every command that discards the atlas, a modified named atlas must bring up exactly one
// Yes/No/Cancel warning. The command may go on only after Yes or No, and only Yes saves.
TEST_P(SaveQuery, AsksBeforeTheAtlasGoesAndGoesOnOnlyWhenAllowed)
{
    const SaveQueryCase& test = GetParam();
    TfrmMain& main = MakeWindow();
    main.show();
    // Puts one entry in the recent-files menu, so the Recent case has an action at index 0 to
    // trigger.
    main.AddToMRU(otherFile);
    ModifiedNamedAtlas();
    const int clearsBefore = document->clears;
    // The same answer goes to the save question in every case. Only the expectations differ by
    // answer.
    messages->Answer(test.answer);
    bool closed = false;
    switch (test.command) {
    case Command::New:
        // When the command goes on, the New Atlas dialog will appear, and it is rejected so the
        // test does not wait on a modal dialog. After Cancel the dialog never shows, so no handler
        // is queued.
        if (test.goesOn)
            WhenShown<TfrmNewAtlas>(main, [](TfrmNewAtlas& dialog) { dialog.reject(); });
        main.Action("actFileNew")->trigger();
        break;
    case Command::Open:
        // The open dialog's answer is queued in every Open case, but after Cancel the dialog is
        // never reached.
        dialogs->Answer(ToQString(otherFile.string()));
        main.Action("actFileOpen")->trigger();
        break;
    case Command::Close:
        main.Action("actFileClose")->trigger();
        break;
    case Command::Search:
        main.Action("actFileSearch")->trigger();
        break;
    case Command::Recent:
        main.RecentFilesMenu().actions().at(0)->trigger();
        break;
    // close() returns whether the window accepted the close, which stands in for the atlas "going
    // on" here because the fake is not cleared on close.
    case Command::Closing:
        closed = main.close();
        break;
    }
    // Exactly one message is allowed: the save question itself. An error or a second question
    // would raise the count.
    ASSERT_EQ(messages->MessageTexts().size(), 1u);
    EXPECT_EQ(messages->MessageTexts()[0], SaveQueryText(familyFile.string()));
    const MessageRequest& asked = *messages->Requests()[0].Message;
    EXPECT_EQ(asked.Kind, MessageKind::Warning);
    EXPECT_EQ(asked.Buttons, MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    // A clear of the atlas is the sign that a discarding command went on. Closing the window is
    // judged by close()'s result instead.
    if (test.command == Command::Closing)
        EXPECT_EQ(closed, test.goesOn);
    else
        EXPECT_EQ(document->clears > clearsBefore, test.goesOn);
    // A Yes answer must save exactly once with an empty path, meaning in place under familyFile.
    // No and Cancel must save nothing.
    EXPECT_EQ(document->saves, test.saves ? std::vector<std::string>{""} : std::vector<std::string>{});
}

// Crosses the six commands with the three answers, giving 18 cases such as "NewYes", "OpenNo" and
// "ClosingCancel".
std::vector<SaveQueryCase> SaveQueryCases()
{
    std::vector<SaveQueryCase> cases;
    const std::pair<Command, const char*> commands[] = {{Command::New, "New"},       {Command::Open, "Open"},
                                                        {Command::Close, "Close"},   {Command::Search, "Search"},
                                                        {Command::Recent, "Recent"}, {Command::Closing, "Closing"}};
    // The names live in a static vector, so the c_str() pointers stored in the cases stay valid
    // after this function returns. Reserving 32 slots for the 18 names keeps push_back from
    // reallocating and moving earlier strings.
    static std::vector<std::string> names;
    names.reserve(32);
    for (const auto& [command, commandName] : commands) {
        for (const auto& [answer, answerName, goesOn, saves] :
             {std::tuple{MessageButton::Yes, "Yes", true, true}, std::tuple{MessageButton::No, "No", true, false},
              std::tuple{MessageButton::Cancel, "Cancel", false, false}}) {
            names.push_back(std::string(commandName) + answerName);
            cases.push_back({names.back().c_str(), command, answer, goesOn, saves});
        }
    }
    return cases;
}

// The case's own name becomes the test name's suffix, for example
// Commands/SaveQuery.AsksBeforeTheAtlasGoesAndGoesOnOnlyWhenAllowed/OpenCancel.
INSTANTIATE_TEST_SUITE_P(Commands, SaveQuery, ::testing::ValuesIn(SaveQueryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// An unmodified atlas is let go at once, with no question. QuerySave returns true and no message
// request is recorded.
TEST_F(MainWindowTest, AnUnchangedAtlasIsNotAskedAbout)
{
    TfrmMain& main = MakeWindow();
    document->fileName = familyFile.string();
    EXPECT_TRUE(main.QuerySave());
    EXPECT_TRUE(messages->Requests().empty());
}

// An atlas that was never saved has no name, so Yes must run Save As. No answer is queued for the
// file dialog, so that Save As does not complete, and the discarding command must then stop.
TEST_F(MainWindowTest, YesWithACancelledSaveAsLetsNothingGoOn)
{
    TfrmMain& main = MakeWindow();
    main.show();
    document->modified = true;  // never saved: Yes runs Save As
    const int clearsBefore = document->clears;
    messages->Answer(MessageButton::Yes);
    main.Action("actFileClose")->trigger();
    ASSERT_EQ(messages->MessageTexts().size(), 1u);
    // With no file name, the question uses a generic sentence rather than the named text that
    // SaveQueryText builds.
    EXPECT_EQ(messages->MessageTexts()[0], "The atlas has changed.\n\nDo you want to save the changes?");
    ASSERT_EQ(dialogs->Requests().size(), 1u);
    // The dialog Yes brings up is the rename dialog, and it asks before overwriting a file.
    EXPECT_EQ(dialogs->Requests()[0].Title, QStringLiteral("Rename Orvane File"));
    EXPECT_TRUE(dialogs->Requests()[0].OverwritePrompt);
    EXPECT_EQ(document->clears, clearsBefore);
    EXPECT_TRUE(document->modified);

    // Closing the window the same way keeps it open.
    messages->Answer(MessageButton::Yes);
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
}

// A save that fails after Yes must stop the command just as Cancel would. The atlas is not
// cleared, and the open dialog is never shown because the question comes before it.
TEST_F(MainWindowTest, YesWithAFailedSaveLetsNothingGoOn)
{
    TfrmMain& main = MakeWindow();
    ModifiedNamedAtlas();
    document->saveSucceeds = false;
    const int clearsBefore = document->clears;
    messages->Answer(MessageButton::Yes);
    dialogs->Answer(ToQString(otherFile.string()));
    main.Action("actFileOpen")->trigger();
    EXPECT_EQ(document->saves, std::vector<std::string>{""});
    EXPECT_EQ(document->clears, clearsBefore);
    EXPECT_TRUE(dialogs->Requests().empty());  // the open dialog never showed
}

// The window's title and the recent files change only when Save As really saved. A failed save
// leaves the plain "Orvane" caption and an empty recent list.
TEST_F(MainWindowTest, SaveAsNamesTheWindowAndTheRecentFilesOnlyAfterASave)
{
    TfrmMain& main = MakeWindow();
    const fs::path chosen = scratch.path() / "Saved.orvl";
    // The save will fail even though a name is chosen in the dialog.
    document->saveSucceeds = false;
    dialogs->Answer(ToQString(chosen.string()));
    EXPECT_FALSE(main.FileSaveAs());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Orvane"));
    EXPECT_EQ(main.RecentFiles().Count(), 0);

    document->saveSucceeds = true;
    dialogs->Answer(ToQString(chosen.string()));
    EXPECT_TRUE(main.FileSaveAs());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Orvane - Saved.orvl"));
    ASSERT_EQ(main.RecentFiles().Count(), 1);
    EXPECT_EQ(main.RecentFiles().Files()[0], chosen.string());
    EXPECT_EQ(document->saves.back(), chosen.string());

    // Save on a named atlas saves under its name without a dialog.
    EXPECT_TRUE(main.FileSave());
    EXPECT_EQ(document->saves.back(), "");
    EXPECT_EQ(dialogs->Requests().size(), 2u);
}

// ---- opening files ---------------------------------------------------------------------------

TEST_F(MainWindowTest, OpeningAnAtlasResetsTheExplorerHidesTheSliderAndNamesTheWindow)
{
    TfrmMain& main = MakeWindow();
    main.show();
    const int resets = explorer->resets;
    main.OpenDocument(familyFile);
    EXPECT_EQ(document->loads, std::vector<std::string>{familyFile.string()});
    EXPECT_EQ(explorer->resets, resets + 1);
    EXPECT_FALSE(main.TimeSlider().isVisible());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Orvane - Family.orvl"));
    EXPECT_EQ(main.RecentFiles().Files(), std::vector<std::string>{familyFile.string()});
    // Saves a screenshot of the opened window under the given name.
    window_tests::SaveGrab(main, QStringLiteral("main_window_opened"));

    // Closing an unmodified atlas returns the title to the bare program name and asks nothing.
    main.CloseDocument();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Orvane"));
    EXPECT_TRUE(messages->Requests().empty());
}

// A failed load still counts as a use of the file: it goes to the top of the recent list beside
// the earlier file, while the window is left unnamed.
TEST_F(MainWindowTest, AFailedOpenLeavesAnUnnamedWindowAndKeepsTheRecentEntry)
{
    TfrmMain& main = MakeWindow();
    main.OpenDocument(familyFile);
    document->loadSucceeds = false;
    main.OpenDocument(otherFile);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Orvane"));
    // The fake keeps its name on a failed load, so this empty name shows that the window cleared
    // the atlas before trying to load otherFile.
    EXPECT_EQ(document->FileName(), "");
    ASSERT_EQ(main.RecentFiles().Count(), 2);
    EXPECT_EQ(main.RecentFiles().Files()[0], otherFile.string());
}

// A path that does not exist is reported as "Cannot find" plus the path. No load is attempted, and
// the caption and the recent list keep what the earlier open gave them.
TEST_F(MainWindowTest, AMissingFileIsReportedAndTheCaptionStays)
{
    TfrmMain& main = MakeWindow();
    main.OpenDocument(familyFile);
    const fs::path missing = scratch.path() / "Gone.orvl";
    main.OpenDocument(missing);
    EXPECT_EQ(messages->MessageTexts(), std::vector<std::string>{"Cannot find " + missing.string()});
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Orvane - Family.orvl"));
    EXPECT_EQ(document->loads.size(), 1u);
    EXPECT_EQ(main.RecentFiles().Count(), 1);
}

// The upper-case ".ORVM" extension must still be routed to the publisher, as the lower-case
// ".orvm" of the next test is. The atlas is cleared first, but nothing is loaded into it and the
// recent list does not gain the publisher file.
TEST_F(MainWindowTest, PublisherFilesGoToThePublisherWhateverTheirCase)
{
    TfrmMain& main = MakeWindow();
    main.OpenDocument(familyFile);
    const fs::path publisherFile = scratch.path() / "X.ORVM";
    std::ofstream(publisherFile) << "map";
    const int clears = document->clears;
    main.OpenDocument(publisherFile);
    EXPECT_EQ(publisherFiles, std::vector<std::string>{publisherFile.string()});
    EXPECT_EQ(document->clears, clears + 1);  // the atlas was cleared first
    EXPECT_EQ(document->loads.size(), 1u);
    // The caption still names the earlier atlas even though the fake's clear emptied its name.
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Orvane - Family.orvl"));
    EXPECT_EQ(main.RecentFiles().Files(), std::vector<std::string>{familyFile.string()});
}

// With no publisher hook, opening a publisher file gives an error message that contains the file's
// path.
TEST_F(MainWindowTest, WithoutThePublisherAPublisherFileGivesAnErrorNamingIt)
{
    // Changed before MakeWindow, because the hooks are copied into the window when it is made.
    hooks.OpenPublisherFile = nullptr;
    TfrmMain& main = MakeWindow();
    const fs::path publisherFile = scratch.path() / "Map.orvm";
    std::ofstream(publisherFile) << "map";
    main.OpenDocument(publisherFile);
    ASSERT_EQ(messages->MessageTexts().size(), 1u);
    EXPECT_NE(messages->MessageTexts()[0].find(publisherFile.string()), std::string::npos);
    EXPECT_EQ(messages->Requests()[0].Message->Kind, MessageKind::Error);
}

// ---- one import per atlas -------------------------------------------------------------------

TEST_F(MainWindowTest, ASecondImportIsRefused)
{
    TfrmMain& main = MakeWindow();
    document->imported = true;
    main.Action("actImportGenealogy")->trigger();
    EXPECT_EQ(messages->MessageTexts(), std::vector<std::string>{"You have already imported a file."});
    EXPECT_EQ(messages->Requests()[0].Message->Kind, MessageKind::Warning);
    EXPECT_EQ(imports, 0);
    EXPECT_EQ(explorer->homes, 0);

    // Once the flag is cleared, the same command runs the wizard once and then sends the Explorer
    // home once.
    document->imported = false;
    main.Action("actImportGenealogy")->trigger();
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(explorer->homes, 1);
}

// The wizard works on the open atlas only through the host the window gives it: the database
// pointer, recording the import, marking the atlas modified and sending the Explorer home.
TEST_F(MainWindowTest, TheWizardFillsTheOpenAtlasThroughTheWindow)
{
    TfrmMain& main = MakeWindow();
    genealogy::TGenDatabase* filled = nullptr;
    onImport = [&](const TGenealogyImportHost& host) {
        filled = host.Database;
        EXPECT_FALSE(host.AlreadyImported());
        host.RecordImport({"/home/ann/family.ged", 0});
        host.MarkModified();
        host.GoHome();
        // AlreadyImported reflects RecordImport at once, because both reach the same document.
        EXPECT_TRUE(host.AlreadyImported());
    };
    main.Action("actImportGenealogy")->trigger();
    EXPECT_EQ(filled, &document->database);
    EXPECT_EQ(document->importedFile, "/home/ann/family.ged");
    EXPECT_TRUE(document->modified);
    // The count is 2: one trip home by the wizard through the host, and one by the window after
    // the wizard returns.
    EXPECT_EQ(explorer->homes, 2);  // by the wizard, and by the window after it

    // The atlas now records its import: the next one is refused before the wizard.
    main.Action("actImportGenealogy")->trigger();
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(messages->MessageTexts(), std::vector<std::string>{"You have already imported a file."});
}

// The publisher hooks receive the main window as owner. Publishing the map also passes the
// window's own map frame and the atlas's map item list, not copies.
TEST_F(MainWindowTest, ThePublisherCommandsOpenThePublisherOverTheMapAndTheMarkerSets)
{
    int publishers = 0;
    TfrmMap* publishedMap = nullptr;
    const TOVMapItemList* publishedItems = nullptr;
    // Set before MakeWindow so that the window enables the two publisher commands.
    hooks.ShowPublisher = [&](QWidget& owner) {
        EXPECT_EQ(&owner, window.get());
        ++publishers;
    };
    hooks.PublishMap = [&](QWidget&, TfrmMap& map, const TOVMapItemList& items) {
        publishedMap = &map;
        publishedItems = &items;
    };
    TfrmMain& main = MakeWindow();
    ASSERT_TRUE(main.Action("actToolsPublisher")->isEnabled());
    ASSERT_TRUE(main.Action("actFilePublish")->isEnabled());
    main.Action("actToolsPublisher")->trigger();
    main.Action("actFilePublish")->trigger();
    EXPECT_EQ(publishers, 1);
    EXPECT_EQ(publishedMap, &main.Map());
    EXPECT_EQ(publishedItems, &document->mapItems);
}

TEST_F(MainWindowTest, ThePlaceCommandsWorkOnTheOpenAtlasMarkerSets)
{
    // This local counter shadows the fixture's `imports` and counts only place imports.
    int imports = 0;
    bool finish = false;
    const TOVMapItemList* exported = nullptr;
    // The hook's return value tells the window whether the wizard was finished. While it runs, the
    // set it fills must already be the last item of the atlas's list.
    hooks.ImportPlaces = [&](QWidget&, TOVPlaceMarkers& markerSet, const std::function<void()>&) {
        EXPECT_EQ(document->mapItems.IndexOf(&markerSet), document->mapItems.Count() - 1) << "a new set of the atlas";
        ++imports;
        markerSet.SetTitle("Trips");
        markerSet.Add(std::make_unique<TPlaceMarker>());
        return finish;
    };
    hooks.ExportGoogleEarth = [&](QWidget&, const TOVMapItemList& markerSets) { exported = &markerSets; };
    TfrmMain& main = MakeWindow();
    ASSERT_TRUE(main.Action("actImportPlaces")->isEnabled());
    ASSERT_TRUE(main.Action("actExportGoogleEarth")->isEnabled());
    const QAbstractItemModel& shown = *main.MapItemList().View().model();

    // A wizard that was not finished leaves the list as it was.
    main.Action("actImportPlaces")->trigger();
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(document->mapItems.Count(), 0);
    EXPECT_EQ(shown.rowCount(), 0);
    EXPECT_FALSE(document->modified);

    // When the wizard finishes, the set is kept. It shows as one row titled "Trips", marks the
    // atlas modified and enables the edit command.
    finish = true;
    main.Action("actImportPlaces")->trigger();
    EXPECT_EQ(imports, 2);
    ASSERT_EQ(document->mapItems.Count(), 1);
    ASSERT_EQ(shown.rowCount(), 1);
    EXPECT_EQ(shown.index(0, TMapItemListModel::kTitleColumn).data().toString(), QStringLiteral("Trips"));
    EXPECT_TRUE(document->modified);
    EXPECT_TRUE(main.Action("actMapItemEdit")->isEnabled());
    // The Google Earth export receives the atlas's whole list of marker sets.
    main.Action("actExportGoogleEarth")->trigger();
    EXPECT_EQ(exported, &document->mapItems);
}

// With no genealogy wizard supplied, its command starts disabled.
TEST_F(MainWindowTest, TheImportCommandWaitsForTheWizard)
{
    hooks.ImportGenealogy = nullptr;
    TfrmMain& main = MakeWindow();
    EXPECT_FALSE(main.Action("actImportGenealogy")->isEnabled());
}

// ---- recent files ----------------------------------------------------------------------------

TEST_F(MainWindowTest, RecentFilesAreKeptAsMRUAndMissingOnesGoAtStart)
{
    const fs::path gone1 = scratch.path() / "Gone1.orvl";
    const fs::path gone2 = scratch.path() / "Gone2.orvl";
    {
        TfrmMain& main = MakeWindow();
        main.AddToMRU(familyFile);
        main.AddToMRU(gone2);
        main.AddToMRU(gone1);
        main.AddToMRU(otherFile);
        // The trace runs [family] → [gone2, family] → [gone1, gone2, family] → [other, gone1,
        // gone2, family] → [family, other, gone1, gone2]. A re-add moves the entry to the top
        // instead of duplicating it.
        main.AddToMRU(familyFile);  // reopening moves it to the top
        // While this window runs, the menu lists all four paths, including the two missing ones.
        ASSERT_EQ(main.RecentFilesMenu().actions().size(), 4);
        EXPECT_EQ(main.RecentFilesMenu().actions().at(0)->text(), ToQString(familyFile.string()));
        main.show();
        ASSERT_TRUE(main.close());
    }
    std::vector<std::string> stored;
    // Closing the window wrote the full list, missing files included, under the "MRU" key.
    Preferences().LoadStrings("MRU", stored);
    EXPECT_EQ(stored, (std::vector<std::string>{familyFile.string(), otherFile.string(), gone1.string(), gone2.string()}));

    TfrmMain& again = MakeWindow();
    // A new window reads the stored list and drops Gone1 and Gone2, whose files were never
    // created.
    EXPECT_EQ(again.RecentFiles().Files(), (std::vector<std::string>{familyFile.string(), otherFile.string()}));
}

// ---- the time slider ------------------------------------------------------------------------

TEST_F(MainWindowTest, TheSliderCommandFollowsTheVisibleSetsYears)
{
    TfrmMain& main = MakeWindow();
    main.show();
    QAction& command = *main.Action("actViewTimeSlider");
    EXPECT_FALSE(command.isEnabled());  // no set
    EXPECT_FALSE(main.TimeSlider().isVisible());

    TOVPlaceMarkers& undated = AddPlaceSet({0});
    main.UpdateTimeSliderRange();
    // A set whose only marker is undated gives no year at either end, so the command stays
    // disabled.
    EXPECT_FALSE(command.isEnabled());  // open at both ends

    // The two years 1850 and 1900 become the slider's minimum and maximum.
    TOVPlaceMarkers& dated = AddPlaceSet({1850, 1900});
    main.UpdateTimeSliderRange();
    EXPECT_TRUE(command.isEnabled());
    EXPECT_EQ(main.TimeSlider().MinYear(), 1850);
    EXPECT_EQ(main.TimeSlider().MaxYear(), 1900);

    // A range wholly above the old one: the minimum goes first, then the maximum.
    undated.SetVisible(false);
    dated.Clear();
    for (const int year : {1950, 2000}) {
        auto marker = std::make_unique<TPlaceMarker>();
        marker->SetLatitude(40.0);
        marker->SetLongitude(-89.0);
        marker->Date = Year(year);
        dated.Add(std::move(marker));
    }
    dated.Rebuild();
    main.UpdateTimeSliderRange();
    EXPECT_EQ(main.TimeSlider().MinYear(), 1950);
    EXPECT_EQ(main.TimeSlider().MaxYear(), 2000);

    // Shown, the filter is the slider's window; moved, the filter follows; hidden, it opens.
    command.trigger();
    EXPECT_TRUE(main.TimeSlider().isVisible());
    EXPECT_TRUE(command.isChecked());
    TOVMapItemList& list = document->mapItems;
    EXPECT_EQ(list.FilterMinYear, main.TimeSlider().SliderMin());
    EXPECT_EQ(list.FilterMaxYear, main.TimeSlider().SliderMax());
    main.TimeSlider().SetSliderMin(1960);
    main.TimeSlider().SetSliderMax(1970);
    // The test emits the slider's change signal itself with the new window. The filter's following
    // it to 1960–1970 shows that the window acts on this signal.
    emit main.TimeSlider().SliderChange(tsSliderBody, 1960, 1970);
    EXPECT_EQ(list.FilterMinYear, 1960);
    EXPECT_EQ(list.FilterMaxYear, 1970);
    window_tests::SaveGrab(main, QStringLiteral("main_window_time_slider"));
    // Hiding the slider while it plays must stop it and open the filter to the full
    // kOpenMinYear..kOpenMaxYear range.
    main.TimeSlider().Play();
    command.trigger();
    EXPECT_FALSE(main.TimeSlider().isVisible());
    EXPECT_FALSE(main.TimeSlider().Playing());
    EXPECT_EQ(list.FilterMinYear, kOpenMinYear);
    EXPECT_EQ(list.FilterMaxYear, kOpenMaxYear);
}

// Ticking off a set's visibility in the list must update the slider at once. Here that was the
// only dated set, so the command is disabled and the shown slider is hidden.
TEST_F(MainWindowTest, AVisibilityClickInTheListUpdatesTheRangeAtOnce)
{
    TfrmMain& main = MakeWindow();
    main.show();
    AddPlaceSet({1850, 1900});
    main.MapItemList().Refresh();
    main.UpdateTimeSliderRange();
    main.ShowTimeSlider(true);
    ASSERT_TRUE(main.Action("actViewTimeSlider")->isEnabled());

    QTableView& view = main.MapItemList().View();
    // Gives the view time to lay out, so visualRect returns the cell's real position.
    QTest::qWait(10);
    const QRect box = view.visualRect(view.model()->index(0, TMapItemListModel::kVisibleColumn));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_FALSE(document->mapItems.Items(0).Visible());
    EXPECT_FALSE(main.Action("actViewTimeSlider")->isEnabled());
    EXPECT_FALSE(main.TimeSlider().isVisible());

    // A click on the title changes nothing.
    const QRect title = view.visualRect(view.model()->index(0, TMapItemListModel::kTitleColumn));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, title.center());
    EXPECT_FALSE(document->mapItems.Items(0).Visible());
}

// The slider's options button opens the program options on the Time Slider page, and accepting
// redraws the map. Cancelling the options, here reached through the Tools command, redraws
// nothing.
TEST_F(MainWindowTest, TheSlidersOptionsButtonOpensTheTimeSliderPageAndOkRedraws)
{
    TfrmMain& main = MakeWindow();
    int page = -1;
    WhenShown<TfrmOptions>(main, [&page](TfrmOptions& options) {
        // The page is read while the dialog is showing, before accept closes it.
        page = options.PageList()->currentRow();
        options.accept();
    });
    const int redraws = main.MapRedraws();
    emit main.TimeSlider().SliderOptions();
    EXPECT_EQ(page, TfrmOptions::TimeSlider);
    EXPECT_GT(main.MapRedraws(), redraws);

    WhenShown<TfrmOptions>(main, [](TfrmOptions& options) { options.reject(); });
    // The value after the OK in the first part of the test. The rejected dialog must leave the
    // count unchanged.
    const int afterOk = main.MapRedraws();
    main.Action("actToolsProgramOptions")->trigger();
    EXPECT_EQ(main.MapRedraws(), afterOk);
}

// ---- playing the slider over a slow map -----------------------------------------------------

// The slider plays at the default speed, a tick every few milliseconds, over a map whose picture
// takes far longer: a layer of points that take a millisecond each, and a place marker for each
// year from 1850 to 1899 at a longitude of its own, so that every window of one year shows a
// different picture.
class PlayingOverASlowMapTest : public MainWindowTest {
protected:
    // Builds a 900×600 shown window with 50 markers, one per year from 1850 to 1899. Each is
    // placed at longitude -75 + 3 × (year − 1850), so 1850 is at -75 and 1899 at 72. The slider
    // window starts at 1850–1850.
    void SetUp() override
    {
        main = &MakeWindow();
        main->resize(900, 600);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        auto& set = document->mapItems.AddItem<TOVPlaceMarkers>();
        for (int year = 1850; year < 1900; ++year) {
            auto marker = std::make_unique<TPlaceMarker>();
            marker->SetLatitude(20);
            marker->SetLongitude(-75 + 3 * (year - 1850));
            marker->Date = Year(year);
            set.Add(std::move(marker));
        }
        set.Rebuild();
        main->UpdateTimeSliderRange();
        main->ShowTimeSlider(true);
        Slider().SetSliderMin(1850);
        Slider().SetSliderMax(1850);
        // Emitted by hand so that the list's filter also becomes 1850–1850 before any render.
        emit Slider().SliderChange(tsSliderBody, 1850, 1850);

        auto layer = std::make_unique<engine::TGLayer>(&Globe());
        layer->SetName("Slow");
        // The 120 points form two rows: longitudes -60 to -1 from i % 60 and latitudes -30 and -29
        // from i / 60. At 1 ms each, drawing the slow layer takes at least about 120 ms.
        for (int i = 0; i < 120; ++i) {
            engine::TGRef<engine::TGMapPoint> point = engine::MakeInterfaced<engine::TGMapPoint>();
            point->SetCentroid(engine::DegreesToPointLL(-60 + i % 60, -30 + i / 60));
            layer->GetObjectSource().Add(point);
        }
        Globe().RootLayer()->Layers().Add(std::move(layer));
        Globe().Events().OnObjectRender = [](engine::TGLayer& drawn, engine::IGMapPoint&, engine::TGRenderStateSet) {
            if (drawn.GetName() == "Slow")
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        // The window each render begins with is kept beside what the map frame does then.
        auto before = Globe().Events().OnBeforeRender;
        Globe().Events().OnBeforeRender = [this, before] {
            drawnWindows.emplace_back(document->mapItems.FilterMinYear, document->mapItems.FilterMaxYear);
            if (before)
                before();
        };
        // Every window the slider reports, including the ones sent by the play timer, is logged in
        // order.
        QObject::connect(&Slider(), &TTimeSlider::SliderChange, main,
                [this](TTimeSliderPart, int from, int to) { reported.emplace_back(from, to); });
        Globe().Redraw();
        // Waits up to 30 s for the first full picture, so each test starts idle with the 1850
        // window drawn.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Idle(); }, 30000));
    }
    // Stops the play timer and removes the sleeping render handler and any paint handler a test
    // installed, before the window is torn down.
    void TearDown() override
    {
        Slider().Stop();
        Globe().Events().OnObjectRender = nullptr;
        Globe().Events().OnPaint = nullptr;
    }

    engine::TGGlobe& Globe() { return main->Map().Globe(); }
    engine::TGGlobeWidget& Widget() { return main->Map().GlobeWidget(); }
    TTimeSlider& Slider() { return main->TimeSlider(); }
    // Idle means no render is needed, none is running, and the widget has no content change
    // waiting to be shown.
    bool Idle() { return !Globe().NeedsRender() && !Globe().RenderUnderWay() && !Widget().ContentChangeWaiting(); }
    // The picture of the current state, drawn afresh.
    QImage FreshPicture()
    {
        Globe().Redraw();
        Widget().FinishRender();
        return Widget().ShownImage();
    }

    TfrmMain* main = nullptr;
    // The marker sets' window at the beginning of each render, and the windows the slider reported.
    std::vector<std::pair<int, int>> drawnWindows;
    std::vector<std::pair<int, int>> reported;
};

TEST_F(PlayingOverASlowMapTest, NewPicturesKeepComingWhilePlaying)
{
    const std::uint64_t before = Globe().FinishedPictures();
    Slider().Play();
    // The default play speed is a tick every 3 ms, far shorter than the slow layer's drawing time.
    ASSERT_EQ(Slider().PlayInterval(), 3);
    // A tick comes between every two pieces of a picture; playing must not keep the map from
    // ever finishing one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Globe().FinishedPictures() >= before + 3; }, 20000));
    EXPECT_TRUE(Slider().Playing());
    EXPECT_GT(reported.size(), 3U);
}

// Ticks that arrive while a picture is being drawn each move the window and are reported. The
// picture under way finishes with the window it began with, and exactly one more render draws the
// last window.
TEST_F(PlayingOverASlowMapTest, TicksDuringARenderAllMoveTheWindowAndOneMoreRenderDrawsTheLast)
{
    const QImage first = Widget().ShownImage();
    Globe().Redraw();
    // Spins the event loop until the render has actually started, so the play ticks land inside
    // it.
    while (!Globe().RenderUnderWay())
        QCoreApplication::processEvents();
    ASSERT_EQ(drawnWindows.back(), std::make_pair(1850, 1850));
    const std::size_t renders = drawnWindows.size();
    // Playing stops when that picture is finished.
    Globe().Events().OnPaint = [this] { Slider().Stop(); };
    Slider().Play();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Slider().Playing() && Idle(); }, 30000));

    // Many ticks came while the picture was drawn, each moving the window on by a year and
    // reported.
    const std::size_t ticks = reported.size();
    ASSERT_GE(ticks, 3U);
    for (std::size_t i = 0; i < ticks; ++i)
        EXPECT_EQ(reported[i], std::make_pair(1851 + static_cast<int>(i), 1851 + static_cast<int>(i)));
    // The picture under way was finished with the window it began with, and one more render drew
    // the window of the last tick: the marker sets' filter and the picture shown are those.
    EXPECT_EQ(drawnWindows.size(), renders + 1);
    EXPECT_EQ(drawnWindows.back(), reported.back());
    const TOVMapItemList& list = document->mapItems;
    EXPECT_EQ(std::make_pair(list.FilterMinYear, list.FilterMaxYear), reported.back());
    const QImage last = Widget().ShownImage();
    // The shown picture must differ from the starting one, because the marker for the last year
    // lies at a different longitude, and it must equal a fresh render of the current state.
    EXPECT_NE(last, first);
    EXPECT_EQ(last, FreshPicture());
}

// A slider move and a view rotation made during a render are both drawn by a single following
// render, which uses the newest window.
TEST_F(PlayingOverASlowMapTest, AViewChangeDuringARenderIsDrawnNextWithTheNewestWindow)
{
    Globe().Redraw();
    while (!Globe().RenderUnderWay())
        QCoreApplication::processEvents();
    const std::size_t renders = drawnWindows.size();
    const std::uint64_t pictures = Globe().FinishedPictures();
    // A year on while the picture is drawn, then the view turns.
    Slider().MoveSlider(tsSliderBody, 1, true);
    Globe().Projector().SetYRotation(Globe().Projector().YRotation() + 10);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Idle(); }, 30000));
    // The picture under way was finished with the window it began with; one more render drew the
    // new view with the new window.
    EXPECT_EQ(drawnWindows.size(), renders + 1);
    EXPECT_EQ(drawnWindows.back(), std::make_pair(1851, 1851));
    // Two pictures are finished: the one under way and the one for the new window and view.
    EXPECT_EQ(Globe().FinishedPictures(), pictures + 2);
    // The titles were laid out for the projector's current view key, not the one from before the
    // turn.
    EXPECT_EQ(Globe().TitlesView(), Globe().Projector().ViewKey());
    EXPECT_EQ(Widget().ShownImage(), FreshPicture());
}

// ---- state between runs ---------------------------------------------------------------------

TEST_F(MainWindowTest, TheFirstStartIsMaximizedAndLaterOnesComeBackWhereTheyWere)
{
    {
        TfrmMain& first = MakeWindow();
        EXPECT_TRUE(first.windowState().testFlag(Qt::WindowMaximized));
        first.setWindowState(Qt::WindowNoState);
        first.move(40, 50);
        first.resize(700, 500);
        first.show();
        QTest::qWait(20);
        // The side bar splitter's first size, 260, is stored as SideBarWidth. The map items
        // panel's parent splitter gives its first size, 150, as MapItemListHeight.
        first.SideBarSplitter().setSizes({260, 440});
        static_cast<QSplitter*>(first.MapItemsPanel().parentWidget())->setSizes({150, 250});
        ASSERT_TRUE(first.close());
    }
    TvkPreferences& store = Preferences();
    EXPECT_EQ(store.LoadInteger("frmMainLeft", 0), 40);
    EXPECT_EQ(store.LoadInteger("frmMainTop", 0), 50);
    EXPECT_EQ(store.LoadInteger("frmMainWidth", 0), 700);
    EXPECT_EQ(store.LoadInteger("frmMainHeight", 0), 500);
    // The maximized state is stored as the string "false" rather than as a number.
    EXPECT_EQ(store.LoadString("frmMainMax", ""), "false");
    EXPECT_EQ(store.LoadInteger("SideBarWidth", 0), 260);
    EXPECT_EQ(store.LoadInteger("MapItemListHeight", 0), 150);

    TfrmMain& second = MakeWindow();
    EXPECT_FALSE(second.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(QRect(second.pos(), second.size()), QRect(40, 50, 700, 500));
    second.show();
    // Lets the splitters lay out before their sizes are read back.
    QTest::qWait(20);
    EXPECT_EQ(second.SideBarWidth(), 260);
    EXPECT_EQ(second.MapItemListHeight(), 150);
}

// ---- new atlas -------------------------------------------------------------------------------

TEST_F(MainWindowTest, NewAtlasRunsTheGenealogyImportWithoutSendingTheExplorerHome)
{
    TfrmMain& main = MakeWindow();
    main.show();
    bool placesEnabled = true;
    WhenShown<TfrmNewAtlas>(main, [&placesEnabled](TfrmNewAtlas& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create New Orvane"));
        EXPECT_FALSE(dialog.Genealogy()->isChecked());
        // The place task's enabled state is read inside the dialog. The fixture supplies no
        // ImportPlaces hook here, and the test with both tasks shows the box enabled once that
        // hook exists.
        placesEnabled = dialog.PlaceMarkers()->isEnabled();
        window_tests::SaveGrab(dialog, QStringLiteral("new_atlas_dialog"));
        dialog.Genealogy()->setChecked(true);
        dialog.OkButton()->click();
    });
    main.Action("actFileNew")->trigger();
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(explorer->homes, 0);
    EXPECT_FALSE(placesEnabled);  // the place import is not in this build
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Orvane"));
}

// Rejecting the New Atlas dialog runs no task, even with the genealogy box ticked.
TEST_F(MainWindowTest, NewAtlasCancelledRunsNothing)
{
    TfrmMain& main = MakeWindow();
    WhenShown<TfrmNewAtlas>(main, [](TfrmNewAtlas& dialog) {
        dialog.Genealogy()->setChecked(true);
        dialog.reject();
    });
    main.Action("actFileNew")->trigger();
    EXPECT_EQ(imports, 0);
}

// With both boxes ticked, the genealogy import runs first and the place import second. The
// finished place set is kept, shown and marks the atlas modified.
TEST_F(MainWindowTest, NewAtlasWithBothTasksRunsTheGenealogyImportThenThePlaceImport)
{
    std::vector<std::string> ran;
    onImport = [&ran](const TGenealogyImportHost&) { ran.push_back("genealogy"); };
    hooks.ImportPlaces = [&ran](QWidget&, TOVPlaceMarkers& markerSet, const std::function<void()>&) {
        ran.push_back("places");
        markerSet.Add(std::make_unique<TPlaceMarker>());
        return true;
    };
    TfrmMain& main = MakeWindow();
    WhenShown<TfrmNewAtlas>(main, [](TfrmNewAtlas& dialog) {
        EXPECT_TRUE(dialog.PlaceMarkers()->isEnabled());
        dialog.Genealogy()->setChecked(true);
        dialog.PlaceMarkers()->setChecked(true);
        dialog.OkButton()->click();
    });
    main.Action("actFileNew")->trigger();
    EXPECT_EQ(ran, (std::vector<std::string>{"genealogy", "places"}));
    ASSERT_EQ(document->mapItems.Count(), 1);
    EXPECT_EQ(main.MapItemList().View().model()->rowCount(), 1);
    EXPECT_TRUE(document->modified);
    EXPECT_EQ(explorer->homes, 0);
}

// ---- command line ---------------------------------------------------------------------------

TEST_F(MainWindowTest, TheFirstArgumentOpensOnceOnTheFirstShow)
{
    TfrmMain& main = MakeWindow({ToQString(familyFile.string())});
    QApplication::processEvents();
    EXPECT_TRUE(document->loads.empty());
    main.show();
    // QTRY_COMPARE keeps processing events until the load happens, because the open follows the
    // show rather than running inside it.
    QTRY_COMPARE(document->loads.size(), 1u);
    // Hiding and showing again must not open the file a second time.
    main.hide();
    main.show();
    QTest::qWait(20);
    EXPECT_EQ(document->loads.size(), 1u);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Orvane - Family.orvl"));
}

// ---- commands --------------------------------------------------------------------------------

TEST_F(MainWindowTest, CommandsHaveTheirCaptionsShortcutsAndHints)
{
    TfrmMain& main = MakeWindow();
    struct Expected {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        const char* toolTip;
        const char* statusTip;
    };
    const Expected expected[] = {
        {"actFileNew", "&New Atlas...", QKeySequence(Qt::CTRL | Qt::Key_N), "New", "Create a new Orvane File"},
        {"actFileOpen", "&Open Atlas...", QKeySequence(Qt::CTRL | Qt::Key_O), "Open", "Opens an existing Orvane File"},
        {"actFileClose", "&Close Atlas", {}, "Close", "Close the current Orvane File"},
        {"actFileSave", "&Save Atlas", QKeySequence(Qt::CTRL | Qt::Key_S), "Save the current file", "Save the current file"},
        {"actFileSaveAs", "Save As...", {}, "Save File As", "Saves the current file with a new name"},
        {"actFileSearch", "&Search for Files...", {}, "Search", "Search your computer for Orvane Files"},
        {"actFilePublish", "&Publish Map", QKeySequence(Qt::CTRL | Qt::Key_P), nullptr, nullptr},
        {"actZoomIn", "Zoom In", QKeySequence(Qt::ALT | Qt::Key_Up), nullptr, nullptr},
        {"actZoomOut", "Zoom Out", QKeySequence(Qt::ALT | Qt::Key_Down), nullptr, nullptr},
        {"actViewTimeSlider", "&Time Slider", QKeySequence(Qt::CTRL | Qt::Key_T), nullptr, nullptr},
        {"actAddMapItem", "&Add...", QKeySequence(Qt::CTRL | Qt::Key_M), nullptr, nullptr},
        {"actToolsGazetteer", "&Gazetteer...", QKeySequence(Qt::CTRL | Qt::Key_G), nullptr, nullptr},
        {"actExplorerBack", "Back", {}, "Go back to the previous page", "Go back to the previous page"},
        {"actExplorerForward", "Forward", {}, "Go to the next page in the explorer history", nullptr},
        {"actExplorerHome", "Home", {}, "Go to the Family Explorer home page", nullptr},
    };
    for (const Expected& command : expected) {
        SCOPED_TRACE(command.name);
        QAction* action = main.Action(QString::fromUtf8(command.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(command.caption));
        EXPECT_EQ(action->shortcut(), command.shortcut);
        if (command.toolTip != nullptr) {
            EXPECT_EQ(action->toolTip(), QString::fromUtf8(command.toolTip));
        }
        if (command.statusTip != nullptr) {
            EXPECT_EQ(action->statusTip(), QString::fromUtf8(command.statusTip));
        }
    }
    // The toolbar is written as object names with "|" for separators, and must match this exact
    // order.
    QStringList toolbar;
    for (QAction* action : main.ToolBar().actions())
        toolbar << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    EXPECT_EQ(toolbar.join(QLatin1Char(' ')),
              QStringLiteral("actFileNew actFileOpen actFileSave | actFilePublish | actAtlasOptions | actZoomOut "
                             "actZoomIn | actViewTimeSlider | actHelpContents"));
    window_tests::SaveGrab(main, QStringLiteral("main_window_empty"));
}

// Every named command with a shortcut is replaced by a counter. Each key, pressed while the map
// has the focus, must run its command exactly once and must not change the map's view.
TEST_F(MainWindowTest, EveryShortcutReachesItsCommandWhileTheMapHasTheFocus)
{
    TfrmMain& main = MakeWindow();
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QWidget* map = main.Map().GlobeWidget().viewport();
    std::map<QString, int> runs;
    std::vector<QAction*> withShortcuts;
    for (QAction* action : main.findChildren<QAction*>())
        if (!action->shortcut().isEmpty() && !action->objectName().isEmpty()) {
            withShortcuts.push_back(action);
            const QString name = action->objectName();
            main.SetCommand(name, [&runs, name] { ++runs[name]; });
        }
    // At least nine shortcut commands are expected, the table above lists eleven.
    ASSERT_GE(withShortcuts.size(), 9u);
    const engine::TGProjectorViewKey view = main.Map().Globe().Projector().ViewKey();
    for (QAction* action : withShortcuts) {
        SCOPED_TRACE(action->objectName().toStdString());
        // A click on the map gives it the focus, as it does for a person.
        QTest::mouseClick(map, Qt::LeftButton, {}, map->rect().center());
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(focused == map || focused->isAncestorOf(map)) << focused->metaObject()->className();
        // Only the first key combination of each shortcut is pressed.
        const QKeyCombination key = action->shortcut()[0];
        QTest::keyClick(focused, key.key(), key.keyboardModifiers());
        EXPECT_EQ(runs[action->objectName()], 1);
    }
    // The keys went to the commands, none of them to the map.
    EXPECT_EQ(main.Map().Globe().Projector().ViewKey(), view);
}

// Commands whose handlers belong to other parts start disabled, while the window's own commands
// start enabled. Giving a command a handler through SetCommand enables it and runs that handler.
TEST_F(MainWindowTest, OtherPartsCommandsWaitDisabledUntilTheyGetAHandler)
{
    TfrmMain& main = MakeWindow();
    for (const char* name :
         {"actImportPlaces", "actAtlasOptions",
          "actExportGoogleEarth", "actGenealogyPlaceList", "actPersonalPlaceList", "actListsNearbyPlaces",
          "actToolsGazetteer", "actToolsCoordinateConverter", "actToolsDistanceCalculator", "actFilePublish",
          "actToolsPublisher"})
        EXPECT_FALSE(main.Action(QString::fromUtf8(name))->isEnabled()) << name;
    for (const char* name : {"actFileNew", "actFileOpen", "actFileClose", "actFileSave", "actFileSaveAs",
                             "actFileSearch", "actImportGenealogy", "actZoomIn", "actZoomOut",
                             "actToolsProgramOptions", "actHelpCheckUpdates", "actHelpAbout", "actExplorerHome",
                             "actAddMapItem", "actMapItemEdit", "actMapItemDelete", "actMapItemCopy"})
        EXPECT_TRUE(main.Action(QString::fromUtf8(name))->isEnabled()) << name;

    int gazetteer = 0;
    main.SetCommand(QStringLiteral("actToolsGazetteer"), [&gazetteer] { ++gazetteer; });
    EXPECT_TRUE(main.Action(QStringLiteral("actToolsGazetteer"))->isEnabled());
    main.Action(QStringLiteral("actToolsGazetteer"))->trigger();
    EXPECT_EQ(gazetteer, 1);
}

// The Back command follows CanGoBack each time the Explorer reports a history change. Forward
// stays disabled because the fake can never go forward.
TEST_F(MainWindowTest, ExplorerBackFollowsItsHistory)
{
    TfrmMain& main = MakeWindow();
    EXPECT_FALSE(main.Action(QStringLiteral("actExplorerBack"))->isEnabled());
    explorer->canGoBack = true;
    explorer->historyChanged();
    EXPECT_TRUE(main.Action(QStringLiteral("actExplorerBack"))->isEnabled());
    EXPECT_FALSE(main.Action(QStringLiteral("actExplorerForward"))->isEnabled());
}

// XDG_DATA_HOME is pointed at the scratch folder for this test, so anything written under the user
// data folder lands there. The old value is put back, or the variable removed, at the end.
TEST_F(MainWindowTest, AtlasOptionsRestylesTheMapAndMarksTheAtlasModified)
{
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string previousDataHome = previous ? previous : "";
    setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    TfrmMain& main = MakeWindow();
    AddAtlasOptionsCommand(main);
    QAction* command = main.Action(QStringLiteral("actAtlasOptions"));
    ASSERT_TRUE(command->isEnabled());
    constexpr engine::TColor red = engine::MakeColor(255, 0, 0);
    // The dialog's water colour is set to red in its working options, and then its OK button is
    // clicked.
    window_tests::WhenShown<TfrmAtlasOptions>([](TfrmAtlasOptions& dialog) {
        dialog.WorkingOptions().Colors.Set(TAtlasColors::kWater, red);
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    command->trigger();
    // Accepting restyles the map with the new colour and marks the atlas modified.
    EXPECT_EQ(main.Map().Options().Colors.Water(), red);
    EXPECT_TRUE(document->modified);
    if (previous)
        setenv("XDG_DATA_HOME", previousDataHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// The error guard around commands removes an override cursor left set by a throwing handler and
// shows the exception's text as an error message.
TEST_F(MainWindowTest, AFailingCommandRestoresTheCursorAndShowsItsError)
{
    TfrmMain& main = MakeWindow();
    main.SetCommand(QStringLiteral("actAtlasOptions"), [] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        throw std::runtime_error("The options file is damaged.");
    });
    main.Action(QStringLiteral("actAtlasOptions"))->trigger();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(messages->MessageTexts(), std::vector<std::string>{"The options file is damaged."});
    EXPECT_EQ(messages->Requests()[0].Message->Kind, MessageKind::Error);
}

// With no web site in the preferences, both web commands show kNoWebSiteMessage as information and
// open nothing. The test is skipped when the program itself names a site.
TEST_F(MainWindowTest, WithoutAWebSiteTheWebCommandsSaySoAndOpenNothing)
{
    Preferences().WebSite.clear();
    if (!ProgramWebSite().empty())
        GTEST_SKIP() << "this build names a web site: " << ProgramWebSite();
    TfrmMain& main = MakeWindow();
    main.Action(QStringLiteral("actHelpCheckUpdates"))->trigger();
    main.Action(QStringLiteral("actHelpWebSite"))->trigger();
    EXPECT_TRUE(urls.empty());
    EXPECT_EQ(messages->MessageTexts(), (std::vector<std::string>(2, std::string(kNoWebSiteMessage))));
    EXPECT_EQ(messages->Requests()[0].Message->Kind, MessageKind::Information);
}

// The site set in the preferences ends in a slash, but both addresses expected here begin without
// it. The update check adds the product and the encoded file version as a query.
TEST_F(MainWindowTest, CheckForUpdatesSendsTheEncodedVersionToTheSetWebSite)
{
    Preferences().WebSite = "https://orvane.example.org/";
    TfrmMain& main = MakeWindow();
    main.Action(QStringLiteral("actHelpCheckUpdates"))->trigger();
    main.Action(QStringLiteral("actHelpWebSite"))->trigger();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], UpdateCheckAddress("https://orvane.example.org", ProgramInfo().FileVersion));
    EXPECT_EQ(urls[0].rfind("https://orvane.example.org/updates?product=OV&version=", 0), 0u);
    EXPECT_EQ(urls[1], "https://orvane.example.org");
    EXPECT_TRUE(messages->MessageTexts().empty());
}

// Context help opens the page for the part that has the focus, taken from the help folder given to
// TProgramHelp. Contents asks for index.html, and because that file does not exist it opens
// nothing and reports a message naming it.
TEST_F(MainWindowTest, HelpOpensTheFocusedPartsPageAndReportsAMissingOne)
{
    fs::create_directories(scratch.path() / "help");
    // The only page in the help folder, and the one context help must open while the map's globe
    // widget has the focus.
    std::ofstream(scratch.path() / "help" / "1080.html") << "<p>map</p>";
    std::vector<QUrl> opened;
    TProgramHelp help(scratch.path() / "help", [&opened](const QUrl& page) {
        opened.push_back(page);
        return true;
    });
    TfrmMain& main = MakeWindow({}, &help);
    main.show();
    // Makes the window active, so the focus set next is the application's focus widget that
    // context help reads.
    QApplication::setActiveWindow(&main);
    main.Map().GlobeWidget().setFocus();
    main.ShowContextHelp();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile().toStdString(), (scratch.path() / "help" / "1080.html").string());

    main.Action(QStringLiteral("actHelpContents"))->trigger();  // no index.html
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(messages->MessageTexts().size(), 1u);
    EXPECT_NE(messages->MessageTexts()[0].find("index.html"), std::string::npos);
}

// ---- the marker-set list ----------------------------------------------------------------------

TEST_F(MainWindowTest, TheMarkerSetListShowsUntitledSetsAndTheirSymbols)
{
    TfrmMain& main = MakeWindow();
    main.show();
    TOVPlaceMarkers& untitled = AddPlaceSet({1850});
    // Only the first set gets a red triangle, so the colour test below can tell its preview apart.
    untitled.SymbolArtist().FillColor = engine::clRed;
    untitled.SymbolArtist().Shape = ssTriangle;
    TOVPlaceMarkers& smith = AddPlaceSet({1900});
    smith.SetTitle("Smith");
    main.MapItemList().Refresh();
    const QAbstractItemModel& model = *main.MapItemList().View().model();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("(Untitled)"));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("Smith"));
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Title"));

    // The preview: the symbol's colour in the square at the title cell's left.
    QTest::qWait(20);
    QTableView& view = main.MapItemList().View();
    const QRect cell = view.visualRect(model.index(0, 1));
    const QImage picture = view.viewport()->grab().toImage();
    // The preview square's side is the cell height less 2. For a 22-pixel cell the side is 20, and
    // the sample point is 1 + 13 = 14 pixels right of the cell's left edge.
    const int side = cell.height() - 2;
    const QColor centre = picture.pixelColor(cell.left() + 1 + (side + 6) / 2, cell.center().y());
    EXPECT_GT(centre.red(), 200) << centre.name().toStdString();
    EXPECT_LT(centre.green(), 80) << centre.name().toStdString();
    window_tests::SaveGrab(main.MapItemsPanel(), QStringLiteral("marker_set_list"));
}

// Panels 1 and 2 must fit the longest latitude and longitude texts, built from -88.8888888 and
// -178.8888888, in both formats and both direction styles. Panel 3 must be exactly 100 pixels
// wide.
TEST_F(MainWindowTest, TheStatusBarShowsTheLongestCoordinatesWhole)
{
    TfrmMain& main = MakeWindow();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    for (const int panel : {1, 2}) {
        QLabel& label = main.StatusPanel(panel);
        for (const auto format : {places::CoordinateStringFormat::DegreesMinutesSeconds, places::CoordinateStringFormat::Decimal}) {
            for (const auto direction : {places::CoordinateDirectionFormat::Compass, places::CoordinateDirectionFormat::Sign}) {
                const QString text = QString::fromStdString(panel == 1 ? places::LatitudeToStr(format, direction, -88.8888888, '.')
                                                                       : places::LongitudeToStr(format, direction, -178.8888888, '.'));
                EXPECT_LE(label.fontMetrics().horizontalAdvance(text), label.contentsRect().width())
                    << '"' << text.toStdString() << "\" is clipped in status panel " << panel;
            }
        }
    }
    EXPECT_EQ(main.StatusPanel(3).width(), 100);
}

// The selected set's title must be drawn in the highlighted-text colour straight on the highlight
// fill, with no differently coloured box behind the letters.
TEST_F(MainWindowTest, TheSelectedSetsTitleStandsInTheHighlightedTextOnTheHighlight)
{
    TfrmMain& main = MakeWindow();
    main.show();
    AddPlaceSet({1850}).SetTitle("Smithfield Market");
    AddPlaceSet({1900}).SetTitle("Jones");
    main.MapItemList().Refresh();
    QTableView& view = main.MapItemList().View();
    view.selectRow(0);
    QTest::qWait(20);
    const QModelIndex title = view.model()->index(0, TMapItemListModel::kTitleColumn);
    const QRect cell = view.visualRect(title);
    // Where the delegate writes the title: after the symbol square, vertically centred.
    const int textLeft = cell.left() + 1 + (cell.height() - 2) + 9;
    const QRect text = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter,
                                           view.fontMetrics().boundingRect(QStringLiteral("Smithfield Market")).size(),
                                           QRect(textLeft, cell.top(), cell.right() - textLeft, cell.height()));
    const QImage picture = view.viewport()->grab().toImage();
    // The inactive group's colours are the ones compared. They must differ, or fill and letters
    // could not be told apart.
    const QColor highlight = view.palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor highlightedText = view.palette().color(QPalette::Inactive, QPalette::HighlightedText);
    ASSERT_NE(highlight, highlightedText);
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    int fill = 0;
    int glyphs = 0;
    // A pixel exactly in the highlight colour counts as fill. Any other pixel nearer the text
    // colour than the highlight counts as part of a letter.
    for (int y = text.top(); y <= text.bottom(); ++y) {
        for (int x = text.left(); x <= text.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel == highlight)
                ++fill;
            else if (distance(pixel, highlightedText) < distance(pixel, highlight))
                ++glyphs;  // a letter, or the smoothed edge nearer the letter's colour
        }
    }
    const int area = text.width() * text.height();
    // The letters are drawn in the highlighted text's colour and the fill shows between them: no
    // box of another colour stands behind the title.
    EXPECT_GT(glyphs, area / 10) << glyphs << " of " << area;
    EXPECT_GT(fill, area / 2) << fill << " of " << area;
    window_tests::SaveGrab(main.MapItemsPanel(), QStringLiteral("marker_set_list_selected"));
}

}  // namespace
}  // namespace orvane::atlas

