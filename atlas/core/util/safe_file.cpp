/*
 * Replaces a file by creating a hidden, uniquely named sibling with mkstemp and letting the caller
 * fill it. The sibling then gets the target's permissions, or the umask default, and is renamed
 * over the target. Any exception on the way removes the sibling and is rethrown.
 * WriteFileAtomically wraps this with a binary output stream and checks the stream after flushing.
 */
#include "atlas/core/util/safe_file.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace orvane::atlas {

namespace fs = std::filesystem;

namespace {

// Files are created as the process's umask allows, as a plain open would make them. The mask is
// read from /proc: setting it to read it would change it for every thread for a moment.
fs::perms NewFilePermissions()
{
    // 022 applies when /proc cannot be read or has no Umask line.
    unsigned mask = 022;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            // The field is octal: "Umask:\t0027" gives 027 and so permissions 0640.
            mask = static_cast<unsigned>(std::stoul(line.substr(6), nullptr, 8));
            break;
        }
    }
    return static_cast<fs::perms>(0666 & ~mask);
}

}  // namespace

void ReplaceFileAtomically(const fs::path& target, const std::function<void(const fs::path&)>& write)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Putting the file in the target's folder keeps the rename on one file system. mkstemp
    // replaces the six X characters in name's own buffer.
    std::string name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), "cannot create a file in " + folder.string());
    ::close(descriptor);
    const fs::path temporary = name;
    try {
        write(temporary);
        std::error_code error;
        const fs::file_status existing = fs::status(target, error);
        // mkstemp made the file owner-only, so its permissions are set before the rename; a
        // failure to set them is absorbed by error.
        const fs::perms permissions = !error && fs::exists(existing) ? existing.permissions() : NewFilePermissions();
        fs::permissions(temporary, permissions, error);
        // A failed rename throws std::filesystem::filesystem_error, a std::system_error, which the
        // handler below sees.
        fs::rename(temporary, target);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

void WriteFileAtomically(const fs::path& target, const std::function<void(std::ostream&)>& write)
{
    ReplaceFileAtomically(target, [&](const fs::path& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::system_error(errno, std::generic_category(), "cannot write " + temporary.string());
        write(out);
        out.flush();
        // The flush pushes buffered output first, so a write failure shows in the stream state
        // before the rename happens.
        if (!out)
            throw std::system_error(EIO, std::generic_category(), "cannot write " + target.string());
    });
}

}  // namespace orvane::atlas
