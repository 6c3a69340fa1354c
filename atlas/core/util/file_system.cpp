#include "atlas/core/util/file_system.h"

#include "atlas/core/util/date_time.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace orvane::atlas {

namespace fs = std::filesystem;

namespace {

// mkstemp and mkdtemp fill in the six X's.
std::string TemplateName()
{
    return (TemporaryFolder() / "~XXXXXX").string();
}

void DeleteEntries(const fs::path& folder)
{
    std::error_code error;
    // Entries of a folder without write permission cannot be deleted; the folder is ours to
    // delete, so its owner may write it.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, error);
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    for (const fs::directory_entry& entry : entries) {
        const fs::file_status status = entry.symlink_status(error);
        if (error)
            continue;
        if (fs::is_directory(status)) {
            // The names "." and ".." never come from the iterator; other dot-folders stay.
            if (entry.path().filename().string().front() != '.')
                DeleteFolderTree(entry.path());
        } else {
            fs::remove(entry.path(), error);  // a link is removed, its target left as it is
        }
    }
}

}  // namespace

fs::path TemporaryFolder()
{
    const char* variable = std::getenv("TMPDIR");
    std::error_code error;
    if (variable != nullptr && *variable != '\0' && fs::is_directory(variable, error))
        return variable;
    return "/tmp";
}

fs::path CreateTempFileName()
{
    std::string name = TemplateName();
    // mkstemp creates the file with O_EXCL and mode 0600.
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), "cannot create a temporary file in " + TemporaryFolder().string());
    ::close(descriptor);
    return name;
}

fs::path CreateTempFolder()
{
    std::string name = TemplateName();
    // mkdtemp creates the folder with mode 0700.
    if (::mkdtemp(name.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot create a temporary folder in " + TemporaryFolder().string());
    return name;
}

void DeleteFolderTree(const fs::path& name)
{
    // "link/" would resolve the link; the name without its trailing separator names the link.
    fs::path folder = name;
    while (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path();
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (error || !fs::exists(status))
        return;
    if (fs::is_directory(status))
        DeleteEntries(folder);
    fs::remove(folder, error);
}

double GetFileDateTime(const fs::path& fileName)
{
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        throw fs::filesystem_error("cannot read the date of the file", fileName, std::error_code(errno, std::generic_category()));
    return LocalDateTimeFromUnixTime(info.st_mtime);
}

}  // namespace orvane::atlas
