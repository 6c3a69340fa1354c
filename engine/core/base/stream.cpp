/*
 * Implements reading and writing by position for the memory stream and the caller's fixed buffer.
 * Both read through readAt; the memory stream grows when written past its end, while the buffer
 * stream refuses to.
 */
#include "engine/core/base/stream.h"

#include "engine/core/base/exception.h"

#include <algorithm>
#include <cstring>

namespace orvane::engine {
namespace {

// Copies what lies between the position and the end of `bytes`, at most the buffer's size.
std::size_t readAt(std::span<const std::byte> bytes, std::int64_t& position, std::span<std::byte> buffer)
{
    // A negative position, or one at or past the end, reads nothing and leaves the position
    // unchanged.
    if (position < 0 || position >= static_cast<std::int64_t>(bytes.size()))
        return 0;
    const auto at = static_cast<std::size_t>(position);
    const std::size_t count = std::min(buffer.size(), bytes.size() - at);
    if (count > 0)
        std::memcpy(buffer.data(), bytes.data() + at, count);
    position += static_cast<std::int64_t>(count);
    return count;
}

}  // namespace

std::int64_t TGStream::Remaining() const
{
    const std::int64_t position = Position();
    const std::int64_t size = Size();
    // A position beyond the size counts as nothing left rather than a negative amount.
    return (position < 0 || position >= size) ? 0 : size - position;
}

std::size_t TGMemoryStream::Read(std::span<std::byte> buffer) { return readAt(bytes_, position_, buffer); }

std::size_t TGMemoryStream::Write(std::span<const std::byte> data)
{
    if (position_ < 0 || data.empty())
        return 0;
    const auto at = static_cast<std::size_t>(position_);
    // Writing past the end grows the bytes, and resize zero-fills any gap: at size 4, writing 2
    // bytes at position 10 gives size 12 with bytes 4 to 9 zero.
    if (bytes_.size() < at + data.size())
        bytes_.resize(at + data.size());
    std::memcpy(bytes_.data() + at, data.data(), data.size());
    position_ += static_cast<std::int64_t>(data.size());
    return data.size();
}

std::size_t TGBufferStream::Read(std::span<std::byte> buffer) { return readAt(buffer_, position_, buffer); }

std::size_t TGBufferStream::Write(std::span<const std::byte> data)
{
    if (position_ < 0 || data.empty())
        return 0;
    // The check runs before any copy, so an overflow leaves the buffer as it was: with 8 bytes, 3
    // bytes at position 6 need 9 and throw.
    if (static_cast<std::uint64_t>(position_) + data.size() > buffer_.size())
        throw EGException("TGBufferStream.Write: Buffer overflow");
    std::memcpy(buffer_.data() + position_, data.data(), data.size());
    position_ += static_cast<std::int64_t>(data.size());
    return data.size();
}

}  // namespace orvane::engine
