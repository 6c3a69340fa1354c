#pragma once

// TGFileReadStream: a stream over a file opened for reading only, for the engine's readers of
// outside files (layer files, tile files). Reads go through a buffer of its own, so that typed
// readers asking for a few bytes at a time do not reach the system for each.

#include <string>
#include <vector>

#include "engine/core/base/stream.h"

namespace orvane::engine {

class TGFileReadStream : public TGStream {
public:
    // Opens a regular file for reading; throws EGException "TGFileReadStream: Cannot open " and
    // the name when it is missing, not a regular file or cannot be read.
    explicit TGFileReadStream(const std::string& fileName);
    ~TGFileReadStream() override;
    TGFileReadStream(const TGFileReadStream&) = delete;
    TGFileReadStream& operator=(const TGFileReadStream&) = delete;

    std::size_t Read(std::span<std::byte> buffer) override;
    // The stream is read-only: writing throws EGException.
    std::size_t Write(std::span<const std::byte> data) override;
    std::int64_t Position() const override { return position_; }
    // Any position may be set; reads outside the file give nothing.
    void SetPosition(std::int64_t position) override { position_ = position; }
    // The size when the file was opened.
    std::int64_t Size() const override { return size_; }

    const std::string& FileName() const { return fileName_; }

private:
    // Refills the buffer so that it starts at the position; false at the end or on an error.
    bool fill();

    std::string fileName_;
    int descriptor_ = -1;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
    std::vector<std::byte> buffer_;
    std::int64_t bufferStart_ = 0;  // file offset of buffer_[0]
    std::size_t bufferFill_ = 0;    // valid bytes in buffer_
};

}  // namespace orvane::engine
