/*
 * Maps a whole regular file read-only for MappedFile. The constructor opens the file, checks its
 * type and size and maps it privately, then closes the descriptor at once while the mapping stays
 * valid. The object owns data_ and size_: moves hand them over and leave the source empty, and
 * release unmaps. An empty file is never mapped, so data_ stays null and bytes() gives an empty
 * span.
 */
#include "places/mapped_file.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::places {

namespace {

// Closes the descriptor when mapping is done or failed; the mapping outlives it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// errno is read when the exception is built, so this must follow the failing call directly; the
// regular-file check sets EINVAL itself first.
[[noreturn]] void throwSystemError(const std::filesystem::path& path, const char* what)
{
    throw std::system_error(errno, std::generic_category(), std::string(what) + " " + path.string());
}

}  // namespace

MappedFile::MappedFile(const std::filesystem::path& path)
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        throwSystemError(path, "Cannot open");
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        throwSystemError(path, "Cannot read the size of");
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        throwSystemError(path, "Not a regular file:");
    }
    // The size is read once, so later growth of the file is not visible through bytes().
    size_ = static_cast<std::size_t>(status.st_size);
    if (size_ == 0)
        return;  // mmap refuses empty files; an empty span serves as well
    void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file.get(), 0);
    if (mapped == MAP_FAILED)
        throwSystemError(path, "Cannot map");
    data_ = mapped;
}

MappedFile::~MappedFile()
{
    release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    // Without this guard a self-move would unmap the data and then take back the nulls that
    // release left.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedFile::release() noexcept
{
    // Only a real mapping is unmapped. Empty-file and moved-from objects hold null and skip
    // munmap.
    if (data_ != nullptr)
        ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace orvane::places
