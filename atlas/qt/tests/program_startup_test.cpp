// The program's start-up and end: the registration switches end it without a window, a missing
// gazetteer stops it with its message before any window, and otherwise the main window shows
// over the program's data with the preferences installed until the end.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <fstream>

#include "atlas/core/globals/global_data.h"
#include "atlas/core/settings/memory_settings_hive.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/globals/globals_module.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/main/program_help.h"
#include "atlas/qt/main/program_startup.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;

// Gives each test a scratch folder with program, personal places and settings folders. The
// environment uses in-memory settings, scripted messages and no splash. No PlaceDB.dat exists
// until a test calls WriteGazetteer.
class ProgramStartup : public ::testing::Test {
protected:
    // Made before the body runs so the environment and the test share one service, and the test
    // can read the texts the program showed.
    ProgramStartup() : messages(std::make_shared<ScriptedMessageService>())
    {
        folders.ProgramFolder = scratch.path() / "program";
        folders.PersonalPlacesFolder = scratch.path() / "personal";
        folders.UserSettingsFolder = scratch.path() / "settings";
        for (const fs::path& folder : {folders.ProgramFolder, folders.PersonalPlacesFolder, folders.UserSettingsFolder})
            fs::create_directories(folder);
        // The in-memory hive keeps the preferences off the disk.
        environment.Hive = std::make_shared<MemorySettingsHive>();
        environment.Messages = messages;
        environment.Folders = folders;
        environment.ShowSplash = false;
    }

    void WriteGazetteer()
    {
        const std::vector<std::byte> bytes = places::testing::syntheticGazetteer();
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before Start reads it.
        std::ofstream(folders.ProgramFolder / "PlaceDB.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    ScratchFolder scratch;
    TGlobalDataFolders folders;
    std::shared_ptr<ScriptedMessageService> messages;
    TProgramEnvironment environment;
};

TEST_F(ProgramStartup, RegistrationSwitchesEndAtOnceWithoutAWindow)
{
    // Both the "/" and "-" prefixes count, but a document argument does not.
    EXPECT_TRUE(IsRegistrationRequest({QStringLiteral("/REGSERVER")}));
    EXPECT_TRUE(IsRegistrationRequest({QStringLiteral("-UNREGSERVER")}));
    EXPECT_FALSE(IsRegistrationRequest({QStringLiteral("Family.orvl")}));
    // Any window left behind by RunOrvane would raise this count.
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    for (const char* argument : {"/REGSERVER", "-UNREGSERVER"}) {
        // argv needs writable characters, so the name and the switch are copied into buffers. argc
        // is 2, and the null ends argv.
        char name[] = "orvane";
        std::string copy = argument;
        char* argv[] = {name, copy.data(), nullptr};
        EXPECT_EQ(RunOrvane(2, argv), 0) << argument;
    }
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

TEST_F(ProgramStartup, AMissingGazetteerStopsTheProgramBeforeAnyWindow)
{
    {
        // WriteGazetteer was not called, so the program folder has no PlaceDB.dat.
        TOrvaneProgram program(environment);
        EXPECT_FALSE(program.Start({}));
        EXPECT_EQ(program.MainWindow(), nullptr);
        EXPECT_FALSE(HasGlobals());
        // Asserted first so back() never runs on an empty list.
        ASSERT_FALSE(messages->MessageTexts().empty());
        EXPECT_EQ(messages->MessageTexts().back(), kMissingPlaceDBMessage);
    }
    // Checked after the program is destroyed at the end of the block.
    EXPECT_FALSE(HasPreferences());
}

TEST_F(ProgramStartup, TheWindowShowsOverTheProgramsDataAndGoesBeforeIt)
{
    // With the gazetteer in place, Start can load the program's data.
    WriteGazetteer();
    {
        TOrvaneProgram program(environment);
        ASSERT_TRUE(program.Start({}));
        TfrmMain* window = program.MainWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Orvane"));
        EXPECT_TRUE(HasGlobals());
        EXPECT_TRUE(HasPreferences());
        ASSERT_NE(program.Help(), nullptr);
        // Help is looked for in a "help" subfolder of the program folder.
        EXPECT_EQ(program.Help()->Folder(), folders.ProgramFolder / "help");
        // A missing base map is reported and the program goes on.
        EXPECT_TRUE(window->Action(QStringLiteral("actFileNew"))->isEnabled());
        // The window closes while the program still exists, so the window goes before the
        // program's data does.
        ASSERT_TRUE(window->close());
    }
    // Destroying the program removes both the globals and the preferences.
    EXPECT_FALSE(HasGlobals());
    EXPECT_FALSE(HasPreferences());
}

}  // namespace
}  // namespace orvane::atlas
