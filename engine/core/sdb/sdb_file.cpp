/*
 * Wraps a POSIX descriptor in a move-only owner where -1 means unopened. Reads and writes loop
 * over pread and pwrite until done, retrying on EINTR, and every failure becomes an EGException
 * naming the operation, the path and the system message. The free functions check, delete and
 * create files, the last by writing a temporary, syncing it and linking it into place.
 */
#include "engine/core/sdb/sdb_file.h"

#include "engine/core/base/exception.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::engine::sdb {
namespace {

int openFlags(SdbFile::Mode mode)
{
    switch (mode) {
    case SdbFile::Mode::ReadOnly:
        return O_RDONLY;
    case SdbFile::Mode::ReadWrite:
        return O_RDWR;
    case SdbFile::Mode::CreateOrTruncate:
        return O_RDWR | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

std::string folderOf(const std::string& path)
{
    const auto parent = std::filesystem::path(path).parent_path();
    // "a.sdb" has no parent and gives ".", the current folder; "/data/a.sdb" gives "/data".
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

SdbFile::SdbFile(const std::string& path, Mode mode) : path_(path)
{
    // The 0644 permissions matter only when the mode creates the file; O_CLOEXEC keeps the
    // descriptor from passing to programs started with exec.
    descriptor_ = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC, 0644);
    if (descriptor_ < 0)
        fail("open", errno);
}

SdbFile SdbFile::TryOpen(const std::string& path, Mode mode, int& error)
{
    SdbFile file;
    file.path_ = path;
    file.descriptor_ = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC, 0644);
    error = file.descriptor_ < 0 ? errno : 0;
    return file;
}

SdbFile::SdbFile(SdbFile&& other) noexcept : descriptor_(other.descriptor_), path_(std::move(other.path_))
{
    other.descriptor_ = -1;
}

SdbFile& SdbFile::operator=(SdbFile&& other) noexcept
{
    // Without the self-check, moving a file into itself would close its own descriptor.
    if (this != &other) {
        Close();
        descriptor_ = other.descriptor_;
        path_ = std::move(other.path_);
        other.descriptor_ = -1;
    }
    return *this;
}

SdbFile::~SdbFile() { Close(); }

void SdbFile::Close()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

std::size_t SdbFile::ReadAt(std::uint64_t offset, std::span<std::byte> buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const auto got = ::pread(descriptor_, buffer.data() + done, buffer.size() - done,
                                 static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail("read", errno);
        }
        // A read of 0 bytes is end of file, so the loop stops and answers a shorter count.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void SdbFile::WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) const
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Each partial write advances the offset by what was put, so an interrupted write resumes
        // where it stopped.
        const auto put = ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            fail("write", errno);
        }
        done += static_cast<std::size_t>(put);
    }
}

std::uint64_t SdbFile::Size() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0)
        fail("measure", errno);
    return static_cast<std::uint64_t>(status.st_size);
}

void SdbFile::Truncate(std::uint64_t size) const
{
    if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0)
        fail("truncate", errno);
}

void SdbFile::Sync() const
{
    if (::fsync(descriptor_) != 0)
        fail("sync", errno);
}

bool SdbFile::TryLockExclusive() const
{
    // With LOCK_NB, flock fails with EWOULDBLOCK instead of waiting when another open file holds
    // the lock; any other error raises.
    while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return false;
        fail("lock", errno);
    }
    return true;
}

void SdbFile::fail(const char* operation, int error) const
{
    throw EGException(std::string("SDB file: cannot ") + operation + " " + path_ + ": " + std::strerror(error));
}

bool FileExists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

void RemoveFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw EGException("SDB file: cannot delete " + path + ": " + std::strerror(errno));
}

void SyncParentFolder(const std::string& path)
{
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // When the folder cannot be opened, nothing is synced and no error is raised.
    if (folder < 0)
        return;
    ::fsync(folder);  // best effort: some file systems refuse to sync a folder
    ::close(folder);
}

bool CreateFileExclusively(const std::string& path, std::span<const std::byte> contents)
{
    // The contents go to a private name first and appear under `path` in one step, so that a
    // crash never leaves a half-written file behind under the real name.
    std::random_device entropy;
    // The pid and a random number keep two processes, or two calls, creating the same path from
    // sharing one temporary.
    const std::string temporary = path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(entropy());
    {
        SdbFile file(temporary, SdbFile::Mode::CreateOrTruncate);
        try {
            file.WriteAt(0, contents);
            file.Sync();
        } catch (...) {
            file.Close();
            ::unlink(temporary.c_str());
            throw;
        }
    }
    // link fails with EEXIST when the name is taken, where rename would replace it; errno is saved
    // before unlink can change it, and the temporary is removed whatever the result.
    const int linked = ::link(temporary.c_str(), path.c_str());
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked != 0) {
        if (linkError == EEXIST)
            return false;
        throw EGException("SDB file: cannot create " + path + ": " + std::strerror(linkError));
    }
    // The folder is synced so that the new name survives a crash.
    SyncParentFolder(path);
    return true;
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    // lexically_normal removes "." and ".." from the text alone: from /w, "a/../b.sdb" gives
    // "/w/b.sdb". On error the path comes back unchanged.
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace orvane::engine::sdb
