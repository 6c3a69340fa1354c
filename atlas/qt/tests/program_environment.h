#pragma once

// The program's start-up environment for tests, in a private scratch folder: the program, personal
// places and settings folders, the shared test gazetteer as the program's PlaceDB.dat (and the
// base map a build has made, linked in when given and present), settings in memory, scripted
// message boxes, no splash, and web addresses collected instead of opened.

#include <QString>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "atlas/core/globals/global_data.h"
#include "atlas/core/settings/memory_settings_hive.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/main/program_startup.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::atlas::testing_support {

class TestProgramEnvironment {
public:
    // `builtMapData`: the base map file of the build, linked into the program folder when it exists.
    explicit TestProgramEnvironment(bool withGazetteer = true, const std::filesystem::path& builtMapData = {})
        : messages(std::make_shared<ScriptedMessageService>())
    {
        namespace fs = std::filesystem;
        folders.ProgramFolder = scratch.path() / "program";
        folders.PersonalPlacesFolder = scratch.path() / "personal";
        folders.UserSettingsFolder = scratch.path() / "settings";
        for (const fs::path& folder : {folders.ProgramFolder, folders.PersonalPlacesFolder, folders.UserSettingsFolder})
            fs::create_directories(folder);
        if (withGazetteer)
            WriteGazetteer();
        std::error_code error;
        if (!builtMapData.empty() && fs::exists(builtMapData, error))
            fs::create_symlink(builtMapData, folders.ProgramFolder / std::string(kMapDataFileName), error);
        environment.Hive = std::make_shared<MemorySettingsHive>();
        environment.Messages = messages;
        environment.Folders = folders;
        environment.ShowSplash = false;
        environment.OpenUrl = [this](const QString& address) {
            openedUrls.push_back(address.toStdString());
            return true;
        };
    }

    TestProgramEnvironment(const TestProgramEnvironment&) = delete;
    TestProgramEnvironment& operator=(const TestProgramEnvironment&) = delete;

    std::filesystem::path PlaceDB() const { return folders.ProgramFolder / "PlaceDB.dat"; }

    void WriteGazetteer() const
    {
        const std::vector<std::byte> bytes = places::testing::syntheticGazetteer();
        std::ofstream(PlaceDB(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    ScratchFolder scratch;
    TGlobalDataFolders folders;
    std::shared_ptr<ScriptedMessageService> messages;
    TProgramEnvironment environment;
    std::vector<std::string> openedUrls;
};

}  // namespace orvane::atlas::testing_support
