#pragma once

// The settings hive the program uses on Linux: INI files read and written through QSettings.
//
// A key "\Software\<Name>" of the user's settings is the file <config>/<Name>/<Name>.ini, where
// <config> is GetUserConfigFolder() (user_folders.h); its values stand at the file's
// top level (QSettings writes them in its "[General]" section) under the names the program
// gives them ("LatLongStringFormat", "MRUCount", "MRU1", "frmMainLeft", ...). A deeper key
// "\Software\<Name>\<A>\<B>" is the group "A/B" of the same file.
//
// The machine's settings are the same file in the first of GetMachineConfigFolders() that has
// it; they are only ever read. Keys that do not begin with "\Software\<Name>"
// cannot be opened.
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

    std::unique_ptr<SettingsKey> Open(std::string_view key, bool machine, SettingsAccess access) override;
    // The user's file of the key.
    std::string Location(std::string_view key) const override { return UserFileOf(key).string(); }

    // The file that holds `key` of the user's settings; empty when the key has no file.
    std::filesystem::path UserFileOf(std::string_view key) const;

private:
    std::filesystem::path userFolder_;
    std::vector<std::filesystem::path> machineFolders_;
};

}  // namespace orvane::atlas
