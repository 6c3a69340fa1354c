/*
 * Finds the program folder, the user's data folder and the shared data folder from /proc, the XDG
 * variables and the home folder. HOME is taken before the password database. Relative XDG values
 * are skipped, trailing separators are stripped, and an empty text is returned when nothing is
 * known.
 */
#include "atlas/core/util/special_folders.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace orvane::atlas {

namespace fs = std::filesystem;

namespace {

// Unset and empty variables both read as "".
std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "/a/b/" gives "/a/b"; the root stays "/".
std::string WithoutTrailingSeparator(std::string folder)
{
    // The loop leaves at least one character, so "/" and "///" both give "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string HomeFolder()
{
    if (const std::string_view home = Environment("HOME"); !home.empty())
        return std::string(home);
    // sysconf gives -1 when there is no fixed limit, and 16384 bytes are used then.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with found left null when the user has no entry, so both are checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}

}  // namespace

std::string GetProgramFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        return {};
    std::string folder = program.parent_path().string();
    // A program at the root gives "/", which already ends in the separator.
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}

std::string GetUserAppDataFolder()
{
    // The variable holds an absolute path or is to be ignored.
    if (const std::string_view data = Environment("XDG_DATA_HOME"); !data.empty() && data.front() == '/')
        return WithoutTrailingSeparator(std::string(data));
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    std::string base = WithoutTrailingSeparator(home);
    // Without this, a home of "/" would give "//.local/share".
    if (base == "/")
        base.clear();
    return base + "/.local/share";
}

std::string GetCommonAppDataFolder()
{
    return GetUserAppDataFolder();
}

std::string GetCommonFilesFolder()
{
    const std::string_view dirs = Environment("XDG_DATA_DIRS");
    std::size_t start = 0;
    while (start < dirs.size()) {
        // find gives npos for the last entry, which is clamped to the size. ":/usr/share" skips
        // the empty first entry and returns "/usr/share".
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string_view entry = dirs.substr(start, end - start);
        if (!entry.empty() && entry.front() == '/')
            return WithoutTrailingSeparator(std::string(entry));
        start = end + 1;
    }
    return "/usr/local/share";
}

}  // namespace orvane::atlas
