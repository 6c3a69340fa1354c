#pragma once

// The folders the program reads from and writes to, found the way Linux desktops name them
// (the XDG base directories). Texts are UTF-8 as the file system holds them.
//
// The program never writes into its own folder; the user's data folder is where per-user files
// go ("PersonalPlaces.xml", "DefaultAtlasOptions.xml"), each caller falling back to the program
// folder when a getter gives an empty text.

#include <string>
#include <vector>

namespace orvane::atlas {

// The folder of the running program file, ending in "/"; empty when the system cannot say
// (no /proc).
std::string GetProgramFolder();

// The user's application data folder: $XDG_DATA_HOME when it is an absolute path, else
// "~/.local/share" of the user's home folder. No trailing separator; empty when neither the
// variable nor a home folder is known. The folder need not exist yet.
std::string GetUserAppDataFolder();

// The user's state folder (logs, error reports): $XDG_STATE_HOME when it is an absolute path,
// else "~/.local/state". No trailing separator; empty when neither is known.
std::string GetUserStateFolder();

// The application data shared by all users. Linux has no folder that every user may write, so
// this is GetUserAppDataFolder().
std::string GetCommonAppDataFolder();

// The shared files installed for every user: the first absolute entry of $XDG_DATA_DIRS, else
// "/usr/local/share". No trailing separator.
std::string GetCommonFilesFolder();

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// "~/.config". No trailing separator; empty when neither is known.
std::string GetUserConfigFolder();

// The configuration folders shared by all users, most important first: the absolute entries of
// $XDG_CONFIG_DIRS, else "/etc/xdg". No trailing separators.
std::vector<std::string> GetMachineConfigFolders();

}  // namespace orvane::atlas
