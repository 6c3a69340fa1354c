#pragma once

// Byte streams for the engine's binary forms: an abstract stream, a growing memory stream, and a
// stream over a fixed buffer that the caller owns.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvane::engine {

class TGStream {
public:
    virtual ~TGStream() = default;

    // Reads up to buffer.size() bytes at the position and advances past them; returns how many.
    virtual std::size_t Read(std::span<std::byte> buffer) = 0;
    // Writes the bytes at the position and advances past them; returns how many were written.
    virtual std::size_t Write(std::span<const std::byte> data) = 0;

    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;
    virtual std::int64_t Size() const = 0;

    // The bytes between the position and the end (0 when the position is outside).
    std::int64_t Remaining() const;
};

// A stream over its own bytes, which grow as they are written.
class TGMemoryStream : public TGStream {
public:
    TGMemoryStream() = default;
    explicit TGMemoryStream(std::vector<std::byte> bytes) : bytes_(std::move(bytes)) {}

    std::size_t Read(std::span<std::byte> buffer) override;
    std::size_t Write(std::span<const std::byte> data) override;
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override { position_ = position; }
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }

    const std::vector<std::byte>& Bytes() const { return bytes_; }

private:
    std::vector<std::byte> bytes_;
    std::int64_t position_ = 0;
};

// A stream over memory that the caller owns, of a fixed size: nothing is copied or freed.
class TGBufferStream : public TGStream {
public:
    explicit TGBufferStream(std::span<std::byte> buffer) : buffer_(buffer) {}

    std::size_t Read(std::span<std::byte> buffer) override;
    // Throws EGException "TGBufferStream.Write: Buffer overflow" and writes nothing when the
    // bytes would run past the end of the buffer. At a negative position nothing is written.
    std::size_t Write(std::span<const std::byte> data) override;
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override { position_ = position; }
    std::int64_t Size() const override { return static_cast<std::int64_t>(buffer_.size()); }

private:
    std::span<std::byte> buffer_;
    std::int64_t position_ = 0;
};

}  // namespace orvane::engine
