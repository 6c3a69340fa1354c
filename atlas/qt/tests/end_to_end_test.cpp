// The end-to-end check: the program started through its start-up function, as a person starts
// it, over the test gazetteer and (when the build has made it) the real base map, driven through
// its real window. Screenshots of every step go to <build>/grabs/e2e.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>

#include <fstream>
#include <iostream>

#include "atlas/core/globals/global_data.h"
#include "atlas/core/settings/memory_settings_hive.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/main/program_startup.h"
#include "atlas/qt/map/map_frame.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;

void SaveStepGrab(QWidget& widget, const QString& name)
{
    const QString folder = QStringLiteral(ORVANE_E2E_GRAB_DIR);
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (widget.grab().save(file))
        std::cout << "grab: " << file.toStdString() << '\n';
}

class EndToEnd : public ::testing::Test {
protected:
    EndToEnd() : messages(std::make_shared<ScriptedMessageService>())
    {
        folders.ProgramFolder = scratch.path() / "program";
        folders.PersonalPlacesFolder = scratch.path() / "personal";
        folders.UserSettingsFolder = scratch.path() / "settings";
        for (const fs::path& folder : {folders.ProgramFolder, folders.PersonalPlacesFolder, folders.UserSettingsFolder})
            fs::create_directories(folder);
        const std::vector<std::byte> gazetteer = places::testing::syntheticGazetteer();
        std::ofstream(folders.ProgramFolder / "PlaceDB.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(gazetteer.data()), static_cast<std::streamsize>(gazetteer.size()));
        // The base map is big and built once per build folder: the check uses it where it is.
        const fs::path mapData = fs::path(ORVANE_PROGRAM_DIR) / std::string(kMapDataFileName);
        std::error_code error;
        if (fs::exists(mapData, error))
            fs::create_symlink(mapData, folders.ProgramFolder / std::string(kMapDataFileName), error);
        environment.Hive = std::make_shared<MemorySettingsHive>();
        environment.Messages = messages;
        environment.Folders = folders;
        environment.ShowSplash = false;
        environment.OpenUrl = [](const QString&) { return true; };
    }

    ScratchFolder scratch;
    TGlobalDataFolders folders;
    std::shared_ptr<ScriptedMessageService> messages;
    TProgramEnvironment environment;
};

TEST_F(EndToEnd, TheProgramStartsWithAnEmptyAtlas)
{
    TOrvaneProgram program(environment);
    ASSERT_TRUE(program.Start({}));
    TfrmMain& window = *program.MainWindow();
    window.showNormal();
    window.resize(1000, 720);
    QTest::qWait(50);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orvane"));
    EXPECT_FALSE(window.Action(QStringLiteral("actViewTimeSlider"))->isEnabled());
    EXPECT_TRUE(window.Action(QStringLiteral("actFileOpen"))->isEnabled());
    SaveStepGrab(window, QStringLiteral("00-start"));
    ASSERT_TRUE(window.close());
}

}  // namespace
}  // namespace orvane::atlas
