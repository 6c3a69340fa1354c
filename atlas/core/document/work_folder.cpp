/*
 * Creates and removes the document's private work folders in the temporary folder. The constructor
 * first sweeps out folders left behind by ended processes, then creates its own through mkdtemp;
 * the destructor deletes it with its contents. A folder is removed only when its name gives a
 * process number that is neither this process nor a running one, and it is a real directory owned
 * by the effective user.
 */
#include "atlas/core/document/work_folder.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "atlas/core/util/file_system.h"

namespace orvane::atlas {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "~orvane-";

// The process number in a work folder's name, "~orvane-PID-XXXXXX".
std::optional<pid_t> ProcessOf(std::string_view name)
{
    if (!name.starts_with(kPrefix))
        return std::nullopt;
    name.remove_prefix(kPrefix.size());
    const std::size_t dash = name.find('-');
    // Exactly six characters must follow the first dash, as mkdtemp fills six X's:
    // "~orvane-1234-Ab3xYz" gives 1234, while "~orvane-1234-Ab3" gives nothing.
    if (dash == std::string_view::npos || name.size() - dash - 1 != 6)
        return std::nullopt;
    pid_t process = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, process);
    if (error != std::errc() || end != name.data() + dash || process <= 0)
        return std::nullopt;
    return process;
}

// Signal 0 only checks the process. Success or EPERM (it exists under another user) counts as
// running; any other failure counts as ended.
bool IsRunning(pid_t process) { return ::kill(process, 0) == 0 || errno == EPERM; }

}  // namespace

TWorkFolder::TWorkFolder()
{
    const fs::path temporary = TemporaryFolder();
    RemoveAbandoned(temporary);
    std::string name = (temporary / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp creates the folder with mode 0700.
    if (::mkdtemp(name.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot create a work folder in " + temporary.string());
    path_ = name;
}

TWorkFolder::~TWorkFolder() { DeleteFolderTree(path_); }

int TWorkFolder::RemoveAbandoned(const fs::path& folder)
{
    std::vector<fs::path> abandoned;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::optional<pid_t> process = ProcessOf(it->path().filename().string());
        if (!process || *process == ::getpid() || IsRunning(*process))
            continue;
        // Only a real folder of this user: never a link, never someone else's.
        struct stat status {};
        if (::lstat(it->path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        abandoned.push_back(it->path());
    }
    // Deletion waits until the listing is done, so the folder is not changed while it is being
    // iterated; a listing error quietly ends the sweep.
    for (const fs::path& path : abandoned)
        DeleteFolderTree(path);
    return static_cast<int>(abandoned.size());
}

}  // namespace orvane::atlas
