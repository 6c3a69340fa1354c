/*
 * Builds the ordered search list from XDG_DATA_DIRS, or its default when the variable is unset or
 * empty, and then the program folder. The gazetteer lookups take the first folder that holds the
 * file.
 */
#include "places/place_db_location.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

namespace orvane::places {

namespace fs = std::filesystem;

std::vector<fs::path> PlaceDBFolders(const fs::path& programFolder)
{
    const char* variable = std::getenv("XDG_DATA_DIRS");
    const std::string dataDirs = variable != nullptr && *variable != '\0' ? variable : "/usr/local/share:/usr/share";
    std::vector<fs::path> folders;
    std::size_t start = 0;
    // The <= makes an empty entry after a final colon get its own turn. Empty entries give an
    // empty path, which is not absolute and is skipped: "/a::/b" yields only /a and /b.
    while (start <= dataDirs.size()) {
        const std::size_t end = std::min(dataDirs.find(':', start), dataDirs.size());
        const fs::path base = dataDirs.substr(start, end - start);
        // Relative entries are invalid in the variable and would depend on the working folder.
        if (base.is_absolute())
            folders.push_back(base / "Velquist Shared" / "PlaceDB");
        start = end + 1;
    }
    // The program folder comes last, so a shared install is found before it.
    folders.push_back(programFolder);
    return folders;
}

std::optional<fs::path> FindPlaceDBFile(const fs::path& programFolder)
{
    for (const fs::path& folder : PlaceDBFolders(programFolder)) {
        // The error_code overload makes an unreadable folder count as holding no file instead of
        // throwing.
        std::error_code error;
        const fs::path candidate = folder / kPlaceDBFileName;
        if (fs::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

fs::path GetPlaceDBFolder(const fs::path& programFolder)
{
    const auto file = FindPlaceDBFile(programFolder);
    return file ? file->parent_path() : programFolder;
}

}  // namespace orvane::places
