#include "engine/core/base/file_replacement.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::engine {

namespace fs = std::filesystem;

namespace {

fs::path FolderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

[[noreturn]] void Throw(std::string_view step, const fs::path& file, int error)
{
    throw std::system_error(error, std::generic_category(), std::string(step) + " " + file.string());
}

// The file a save through `target` replaces: the file a symbolic link names, through every link
// in turn (a relative link counts from the link's own folder). A link to nothing names the file
// it would name.
fs::path ReplacedFile(const fs::path& target)
{
    // As many links as the system itself follows before it gives up.
    constexpr int kMaxLinks = 40;
    fs::path path = target;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::error_code error;
        const fs::path named = fs::read_symlink(path, error);
        if (error)
            Throw("Cannot write", target, error.value());
        path = named.is_absolute() ? named : FolderOf(path) / named;
    }
    Throw("Cannot write", target, ELOOP);
}

bool InGroup(gid_t group)
{
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int filled = ::getgroups(count, groups.data());
    for (int i = 0; i < filled; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    return false;
}

// Whether the file's mode bits let this user write it. A process that may write anything
// (root) is held to the bits all the same: a file the user made read-only is not to be replaced
// by a save.
bool WritableByMode(const struct stat& status)
{
    const uid_t user = ::geteuid();
    if (user == 0)
        return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (status.st_uid == user)
        return (status.st_mode & S_IWUSR) != 0;
    if (InGroup(status.st_gid))
        return (status.st_mode & S_IWGRP) != 0;
    return (status.st_mode & S_IWOTH) != 0;
}

// Refuses a regular file the user may not write.
void CheckWritable(const fs::path& file, const fs::path& target)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && !WritableByMode(status))
        Throw("Cannot write", target, EACCES);
}

// ".NAME." followed by the six letters and digits mkstemp puts in place of XXXXXX.
bool IsReplacementName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
        return false;
    for (const char c : name.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Removes the fresh file `file` when it is a regular file of this user's that no replacement is
// writing: one under way holds its lock.
void RemoveWhenStale(const fs::path& file)
{
    struct stat named {};
    if (::lstat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
        return;
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat opened {};
    struct stat again {};
    if (::fstat(descriptor, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::lstat(file.c_str(), &again) == 0 &&
        again.st_dev == named.st_dev && again.st_ino == named.st_ino)
        ::unlink(file.c_str());
    ::close(descriptor);
}

// Files are created as the process's umask allows, as a plain open would make them. The mask is
// read from /proc: setting it to read it would change it for every thread for a moment.
mode_t NewFileMode()
{
    unsigned mask = 022;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    return static_cast<mode_t>(0666 & ~mask);
}

// The replaced file keeps the permissions of the file it replaces.
mode_t ModeFor(const fs::path& target)
{
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    return NewFileMode();
}

// Makes the rename durable. The content is on the disk already and the rename is done, so a
// folder that cannot be synced (some file systems refuse) does not turn the save into a failure.
void SyncFolder(const fs::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// A stream's bytes, handed to the replacement in large pieces. The first error is kept, so the
// caller can report the system's cause instead of the stream's bare failure.
class ReplacementBuffer : public std::streambuf {
public:
    explicit ReplacementBuffer(TGFileReplacement& replacement) : replacement_(replacement)
    {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    void RethrowError() const
    {
        if (error_)
            std::rethrow_exception(error_);
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        if (error_)
            return false;
        try {
            replacement_.Write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
        } catch (...) {
            error_ = std::current_exception();
            return false;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    TGFileReplacement& replacement_;
    std::array<char, 65536> buffer_{};
    std::exception_ptr error_;
};

}  // namespace

void RemoveStaleReplacements(const fs::path& target) noexcept
{
    try {
        const fs::path file = ReplacedFile(target);
        const std::string prefix = "." + file.filename().string() + ".";
        std::vector<fs::path> stale;
        std::error_code error;
        for (fs::directory_iterator entry(FolderOf(file), error), end; !error && entry != end; entry.increment(error))
            if (IsReplacementName(entry->path().filename().string(), prefix))
                stale.push_back(entry->path());
        for (const fs::path& partial : stale)
            RemoveWhenStale(partial);
    } catch (...) {
        // What cannot be looked at is left where it is.
    }
}

TGFileReplacement::TGFileReplacement(fs::path target) : target_(std::move(target)), replaced_(ReplacedFile(target_))
{
    CheckWritable(replaced_, target_);
    RemoveStaleReplacements(replaced_);
    // mkostemp creates the name exclusively: a name that exists, a planted link included, is
    // never opened but skipped for another.
    std::string pattern = (FolderOf(replaced_) / ("." + replaced_.filename().string() + ".XXXXXX")).string();
    descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ < 0)
        Throw("Cannot write", target_, errno);
    temporary_ = pattern;
    // Held until the file is renamed into place, so that no other save takes it for one a killed
    // process left.
    ::flock(descriptor_, LOCK_EX | LOCK_NB);
}

TGFileReplacement::~TGFileReplacement()
{
    if (!committed_)
        ::unlink(temporary_.c_str());
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void TGFileReplacement::Fail(std::string_view step, int error) const { Throw(step, target_, error); }

void TGFileReplacement::Write(std::span<const std::byte> bytes)
{
    Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TGFileReplacement::Write(std::string_view bytes)
{
    if (descriptor_ < 0)
        Fail("Cannot write", EBADF);
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail("Cannot write", written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void TGFileReplacement::Commit()
{
    if (descriptor_ < 0 || committed_)
        Fail("Cannot write", EBADF);
    if (::fsync(descriptor_) != 0)
        Fail("Cannot write", errno);
    CheckWritable(replaced_, target_);
    if (::fchmod(descriptor_, ModeFor(replaced_)) != 0)
        Fail("Cannot write", errno);
    // The name must still be the file written: one swapped for a link would be renamed in its
    // place.
    struct stat written {};
    struct stat named {};
    if (::fstat(descriptor_, &written) != 0 || ::lstat(temporary_.c_str(), &named) != 0 ||
        written.st_dev != named.st_dev || written.st_ino != named.st_ino)
        Fail("Cannot write", EEXIST);
    // Renamed while still open, and so still locked; the content is on the disk already, so
    // closing it afterwards cannot lose any of it.
    if (::rename(temporary_.c_str(), replaced_.c_str()) != 0)
        Fail("Cannot rename the new file over", errno);
    committed_ = true;
    ::close(descriptor_);
    descriptor_ = -1;
    SyncFolder(FolderOf(replaced_));
}

void ReplaceFileWithBytes(const fs::path& target, std::string_view bytes)
{
    TGFileReplacement replacement(target);
    replacement.Write(bytes);
    replacement.Commit();
}

void ReplaceFileWithStream(const fs::path& target, const std::function<void(std::ostream&)>& write)
{
    TGFileReplacement replacement(target);
    ReplacementBuffer buffer(replacement);
    std::ostream out(&buffer);
    write(out);
    out.flush();
    buffer.RethrowError();
    if (!out)
        Throw("Cannot write", target, EIO);
    replacement.Commit();
}

void ReplaceFileThroughPath(const fs::path& requested, const std::function<void(const fs::path&)>& write)
{
    const fs::path target = ReplacedFile(requested);
    CheckWritable(target, requested);
    RemoveStaleReplacements(target);
    std::string pattern = (FolderOf(target) / ("." + target.filename().string() + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        Throw("Cannot write", requested, errno);
    const fs::path folder = pattern;
    const fs::path file = folder / target.filename();
    try {
        write(file);
        // What the writer left must be a file of its own, not a link to one elsewhere.
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            Throw("Cannot write", requested, errno);
        struct stat status {};
        const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
        const bool synced = regular && ::fsync(descriptor) == 0 && ::fchmod(descriptor, ModeFor(target)) == 0;
        const int error = errno;
        ::close(descriptor);
        if (!regular)
            Throw("Cannot write", requested, EINVAL);
        if (!synced)
            Throw("Cannot write", requested, error);
        if (::rename(file.c_str(), target.c_str()) != 0)
            Throw("Cannot rename the new file over", requested, errno);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        throw;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    SyncFolder(FolderOf(target));
}

}  // namespace orvane::engine
