#pragma once

// Where the installed gazetteer "PlaceDB.dat" is looked for: in "Velquist Shared/PlaceDB" under
// each shared data folder ($XDG_DATA_DIRS, by default /usr/local/share and /usr/share), then in
// the program's own folder.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace orvane::places {

inline constexpr std::string_view kPlaceDBFileName = "PlaceDB.dat";

// The folders in the order they are searched; `programFolder` is the executable's folder.
std::vector<std::filesystem::path> PlaceDBFolders(const std::filesystem::path& programFolder);

// The folder that holds the gazetteer: the first of those folders with a "PlaceDB.dat" in it,
// else the program's folder.
std::filesystem::path GetPlaceDBFolder(const std::filesystem::path& programFolder);

// The first "PlaceDB.dat" that exists in those folders, or nothing.
std::optional<std::filesystem::path> FindPlaceDBFile(const std::filesystem::path& programFolder);

}  // namespace orvane::places
