#include "engine/core/base/regular_file.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/base/byte_io.h"
#include "engine/core/base/exception.h"
#include "engine/core/base/stream.h"

namespace orvane::engine {

TGRegularFile::TGRegularFile(const std::filesystem::path& file) : path_(file)
{
    // Without O_NONBLOCK, opening a pipe waits for a writer; the type is checked on what was
    // opened, so the name cannot be swapped for a pipe between a check and the open.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return;
    }
    descriptor_ = descriptor;
    size_ = static_cast<std::uintmax_t>(status.st_size);
}

TGRegularFile::~TGRegularFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void TGRegularFile::ReadAll(std::uintmax_t maxBytes, const std::string& operation,
                            const std::function<void(std::span<const std::byte>)>& sink)
{
    if (!IsOpen())
        throw EGException(operation + ": Cannot read " + path_.string());
    if (size_ > maxBytes)
        throw EGException(operation + ": File too large (" + std::to_string(size_) + " bytes, at most " +
                          std::to_string(maxBytes) + "): " + path_.string());
    std::array<std::byte, 65536> buffer{};
    std::uintmax_t left = size_;
    while (left > 0) {
        const auto chunk = static_cast<std::size_t>(std::min<std::uintmax_t>(left, buffer.size()));
        const ssize_t got = ::read(descriptor_, buffer.data(), chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // A file that shrank while it was read is as unreadable as one that failed.
        if (got <= 0)
            throw EGException(operation + ": Cannot read " + path_.string());
        sink(std::span<const std::byte>(buffer.data(), static_cast<std::size_t>(got)));
        left -= static_cast<std::uintmax_t>(got);
    }
}

std::vector<std::byte> TGRegularFile::ReadAll(std::uintmax_t maxBytes, const std::string& operation)
{
    std::vector<std::byte> bytes;
    if (IsOpen() && size_ <= maxBytes)
        bytes.reserve(static_cast<std::size_t>(size_));
    ReadAll(maxBytes, operation, [&](std::span<const std::byte> piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); });
    return bytes;
}

namespace {

void WriteCount(TGStream& stream, std::uintmax_t count)
{
    std::array<std::byte, 4> bytes{};
    writeLittleEndian<std::uint32_t>(bytes.data(), static_cast<std::uint32_t>(count));
    stream.Write(bytes);
}

}  // namespace

void WriteCountedBytes(TGStream& stream, std::span<const std::byte> bytes)
{
    if (bytes.size() > kMaxCountedBytes)
        throw EGException("WriteCountedBytes: More bytes than a 32-bit count can hold");
    WriteCount(stream, bytes.size());
    stream.Write(bytes);
}

void WriteCountedFile(TGRegularFile& file, const std::string& operation, TGStream& stream)
{
    // Checked before the count is written, so a refused file leaves the stream as it was.
    if (file.IsOpen() && file.Size() <= kMaxCountedBytes)
        WriteCount(stream, file.Size());
    file.ReadAll(kMaxCountedBytes, operation, [&](std::span<const std::byte> piece) { stream.Write(piece); });
}

}  // namespace orvane::engine
