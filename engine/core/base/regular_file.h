#pragma once

// Reading files named from outside (saved layers, user picks) without trusting what the name
// turns out to be: only regular files are read, so a pipe or device can neither block the program
// nor stream for ever, and a size limit is checked before anything is read, so a huge file is
// refused instead of exhausting memory.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane::engine {

class TGStream;

class TGRegularFile {
public:
    // Opens `file` when it is a regular file; IsOpen() tells whether it is. Opening never waits
    // for a writer, whatever the name points to.
    explicit TGRegularFile(const std::filesystem::path& file);
    ~TGRegularFile();
    TGRegularFile(const TGRegularFile&) = delete;
    TGRegularFile& operator=(const TGRegularFile&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    std::uintmax_t Size() const { return size_; }
    // Hands the file's bytes to `sink` in pieces; `operation` names the caller in the
    // EGException thrown when the file is larger than `maxBytes` or cannot be read to its end.
    void ReadAll(std::uintmax_t maxBytes, const std::string& operation,
                 const std::function<void(std::span<const std::byte>)>& sink);
    // All the bytes at once, under the same rules.
    std::vector<std::byte> ReadAll(std::uintmax_t maxBytes, const std::string& operation);

private:
    std::filesystem::path path_;
    int descriptor_ = -1;
    std::uintmax_t size_ = 0;
};

// The most a 32-bit byte count can announce.
inline constexpr std::uintmax_t kMaxCountedBytes = 0xFFFFFFFFu;

// Writes bytes to `stream` as a 32-bit little-endian byte count followed by the bytes.
void WriteCountedBytes(TGStream& stream, std::span<const std::byte> bytes);
// Writes a file the same way; a file of 4 GiB or more, whose size the count cannot hold, is
// refused with an EGException naming `operation`.
void WriteCountedFile(TGRegularFile& file, const std::string& operation, TGStream& stream);

}  // namespace orvane::engine
