#pragma once

// The settings hive the program uses on Linux: INI files read and written through QSettings.
//
// The top level of the application <Name>'s settings is the file <config>/<Name>/<Name>.ini,
// where <config> is GetUserConfigFolder() (user_folders.h); its values stand at the file's
// top level (QSettings writes them in its "[General]" section) under the names the program
// gives them ("LatLongStringFormat", "MRUCount", "MRU1", "frmMainLeft", ...). The group "A/B"
// of the application is the group "A/B" of the same file.
//
// The machine's settings are the same file in the first of GetMachineConfigFolders() that has
// it; they are only ever read. An application name that could not be one folder's name (empty,
// "." or "..", or holding a slash or a backslash) cannot be opened.
//
// A damaged or hostile file reads as whatever QSettings can make of it; values that do not read
// as what the program asks for give their defaults (preferences_store.h).

#include "atlas/core/settings/settings_hive.h"

#include <filesystem>
#include <vector>

namespace orvane::atlas {

class IniSettingsHive : public SettingsHive {
public:
    // The folders of user_folders.h as the environment names them now.
    IniSettingsHive();
    // Explicit folders (tests, tools): the user's configuration folder and the machine's list.
    IniSettingsHive(std::filesystem::path userConfigFolder, std::vector<std::filesystem::path> machineConfigFolders);

    std::unique_ptr<SettingsKey> Open(const SettingsName& key, bool machine, SettingsAccess access) override;
    // The user's file of the key.
    std::string Location(const SettingsName& key) const override { return UserFileOf(key).string(); }

    // The file that holds `key` of the user's settings; empty when the key has no file.
    std::filesystem::path UserFileOf(const SettingsName& key) const;

private:
    std::filesystem::path userFolder_;
    std::vector<std::filesystem::path> machineFolders_;
};

}  // namespace orvane::atlas
