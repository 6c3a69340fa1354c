// The program's start-up and end: the registration switches end it without a window, a missing
// gazetteer stops it with its message before any window, and otherwise the main window shows
// over the program's data with the preferences installed until the end.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "atlas/core/globals/global_data.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/globals/globals_module.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/main/program_help.h"
#include "atlas/qt/main/program_startup.h"
#include "atlas/qt/placetools/gazetteer_window.h"
#include "atlas/qt/tests/program_environment.h"

namespace orvane::atlas {
namespace {

// Each test gets a fresh program environment; env is declared first so the references below bind
// to members that already exist.
class ProgramStartup : public ::testing::Test {
protected:
    testing_support::TestProgramEnvironment env{false};
    const TGlobalDataFolders& folders = env.folders;
    const std::shared_ptr<ScriptedMessageService>& messages = env.messages;
    TProgramEnvironment& environment = env.environment;
};

TEST_F(ProgramStartup, RegistrationSwitchesEndAtOnceWithoutAWindow)
{
    // A switch counts with either a slash or a dash before it; a file name is no switch.
    EXPECT_TRUE(IsRegistrationRequest({QStringLiteral("/REGSERVER")}));
    EXPECT_TRUE(IsRegistrationRequest({QStringLiteral("-UNREGSERVER")}));
    EXPECT_FALSE(IsRegistrationRequest({QStringLiteral("Family.orvl")}));
    // Comparing the count of top-level widgets before and after shows RunOrvane made no window.
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    for (const char* argument : {"/REGSERVER", "-UNREGSERVER"}) {
        char name[] = "orvane";
        // argv needs writable chars, so each switch is copied into a string kept alive through the
        // call.
        std::string copy = argument;
        char* argv[] = {name, copy.data(), nullptr};
        // RunOrvane returns 0 for a registration switch.
        EXPECT_EQ(RunOrvane(2, argv), 0) << argument;
    }
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

TEST_F(ProgramStartup, AMissingGazetteerStopsTheProgramBeforeAnyWindow)
{
    {
        // No gazetteer is written in this test, so Start fails.
        TOrvaneProgram program(environment);
        EXPECT_FALSE(program.Start({}));
        EXPECT_EQ(program.MainWindow(), nullptr);
        // Start leaves no globals behind when it fails.
        EXPECT_FALSE(HasGlobals());
        ASSERT_FALSE(messages->MessageTexts().empty());
        // The last message shown is the one for the missing gazetteer.
        EXPECT_EQ(messages->MessageTexts().back(), kMissingPlaceDBMessage);
    }
    // The inner block bounds the program's life; once it is destroyed no preferences remain
    // installed.
    EXPECT_FALSE(HasPreferences());
}

TEST_F(ProgramStartup, TheWindowShowsOverTheProgramsDataAndGoesBeforeIt)
{
    // Writes the gazetteer so Start gets past the check that stopped the program above.
    env.WriteGazetteer();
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
        // The help pages are looked for in the program folder's help subfolder.
        EXPECT_EQ(program.Help()->Folder(), folders.ProgramFolder / "help");
        // A missing base map is reported and the program goes on.
        EXPECT_TRUE(window->Action(QStringLiteral("actFileNew"))->isEnabled());
        // The program's own parts have their commands.
        for (const char* name : {"actImportGenealogy", "actImportPlaces", "actExportGoogleEarth", "actFileSearch",
                                 "actGenealogyPlaceList", "actPersonalPlaceList",
                                 "actListsNearbyPlaces", "actToolsGazetteer", "actToolsCoordinateConverter",
                                 "actToolsDistanceCalculator"})
            EXPECT_TRUE(window->Action(QString::fromUtf8(name))->isEnabled()) << name;
        // The gazetteer is the window's own, hidden until its command shows it and hides it again.
        auto* gazetteer = window->findChild<TfrmGazetteer*>();
        ASSERT_NE(gazetteer, nullptr);
        EXPECT_FALSE(gazetteer->isVisible());
        // The same command shows the gazetteer and then hides it.
        window->Action(QStringLiteral("actToolsGazetteer"))->trigger();
        EXPECT_TRUE(gazetteer->isVisible());
        window->Action(QStringLiteral("actToolsGazetteer"))->trigger();
        EXPECT_FALSE(gazetteer->isVisible());
        // close returns true when the window accepted being closed.
        ASSERT_TRUE(window->close());
    }
    // With the program destroyed at the end of its block, globals and preferences are gone.
    EXPECT_FALSE(HasGlobals());
    EXPECT_FALSE(HasPreferences());
}

TEST_F(ProgramStartup, DamagedSettingsShowTheirErrorBoxesAndTheProgramGoesOn)
{
    env.WriteGazetteer();
    // A single-land-color value that is not a boolean.
    std::ofstream(folders.UserSettingsFolder / "DefaultAtlasOptions.xml")
        << "<options><single-land-color>maybe</single-land-color></options>";
    TOrvaneProgram program(environment);
    ASSERT_TRUE(program.Start({}));
    ASSERT_NE(program.MainWindow(), nullptr);
    // Exactly one message: the damaged value falls back to its default and the program still
    // starts.
    ASSERT_EQ(messages->MessageTexts(),
              std::vector<std::string>{"DefaultAtlasOptions.xml: a value could not be read and was read as its "
                                       "default: \"maybe\" in <single-land-color>"});
    // Requests keeps each message's kind; this one is shown as an error.
    EXPECT_EQ(messages->Requests()[0].Message->Kind, MessageKind::Error);

    // Saving the defaults where they cannot be written shows why and gives false.
    std::filesystem::remove_all(folders.UserSettingsFolder);
    EXPECT_FALSE(modGlobals().SaveDefaultAtlasOptions());
    ASSERT_EQ(messages->MessageTexts().size(), 2u);
    // The second message tells why, starting "Cannot write ".
    EXPECT_TRUE(messages->MessageTexts()[1].starts_with("Cannot write ")) << messages->MessageTexts()[1];
    ASSERT_TRUE(program.MainWindow()->close());
}

}  // namespace
}  // namespace orvane::atlas
