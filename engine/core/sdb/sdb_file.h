#pragma once

// A file opened by the spatial database: positioned reads and writes that either complete or
// raise, syncing, and the advisory lock that keeps a second writer out.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace orvane::engine::sdb {

class SdbFile {
public:
    enum class Mode { ReadOnly, ReadWrite, CreateOrTruncate };

    SdbFile() = default;
    SdbFile(const std::string& path, Mode mode);
    SdbFile(SdbFile&& other) noexcept;
    SdbFile& operator=(SdbFile&& other) noexcept;
    SdbFile(const SdbFile&) = delete;
    SdbFile& operator=(const SdbFile&) = delete;
    ~SdbFile();

    // Opens a file, answering an unopened SdbFile instead of raising when it cannot be opened;
    // `error` then holds errno.
    static SdbFile TryOpen(const std::string& path, Mode mode, int& error);

    bool IsOpen() const { return descriptor_ >= 0; }
    void Close();

    // Reads up to buffer.size() bytes at an offset; answers how many came (fewer only at the end).
    std::size_t ReadAt(std::uint64_t offset, std::span<std::byte> buffer) const;
    void WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) const;
    std::uint64_t Size() const;
    void Truncate(std::uint64_t size) const;
    void Sync() const;

    // Takes the exclusive advisory lock without waiting; false when another open file holds it.
    bool TryLockExclusive() const;

    const std::string& Path() const { return path_; }

private:
    [[noreturn]] void fail(const char* operation, int error) const;

    int descriptor_ = -1;
    std::string path_;
};

bool FileExists(const std::string& path);
// Deletes a file; a missing file is not an error.
void RemoveFile(const std::string& path);
// Makes a creation, rename or deletion in the folder of `path` durable.
void SyncParentFolder(const std::string& path);
// Creates `path` holding `contents`, written in full and synced before the name appears, and
// never replacing a file that exists; false when one already does.
bool CreateFileExclusively(const std::string& path, std::span<const std::byte> contents);
// The absolute form of a path, without resolving links.
std::string AbsolutePath(const std::string& path);

}  // namespace orvane::engine::sdb
