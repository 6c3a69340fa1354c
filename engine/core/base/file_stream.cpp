/*
 * Reads a regular file through a 64 KiB window. The constructor opens the file and records its
 * size. Read copies from the window at the current position and, when the position falls outside
 * it, refills the window with pread from that position (fill), so the descriptor's own offset is
 * never used. Write always throws.
 */
#include "engine/core/base/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/base/exception.h"

namespace orvane::engine {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

TGFileReadStream::TGFileReadStream(const std::string& fileName) : fileName_(fileName), buffer_(kBufferSize)
{
    // The type is checked on what was opened, and the open does not wait for a writer, so a name
    // swapped for a pipe after a check can neither block nor be read.
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw EGException("TGFileReadStream: Cannot open " + fileName);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw EGException("TGFileReadStream: Cannot open " + fileName);
    }
    descriptor_ = descriptor;
    size_ = static_cast<std::int64_t>(status.st_size);
}

TGFileReadStream::~TGFileReadStream() { ::close(descriptor_); }

bool TGFileReadStream::fill()
{
    // The size recorded at open bounds reading, so bytes that a writer appends later are not read.
    if (position_ < 0 || position_ >= size_)
        return false;
    ssize_t got = -1;
    do
        got = ::pread(descriptor_, buffer_.data(), buffer_.size(), static_cast<off_t>(position_));
    while (got < 0 && errno == EINTR);
    bufferStart_ = position_;
    // A read error counts like the end of the file: Read then returns fewer bytes than were asked
    // for.
    bufferFill_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    return bufferFill_ > 0;
}

std::size_t TGFileReadStream::Read(std::span<std::byte> buffer)
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const bool inBuffer = position_ >= bufferStart_
            && position_ < bufferStart_ + static_cast<std::int64_t>(bufferFill_);
        if (!inBuffer && !fill())
            break;
        const auto offset = static_cast<std::size_t>(position_ - bufferStart_);
        // Example: asking for 100 bytes with the position 65500 into a full 65536-byte window
        // copies 36 bytes, and the next pass refills the window from the new position.
        const std::size_t count = std::min(buffer.size() - done, bufferFill_ - offset);
        std::memcpy(buffer.data() + done, buffer_.data() + offset, count);
        done += count;
        position_ += static_cast<std::int64_t>(count);
    }
    return done;
}

std::size_t TGFileReadStream::Write(std::span<const std::byte>)
{
    throw EGException("TGFileReadStream.Write: The stream is read-only: " + fileName_);
}

}  // namespace orvane::engine
