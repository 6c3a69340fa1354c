#include "engine/core/base/file_stream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/base/exception.h"

namespace orvane::engine {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

TGFileReadStream::TGFileReadStream(const std::string& fileName) : fileName_(fileName)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error))
        throw EGException("TGFileReadStream: Cannot open " + fileName);
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    file_.reset(std::fopen(fileName.c_str(), "rb"));
    if (error || !file_)
        throw EGException("TGFileReadStream: Cannot open " + fileName);
    size_ = static_cast<std::int64_t>(size);
    buffer_.resize(kBufferSize);
}

bool TGFileReadStream::fill()
{
    if (position_ < 0 || position_ >= size_)
        return false;
    if (fseeko(file_.get(), static_cast<off_t>(position_), SEEK_SET) != 0)
        return false;
    bufferStart_ = position_;
    bufferFill_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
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
