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

#include <fcntl.h>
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

TGFileReplacement::TGFileReplacement(fs::path target) : target_(std::move(target))
{
    // mkostemp creates the name exclusively: a name that exists, a planted link included, is
    // never opened but skipped for another.
    std::string pattern = (FolderOf(target_) / ("." + target_.filename().string() + ".XXXXXX")).string();
    descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ < 0)
        Throw("Cannot write", target_, errno);
    temporary_ = pattern;
}

TGFileReplacement::~TGFileReplacement()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    if (!committed_)
        ::unlink(temporary_.c_str());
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
    if (::fchmod(descriptor_, ModeFor(target_)) != 0)
        Fail("Cannot write", errno);
    // The name must still be the file written: one swapped for a link would be renamed in its
    // place.
    struct stat written {};
    struct stat named {};
    if (::fstat(descriptor_, &written) != 0 || ::lstat(temporary_.c_str(), &named) != 0 ||
        written.st_dev != named.st_dev || written.st_ino != named.st_ino)
        Fail("Cannot write", EEXIST);
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0)
        Fail("Cannot write", errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail("Cannot rename the new file over", errno);
    committed_ = true;
    SyncFolder(FolderOf(target_));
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

void ReplaceFileThroughPath(const fs::path& target, const std::function<void(const fs::path&)>& write)
{
    std::string pattern = (FolderOf(target) / ("." + target.filename().string() + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        Throw("Cannot write", target, errno);
    const fs::path folder = pattern;
    const fs::path file = folder / target.filename();
    try {
        write(file);
        // What the writer left must be a file of its own, not a link to one elsewhere.
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            Throw("Cannot write", target, errno);
        struct stat status {};
        const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
        const bool synced = regular && ::fsync(descriptor) == 0 && ::fchmod(descriptor, ModeFor(target)) == 0;
        const int error = errno;
        ::close(descriptor);
        if (!regular)
            Throw("Cannot write", target, EINVAL);
        if (!synced)
            Throw("Cannot write", target, error);
        if (::rename(file.c_str(), target.c_str()) != 0)
            Throw("Cannot rename the new file over", target, errno);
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
