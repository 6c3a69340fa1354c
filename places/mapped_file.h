#pragma once

// A whole file mapped read-only into memory for the life of the object, so that a reader can
// jump to any position without seeks or copies. The file may be shared with other readers.

#include <cstddef>
#include <filesystem>
#include <span>

namespace orvane::places {

class MappedFile {
public:
    // Throws std::system_error when the file cannot be opened or mapped.
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    std::span<const std::byte> bytes() const { return {static_cast<const std::byte*>(data_), size_}; }

private:
    void release() noexcept;

    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace orvane::places
