/*
 * Helpers shared by the spatial database tests: a scratch folder made by mkdtemp under the system
 * temp directory and removed with its contents on destruction, whole-file byte read, replace and
 * size, a tick source whose time the test sets through its public field, and a byte-vector builder
 * from int literals.
 */
#pragma once

// Shared helpers of the spatial database tests: a private folder, whole-file access and a
// clock the tests move by hand.

#include "engine/core/sdb/page_cache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvane::engine::sdbtest {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-sdb-XXXXXX").string();
        // mkdtemp overwrites the six X characters inside the buffer, so pattern must be a writable
        // copy.
        path_ = ::mkdtemp(pattern.data());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        // The error-code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::vector<std::byte> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses stop the line from parsing as a function declaration; a file that
    // cannot be opened yields an empty vector.
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i)
        bytes[i] = static_cast<std::byte>(chars[i]);
    return bytes;
}

inline void WriteWholeFile(const std::string& path, const std::vector<std::byte>& bytes)
{
    // trunc drops any old content, so the file ends exactly bytes.size() long.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::uintmax_t FileLength(const std::string& path) { return std::filesystem::file_size(path); }

class ManualTicks final : public ITickSource {
public:
    std::uint32_t Now() override { return now; }
    std::uint32_t now = 1;
};

inline std::vector<std::byte> Bytes(std::initializer_list<int> values)
{
    std::vector<std::byte> bytes;
    for (const int value : values)
        bytes.push_back(static_cast<std::byte>(value));
    return bytes;
}

}  // namespace orvane::engine::sdbtest
