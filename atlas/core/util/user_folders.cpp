/*
 * Resolves the program, user and machine folders from the XDG base-directory variables.
 * XdgUserFolder takes a variable that holds an absolute path, or else the home folder plus a fixed
 * suffix. XdgFolderList collects the absolute entries of a colon-separated list, with a fallback.
 * HomeFolder prefers HOME to the password database. Results carry no trailing separator, except
 * the program folder, which ends in '/' when it is known; a result is empty when nothing is known.
 */
#include "atlas/core/util/user_folders.h"

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace orvane::atlas {

namespace fs = std::filesystem;

namespace {

std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "/a/b/" gives "/a/b"; the root stays "/".
std::string WithoutTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string HomeFolder()
{
    if (const std::string_view home = Environment("HOME"); !home.empty())
        return std::string(home);
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, and 16384 bytes are used then.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing user entry returns 0 with found left null, so both are checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}

// A user's folder: the variable when it holds an absolute path (else it is to be ignored), else
// the home folder and `homeRelative`.
std::string XdgUserFolder(const char* variable, std::string_view homeRelative)
{
    if (const std::string_view value = Environment(variable); !value.empty() && value.front() == '/')
        return WithoutTrailingSeparator(std::string(value));
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    std::string base = WithoutTrailingSeparator(home);
    // A home of "/" would otherwise give a double separator such as "//.config".
    if (base == "/")
        base.clear();
    return base + std::string(homeRelative);
}

// The absolute entries of a colon-separated list of folders, or the fallback when it has none.
std::vector<std::string> XdgFolderList(const char* variable, const char* fallback)
{
    std::vector<std::string> folders;
    const std::string_view list = Environment(variable);
    std::size_t start = 0;
    while (start < list.size()) {
        // The last entry's npos is clamped to the size, and empty or relative entries are skipped:
        // "rel:/opt/share/" yields "/opt/share".
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string_view entry = list.substr(start, end - start);
        if (!entry.empty() && entry.front() == '/')
            folders.push_back(WithoutTrailingSeparator(std::string(entry)));
        start = end + 1;
    }
    // The list is therefore never empty, and front() in GetCommonFilesFolder always has an
    // element.
    if (folders.empty())
        folders.emplace_back(fallback);
    return folders;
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
    return XdgUserFolder("XDG_DATA_HOME", "/.local/share");
}

std::string GetUserConfigFolder()
{
    return XdgUserFolder("XDG_CONFIG_HOME", "/.config");
}

std::string GetUserStateFolder()
{
    return XdgUserFolder("XDG_STATE_HOME", "/.local/state");
}

std::string GetCommonAppDataFolder()
{
    return GetUserAppDataFolder();
}

std::string GetCommonFilesFolder()
{
    // Only the first absolute entry is used.
    return XdgFolderList("XDG_DATA_DIRS", "/usr/local/share").front();
}

std::vector<std::string> GetMachineConfigFolders()
{
    // Entries keep the order of the variable.
    return XdgFolderList("XDG_CONFIG_DIRS", "/etc/xdg");
}

}  // namespace orvane::atlas
