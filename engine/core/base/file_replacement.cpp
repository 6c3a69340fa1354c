#include "engine/core/base/file_replacement.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::engine {

namespace fs = std::filesystem;

namespace {

fs::path FolderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

[[noreturn]] void Throw(std::string_view step, const fs::path& file, std::error_code error)
{
    throw std::system_error(error, std::string(step) + " " + file.string());
}

[[noreturn]] void Throw(std::string_view step, const fs::path& file, int error)
{
    Throw(step, file, std::error_code(error, std::generic_category()));
}

// What a target that is no regular file is, in the words an error shows after the file's name.
enum class NotRegular { NamedPipe = 1, Device, Folder, Socket, Other };

class NotRegularCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "not a regular file"; }
    std::string message(int kind) const override
    {
        switch (static_cast<NotRegular>(kind)) {
        case NotRegular::NamedPipe: return "Not a regular file: a named pipe";
        case NotRegular::Device: return "Not a regular file: a device";
        case NotRegular::Folder: return "Not a regular file: a folder";
        case NotRegular::Socket: return "Not a regular file: a socket";
        case NotRegular::Other: break;
        }
        return "Not a regular file";
    }
};

std::error_code NotRegularError(mode_t mode)
{
    static const NotRegularCategory category;
    NotRegular kind = NotRegular::Other;
    if (S_ISFIFO(mode))
        kind = NotRegular::NamedPipe;
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        kind = NotRegular::Device;
    else if (S_ISDIR(mode))
        kind = NotRegular::Folder;
    else if (S_ISSOCK(mode))
        kind = NotRegular::Socket;
    return {static_cast<int>(kind), category};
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

// Refuses a file that exists but is no regular file (it would be replaced by one, or, opened,
// wait or take the bytes), and a regular file the user may not write. `file` names no link.
void CheckReplaceable(const fs::path& file, const fs::path& target)
{
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0)
        return;
    if (!S_ISREG(status.st_mode))
        Throw("Cannot write", target, NotRegularError(status.st_mode));
    if (!WritableByMode(status))
        Throw("Cannot write", target, EACCES);
}

// The mark in the name of every fresh file and private folder, which no user writes.
constexpr std::string_view kPartialMark = ".orvane-partial-";
// The letters and digits mkstemp and mkdtemp put in place of XXXXXX.
constexpr std::size_t kUniqueLength = 6;
// How long a partial file or folder must have been left unchanged before it is taken for one a
// killed save left.
constexpr auto kStaleAfter = std::chrono::minutes(1);

// ".NAME.orvane-partial-": the start of the names of `file`'s partial files. A long NAME is cut
// so that the whole name fits the system's longest.
std::string PartialPrefix(const fs::path& file)
{
    constexpr std::size_t kLongestName = NAME_MAX;
    const std::string name = file.filename().string();
    const std::size_t room = kLongestName - 1 - kPartialMark.size() - kUniqueLength;
    return "." + name.substr(0, room) + std::string(kPartialMark);
}

// The pattern mkostemp and mkdtemp make a partial file's or folder's name of.
std::string PartialPattern(const fs::path& file)
{
    return (FolderOf(file) / (PartialPrefix(file) + std::string(kUniqueLength, 'X'))).string();
}

bool IsPartialName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kUniqueLength || !name.starts_with(prefix))
        return false;
    for (const char c : name.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::chrono::system_clock::time_point ChangeTime(const struct stat& status)
{
    return std::chrono::system_clock::time_point(std::chrono::seconds(status.st_mtim.tv_sec) +
                                                 std::chrono::nanoseconds(status.st_mtim.tv_nsec));
}

// When a partial file last changed; for a folder, the latest of it and what it holds (a writer
// fills the file inside it, which leaves the folder's own time as it was).
std::chrono::system_clock::time_point LastChange(const fs::path& partial, const struct stat& status)
{
    auto latest = ChangeTime(status);
    if (!S_ISDIR(status.st_mode))
        return latest;
    std::error_code error;
    for (fs::directory_iterator entry(partial, error), end; !error && entry != end; entry.increment(error)) {
        struct stat inside {};
        if (::lstat(entry->path().c_str(), &inside) == 0)
            latest = std::max(latest, ChangeTime(inside));
    }
    return latest;
}

// Whether the partial file or folder is one a killed save left: a regular file or a folder of
// this user's (not a link), unchanged for a while (a time ahead of the clock counts as a change
// just made), whose lock no one holds. `descriptor` holds it open; the lock is taken on it.
bool IsStale(const fs::path& partial, const struct stat& named, int descriptor)
{
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return false;
    const auto now = std::chrono::system_clock::now();
    const auto changed = LastChange(partial, named);
    if (changed > now || now - changed < kStaleAfter)
        return false;
    return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

// Removes the partial file or folder when a killed save left it (IsStale).
void RemoveWhenStale(const fs::path& partial)
{
    struct stat named {};
    if (::lstat(partial.c_str(), &named) != 0 || named.st_uid != ::geteuid())
        return;
    const bool folder = S_ISDIR(named.st_mode);
    if (!folder && !S_ISREG(named.st_mode))
        return;
    const int descriptor =
        ::open(partial.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (descriptor < 0)
        return;
    struct stat again {};
    if (IsStale(partial, named, descriptor) && ::lstat(partial.c_str(), &again) == 0 && again.st_dev == named.st_dev &&
        again.st_ino == named.st_ino) {
        std::error_code ignored;
        if (folder)
            fs::remove_all(partial, ignored);
        else
            ::unlink(partial.c_str());
    }
    ::close(descriptor);
}

// Removes the partial files and folders that saves of `file` left behind when their process was
// killed. Never throws; what cannot be examined or removed is left.
void RemoveStalePartials(const fs::path& file) noexcept
{
    try {
        const std::string prefix = PartialPrefix(file);
        std::vector<fs::path> partials;
        std::error_code error;
        for (fs::directory_iterator entry(FolderOf(file), error), end; !error && entry != end; entry.increment(error))
            if (IsPartialName(entry->path().filename().string(), prefix))
                partials.push_back(entry->path());
        for (const fs::path& partial : partials)
            RemoveWhenStale(partial);
    } catch (...) {
        // What cannot be looked at is left where it is.
    }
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

// The private folder of ReplaceFileThroughPath, beside the file it replaces and named as its
// partial files are. It holds its lock while it lives, so that no other save takes it for one a
// killed process left, and goes with all it holds.
class PartialFolder {
public:
    PartialFolder(const fs::path& file, const fs::path& requested)
    {
        std::string pattern = PartialPattern(file);
        if (::mkdtemp(pattern.data()) == nullptr)
            Throw("Cannot write", requested, errno);
        path_ = pattern;
        lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock_ >= 0)
            ::flock(lock_, LOCK_EX | LOCK_NB);
    }
    ~PartialFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        if (lock_ >= 0)
            ::close(lock_);
    }
    PartialFolder(const PartialFolder&) = delete;
    PartialFolder& operator=(const PartialFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
    int lock_ = -1;
};

}  // namespace

TGFileReplacement::TGFileReplacement(fs::path target) : target_(std::move(target)), replaced_(ReplacedFile(target_))
{
    CheckReplaceable(replaced_, target_);
    RemoveStalePartials(replaced_);
    // mkostemp creates the name exclusively: a name that exists, a planted link included, is
    // never opened but skipped for another.
    std::string pattern = PartialPattern(replaced_);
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
    CheckReplaceable(replaced_, target_);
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

void CheckReplaceableTarget(const fs::path& target) { CheckReplaceable(ReplacedFile(target), target); }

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
    CheckReplaceable(target, requested);
    RemoveStalePartials(target);
    {
        const PartialFolder folder(target, requested);
        const fs::path file = folder.Path() / target.filename();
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
        CheckReplaceable(target, requested);
        if (::rename(file.c_str(), target.c_str()) != 0)
            Throw("Cannot rename the new file over", requested, errno);
    }
    SyncFolder(FolderOf(target));
}

}  // namespace orvane::engine
